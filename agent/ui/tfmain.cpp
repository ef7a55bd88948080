/*
 * Builds the agent's main window and acts as the schedule's view. The constructor lays out the
 * widgets, picks the timer factory, creates the BackupSchedule with this window as its view and
 * installs a backup-finished callback. It then registers autostart, goes to the background, starts
 * the schedule and fills the tray tooltip. Calls that may come from the backup thread are queued
 * onto the application's thread and reach the window through a QPointer, so a destroyed window is
 * skipped. The tooltip is rebuilt from the schedule's stage and the times recorded here.
 */
#include "ui/tfmain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>
#include <QToolButton>

#include "config/extra_controller.h"
#include "schedule/agent_actions.h"
#include "ui/autostart.h"
#include "ui/backup_animation.h"
#include "ui/qt_timers.h"

namespace quor::agent::ui {
namespace {

// "\r\n", "\r" and "\n": the agent's texts end their lines with CR LF, Qt's with "\n".
const QRegularExpression& lineBreak() {
    // Built once on first use. CR LF is tried first so it counts as one break: "a\r\nb" splits
    // into two parts, not three.
    static const QRegularExpression pattern(QStringLiteral("\\r\\n|\\r|\\n"));
    return pattern;
}

QString withQtLineBreaks(const QString& text) {
    return text.split(lineBreak()).join(QLatin1Char('\n'));
}

QString moment(const QDateTime& when) {
    return when.toString(QStringLiteral("dd/MM HH:mm"));
}

constexpr int kWidth = 862;
constexpr int kHeight = 431;
// The memo shows the recent log lines; the log file keeps them all. Months of lines in a widget
// would grow without end.
constexpr int kMemoLines = 1000;
const QColor kBand(38, 62, 89);  // 5848614 as the band's colour value (blue, green, red bytes)

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect geometry,
              bool bold = false) {
    // The parent owns the label through Qt's parenting; for bold, the label's font is copied,
    // changed and set back.
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    if (bold) {
        QFont font = l->font();
        font.setBold(true);
        l->setFont(font);
    }
    return l;
}

QWidget* panel(QWidget* parent, const char* name, QRect geometry, const QColor& colour) {
    auto* p = new QWidget(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setGeometry(geometry);
    // Without autoFillBackground the palette's Window colour would not be painted behind the
    // panel.
    p->setAutoFillBackground(true);
    QPalette palette = p->palette();
    palette.setColor(QPalette::Window, colour);
    p->setPalette(palette);
    return p;
}

// The two buttons' pictures: white strokes that stand out on the band.
enum class Glyph { Minimise, Close };
QIcon glyphIcon(Glyph glyph) {
    // Drawn at 40 pixels and shown at 20 by pictureButton, so the 4-pixel strokes appear about 2
    // pixels wide.
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    if (glyph == Glyph::Minimise) {
        painter.drawLine(QPointF(10, 28), QPointF(30, 28));
    } else {
        painter.drawLine(QPointF(11, 11), QPointF(29, 29));
        painter.drawLine(QPointF(29, 11), QPointF(11, 29));
    }
    return QIcon(pixmap);
}

QToolButton* pictureButton(QWidget* parent, const char* name, Glyph picture, const QString& hint,
                           QRect geometry) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(glyphIcon(picture));
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    // The style's hover panel is near white: on the band it would hide the white picture. A
    // faint light square behind the picture shows the hover instead.
    b->setStyleSheet(QStringLiteral(
        "QToolButton { border: none; background: transparent; }"
        "QToolButton:hover { background: rgba(255, 255, 255, 48); border-radius: 4px; }"
        "QToolButton:pressed { background: rgba(255, 255, 255, 96); border-radius: 4px; }"));
    b->setToolTip(hint);
    b->setCursor(Qt::PointingHandCursor);
    b->setGeometry(geometry);
    return b;
}

}  // namespace

