/*
 * Builds the frameless copy window from fixed pixel geometry, with no layout manager, and fills
 * the origin and destination boxes when it is shown. A one-shot timer or the "Iniciar" button
 * hands the request to release::IniciarCopiaDeSeguranca with the window itself as its
 * CopiaSegurancaView. The copy then drives the window back through mostraStatus, linhaProgresso,
 * mensagem, HabilitarBotoes and fecha. copiando_ keeps those nested calls from starting a second
 * copy, and copiaRealizada_ carries the outcome to ExecutaCopiaSeguranca after exec returns.
 */
#include "ui/copia_seguranca.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "ui/frm_status.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so this wrapper sits at global scope. It
// makes ":/release/fechar.png" resolvable.
static void initCopiaSegurancaResources() {
    Q_INIT_RESOURCE(release_window);
}

namespace quor::release::ui {

namespace {

// The window's grid: a 3-pixel teal margin, a teal title band 57 high, a white band 70 high, and
// the progress memo filling the rest.
constexpr int kWidth = 946;
constexpr int kHeight = 431;
constexpr int kMargin = 3;
constexpr int kTopBand = 57;
constexpr int kWhiteBand = 70;
const QColor kTeal(1, 75, 95);

// The literals hold non-ASCII text such as "ó", so they must be decoded as UTF-8.
QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QWidget* band(QWidget* parent, const QColor& colour, const QRect& geometry) {
    auto* panel = new QWidget(parent);
    panel->setGeometry(geometry);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
    // Without auto-fill the palette's Window colour would not be painted behind the band.
    panel->setAutoFillBackground(true);
    return panel;
}

// Each control gets its object name and an absolute geometry relative to its parent band.
template <typename W>
W* place(QWidget* parent, const char* name, const QRect& geometry) {
    auto* widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

}  // namespace

TFCopiaSeguranca::TFCopiaSeguranca(Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), dialogs_(dialogs) {
    initCopiaSegurancaResources();
    setObjectName(QStringLiteral("FCopiaSeguranca"));
    setWindowTitle(q("Cópia de Segurança"));
    setFixedSize(kWidth, kHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kTeal);
    setPalette(palette);
    setAutoFillBackground(true);
    createControls();

    // The copy starts by itself once the window has had the time to appear.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer starts counting at construction, but it can only fire once an event loop runs,
    // which in ExecutaCopiaSeguranca is exec.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
}

TFCopiaSeguranca::~TFCopiaSeguranca() = default;

void TFCopiaSeguranca::createControls() {
    const int inner = kWidth - 2 * kMargin;
    QWidget* top = band(this, kTeal, QRect(kMargin, kMargin, inner, kTopBand));
    LabelTitulo = place<QLabel>(top, "LabelTitulo", QRect(12, 0, inner - 80, kTopBand));
    LabelTitulo->setText(q("Cópia de Segurança"));
    QFont titleFont = LabelTitulo->font();
    titleFont.setPixelSize(24);
    LabelTitulo->setFont(titleFont);
    QPalette silver = LabelTitulo->palette();
    silver.setColor(QPalette::WindowText, QColor(192, 192, 192));
    LabelTitulo->setPalette(silver);

    // Centred vertically in the band: (57 - 48) / 2 = 4. Its x is 940 - 54 = 886, where 940 is the
    // inner width 946 - 2 * 3.
    BTSair = place<QLabel>(top, "BTSair", QRect(inner - 48 - 6, (kTopBand - 48) / 2, 48, 48));
    BTSair->setPixmap(QPixmap(QStringLiteral(":/release/fechar.png"))
                          .scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    BTSair->setToolTip(QStringLiteral("Sair"));
    BTSair->setCursor(Qt::PointingHandCursor);
    // BTSair is a QLabel; the event filter makes it act as a button.
    BTSair->installEventFilter(this);

    QWidget* white = band(this, Qt::white, QRect(kMargin, kMargin + kTopBand, inner, kWhiteBand));
    Label5 = place<QLabel>(white, "Label5", QRect(12, 6, 300, 16));
    Label5->setText(QStringLiteral("Origem"));
    edOrigemBackup = place<QLineEdit>(white, "edOrigemBackup", QRect(12, 24, 330, 23));
    edOrigemBackup->setEnabled(false);
    Label6 = place<QLabel>(white, "Label6", QRect(360, 6, 300, 16));
    Label6->setText(QStringLiteral("Desino"));
    edDestinoBackup = place<QLineEdit>(white, "edDestinoBackup", QRect(360, 24, 330, 23));
    Button2 = place<QPushButton>(white, "Button2", QRect(694, 23, 29, 25));
    Button2->setText(QStringLiteral("..."));
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    btnIniciar = place<QPushButton>(white, "btnIniciar", QRect(inner - 129 - 12, 8, 129, 54));
    btnIniciar->setText(QStringLiteral("Iniciar"));
    connect(btnIniciar, &QPushButton::clicked, this, [this] { btnIniciarClick(); });

    // memoTop is 3 + 57 + 70 = 130, so the memo is 431 - 130 - 3 = 298 pixels high.
    const int memoTop = kMargin + kTopBand + kWhiteBand;
    mmoProgresso = place<QPlainTextEdit>(
        this, "mmoProgresso", QRect(kMargin, memoTop, inner, kHeight - memoTop - kMargin));
    mmoProgresso->setFrameShape(QFrame::NoFrame);
    mmoProgresso->setReadOnly(true);
    mmoProgresso->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette grey = mmoProgresso->palette();
    grey.setColor(QPalette::Base, QColor(240, 240, 240));
    grey.setColor(QPalette::Text, Qt::black);
    mmoProgresso->setPalette(grey);
}

void TFCopiaSeguranca::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Both paths are derived at show time from aEnderecoBanco, so it must be set before the window
    // is shown, as ExecutaCopiaSeguranca does.
    edOrigemBackup->setText(QString::fromStdString(arquivoBancoCopia(aEnderecoBanco)));
    edDestinoBackup->setText(QString::fromStdString(arquivoBackupCopia(aEnderecoBanco)));
    // Puts the window's centre on the centre of the primary screen's available area; without a
    // primary screen the window stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFCopiaSeguranca::done(int result) {
    // Esc, close() and fecha all end here.
    Timer1->stop();
    QDialog::done(result);
}

void TFCopiaSeguranca::Timer1Timer() {
    // Stopped first so the timer fires only once.
    Timer1->stop();
    IniciarCopiaDeSeguranca();
}

void TFCopiaSeguranca::btnIniciarClick() {
    IniciarCopiaDeSeguranca();
}

void TFCopiaSeguranca::Button2Click() {
    const std::optional<QString> folder = dialogs_.chooseFolder(
        this, q("Selecione o diretório de destino do backup"), edDestinoBackup->text());
    if (folder) edDestinoBackup->setText(*folder);
}

void TFCopiaSeguranca::BTSairClick() {
    close();
}

void TFCopiaSeguranca::IniciarCopiaDeSeguranca() {
    // One copy per window: the timer and the button cannot start a second one.
    if (copiando_) return;
    copiando_ = true;
    // A click before the first tick keeps the timer from starting the copy again later.
    Timer1->stop();
    // Nested event loops can deliver a timer tick or a click while this call runs: processEvents
    // in linhaProgresso and the exec of message boxes. copiando_ turns those into no-ops.
    copiaRealizada_ = release::IniciarCopiaDeSeguranca(pedidoCopiaSeguranca(aEnderecoBanco), *this);
    copiando_ = false;
}

bool TFCopiaSeguranca::eventFilter(QObject* watched, QEvent* event) {
    // Only the release counts as a click, and it is consumed even when BTSair is disabled, so a
    // disabled label does nothing.
    if (watched == BTSair && event->type() == QEvent::MouseButtonRelease) {
        if (BTSair->isEnabled()) BTSairClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- What the copy shows ---------------------------------------------------------------------

void TFCopiaSeguranca::mostraStatus(const std::string& mensagem) {
    // A window of the copy window's own: the window manager keeps it above the modal copy window.
    status_ = std::make_unique<TfrmStatus>(this);
    // Assigning status_ deletes any earlier status window, so at most one exists at a time.
    status_->show();
    status_->raise();
    status_->mostraMensagem(QString::fromStdString(mensagem));
}

void TFCopiaSeguranca::fechaStatus() {
    status_.reset();
}

// Button2 and the destination box stay usable while a copy runs.
void TFCopiaSeguranca::HabilitarBotoes(bool habilitar) {
    btnIniciar->setEnabled(habilitar);
    BTSair->setEnabled(habilitar);
}

void TFCopiaSeguranca::linhaProgresso(const std::string& linha) {
    mmoProgresso->appendPlainText(QString::fromStdString(linha));
    // The backup holds this thread until it ends; let the new line paint meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFCopiaSeguranca::mensagem(const MessageBoxRequest& request) {
    // The callback hears of the box before the box blocks this thread.
    if (aoMostrarCaixa) aoMostrarCaixa(request);
    dialogs_.showMessage(this, request);
}

void TFCopiaSeguranca::fecha() {
    // Accepted whatever the outcome; the result is read from copiaRealizada_, not from exec's
    // return value.
    done(QDialog::Accepted);
}

bool ExecutaCopiaSeguranca(const std::string& aEnderecoBanco, Dialogs& dialogs,
                           std::function<void(const MessageBoxRequest&)> aoMostrarCaixa) {
    TFCopiaSeguranca janela(dialogs);
    janela.aEnderecoBanco = aEnderecoBanco;
    janela.aoMostrarCaixa = std::move(aoMostrarCaixa);
    janela.exec();
    // Stays false when the window was closed before any copy ran.
    return janela.copiaRealizada();
}

}  // namespace quor::release::ui
