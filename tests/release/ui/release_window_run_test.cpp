// Runs through the window: the advance button starts the run off the window's thread, the run's
// texts and boxes arrive in their order, and the window ends Finished ("Fechar") or, after an
// error that escapes the run, keeps the look of a run with the normal cursor.
#include <QLabel>

#include "platform/files.h"
#include "release_window_fixture.h"

namespace quor::release::ui::testing {
namespace {

// This box is shown when the stored build is below 9100, before the build line is logged.
const char* const kBoxAbaixo9100 =
    "Atualização interrompida, Esta release só pode atualizar o sistema apartir da build 9100";
const char* const kBoxSemIni =
    "Atualização interrompida, Arquivo de configuração do banco não encontrado: Conexao.ini";
// The second refusal box, which ends with the stored build. For example, boxBuildAtual(9099) ends
// in "Build atual: 9099", and without Conexao.ini the build reads 0.
std::string boxBuildAtual(int build) {
    return "Esta release só pode ser usada apartir da build 9100\r\nBuild atual: " +
           std::to_string(build);
}

// The finished look: the state is Finished, the Fechar button is enabled, no override cursor is
// left behind and the window is no longer busy.
void expectFinished(TFRelease& window) {
    EXPECT_EQ(window.state(), TFRelease::State::Finished);
    EXPECT_EQ(advanceButton(window)->text(), QStringLiteral("Fechar"));
    EXPECT_TRUE(advanceButton(window)->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(window.busy());
}

TEST_F(ReleaseWindowTest, full_run_at_9150_logs_the_run_and_ends_with_fechar) {
    openWindowBroughtTo(9150);
    runUpdate();

    expectFinished(*window);
    // The streamed front() is evaluated only when the expectation fails, that is, only when a box
    // exists, so it never reads an empty list.
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes.front().request.text;
    // A finished run keeps the label's last stage text.
    EXPECT_FALSE(window->findChild<QLabel*>(QStringLiteral("LbProgresso"))
                     ->text()
                     .startsWith(QStringLiteral("ATUALIZAÇÃO")));
    const QStringList log = memoLines(*window);
    // The log needs at least four lines: connecting, the build line, the backup line and the
    // concluded line.
    ASSERT_GE(log.size(), 4);
    EXPECT_EQ(log[0], kConectando);
    // The stored build and the release build are separated by three spaces.
    EXPECT_EQ(log[1], QStringLiteral("Build do banco: 9150   Build atual: 9175"));
    EXPECT_EQ(log[2], QStringLiteral("Executando Cópia de Segurança do banco de dados ..."));
    EXPECT_EQ(log.last(), kConcluida);
    // With the backup box ticked, the database copy comes first and the stages run in exactly this
    // order.
    EXPECT_EQ(stages.calls, (std::vector<std::string>{"databaseCopy", "closePrograms", "deploy",
                                                      "startPixService"}));
    // After the run, the stored build becomes the release's 9175.
    EXPECT_EQ(storedBuild(), 9175);
    // The run log is also kept in the installation's logs folder, line for line.
    const auto kept = window->run().arquivoRegistro();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->parent_path(), installation->installDir / "logs");
    // The kept file holds the memo lines joined by newlines, with a newline after the last one.
    EXPECT_EQ(QString::fromStdString(platform::readFile(*kept)),
              log.join(QLatin1Char('\n')) + '\n');

    // The button now reads Fechar, so the same click hides the window.
    QTest::mouseClick(advanceButton(*window), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

// One refused pre-check: the stored build, the boxes it shows and the reason line.
struct RefusedCase {
    const char* label;
    std::optional<int> build;  // nullopt: no Conexao.ini in the folder
    // Each box in order, with the run log as it stood while the box was open.
    std::vector<std::pair<std::string, QStringList>> boxes;
    QString endLine;  // the run log's last line, after the end text; also the progress label
};

TEST_F(ReleaseWindowTest, refused_precheck_shows_its_boxes_in_order_and_ends_finished) {
    const QString build9099 = QStringLiteral("Build do banco: 9099   Build atual: 9175");
    const QString build9180 = QStringLiteral("Build do banco: 9180   Build atual: 9175");
    // A build below 9100 gives two boxes, and the second comes after the build line is logged. A
    // build newer than 9175 gives only the build box. Without Conexao.ini, both boxes come with an
    // empty log and build 0.
    const RefusedCase cases[] = {
        {"below 9100",
         9099,
         {{kBoxAbaixo9100, {kConectando}}, {boxBuildAtual(9099), {kConectando, build9099}}},
         QStringLiteral("ATUALIZAÇÃO RECUSADA: build do banco 9099 anterior à 9100")},
        {"newer than the release",
         9180,
         {{boxBuildAtual(9180), {kConectando, build9180}}},
         QStringLiteral("ATUALIZAÇÃO RECUSADA: build do banco 9180 posterior à desta release "
                        "(9175)")},
        {"no Conexao.ini",
         std::nullopt,
         {{kBoxSemIni, {}}, {boxBuildAtual(0), {}}},
         QStringLiteral("ATUALIZAÇÃO RECUSADA: Conexao.ini não encontrado em ")},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The recorders outlive each case inside this one test, so they are emptied before every
        // case.
        dialogs.boxes.clear();
        stages.calls.clear();
        openWindow(c.build);
        runUpdate();

        ASSERT_EQ(dialogs.boxes.size(), c.boxes.size());
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            const RecordingDialogs::Box& box = dialogs.boxes[i];
            EXPECT_EQ(box.request.text, c.boxes[i].first);
            EXPECT_EQ(box.request.caption, "Erro");
            EXPECT_EQ(box.request.icon, MessageIcon::Error);
            EXPECT_EQ(box.logAtThatMoment, c.boxes[i].second) << "box " << i;
            // Every box appears while the wait cursor is still set.
            EXPECT_TRUE(box.waitCursor) << "box " << i;
        }
        // A refusal still logs the concluded line and then the reason, so the expected log is the
        // log at the last box plus those two lines.
        QStringList expectedLog = c.boxes.back().second;
        const QString endLine =
            c.build ? c.endLine : c.endLine + QString::fromStdString(window->run().state().Destino);
        expectedLog << kConcluida << endLine;
        EXPECT_EQ(memoLines(*window), expectedLog);
        // The progress label says why, the whole text as its tooltip when it is cut.
        const auto* label = window->findChild<QLabel*>(QStringLiteral("LbProgresso"));
        // A cut label carries the full reason in its tooltip. Otherwise the label text itself must
        // equal the reason.
        EXPECT_EQ(label->toolTip().isEmpty() ? label->text() : label->toolTip(), endLine);
        // No stage runs after a refusal.
        EXPECT_TRUE(stages.calls.empty());
        expectFinished(*window);
        if (c.build) {
            // A refused run leaves the stored build as it was.
            EXPECT_EQ(storedBuild(), *c.build);
        }
    }
}

TEST_F(ReleaseWindowTest, closing_during_a_run_is_refused_and_the_operator_is_told) {
    openWindow(std::nullopt);
    // The flag starts true, so a hook that never fires also fails the check below.
    bool closedDuringRun = true;
    // The close is tried while the no-ini box is open, which is in the middle of the run.
    dialogs.whileFirstBoxIsOpen = [&] { closedDuringRun = window->close(); };
    runUpdate();

    EXPECT_FALSE(closedDuringRun);
    // The notice that refuses the close lands between the run's two boxes.
    ASSERT_EQ(dialogs.boxes.size(), 3u);
    EXPECT_EQ(dialogs.boxes[0].request.text, kBoxSemIni);
    EXPECT_EQ(dialogs.boxes[1].request.text, TFRelease::kCloseRefusedText);
    EXPECT_EQ(dialogs.boxes[1].request.icon, MessageIcon::Information);
    EXPECT_EQ(dialogs.boxes[2].request.text, boxBuildAtual(0));
    expectFinished(*window);
    // Because the close was refused, the window is still open after the run.
    EXPECT_TRUE(window->isVisible());

    // Outside a run the close picture closes the window.
    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("Image2")), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ReleaseWindowTest, error_escaping_the_run_is_shown_and_leaves_the_running_look) {
    // Makes the deploy stage fail with this text, which then escapes the run.
    stages.failDeploy = "Falha ao copiar Retaguarda.exe";
    openWindow(9150);
    runUpdate();

    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].request.text, *stages.failDeploy);
    EXPECT_EQ(dialogs.boxes[0].request.caption, TFRelease::kErrorBoxCaption);
    EXPECT_EQ(dialogs.boxes[0].request.icon, MessageIcon::Error);
    // The run never reached its end, so there is no concluded line. The last log line and the
    // label both give the failure instead.
    EXPECT_FALSE(memoLines(*window).contains(kConcluida));
    const QString endLine = QStringLiteral("ATUALIZAÇÃO FALHOU: Falha ao copiar Retaguarda.exe");
    EXPECT_EQ(memoLines(*window).last(), endLine);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("LbProgresso"))->text(), endLine);
    // The state stays Running and the advance button stays disabled, which leaves the close
    // picture as the way out.
    EXPECT_EQ(window->state(), TFRelease::State::Running);
    EXPECT_FALSE(window->busy());
    EXPECT_EQ(advanceButton(*window)->text(), QStringLiteral("Avançar"));
    EXPECT_FALSE(advanceButton(*window)->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(storedBuild(), 9150);  // the build is recorded only after the deploy

    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("Image2")), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

