/*
 * Exercises TFMain, the agent window, over simulated time using the AgentWindow fixture. The tests
 * cover the initial layout, the issuer and animation shown with the first backup, and how log
 * lines reach the status label, the memo and the monthly log file. They also cover tray and
 * taskbar behaviour, the exit button, the error box for an unreadable configuration, and the
 * autostart entry written at each start. Time moves only through days.runUntil. Log lines posted
 * from other threads show up only after the window's thread processes its events.
 */
#include <gmock/gmock.h>

#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <thread>

#include "agent_window_fixture.h"
#include "platform/files.h"
#include "ui/backup_animation.h"

namespace quor::agent::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The object name of a QLabel and its expected text as UTF-8, so accented texts compare after
// QString::fromUtf8.
struct LabelCase {
    const char* name;
    const char* text;
};

// No runUntil is called, so the start-up sequence has not run and the labels still hold their
// initial placeholder texts.
TEST(AgentWindow, shows_the_layout_and_its_texts_before_the_start_up_sequence) {
    AgentWindow agent(true);
    TFMain& w = *agent.window;
    EXPECT_EQ(w.size(), QSize(862, 431));
    EXPECT_EQ(w.windowTitle(), "FMain");
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    const LabelCase labels[] = {
        {"lbTitle", "Cofrex"},
        {"Label6", "-  ZIP base do quor / ZIP dos XMLs de NFCe/NFe"},
        {"Label3",
         "Obs: Dados destinados  a integracao para o contador /revenda ter acesso via web"},
        {"lbEmitenteFantasia", "Nome Fantasia"},
        {"lbEmitenteOutros", "Outros informacoes do emitente"},
        {"Label1", "Horários do backup:"},
        {"Label2", "1 - Na inicialização do computador"},
        {"Label4", "2 - Entre 11:00hs - 12:00hs"},
        {"Label5", "3 - Entre 16:00hs - 18:00hs"},
        {"lbStatusBackup", "..."},
    };
    // Streaming the name makes a failed comparison report which label differs.
    for (const auto& l : labels) EXPECT_EQ(agent.text(l.name), QString::fromUtf8(l.text)) << l.name;
    EXPECT_EQ(agent.find<QWidget>("Panel1")->height(), 65);
    EXPECT_EQ(agent.find<QWidget>("Panel1")->palette().color(QPalette::Window), QColor(38, 62, 89));
    // Border panels are thin strips in either orientation, so the smaller side must be 3 pixels
    // whichever way the panel runs.
    for (const char* border : {"Panel7", "Panel8", "Panel10"}) {
        const QWidget* p = agent.find<QWidget>(border);
        EXPECT_EQ(std::min(p->width(), p->height()), 3) << border;
    }
    for (auto [name, hint] : {std::pair{"BTMinimizar", "Minimizar"}, std::pair{"BTSair", "Sair"}}) {
        const auto* button = agent.find<QToolButton>(name);
        EXPECT_EQ(button->toolTip(), hint);
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(agent.find<QWidget>("JvGIFAnimator1")->size(), QSize(200, 200));
    EXPECT_EQ(agent.find<QLabel>("lbStatusBackup")->alignment(), Qt::AlignCenter);
}

TEST(AgentWindow, shows_the_issuer_and_starts_the_animation_with_the_first_backup) {
    AgentWindow agent(true);
    const auto* animation = agent.find<BackupAnimation>("JvGIFAnimator1");
    // One second before the start-up sequence at 08:00:30, the issuer placeholder and a still
    // animation remain. At 30 seconds, both change in the same step as backup 1.
    agent.days.runUntil(at(1, 8, 0, 29));
    EXPECT_EQ(agent.text("lbEmitenteFantasia"), "Nome Fantasia");
    EXPECT_FALSE(animation->isAnimating());
    agent.days.runUntil(at(1, 8, 0, 30));
    EXPECT_EQ(agent.text("lbEmitenteFantasia"), "Mercado Sol");
    EXPECT_EQ(agent.text("lbEmitenteOutros"),
              QString::fromUtf8("CNPJ: 12345678000199   Razão social:Mercado Sol Ltda"));
    EXPECT_TRUE(animation->isAnimating());
}

TEST(AgentWindow, the_next_backup_text_replaces_the_log_line_of_the_tick) {
    AgentWindow agent(true);
    // Whatever the tick logs is posted to the window, so events are processed first. Afterwards
    // the label must show the next slot, 16:00, while the memo's last line is the backup's log
    // line.
    agent.days.runUntil(at(1, 11, 0, 30));  // the 11:00 tick starts backup "2" and logs it
    QCoreApplication::processEvents();
    EXPECT_EQ(agent.text("lbStatusBackup"),
              QString::fromUtf8("Próximo horário de backup: hoje às 16:00"));
    EXPECT_THAT(agent.memoLines().last().toStdString(),
                HasSubstr(" - Iniciano geracao de backup: 2"));
}

TEST(AgentWindow, log_lines_from_another_thread_reach_the_label_and_the_memo_in_order) {
    // Without a tray the window logs its note first, so the memo ends with 52 lines: the note,
    // backup 1, and the 50 thread lines.
    AgentWindow agent(false);
    agent.days.runUntil(at(1, 8, 0, 30));
    std::thread backupThread([] {
        for (int i = 1; i <= 50; ++i) TExtraController::GravaLog("linha " + std::to_string(i));
    });
    backupThread.join();
    // The thread's lines only reach the memo once the window's thread handles the posted events,
    // hence the polling loop rather than a single processEvents.
    ASSERT_TRUE(processEventsUntil([&] { return agent.memoLines().size() >= 52; }));
    const QStringList lines = agent.memoLines();
    ASSERT_EQ(lines.size(), 52);
    // The no-tray note, the start-up backup, then the thread's lines in their order.
    EXPECT_THAT(lines[0].toStdString(), HasSubstr(" - Area de notificacao indisponivel"));
    EXPECT_THAT(lines[1].toStdString(), HasSubstr(" - Iniciano geracao de backup: 1"));
    // The two leading lines shift the indexes, so "linha 1" is expected at lines[2] and "linha 50"
    // at lines[51].
    for (int i = 1; i <= 50; ++i) {
        EXPECT_TRUE(lines[i + 1].endsWith(QStringLiteral(" - linha %1").arg(i))) << i;
    }
    EXPECT_EQ(agent.text("lbStatusBackup"), lines.last());
    // The echo is the file's line without its "-- " and line end.
    const std::filesystem::path logFile =
        TExtraController::logFilePath(*Configuracao(), agentNow());
    const std::string file = platform::readFile(logFile);
    EXPECT_THAT(file, HasSubstr("-- " + lines.last().toStdString() + "\r\n"));
}

// Months of log lines must not pile up in the window: the memo keeps the recent ones.
TEST(AgentWindow, the_memo_keeps_a_bounded_number_of_recent_lines) {
    // With a tray there is no note line. The lines are logged on the window's own thread, so they
    // reach the memo without processing events.
    AgentWindow agent(true);
    agent.days.runUntil(at(1, 8, 0, 30));
    for (int i = 1; i <= 3000; ++i) TExtraController::GravaLog("linha " + std::to_string(i));
    const QStringList lines = agent.memoLines();
    // With 1000 lines kept, the backup 1 line and "linha 1" to "linha 2000" are dropped, leaving
    // 2001 as the first line (3000 − 1000 + 1).
    EXPECT_EQ(lines.size(), 1000);
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral(" - linha 2001")));
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral(" - linha 3000")));
}

