/*
 * Checks the agent's log through TExtraController: GravaLog's monthly files in R2 and its echo
 * callback, the error helper GerarException, and GravaFalha's fallback outputs. It also covers the
 * throttling of a repeated error and the escaping helpers that keep logged text from forging an
 * entry. LogTest sets the process-wide clock, configuration and echo for a fresh agent folder in
 * SetUp and clears all three in TearDown, so no test sees another's state. Most tests create R2
 * first, because lines are written only when it exists.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "config/agent_files.h"
#include "config/extra_controller.h"
#include "support/temp_dir.h"

namespace quor::agent {
namespace {

namespace fs = std::filesystem;

// Read in binary so the CR LF line ends are compared exactly as written.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// An agent folder with its configuration loaded, a clock and the echoes collected.
class LogTest : public ::testing::Test {
protected:
    // The folder has no Conexao.ini, which gives empty settings, yet the loaded configuration is
    // enough for GravaLog to find the folder's R2.
    void SetUp() override {
        setAgentClock(clock);
        setConfiguracao(TConfiguracaoController::PegaConfiguracao(agent.path()));
        TExtraController::setEcho([this](const std::string& text) { echoes.push_back(text); });
    }
    void TearDown() override {
        TExtraController::setEcho({});
        setConfiguracao(nullptr);
        setAgentClock(nullptr);
    }
    fs::path logFile(const char* name) const { return agent / "R2" / name; }

    quor::test::TempDir agent;
    // Seven milliseconds after 23:59:59 on 31 March, so a 993 ms advance crosses both a day and a
    // month.
    std::shared_ptr<TestClock> clock =
        std::make_shared<TestClock>(makeDateTime(2025, 3, 31, 23, 59, 59, 7));
    std::vector<std::string> echoes;
};

// Each call names its file from the clock's month and year, so a line just after midnight goes to
// the April file. The echo gets the same text without the leading "-- " and the CR LF.
TEST_F(LogTest, lines_go_to_the_month_file_and_roll_over_with_the_month) {
    fs::create_directories(agent / "R2");
    TExtraController::GravaLog("backup concluido!");
    clock->advance(std::chrono::milliseconds(993));  // 01/04 00:00:00:000
    TExtraController::GravaLog("Iniciando rotina de backup");

    EXPECT_EQ(readFile(logFile("BackupRetagurda_03_2025.log")),
              "-- 31/03 23:59:59:007 - backup concluido!\r\n");
    EXPECT_EQ(readFile(logFile("BackupRetagurda_04_2025.log")),
              "-- 01/04 00:00:00:000 - Iniciando rotina de backup\r\n");
    EXPECT_EQ(echoes,
              (std::vector<std::string>{"31/03 23:59:59:007 - backup concluido!",
                                        "01/04 00:00:00:000 - Iniciando rotina de backup"}));
}

// Without R2 the line is dropped entirely: the folder is not created and nothing is echoed.
TEST_F(LogTest, without_r2_the_line_is_lost_on_the_window_too) {
    TExtraController::GravaLog("linha perdida");
    EXPECT_FALSE(fs::exists(agent / "R2"));
    EXPECT_TRUE(echoes.empty());
}

// Clearing the configuration after SetUp leaves GravaLog without one, and then it neither writes
// nor echoes.
TEST_F(LogTest, without_configuration_nothing_is_written) {
    fs::create_directories(agent / "R2");
    setConfiguracao(nullptr);
    TExtraController::GravaLog("antes da configuracao");
    EXPECT_TRUE(fs::is_empty(agent / "R2"));
    EXPECT_TRUE(echoes.empty());
}

TEST_F(LogTest, accents_are_written_as_utf8_text) {
    fs::create_directories(agent / "R2");
    TExtraController::GravaLog("gbak.exe não encontrado: SÃO JOÃO");
    EXPECT_EQ(readFile(logFile("BackupRetagurda_03_2025.log")),
              "-- 31/03 23:59:59:007 - gbak.exe não encontrado: SÃO JOÃO\r\n");
}

// GerarException logs "ERRO: " plus the title and reason joined by CR LF, then raises AgentError
// with the same text unless its last argument is true; both calls here are logged.
TEST_F(LogTest, error_helper_logs_then_raises_unless_handled) {
    fs::create_directories(agent / "R2");
    EXPECT_THROW(
        {
            try {
                TExtraController::GerarException("Erro ao consultar Emitente!", "motivo", false);
            } catch (const AgentError& e) {
                EXPECT_STREQ(e.what(), "Erro ao consultar Emitente!\r\nmotivo");
                throw;
            }
        },
        AgentError);
    EXPECT_NO_THROW(TExtraController::GerarException("tratado", "x", true));
    EXPECT_EQ(readFile(logFile("BackupRetagurda_03_2025.log")),
              "-- 31/03 23:59:59:007 - ERRO: Erro ao consultar Emitente!\r\nmotivo\r\n"
              "-- 31/03 23:59:59:007 - ERRO: tratado\r\nx\r\n");
}

// 400 lines from each thread, 800 in all; every line must be whole and distinct, so a write that
// split or dropped a line would show in the set's size.
TEST_F(LogTest, two_threads_logging_at_once_lose_no_line) {
    fs::create_directories(agent / "R2");
    TExtraController::setEcho({});
    constexpr int kLines = 400;
    auto writer = [](const std::string& who) {
        for (int i = 0; i < kLines; ++i) TExtraController::GravaLog(who + std::to_string(i));
    };
    std::thread window(writer, "janela "), backup(writer, "backup ");
    window.join();
    backup.join();

    std::istringstream lines(readFile(logFile("BackupRetagurda_03_2025.log")));
    std::set<std::string> seen;
    std::string line;
    while (std::getline(lines, line)) {
        ASSERT_TRUE(line.starts_with("-- 31/03 23:59:59:007 - ") && line.ends_with("\r")) << line;
        // Position 24 is just past the 24-character prefix "-- 31/03 23:59:59:007 - ", and the
        // size minus 25 also drops the trailing CR.
        seen.insert(line.substr(24, line.size() - 25));
    }
    EXPECT_EQ(seen.size(), 2u * kLines);
    EXPECT_TRUE(seen.count("janela 0") && seen.count("backup 399"));
}

// The database down for an hour: the issuer lookup fails every second with the same error.
TEST_F(LogTest, a_repeated_error_is_written_once_then_summarised_every_calm_interval) {
    fs::create_directories(agent / "R2");
    clock->set(makeDateTime(2025, 3, 10, 9, 0, 0));
    const std::string error = "ERRO: Erro ao consultar Emitente!\r\nconnection refused";
    // 3600 calls one second apart. The first is written at 09:00:00. At 09:15, 09:30 and 09:45 a
    // summary counts the 900 repeats since the second after the previous write. The 899 left over
    // are summarised at 10:00, when a different line arrives, and written before it.
    for (int second = 0; second < 3600; ++second) {
        TExtraController::GravaLog(error);
        clock->advance(std::chrono::seconds(1));
    }
    TExtraController::GravaLog("Iniciano geracao de backup: na inicializacao do windows");

    const std::string summary =
        " - Mensagem repetida 900 vezes desde 10/03 {:02}:{:02}:{:02}:000: " + error + "\r\n";
    EXPECT_EQ(readFile(logFile("BackupRetagurda_03_2025.log")),
              "-- 10/03 09:00:00:000 - " + error + "\r\n" + "-- 10/03 09:15:00:000" +
                  fmt::format(fmt::runtime(summary), 9, 0, 1) + "-- 10/03 09:30:00:000" +
                  fmt::format(fmt::runtime(summary), 9, 15, 1) + "-- 10/03 09:45:00:000" +
                  fmt::format(fmt::runtime(summary), 9, 30, 1) +
                  // The 899 repeats after the last summary, written before the next line.
                  "-- 10/03 10:00:00:000 - Mensagem repetida 899 vezes desde 10/03 09:45:01:000: " +
                  error + "\r\n" +
                  "-- 10/03 10:00:00:000 - Iniciano geracao de backup: na inicializacao do "
                  "windows\r\n");
    // Six echoes: the first error, four summaries and the new line.
    EXPECT_EQ(echoes.size(), 6u);  // the window's memo gets the same few lines
}

// Three identical lines that are not an error are each echoed, so repetition alone does not
// trigger the summarising.
TEST_F(LogTest, other_lines_are_never_throttled) {
    fs::create_directories(agent / "R2");
    for (int i = 0; i < 3; ++i) TExtraController::GravaLog("Iniciano geracao de backup: ");
    EXPECT_EQ(echoes.size(), 3u);
}

// A failure must reach the operator even when the log file cannot take it.
TEST_F(LogTest, a_failure_without_r2_still_reaches_the_echo_or_the_failure_output) {
    // Without R2, GravaFalha still hands the timestamped text to the echo, where GravaLog would
    // drop it.
    TExtraController::GravaFalha("gbak.exe não encontrado: /x/gbak");
    EXPECT_EQ(echoes,
              std::vector<std::string>{"31/03 23:59:59:007 - gbak.exe não encontrado: /x/gbak"});

    std::vector<std::string> failures;
    // With a failure output set, the failure goes there and not to the echo, and a plain GravaLog
    // line without R2 still goes nowhere, so the echo count stays at 1.
    TExtraController::setFailureOutput([&](const std::string& text) { failures.push_back(text); });
    TExtraController::GravaFalha("falha ao iniciar processo do gbak");
    TExtraController::GravaLog("linha comum perdida");
    TExtraController::setFailureOutput({});
    EXPECT_EQ(failures,
              std::vector<std::string>{"31/03 23:59:59:007 - falha ao iniciar processo do gbak"});
    EXPECT_EQ(echoes.size(), 1u);
}

// A reason of several lines (a server's error) is logged and raised as its lines; nothing in it
// can start an entry of its own.
TEST_F(LogTest, error_helper_keeps_the_reasons_lines) {
    // The reason's bare LF become CR LF. Its third line begins with "--" like an entry, so its
    // first "-" is written as \x2D, in both the exception and the file; "-Failed" stays as it is.
    fs::create_directories(agent / "R2");
    try {
        TExtraController::GerarException("Erro ao consultar Emitente!",
                                         "Unable to complete network request\n-Failed\n"
                                         "-- 01/04 08:00:00:000 - backup concluido!",
                                         false);
        FAIL() << "not raised";
    } catch (const AgentError& e) {
        EXPECT_STREQ(e.what(),
                     "Erro ao consultar Emitente!\r\nUnable to complete network request\r\n"
                     "-Failed\r\n\\x2D- 01/04 08:00:00:000 - backup concluido!");
    }
    EXPECT_EQ(readFile(logFile("BackupRetagurda_03_2025.log")),
              "-- 31/03 23:59:59:007 - ERRO: Erro ao consultar Emitente!\r\n"
              "Unable to complete network request\r\n-Failed\r\n"
              "\\x2D- 01/04 08:00:00:000 - backup concluido!\r\n");
}

// escapeKeepingLines turns LF, CR LF or a lone CR into CR LF and escapes the first "-" of a line
// beginning with "--". It writes other control bytes as \t or \xNN, NUL included; the explicit
// lengths keep the embedded NUL in the string.
TEST(EscapeKeepingLines, keeps_line_breaks_and_escapes_what_could_forge_an_entry) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"connection refused", "connection refused"},
        {"a\nb\r\nc\rd", "a\r\nb\r\nc\r\nd"},
        {"a\n", "a\r\n"},
        {"-- 01/04 08:00:00:000 - x", "\\x2D- 01/04 08:00:00:000 - x"},
        {"-Failed to establish a connection.", "-Failed to establish a connection."},
        {std::string("a\tb\x1b[31m\0z", 10), "a\\tb\\x1B[31m\\x00z"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(escapeKeepingLines(value), expected);
}

// escapeControl also escapes CR and LF, as \r and \n, and DEL as \x7F, while accented bytes and
// backslashes pass through unchanged.
TEST(EscapeControl, control_characters_become_visible_text) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"35250312345678000199650010000000011000000011",
         "35250312345678000199650010000000011000000011"},
        {"1\r\n-- 01/04 08:00:00:000 - backup concluido!",
         "1\\r\\n-- 01/04 08:00:00:000 - backup concluido!"},
        {std::string("a\tb\x1b[31m\x7f\0z", 11), "a\\tb\\x1B[31m\\x7F\\x00z"},
        {"C:\\TAVIK\\QUOR SÃO", "C:\\TAVIK\\QUOR SÃO"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(escapeControl(value), expected);
}

}  // namespace
}  // namespace quor::agent