// trayAvailable_ is declared after setup_, so it is initialised after it and reads the moved-in
// value; an override given in the setup takes precedence over asking the platform.
TFMain::TFMain(TFMainSetup setup, QWidget* parent)
    : QWidget(parent),
      setup_(std::move(setup)),
      trayAvailable_(setup_.trayAvailable.value_or(QSystemTrayIcon::isSystemTrayAvailable())) {
    // Creates the tray icon and the backup-now action that refreshTray and FormCreate use below.
    buildLayout();
    schedule::TimerFactory* timers = setup_.timers;
    // With no injected factory, the window owns a Qt factory whose timers are its children.
    if (!timers) {
        qtTimers_ = std::make_unique<QtTimerFactory>(this);
        timers = qtTimers_.get();
    }
    auto timeOfDay = setup_.timeOfDay ? setup_.timeOfDay : schedule::agentTimeOfDay;
    // actions must be set, because it is dereferenced here.
    schedule_ = std::make_unique<schedule::BackupSchedule>(*setup_.actions, *this, *timers,
                                                           std::move(timeOfDay));
    QPointer<TFMain> window(this);
    // The controller holds one callback, which may be called from the backup thread. The moment is
    // taken there, when the job ends, and the call is queued onto the application's thread, so a
    // busy window does not shift the recorded time.
    TBackupIntegraCorvaneController::setAoTerminar([window](BackupOutcome outcome) {
        const QDateTime moment = QDateTime::currentDateTime();
        // Without an application object the outcome is dropped.
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                app,
                [window, outcome, moment] {
                    if (window) window->backupFinished(outcome, moment);
                },
                Qt::QueuedConnection);
        }
    });
    // The schedule starts only after the window has registered autostart and gone to the
    // background; the tray is filled after start, so it reads the started schedule's stage.
    FormCreate();
    schedule_->start();
    refreshTray();
}

TFMain::~TFMain() {
    // The static callbacks are cleared first, so no new echo or finished call is queued for this
    // window while it is being torn down.
    TExtraController::setEcho({});
    TBackupIntegraCorvaneController::setAoTerminar({});
    schedule_.reset();  // its timers before the window's children
}