// With a tray, the window and the tray icon are never both visible: a tray click or an activated
// Trigger shows the window and hides the icon, and minimising does the reverse.
TEST(AgentWindow, minimise_goes_to_the_tray_and_a_tray_click_brings_the_window_back) {
    AgentWindow agent(true);
    TFMain& w = *agent.window;
    EXPECT_FALSE(w.isVisible());  // only the tray icon shows at start
    EXPECT_TRUE(w.trayIcon()->isVisible());
    w.TrayIcon1Click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isMinimized());
    EXPECT_FALSE(w.trayIcon()->isVisible());
    QTest::mouseClick(agent.find<QToolButton>("BTMinimizar"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.trayIcon()->isVisible());
    emit w.trayIcon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.trayIcon()->isVisible());
}

// Without a tray, minimising keeps the window visible and minimised. Running to 17:00 passes all
// three slots, yet the no-tray note appears only once.
TEST(AgentWindow, without_a_tray_it_stays_minimised_on_the_taskbar_and_says_so_once) {
    AgentWindow agent(false);
    TFMain& w = *agent.window;
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isMinimized());
    w.showNormal();
    QTest::mouseClick(agent.find<QToolButton>("BTMinimizar"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isMinimized());
    agent.days.runUntil(at(1, 17, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(agent.memoLines().filter(QStringLiteral("Area de notificacao indisponivel")).size(),
              1);
    EXPECT_THAT(
        agent.journal.only("backup"),
        ElementsAre("d1 08:00:30 backup 1", "d1 11:00:30 backup 2", "d1 16:00:30 backup 3"));
}

TEST(AgentWindow, exit_button_closes_the_window_and_ends_the_program) {
    AgentWindow agent(true);
    QSignalSpy closed(agent.window.get(), &TFMain::closed);
    // Shows the window first so the exit button can be clicked. Exactly one closed signal must
    // follow.
    agent.window->TrayIcon1Click();
    QTest::mouseClick(agent.find<QToolButton>("BTSair"), Qt::LeftButton);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(agent.window->isVisible());
}

TEST(AgentWindow, an_unreadable_configuration_shows_the_error_box_and_arms_nothing) {
    AgentWindow agent(true);
    agent.actions.configurationFails = true;
    // Running into day 2 at 12:00 passes every slot of both days. No backup runs, and the
    // exception text is shown in the box named ErrorBox.
    agent.days.runUntil(at(2, 12, 0));
    const auto* box = agent.find<QMessageBox>("ErrorBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "config unreadable");
    EXPECT_TRUE(agent.journal.only("backup").empty());
}

TEST(AgentWindow, registers_autostart_at_every_start_and_follows_a_moved_executable) {
    test::TempDir dir;
    SimulatedDays days(at(1, 8, 0));
    Journal journal;
    FakeActions actions(days, journal);
    // Each pass builds a window from a different executable folder with the same autostart folder.
    // The second pass checks that construction rewrote Cofrex.desktop to the new path. The space
    // in "outra pasta" is why the Exec path must appear in quotes.
    for (const char* folder : {"opt/quor", "srv/outra pasta"}) {
        TFMainSetup setup;
        setup.actions = &actions;
        setup.timers = &days.queue;
        setup.timeOfDay = days.clock();
        setup.executable = dir.path() / folder / "Cofrex";
        setup.autostartDir = dir.path() / "config" / "autostart";
        setup.trayAvailable = true;
        TFMain window(std::move(setup));
        const std::string entry =
            platform::readFile(dir.path() / "config/autostart/Cofrex.desktop");
        EXPECT_THAT(entry,
                    HasSubstr("\nExec=\"" + (dir.path() / folder / "Cofrex").string() + "\"\n"));
    }
}

}  // namespace
}  // namespace quor::agent::ui::testing
