#include "ui/tfrelease.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <chrono>
#include <exception>

#include "ui/focus_ring.h"
#include "update_run/maintenance.h"

static void initReleaseWindowResources() {
    Q_INIT_RESOURCE(release_window);
}

namespace quor::release::ui {

namespace {

constexpr int kClientWidth = 807;
constexpr int kClientHeight = 440;
const QColor kGrey(128, 128, 128);
const QColor kEndNotFinished(255, 128, 128);  // the progress label of a run that did not finish
// The progress label's room: from its left to the advance button.
constexpr int kProgressWidth = 607 - 227 - 8;
const QColor kMemoColour(247, 247, 247);

const char* const kAvancar = "Avançar";
const char* const kFechar = "Fechar";

// The tops of the program check boxes, by their place in the window.
constexpr int kProgramBoxTops[] = {215, 233, 251, 269, 287, 305, 324, 342, 360};

QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

template <typename W>
W* place(QWidget* parent, const char* name, int left, int top) {
    auto* widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->move(left, top);
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const char* text, int left, int top,
              const QColor& colour) {
    auto* lbl = place<QLabel>(parent, name, left, top);
    lbl->setText(q(text));
    QPalette palette = lbl->palette();
    palette.setColor(QPalette::WindowText, colour);
    lbl->setPalette(palette);
    lbl->adjustSize();
    return lbl;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* text, int left, int top,
                    bool checked) {
    auto* box = place<QCheckBox>(parent, name, left, top);
    box->setText(q(text));
    box->setChecked(checked);
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    box->setPalette(palette);
    box->resize(box->sizeHint().width(), 17);
    return box;
}

QPushButton* hiddenButton(QWidget* parent, const char* name, const char* text) {
    auto* button = place<QPushButton>(parent, name, 0, 0);
    button->setText(q(text));
    button->hide();
    return button;
}

}  // namespace

const char* const TFRelease::kCloseRefusedText =
    "A atualização está em andamento. Aguarde o término para fechar a janela.";

TFRelease::TFRelease(TFDataModule& data, Dialogs& dialogs, const ReleaseWindowSetup& setup,
                     Stages* stages, QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      operator_(*this, *this),
      run_(std::make_unique<UpdateRun>(data, operator_, stages)) {
    initReleaseWindowResources();
    setObjectName(QStringLiteral("FRelease"));
    setWindowTitle(QStringLiteral("Instalador Corvane"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(kClientWidth, kClientHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    // The controls' places are fixed in pixels; a pixel-sized font keeps their texts inside.
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    background_.load(QStringLiteral(":/release/fundo.png"));

    run_->settings = setup;
    createControls(setup);
}

TFRelease::~TFRelease() {
    // The window cannot close during a run; a window destroyed anyway (the program quits) waits
    // for its run. The run may be waiting for this thread to show a box or the copy window:
    // requests are served meanwhile and boxes answered at once, as nobody is left to read them.
    closing_ = true;
    while (worker_.joinable() && !workerDone_) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // What the run posted last, its end (the cursor back) included.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    if (worker_.joinable()) worker_.join();
}

void TFRelease::createControls(const ReleaseWindowSetup& setup) {
    Label1 = label(this, "Label1", "Build 2026 - 9175", 619, 22, Qt::white);

    Image2 = place<QLabel>(this, "Image2", 745, 12);
    Image2->resize(38, 38);
    Image2->setPixmap(QPixmap(QStringLiteral(":/release/fechar.png")));
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->installEventFilter(this);

    cbxExecutarBackup = checkBox(this, "cbxExecutarBackup", "Executar backup da base", 227, 136,
                                 setup.opcoes.cbxExecutarBackup);
    Label3 = label(this, "Label3", "Caminho da release", 227, 177, kGrey);

    edCaminhoAtualizacao = place<QLineEdit>(this, "edCaminhoAtualizacao", 227, 193);
    edCaminhoAtualizacao->resize(294, 19);
    edCaminhoAtualizacao->setText(QString::fromStdString(setup.caminhoAtualizacao));
    edCaminhoAtualizacao->setEnabled(false);
    edCaminhoAtualizacao->setFocusPolicy(Qt::NoFocus);

    btnEscolherDiretorio = place<QPushButton>(this, "btnEscolherDiretorio", 527, 191);
    btnEscolherDiretorio->resize(29, 23);
    btnEscolherDiretorio->setText(QStringLiteral("..."));
    btnEscolherDiretorio->setFocusPolicy(Qt::NoFocus);
    connect(btnEscolherDiretorio, &QPushButton::clicked, this,
            [this] { btnEscolherDiretorioClick(); });

    OpcoesAtualizacao opcoes = setup.opcoes;
    for (const ProgramaSuite* program : programasComCaixa()) {
        const std::string name = program->nomeCaixa();
        programBoxes_[name] =
            checkBox(this, name.c_str(), program->textoCaixa, 227,
                     kProgramBoxTops[program->posicaoCaixa], opcoes.*(program->caixa));
    }

    MemoSQL = place<QPlainTextEdit>(this, "MemoSQL", 352, 234);
    MemoSQL->resize(438, 136);
    MemoSQL->setFrameShape(QFrame::NoFrame);
    MemoSQL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Long statements wrap: the memo scrolls only vertically.
    MemoSQL->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Only the run writes the log. The keyboard can still reach it to scroll and select, and Tab
    // moves on instead of typing into it.
    MemoSQL->setReadOnly(true);
    MemoSQL->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    MemoSQL->setFocusPolicy(Qt::StrongFocus);
    MemoSQL->setTabChangesFocus(true);
    QPalette memoPalette = MemoSQL->palette();
    memoPalette.setColor(QPalette::Base, kMemoColour);
    memoPalette.setColor(QPalette::Text, Qt::black);
    // The selection stays visible when the memo loses the focus.
    memoPalette.setColor(QPalette::Inactive, QPalette::Highlight,
                         memoPalette.color(QPalette::Active, QPalette::Highlight));
    memoPalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         memoPalette.color(QPalette::Active, QPalette::HighlightedText));
    MemoSQL->setPalette(memoPalette);
    // The scroll bar would inherit the window's black and white: the style then draws its arrows
    // white on light buttons and its edges black, the light thumb merges with the arrow buttons and
    // the darker track reads as the thumb, at the wrong end. It keeps the light scheme instead.
    QScrollBar* scrollBar = MemoSQL->verticalScrollBar();
    QPalette scrollPalette = scrollBar->palette();
    const QPalette light = QApplication::palette();
    for (const auto role :
         {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText})
        scrollPalette.setColor(role, light.color(role));
    scrollBar->setPalette(scrollPalette);

    LbProgresso = label(this, "LbProgresso", "Progresso", 227, 398, kGrey);

    BtnAvancar = place<QPushButton>(this, "BtnAvancar", 607, 389);
    BtnAvancar->resize(194, 37);
    BtnAvancar->setText(q(kAvancar));
    BtnAvancar->setEnabled(false);
    connect(BtnAvancar, &QPushButton::clicked, this, [this] { BtnAvancarClick(); });

    Button1 = hiddenButton(this, "Button1", "atualisa IBPT");
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Button2 = hiddenButton(this, "Button2", "Button2");
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    Button3 = hiddenButton(this, "Button3", "TESTE");
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });

    MemoSQLProcedure = place<QPlainTextEdit>(this, "MemoSQLProcedure", 907, 61);
    MemoSQLProcedure->resize(864, 76);
    MemoSQLProcedure->setReadOnly(true);
    MemoSQLProcedure->setFocusPolicy(Qt::NoFocus);  // outside the visible area
    // The procedure step runs its own copy of this text; the memo only shows it.
    MemoSQLProcedure->setPlainText(
        QString::fromStdString(quor::release::textoProcedimentoRateio()));

    lbSite = label(this, "lbSite", "www.corvane.com.br", 14, 414, QColor(200, 220, 225));

    new FocusRing(*this);
    // Enter answers the advance button from any control; Escape leaves outside a run.
    for (const QKeySequence key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, [this] {
            if (BtnAvancar->isEnabled()) BtnAvancar->click();
        });
    }
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        if (!busy()) close();
    });
}