void TFMain::buildLayout() {
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("FMain"));
    // The window is frameless, so minimising and closing go through the two picture buttons on the
    // band.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowIcon(agentIcon());
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres the window on the primary screen's available area; with no screen it keeps the
        // default position.
        move(screen->availableGeometry().center() - rect().center());
    }

    Panel1 = panel(this, "Panel1", QRect(0, 0, kWidth, 65), kBand);
    lbTitle = label(Panel1, "lbTitle", QStringLiteral("Cofrex"), QRect(16, 6, 110, 36));
    QFont titleFont(QStringLiteral("Segoe UI Semilight"));
    titleFont.setPixelSize(24);
    lbTitle->setFont(titleFont);
    Label6 =
        label(Panel1, "Label6", QStringLiteral("-  ZIP base do quor / ZIP dos XMLs de NFCe/NFe"),
              QRect(124, 14, 520, 22));
    Label3 = label(Panel1, "Label3",
                   QStringLiteral("Obs: Dados destinados  a integracao para o contador /revenda "
                                  "ter acesso via web"),
                   QRect(16, 42, 640, 18));
    for (QLabel* onBand : {lbTitle, Label6, Label3}) {
        QPalette p = onBand->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        onBand->setPalette(p);
    }
    BTMinimizar = pictureButton(Panel1, "BTMinimizar", Glyph::Minimise, QStringLiteral("Minimizar"),
                                QRect(786, 18, 30, 30));
    BTSair = pictureButton(Panel1, "BTSair", Glyph::Close, QStringLiteral("Sair"),
                           QRect(822, 18, 30, 30));
    connect(BTMinimizar, &QToolButton::clicked, this, &TFMain::BTMinimizarClick);
    connect(BTSair, &QToolButton::clicked, this, &TFMain::BTSairClick);

    lbEmitenteFantasia = label(this, "lbEmitenteFantasia", QStringLiteral("Nome Fantasia"),
                               QRect(24, 80, 600, 22), true);
    lbEmitenteOutros =
        label(this, "lbEmitenteOutros", QStringLiteral("Outros informacoes do emitente"),
              QRect(24, 104, 600, 20));
    Label1 =
        label(this, "Label1", QStringLiteral("Horários do backup:"), QRect(24, 136, 300, 20), true);
    Label2 = label(this, "Label2", QStringLiteral("1 - Na inicialização do computador"),
                   QRect(24, 158, 300, 18));
    Label4 = label(this, "Label4", QStringLiteral("2 - Entre 11:00hs - 12:00hs"),
                   QRect(24, 178, 300, 18));
    Label5 = label(this, "Label5", QStringLiteral("3 - Entre 16:00hs - 18:00hs"),
                   QRect(24, 198, 300, 18));

    JvGIFAnimator1 = new BackupAnimation(this);
    JvGIFAnimator1->setObjectName(QStringLiteral("JvGIFAnimator1"));
    JvGIFAnimator1->setGeometry(640, 76, 200, 200);

    mAndamentoBackup = new QPlainTextEdit(this);
    mAndamentoBackup->setObjectName(QStringLiteral("mAndamentoBackup"));
    mAndamentoBackup->setReadOnly(true);
    // Past the limit, the oldest lines are dropped first.
    mAndamentoBackup->setMaximumBlockCount(kMemoLines);
    mAndamentoBackup->setGeometry(24, 226, 600, 160);

    lbStatusBackup = label(this, "lbStatusBackup", QStringLiteral("..."), QRect(24, 394, 814, 24));
    lbStatusBackup->setAlignment(Qt::AlignCenter);

    // Three-pixel black lines edge the frameless window's left, right and bottom below the band.
    panel(this, "Panel7", QRect(0, 65, 3, kHeight - 65), Qt::black);
    panel(this, "Panel8", QRect(kWidth - 3, 65, 3, kHeight - 65), Qt::black);
    panel(this, "Panel10", QRect(0, kHeight - 3, kWidth, 3), Qt::black);

    TrayIcon1 = new QSystemTrayIcon(agentIcon(), this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setToolTip(QStringLiteral("Cofrex"));
    connect(TrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Single and double clicks reopen the window; the context click is left to the
                // menu.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
                    TrayIcon1Click();
                }
            });
    buildTrayMenu();
}