struct ChoiceCase {
    const char* label;
    std::vector<const char*> untick;
    bool copyExpected;
};

TEST_F(ReleaseWindowTest, check_boxes_ticked_at_the_click_reach_the_run) {
    const ChoiceCase cases[] = {
        {"all ticked", {}, true},
        {"backup and two programs cleared",
         {"cbxExecutarBackup", "CbxNFe", "CbxRetaguarda"},
         false},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.label);
        stages.calls.clear();
        // Build 9174, one below the release, passes the pre-check.
        openWindow(9174);
        // Each click clears a box that starts ticked.
        for (const char* name : c.untick)
            QTest::mouseClick(window->findChild<QCheckBox*>(QLatin1String(name)), Qt::LeftButton);
        runUpdate();

        expectFinished(*window);
        ASSERT_TRUE(stages.optionsAtDeploy.has_value());
        OpcoesAtualizacao options = *stages.optionsAtDeploy;
        EXPECT_EQ(options.cbxExecutarBackup, c.copyExpected);
        // Each program is ticked at deploy unless its name is in untick. std::find compares the
        // const char* names with the std::string by content.
        for (const std::string& name : OpcoesAtualizacao::nomesProgramas()) {
            const bool cleared =
                std::find(c.untick.begin(), c.untick.end(), name) != c.untick.end();
            EXPECT_EQ(*options.programa(name), !cleared) << name;
        }
        // The database copy stage runs exactly when the backup box was ticked at the click.
        const bool copied = std::find(stages.calls.begin(), stages.calls.end(), "databaseCopy") !=
                            stages.calls.end();
        EXPECT_EQ(copied, c.copyExpected);
        // Destino at deploy is the installation folder with a trailing slash.
        EXPECT_EQ(stages.destinoAtDeploy, installation->installDir.string() + "/");
    }
}

}  // namespace
}  // namespace quor::release::ui::testing
