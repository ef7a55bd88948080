// The tray icon's menu and tooltip, the status label's long texts and the buttons' hover look.
#include <gmock/gmock.h>

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "agent_window_fixture.h"

namespace quor::agent::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Looks the action up by object name among the tray menu's children. QObject::findChild yields
// null when nothing matches, and the tests call trigger on the result directly, so each name
// passed here must be an action's object name.
QAction* menuEntry(const AgentWindow& agent, const char* name) {
    return agent.window->trayMenu()->findChild<QAction*>(QString::fromLatin1(name));
}

TEST(AgentTray, menu_offers_abrir_fazer_backup_agora_and_sair) {
    AgentWindow agent(true);
    // The tray icon must carry the window's own menu, or the check on that menu's entries below
    // would say nothing about what a right click on the icon shows.
    ASSERT_EQ(agent.window->trayIcon()->contextMenu(), agent.window->trayMenu());
    QStringList texts;
    for (const QAction* action : agent.window->trayMenu()->actions())
        if (!action->isSeparator()) texts << action->text();
    EXPECT_EQ(texts, (QStringList{"Abrir", "Fazer backup agora", "Sair"}));
}

TEST(AgentTray, abrir_shows_the_window_and_sair_ends_the_program) {
    AgentWindow agent(true);
    ASSERT_FALSE(agent.window->isVisible());
    menuEntry(agent, "AcaoAbrir")->trigger();
    EXPECT_TRUE(agent.window->isVisible());
    // Opening the window takes the tray icon away: the two are not expected on screen together.
    EXPECT_FALSE(agent.window->trayIcon()->isVisible());

    // The spy is created before Sair is triggered so the emission is counted, and exactly one
    // closed signal is expected.
    QSignalSpy closed(agent.window.get(), &TFMain::closed);
    menuEntry(agent, "AcaoSair")->trigger();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(agent.window->isVisible());
}

TEST(AgentTray, backup_now_starts_a_backup_once_the_schedule_runs_and_keeps_the_windows_flags) {
    AgentWindow agent(true);
    QAction* backupNow = menuEntry(agent, "AcaoBackupAgora");
    // Before the start-up sequence the job has no configuration or issuer yet.
    EXPECT_FALSE(backupNow->isEnabled());
    agent.days.runUntil(at(1, 11, 0, 30));  // start-up backup "1", then the 11:00 window's "2"
    // ASSERT, so the trigger below is only tried once the start-up sequence has enabled the entry.
    ASSERT_TRUE(backupNow->isEnabled());
    backupNow->trigger();
    // The operator's run is logged after the two scheduled ones as "backup operador", with no
    // other backup event in between.
    EXPECT_THAT(agent.journal.events({"backup"}),
                ElementsAre("backup 1", "backup 2", "backup operador"));
    // The flags set by the schedule stay as they were: the operator's backup neither clears
    // backRealisado13hs nor sets backRealisado17hs.
    EXPECT_TRUE(agent.window->schedule().backRealisado13hs());
    EXPECT_FALSE(agent.window->schedule().backRealisado17hs());
}

TEST(AgentTray, tooltip_tells_the_last_finished_backup_and_the_next_due) {
    AgentWindow agent(true);
    const auto tip = [&] { return agent.window->trayIcon()->toolTip(); };
    // Before the start-up sequence has run, nothing has finished and the next backup is the one
    // due at start-up.
    EXPECT_EQ(tip(), QString::fromUtf8("Cofrex\nÚltimo backup: nenhum desde a inicialização\n"
                                       "Próximo backup: na inicialização"));
    agent.days.runUntil(at(1, 8, 0, 30));
    // After the start-up run, the next due moment is the 11:00 window of the same simulated day.
    EXPECT_THAT(tip().toStdString(), HasSubstr("Próximo backup: hoje às 11:00"));

    // A fixed moment makes the text predictable. The tooltip shows it as dd/MM HH:mm, with the day
    // before the month and no year.
    const QDateTime done(QDate(2026, 12, 14), QTime(8, 1));
    agent.window->backupFinished(BackupOutcome::ArchiveWritten, done);
    EXPECT_THAT(tip().toStdString(), HasSubstr("Último backup: concluído em 14/12 08:01"));
    // The latest outcome replaces the line: a failure 3600 seconds after 08:01 shows as falhou em
    // 14/12 09:01.
    agent.window->backupFinished(BackupOutcome::Failed, done.addSecs(3600));
    EXPECT_THAT(tip().toStdString(), HasSubstr("Último backup: falhou em 14/12 09:01"));
}