void TFMain::buildTrayMenu() {
    trayMenu_ = new QMenu(this);
    trayMenu_->setObjectName(QStringLiteral("TrayMenu"));
    // The generic handler parameter takes any TFMain member pointer. The window is the
    // connection's context, so the connection ends with it.
    const auto entry = [this](const char* name, const QString& text, auto handler) {
        QAction* action = trayMenu_->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    entry("AcaoAbrir", QStringLiteral("Abrir"), &TFMain::TrayIcon1Click);
    // Kept so refreshTray can enable it only while the schedule runs.
    backupNowAction_ =
        entry("AcaoBackupAgora", QStringLiteral("Fazer backup agora"), &TFMain::backupNowClick);
    trayMenu_->addSeparator();
    entry("AcaoSair", QStringLiteral("Sair"), &TFMain::BTSairClick);
    TrayIcon1->setContextMenu(trayMenu_);
}

void TFMain::backupNowClick() {
    schedule_->backupNow();
    // Refreshed at once so the tooltip and menu follow the stage that backupNow leaves.
    refreshTray();
}

void TFMain::backupFinished(BackupOutcome outcome, const QDateTime& when) {
    lastBackup_ = {outcome, when};
    // failingSince_ holds the first failure after the last written archive: failures at 11:30 and
    // 17:00 keep 11:30, and the next written archive clears it.
    if (outcome == BackupOutcome::ArchiveWritten)
        failingSince_.reset();
    else if (!failingSince_)
        failingSince_ = when;
    refreshTray();
}

void TFMain::refreshTray() {
    using Stage = schedule::BackupSchedule::Stage;
    const auto stage = schedule_->stage();
    QStringList lines{QStringLiteral("Cofrex")};
    // The wait and stop lines show only in their own stage, and only once the matching time was
    // recorded.
    if (stage == Stage::WaitingForIssuer && waitingSince_)
        lines << QStringLiteral("Aguardando o banco de dados desde ") + moment(*waitingSince_);
    if (stage == Stage::Stopped && stoppedSince_)
        lines << QStringLiteral("Parado por erro desde ") + moment(*stoppedSince_) +
                     QStringLiteral(": ") + stoppedReason_;
    QString last = QStringLiteral("nenhum desde a inicialização");
    if (lastBackup_) {
        last =
            (lastBackup_->first == BackupOutcome::ArchiveWritten ? QStringLiteral("concluído em ")
                                                                 : QStringLiteral("falhou em ")) +
            moment(lastBackup_->second);
        // A single failure has failingSince_ equal to the last backup's time, so the suffix
        // appears only from the second failure in a row; after a success failingSince_ is empty.
        if (failingSince_ && *failingSince_ != lastBackup_->second)
            last += QStringLiteral(" (falhando desde ") + moment(*failingSince_) + ')';
    }
    QString next;
    switch (stage) {
        case Stage::Running:
            next = qs(schedule_->ExibeProximoHorarioBackup());
            break;
        case Stage::Stopped:
            next = QStringLiteral("nenhum até o agente ser reiniciado");
            break;
        case Stage::WaitingForIssuer:
            next = QStringLiteral("quando o banco de dados responder");
            break;
        default:
            next = QStringLiteral("na inicialização");
            break;
    }
    lines << QStringLiteral("Último backup: ") + last << QStringLiteral("Próximo backup: ") + next;
    TrayIcon1->setToolTip(lines.join(QLatin1Char('\n')));
    // Offered only while Running, matching the tooltip's next-backup time.
    backupNowAction_->setEnabled(stage == schedule::BackupSchedule::Stage::Running);
}

void TFMain::FormCreate() {
    // A failed registration is ignored, and the agent runs on without it.
    if (setup_.autostartDir) registerAutostart(setup_.executable, *setup_.autostartDir);
    ApplicationEmSegundoPlano();
    if (trayAvailable_) TrayIcon1->show();
}

// Without a notification area a hidden window could never be brought back, so it stays
// minimised on the taskbar instead.
void TFMain::ApplicationEmSegundoPlano() {
    // Guards changeEvent: the minimise below raises a window-state change that would otherwise
    // call back into this method.
    goingToBackground_ = true;
    if (trayAvailable_) {
        hide();
        setWindowState(windowState() | Qt::WindowMinimized);
        TrayIcon1->show();
        // The last notification is shown again each time the window goes to the background.
        if (!balloonTitle_.isEmpty() || !balloonMessage_.isEmpty()) {
            TrayIcon1->showMessage(balloonTitle_, balloonMessage_, QSystemTrayIcon::Information);
        }
    } else if (!isVisible() || !isMinimized()) {
        showMinimized();
    }
    goingToBackground_ = false;
}

void TFMain::TrayIcon1Click() {
    // The tray icon is hidden while the window is shown; going to the background shows it again.
    TrayIcon1->hide();
    // The minimised flag is cleared before showNormal so the window comes back restored.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    showNormal();
    raise();
    activateWindow();
}

void TFMain::ApplicationEvents1Minimize() {
    ApplicationEmSegundoPlano();
}

void TFMain::BTMinimizarClick() {
    // The resulting state change reaches changeEvent, which sends the window to the background.
    showMinimized();
}

void TFMain::BTSairClick() {
    // closeEvent then emits closed, which the window mode connects to quitting the application.
    close();
}

void TFMain::StartGif() {
    JvGIFAnimator1->start();
}

void TFMain::MostrarNotificacao(const QString& ATitulo, const QString& AMsg) {
    // Stored so ApplicationEmSegundoPlano can show it again; without a tray the message is only
    // stored.
    balloonTitle_ = ATitulo;
    balloonMessage_ = AMsg;
    if (trayAvailable_) TrayIcon1->showMessage(ATitulo, AMsg, QSystemTrayIcon::Information);
}

void TFMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only minimising from outside, by a button, the system or the user, is handled; the flag
    // skips the window's own minimise.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !goingToBackground_) {
        ApplicationEvents1Minimize();
    }
}

