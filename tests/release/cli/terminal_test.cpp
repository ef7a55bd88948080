// Release --no-gui with its standard error on a terminal (a pseudo-terminal the test reads) and
// on a pipe: the progress line, the summary, the database copy's service lines, the kept log.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "../update_run/update_run_fixture.h"
#include "release_process.h"

namespace quor::release::test {
namespace {

namespace fs = std::filesystem;

const char* const kFim = "ATUALIZAÇÃO CONCLUÍDA >>>>>>>>>>> ...";

std::vector<std::string> updateArgs(const Installation& inst, bool verbose) {
    std::vector<std::string> args{"--no-gui", "--install-dir", inst.installDir(), "--release-dir",
                                  inst.releaseDir()};
    if (verbose) args.push_back("--verbose");
    return args;
}

// The only file of the installation's logs folder.
fs::path keptLog(const Installation& inst) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(inst.sample.installDir / "logs"))
        files.push_back(entry.path());
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? fs::path() : files.front();
}

// The kept run log without the lines of the run's boxes, which only the kept log holds (the
// terminal shows boxes on standard error).
std::string keptLogWithoutBoxes(const Installation& inst) {
    std::istringstream in(slurp(keptLog(inst)));
    std::string text, line;
    while (std::getline(in, line))
        if (line.rfind("[caixa ", 0) != 0) text += line + '\n';
    return text;
}

// `text` as a regular expression that matches it alone.
std::string literal(const std::string& text) {
    return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

// The backup service's messages, each at the start of a line of its own.
int serviceLines(const std::string& err) {
    const std::regex line(R"((^|\n|\x1b\[K)gbak:)");
    return static_cast<int>(
        std::distance(std::sregex_iterator(err.begin(), err.end(), line), std::sregex_iterator()));
}

TEST(OnATerminal, one_progress_line_is_redrawn_in_place_and_a_summary_ends_the_run) {
    Installation inst(9174);
    const Captured r = runReleaseOnTerminal(updateArgs(inst, false));
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // Redrawn in place: a carriage return, the line, erase to its end; no "> TEXT" lines.
    EXPECT_NE(r.err.find("\r[00:00] verificação do banco\x1b[K"), std::string::npos) << r.err;
    EXPECT_TRUE(std::regex_search(
        r.err, std::regex("\r\\[\\d\\d:\\d\\d\\] alinhamento do banco: gate 1 de 1: "
                          "CriaEstruturaTabelas9175\x1b\\[K")))
        << r.err;
    EXPECT_EQ(r.err.find("\n> "), std::string::npos);
    // A box on a line of its own, the progress line erased first.
    EXPECT_NE(r.err.find("\r\x1b[KRelease: Backup realizado com sucesso!\n"), std::string::npos);
    EXPECT_EQ(serviceLines(r.err), 0);  // no --verbose

    const auto resumo = r.err.find("\r\x1b[KResumo da atualização\n");
    ASSERT_NE(resumo, std::string::npos) << r.err;
    const std::vector<std::string> summary = Captured::split(r.err.substr(resumo + 4));
    const std::vector<std::string> expected = {
        "Resumo da atualização",
        "  build do banco            9174 -> 9175",
        "  situação do banco         build 9175, sem atualização pendente",
        "  comandos                  \\d+ aceitos, \\d+ recusados",
        "  verificação do banco      \\d+,\\d s",
        "  cópia do banco            \\d+,\\d s",
        "  fechamento dos programas  \\d+,\\d s",
        "  implantação dos arquivos  \\d+,\\d s",
        "  alinhamento do banco      \\d+,\\d s",
        "  serviço PIX               \\d+,\\d s",
        "  total                     \\d+,\\d s",
        "  cópia do banco em         " + literal(inst.installDir() + "/Quor.fbk"),
        "  registro em               " + literal(keptLog(inst).string()),
    };
    ASSERT_EQ(summary.size(), expected.size()) << r.err.substr(resumo);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(std::regex_match(summary[i], std::regex(expected[i]))) << summary[i];

    // The run log on standard output as ever, and the same bytes kept in the logs folder.
    EXPECT_EQ(r.outLines().back(), kFim);
    EXPECT_EQ(keptLogWithoutBoxes(inst), r.out);
}

struct VerboseCase {
    const char* name;
    bool terminal;
    bool verbose;
    bool serviceLinesShown;
};

TEST(OnATerminal, the_copys_service_lines_come_only_with_verbose_on_lines_of_their_own) {
    const VerboseCase cases[] = {
        {"terminal, --verbose", true, true, true},
        {"pipe", false, false, false},
        {"pipe, --verbose", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Installation inst(9174);
        const auto args = updateArgs(inst, c.verbose);
        const Captured r = c.terminal ? runReleaseOnTerminal(args) : runRelease(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        if (c.serviceLinesShown)
            EXPECT_GT(serviceLines(r.err), 10) << r.err;
        else
            EXPECT_EQ(serviceLines(r.err), 0) << r.err;
        // Never in the run log, nor in the one kept.
        EXPECT_EQ(r.out.find("gbak:"), std::string::npos);
        EXPECT_EQ(keptLogWithoutBoxes(inst), r.out);
        // On a pipe the plain lines of before, no summary.
        if (!c.terminal) {
            EXPECT_NE(r.err.find("> Alinha banco de dados ...\n"), std::string::npos);
            EXPECT_EQ(r.err.find("Resumo"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace quor::release::test