TEST(AgentWindow, a_multi_line_error_shows_its_first_line_with_the_whole_text_as_tooltip) {
    AgentWindow agent(false);
    agent.days.runUntil(at(1, 8, 0, 30));
    // The logged text carries a CR LF break, and the label must show only what comes before it.
    TExtraController::GravaLog("ERRO: Erro ao gerar backup!\r\nconexão recusada");
    // Runs pending events before the label is read, so the logged line has reached it.
    QCoreApplication::processEvents();
    const auto* status = agent.find<QLabel>("lbStatusBackup");
    // The label puts something before " - ", so only the part from the separator on is matched.
    EXPECT_THAT(status->text().toStdString(), HasSubstr(" - ERRO: Erro ao gerar backup!"));
    EXPECT_FALSE(status->text().contains(QLatin1Char('\n')));
    EXPECT_FALSE(status->text().contains(QLatin1Char('\r')));
    // The tooltip holds the whole text with the CR LF reduced to a plain line feed. It may start
    // with the same prefix as the label, hence endsWith.
    EXPECT_TRUE(status->toolTip().endsWith(
        QString::fromUtf8("ERRO: Erro ao gerar backup!\nconexão recusada")));
    // A one-line text afterwards takes the tooltip away.
    TExtraController::GravaLog("backup concluido!");
    QCoreApplication::processEvents();
    EXPECT_TRUE(status->toolTip().isEmpty());
}

// The moments a test's waits can span: the tooltip names one of them.
QStringList momentsFrom(const QDateTime& before) {
    // Minute precision, as in the tooltip. Both the real-clock moment before the run and the one
    // after it are offered, because a run from 08:59:59 to 09:00:01 may show either minute.
    const QString format = QStringLiteral("dd/MM HH:mm");
    return {before.toString(format), QDateTime::currentDateTime().toString(format)};
}

// True when the prefix is followed right away by any of the moments; an empty list gives false.
bool containsOneOf(const QString& text, const QString& prefix, const QStringList& moments) {
    for (const QString& moment : moments)
        if (text.contains(prefix + moment)) return true;
    return false;
}

TEST(AgentTray, tooltip_says_since_when_the_agent_waits_for_the_database) {
    AgentWindow agent(true);
    // The fixture's issuer lookup is made to fail this many more times, enough that the agent is
    // still waiting for the database when the run below ends.
    agent.actions.issuerFailuresLeft = 100;
    // The waiting-since moment is checked against the real clock, not the simulated day, so the
    // clock is read here before the run.
    const QDateTime before = QDateTime::currentDateTime();
    agent.days.runUntil(at(1, 8, 1));  // the start-up sequence, then a retry every second
    const QString tip = agent.window->trayIcon()->toolTip();
    EXPECT_TRUE(containsOneOf(tip, QStringLiteral("\nAguardando o banco de dados desde "),
                              momentsFrom(before)))
        << tip.toStdString();
    // While the agent waits, no time is promised for the next backup.
    EXPECT_THAT(tip.toStdString(), HasSubstr("Próximo backup: quando o banco de dados responder"));

    agent.actions.issuerFailuresLeft = 0;  // the database answers again
    // Two more simulated seconds give the retry room to succeed and the tooltip room to drop the
    // waiting line.
    agent.days.runUntil(at(1, 8, 1, 2));
    EXPECT_THAT(agent.window->trayIcon()->toolTip().toStdString(),
                ::testing::Not(HasSubstr("Aguardando")));
}

