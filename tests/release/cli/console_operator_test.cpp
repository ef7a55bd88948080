// What a headless run prints for each kind of operator output.
#include "cli/console_operator.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/run_summary.h"
#include "cli/terminal_operator.h"

namespace quor::release::test {
namespace {

// Log lines go to the first stream, and message boxes and progress go to the second. Each call
// adds exactly one '\n', so a log line that already ends in '\n' leaves an empty line after it.
TEST(ConsoleOperator, prints_log_lines_boxes_and_progress_on_their_streams) {
    std::ostringstream out, err;
    ConsoleOperator op(out, err);
    // This line has no '\n', so it appears once with a '\n' added.
    op.logLine("Build do banco: 9150   Build atual: 9175");
    // The trailing '\n' plus the added one make "...INTEGER\n\n" in the expected output.
    op.logLine("SQL ... ALTER TABLE X ADD Y INTEGER\n");
    // The title becomes a "Erro: " prefix, and the lone '\r' becomes a line break
    // ("...conectar!\nErro: falhou").
    op.messageBox({"Atualização interrompida, Não foi possivel conectar!\rErro: falhou", "Erro"});
    // A "\r\n" pair turns into a single '\n', not two. An empty title falls back to the "Release:
    // " prefix.
    op.messageBox({"Linha 1\r\nLinha 2\nLinha 3", ""});
    // Progress text is written to the second stream after "> ".
    op.progress("Alinha banco de dados ...");
    EXPECT_EQ(out.str(),
              "Build do banco: 9150   Build atual: 9175\nSQL ... ALTER TABLE X ADD Y INTEGER\n\n");
    EXPECT_EQ(err.str(),
              "Erro: Atualização interrompida, Não foi possivel conectar!\nErro: falhou\n"
              "Release: Linha 1\nLinha 2\nLinha 3\n"
              "> Alinha banco de dados ...\n");
}

// The line is "[elapsed] stage: detail". Under an hour, elapsed is mm:ss (42 s gives "00:42").
// From an hour up it is h:mm:ss (3725 s = 1 h 2 min 5 s gives "1:02:05"). An empty detail drops
// the ": " as well.
TEST(TerminalOperator, progress_line_shows_elapsed_time_stage_and_detail_cut_to_the_width) {
    using std::chrono::seconds;
    struct Case {
        seconds elapsed;
        const char* stage;
        const char* detail;
        int columns;
        const char* line;
    };
    const Case cases[] = {
        {seconds(42), "alinhamento do banco", "gate 3 de 24: CriaEstruturaTabelas9153", 80,
         "[00:42] alinhamento do banco: gate 3 de 24: CriaEstruturaTabelas9153"},
        {seconds(3725), "cópia do banco", "", 80, "[1:02:05] cópia do banco"},
        // Cut to one column less than the width, counting characters, not bytes.
        {seconds(5), "implantação dos arquivos", "Copiando Reports ...", 20, "[00:05] implantação"},
    };
    // In the third case the width is 20, so the line is cut to 19 characters: "[00:05] " (8) plus
    // "implantação" (11). The 'ç' and 'ã' take two bytes each, so the result is 21 bytes long.
    for (const auto& c : cases)
        EXPECT_EQ(TerminalOperator::progressLine(c.elapsed, c.stage, c.detail, c.columns), c.line);
}

TEST(RunSummary, lines_name_builds_statements_stage_times_and_files) {
    using std::chrono::milliseconds;
    RunSummary s;
    s.buildBefore = 9150;
    s.statements = {657, 54};
    s.stageTimes = {{EtapaExecucao::Verificacao, milliseconds(180)},
                    {EtapaExecucao::Alinhamento, milliseconds(8850)}};
    s.runLogFile = "/srv/QUOR/logs/Release_2026-01-02_03-04-05.log";
    EXPECT_EQ(summaryLines(s), (std::vector<std::string>{
                                   "Resumo da atualização",
                                   "  build do banco            9150 -> ?",
                                   "  comandos                  657 aceitos, 54 recusados",
                                   "  verificação do banco      0,1 s",
                                   "  alinhamento do banco      8,8 s",
                                   "  total                     9,0 s",
                                   "  cópia do banco em         não feita",
                                   "  registro em               "
                                   "/srv/QUOR/logs/Release_2026-01-02_03-04-05.log",
                               }));
    s.copyRan = true;
    EXPECT_EQ(summaryLines(s)[6], "  cópia do banco em         não gravada");
    s.copyFile = "/srv/QUOR/Quor.fbk";
    EXPECT_EQ(summaryLines(s)[6], "  cópia do banco em         /srv/QUOR/Quor.fbk");
}

}  // namespace
}  // namespace quor::release::test