void TFMain::closeEvent(QCloseEvent* event) {
    // The tray icon is hidden so it does not linger after the window closes.
    QWidget::closeEvent(event);
    TrayIcon1->hide();
    emit closed();
}

// Lines logged on the window's thread show at once, in order with the window's own texts; lines
// from the backup thread are handed to the window's thread.
void TFMain::attachLog() {
    QPointer<TFMain> window(this);
    TExtraController::setEcho([window](const std::string& echoText) {
        // Converted at once, because the callback receives a reference; the queued call captures
        // this copy by value.
        const QString text = qs(echoText);
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        if (QThread::currentThread() == app->thread()) {
            if (window) window->showLogEcho(text);
            return;
        }
        QMetaObject::invokeMethod(
            app,
            [window, text] {
                if (window) window->showLogEcho(text);
            },
            Qt::QueuedConnection);
    });
}

void TFMain::logAvailable() {
    if (!trayAvailable_) {
        TExtraController::GravaLog(
            "Area de notificacao indisponivel: o agente segue sem icone na bandeja");
    }
}

void TFMain::showLogEcho(const QString& echoText) {
    // The status label gets the first line; the memo gets the whole text with Qt line breaks.
    setStatusText(echoText);
    mAndamentoBackup->appendPlainText(withQtLineBreaks(echoText));
}

// The label has room for one line: a text of several lines (an error with its reason) shows its
// first line there, a line too long for the label loses its middle, and the whole text is then
// the label's tooltip.
void TFMain::setStatusText(const QString& text) {
    // split returns at least one part even for an empty text, so constFirst has an element.
    const QStringList lines = text.split(lineBreak());
    const QString& first = lines.constFirst();
    // A first line wider than the label's content area keeps its start and end, with an ellipsis
    // between them.
    const QString shown = lbStatusBackup->fontMetrics().elidedText(
        first, Qt::ElideMiddle, lbStatusBackup->contentsRect().width());
    lbStatusBackup->setText(shown);
    const bool cut = lines.size() > 1 || shown != first;
    // Without a cut the tooltip is cleared, so an earlier long text leaves none behind.
    lbStatusBackup->setToolTip(cut ? lines.join(QLatin1Char('\n')) : QString());
}

void TFMain::showIssuer(const std::string& fantasia, const std::string& outros) {
    lbEmitenteFantasia->setText(qs(fantasia));
    lbEmitenteOutros->setText(qs(outros));
}

void TFMain::notify(const std::string& title, const std::string& message) {
    MostrarNotificacao(qs(title), qs(message));
    // The tooltip is rebuilt after this view call, so it follows the schedule's current stage.
    refreshTray();
}

void TFMain::showStatus(const std::string& text) {
    setStatusText(qs(text));
    refreshTray();
}

void TFMain::waitingForDatabase() {
    // Records the current time on each call; the tooltip shows it only while the stage is
    // WaitingForIssuer.
    waitingSince_ = QDateTime::currentDateTime();
    refreshTray();
}

void TFMain::showError(const std::string& text) {
    const QString shown = withQtLineBreaks(qs(text));
    stoppedSince_ = QDateTime::currentDateTime();
    // The tooltip keeps only the error's first line; the box shows all of it.
    stoppedReason_ = shown.section(QLatin1Char('\n'), 0, 0);
    refreshTray();
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Cofrex"), shown,
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("ErrorBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // show() returns at once, unlike exec(), so the window's thread and its timers go on; the box
    // deletes itself when closed.
    box->show();
}

}  // namespace quor::agent::ui