TEST(AgentTray, tooltip_says_since_when_backups_fail_and_when_the_agent_stopped) {
    AgentWindow agent(true);
    const auto tip = [&] { return agent.window->trayIcon()->toolTip().toStdString(); };
    agent.days.runUntil(at(1, 8, 0, 30));
    const QDateTime first(QDate(2026, 12, 14), QTime(8, 1));
    agent.window->backupFinished(BackupOutcome::Failed, first);
    // The line feed right after the date shows that a single failure ends the line, with no
    // since-when part.
    EXPECT_THAT(tip(), HasSubstr("Último backup: falhou em 14/12 08:01\n"));
    agent.window->backupFinished(BackupOutcome::Failed, first.addSecs(3600));
    // From the second failure in a row on, the line also names when the run of failures began,
    // which is still 08:01.
    EXPECT_THAT(tip(),
                HasSubstr("Último backup: falhou em 14/12 09:01 (falhando desde 14/12 08:01)"));
    agent.window->backupFinished(BackupOutcome::ArchiveWritten, first.addSecs(7200));
    // A success ends the run of failures, so the since-when part is gone again.
    EXPECT_THAT(tip(), HasSubstr("Último backup: concluído em 14/12 10:01\n"));

    // A second agent whose configuration cannot be read stops, and its tooltip says since when and
    // ends that line with the error's message.
    AgentWindow stopped(true);
    stopped.actions.configurationFails = true;
    const QDateTime before = QDateTime::currentDateTime();
    stopped.days.runUntil(at(1, 8, 1));
    EXPECT_TRUE(containsOneOf(stopped.window->trayIcon()->toolTip(),
                              QStringLiteral("\nParado por erro desde "), momentsFrom(before)));
    EXPECT_THAT(stopped.window->trayIcon()->toolTip().toStdString(),
                HasSubstr(": config unreadable\n"));
}

// A status line too long for the label (a command with its paths) keeps its start and its end.
TEST(AgentWindow, a_long_status_line_loses_its_middle_with_the_whole_line_as_tooltip) {
    AgentWindow agent(false);
    agent.days.runUntil(at(1, 8, 0, 30));
    // 150 repeated characters make the line far wider than the label, whatever the font.
    const QString line = QStringLiteral("Falha ao executar o comando: /srv/") +
                         QString(150, QLatin1Char('p')) +
                         QStringLiteral("/R2/CopiaSeguranca_seg_Quor.fbk");
    TExtraController::GravaLog(line.toStdString());
    QCoreApplication::processEvents();
    const auto* status = agent.find<QLabel>("lbStatusBackup");
    // The shown text, measured in the label's own font, fits in the label's content area.
    EXPECT_LE(status->fontMetrics().horizontalAdvance(status->text()),
              status->contentsRect().width());
    // U+2026 is the horizontal ellipsis that marks the cut. With the start and end checked below,
    // this shows that the middle was dropped.
    EXPECT_TRUE(status->text().contains(QChar(0x2026))) << status->text().toStdString();
    EXPECT_THAT(status->text().toStdString(), HasSubstr(" - Falha ao executar"));
    EXPECT_TRUE(status->text().endsWith(QStringLiteral("Quor.fbk")));
    // The tooltip keeps the full line, uncut.
    EXPECT_TRUE(status->toolTip().endsWith(line));
}