// --- Handlers -------------------------------------------------------------------------------

void TFRelease::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (opened_) return;
    opened_ = true;
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    defineDestino();
    BtnAvancar->setEnabled(true);
}

void TFRelease::btnEscolherDiretorioClick() {
    BtnAvancar->setEnabled(false);
    const std::optional<QString> folder =
        dialogs_.chooseFolder(this, q("Selecione o diretório"), edCaminhoAtualizacao->text());
    if (!folder) return;
    edCaminhoAtualizacao->setText(*folder);
    defineDestino();
    BtnAvancar->setEnabled(true);
}

void TFRelease::BtnAvancarClick() {
    if (BtnAvancar->text() == q(kFechar)) {
        close();
        return;
    }
    if (busy()) return;
    BtnAvancar->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    state_ = State::Running;
    takeChoices();
    setChoicesEnabled(false);
    startInBackground([this] { run_->IniciaIntalacao(); },
                      [this](bool completed) {
                          QApplication::restoreOverrideCursor();
                          showEnd();
                          // After an escaping error the window keeps the look of a run: the
                          // button stays disabled and the operator closes with Image2.
                          if (!completed) return;
                          setChoicesEnabled(true);
                          BtnAvancar->setText(q(kFechar));
                          BtnAvancar->setEnabled(true);
                          state_ = State::Finished;
                      });
}