// An error's reason of several lines: the box, the memo and the tooltip show its lines, never
// an escaped "\n".
TEST(AgentWindow, an_error_of_several_lines_is_shown_as_its_lines) {
    AgentWindow agent(false);
    agent.days.runUntil(at(1, 8, 0, 30));
    std::string raised;
    try {
        // GerarException throws AgentError. Its message is kept for showError below, while the
        // same text also reaches the memo and the status label.
        TExtraController::GerarException("Erro ao consultar Emitente!",
                                         "Unable to complete network request\n-Failed", false);
    } catch (const AgentError& e) {
        raised = e.what();
    }
    QCoreApplication::processEvents();
    const QString lines =
        QStringLiteral("Erro ao consultar Emitente!\nUnable to complete network request\n-Failed");
    // The memo lines joined with line feeds end with the three lines, so each one became a memo
    // line of its own.
    EXPECT_TRUE(agent.memoLines().join(QLatin1Char('\n')).endsWith(lines));
    EXPECT_TRUE(agent.find<QLabel>("lbStatusBackup")->toolTip().endsWith(lines));
    agent.window->showError(raised);
    const auto* box = agent.find<QMessageBox>("ErrorBox");
    ASSERT_NE(box, nullptr);
    // The box shows exactly the lines, with no prefix and no escaped line break.
    EXPECT_EQ(box->text(), lines);
}

// Under the mouse the buttons keep their white picture on a dark square, never a blank one.
TEST(AgentWindow, buttons_under_the_mouse_keep_their_picture_visible) {
    AgentWindow agent(true);
    agent.window->show();
    for (const char* name : {"BTSair", "BTMinimizar"}) {
        SCOPED_TRACE(name);
        auto* button = agent.find<QToolButton>(name);
        // Both the attribute and an Enter event are given, so the button is drawn in its hover
        // state without a real mouse.
        button->setAttribute(Qt::WA_UnderMouse, true);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(button, &enter);
        // The band with the button on it, as the screen shows them.
        const QImage shot = button->parentWidget()->grab(button->geometry()).toImage();
        // Pixels are counted by HSV value: above 200 as light, below 140 as dark, and those in
        // between, such as anti-aliased edges, not at all. For a 32 by 32 band, at least 21 light
        // and 513 dark pixels are needed.
        int light = 0, dark = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const int value = shot.pixelColor(x, y).value();
                (value > 200 ? light : dark) += (value > 200 || value < 140) ? 1 : 0;
            }
        }
        EXPECT_GT(light, 20);                               // the picture's strokes
        EXPECT_GT(dark, shot.width() * shot.height() / 2);  // around them, the band shows
        // Clearing the hover state keeps the next button's shot from being taken with this one
        // still highlighted.
        button->setAttribute(Qt::WA_UnderMouse, false);
    }
}

// Set QUOR_AGENT_SCREENSHOT_DIR to keep the README's pictures of the window, its tray menu and its
// error box (under a real X server, e.g. xvfb-run: the offscreen platform has no screen to grab).
TEST(AgentWindow, screenshots_for_the_readme) {
    const char* dir = std::getenv("QUOR_AGENT_SCREENSHOT_DIR");
    // The test is skipped unless the variable names a folder.
    if (!dir) GTEST_SKIP() << "QUOR_AGENT_SCREENSHOT_DIR not set";
    AgentWindow agent(true);
    agent.days.runUntil(at(1, 11, 0, 30));
    agent.window->TrayIcon1Click();
    // Waits until the window is mapped and exposed, so the screen grab below shows it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(agent.window.get()));
    const auto shoot = [&](const char* name) {
        // Each shot first waits 300 ms for pending painting. The area is the window's frame grown
        // by 10 pixels on every side, taken from the desktop (window id 0), so menus and boxes
        // over the window appear too.
        QTest::qWait(300);
        const QRect area = agent.window->frameGeometry().adjusted(-10, -10, 10, 10);
        EXPECT_TRUE(
            agent.window->screen()
                ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                .save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name)));
    };
    shoot("agent-window.png");

    QMenu* menu = agent.window->trayMenu();
    // The point is given in window coordinates and mapped to the screen for the popup.
    menu->popup(agent.window->mapToGlobal(QPoint(640, 290)));
    shoot("agent-tray-menu.png");
    // The menu is hidden before the error box, so the last picture shows the box alone.
    menu->hide();

    agent.window->showError("Ocorreu um erro ao tentar ler as configurações!\r\nConexao.ini");
    shoot("agent-error-box.png");
    // Any error box left open is closed, so no top-level widget outlives the test.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("ErrorBox")) top->close();
}

}  // namespace
}  // namespace quor::agent::ui::testing