void TFRelease::Image2Click() {
    close();
}

// The hidden buttons start the maintenance entries.
void TFRelease::Button1Click() {
    startMaintenance([this] { Maintenance(*run_).reloadIbptTables(); });
}

void TFRelease::Button2Click() {
    startMaintenance([this] { Maintenance(*run_).migrateCostCentres(); });
}

void TFRelease::Button3Click() {
    startMaintenance([this] { Maintenance(*run_).rerunStep9129(); });
}

void TFRelease::startMaintenance(std::function<void()> task) {
    if (busy()) return;
    takeChoices();
    startInBackground(std::move(task), {});
}

void TFRelease::closeEvent(QCloseEvent* event) {
    // A run cannot be stopped halfway without leaving the database half-aligned.
    if (busy()) {
        event->ignore();
        // The box says the run is in progress: it closes itself when the run ends.
        if (closeRefusedBox_) {
            closeRefusedBox_->raise();
            return;
        }
        closeRefusedBox_ =
            dialogs_.openMessage(this, MessageBoxRequest{kCloseRefusedText, "Instalador Corvane",
                                                         MessageIcon::Information, false});
        return;
    }
    QWidget::closeEvent(event);
}

bool TFRelease::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image2 && event->type() == QEvent::MouseButtonRelease) {
        Image2Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The window has no frame: its background is the handle that moves it.
void TFRelease::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TFRelease::mouseMoveEvent(QMouseEvent* event) {
    if (dragOffset_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - *dragOffset_);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void TFRelease::mouseReleaseEvent(QMouseEvent* event) {
    dragOffset_.reset();
    QWidget::mouseReleaseEvent(event);
}

void TFRelease::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (background_.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(rect(), background_);
}

// --- What the run shows ---------------------------------------------------------------------

void TFRelease::appendRunLog(const QString& line) {
    MemoSQL->appendPlainText(line);
}

// A text longer than the label's room is cut, with the whole text as the label's tooltip.
void TFRelease::showProgress(const QString& text) {
    const QString shown =
        LbProgresso->fontMetrics().elidedText(text, Qt::ElideRight, kProgressWidth);
    LbProgresso->setText(shown);
    LbProgresso->setToolTip(shown == text ? QString() : text);
    LbProgresso->adjustSize();
}

void TFRelease::showEnd() {
    const std::string linha = linhaFim(run_->fim());
    if (linha.empty()) return;
    showProgress(QString::fromStdString(linha));
    QPalette palette = LbProgresso->palette();
    palette.setColor(QPalette::WindowText, kEndNotFinished);
    LbProgresso->setPalette(palette);
}

void TFRelease::showMessageBox(const MessageBoxRequest& request) {
    if (closing_) return;
    dialogs_.showMessage(this, request);
}

// --- Run thread ------------------------------------------------------------------------------

void TFRelease::defineDestino() {
    run_->settings.caminhoAtualizacao = edCaminhoAtualizacao->text().toStdString();
    run_->defineCaminhos();
}

void TFRelease::takeChoices() {
    RunSettings& settings = run_->settings;
    settings.caminhoAtualizacao = edCaminhoAtualizacao->text().toStdString();
    settings.opcoes.cbxExecutarBackup = cbxExecutarBackup->isChecked();
    for (const auto& [name, box] : programBoxes_)
        *settings.opcoes.programa(name) = box->isChecked();
}

void TFRelease::setChoicesEnabled(bool enabled) {
    cbxExecutarBackup->setEnabled(enabled);
    btnEscolherDiretorio->setEnabled(enabled);
    for (const auto& entry : programBoxes_) entry.second->setEnabled(enabled);
}

void TFRelease::startInBackground(std::function<void()> task, std::function<void(bool)> done) {
    if (busy()) return;
    workerDone_ = false;
    worker_ = std::thread([this, task = std::move(task), done = std::move(done)] {
        bool completed = true;
        std::string error;
        try {
            task();
        } catch (const std::exception& e) {
            completed = false;
            error = e.what();
        } catch (...) {
            completed = false;
            error = "Erro desconhecido";
        }
        // Queued behind every log line and box the task posted.
        postToGui(*this,
                  [this, completed, error, done] { finishBackground(completed, error, done); });
        workerDone_ = true;
    });
}

void TFRelease::finishBackground(bool completed, const std::string& error,
                                 const std::function<void(bool)>& done) {
    if (worker_.joinable()) worker_.join();
    if (closeRefusedBox_) closeRefusedBox_->close();
    if (done) done(completed);
    if (!completed && !closing_) {
        dialogs_.showMessage(this,
                             MessageBoxRequest{error, kErrorBoxCaption, MessageIcon::Error, false});
    }
    emit taskFinished();
}

}  // namespace quor::release::ui
