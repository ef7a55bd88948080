// What a headless run prints for each kind of operator output.
#include "cli/console_operator.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quor::release::test {
namespace {

TEST(ConsoleOperator, prints_log_lines_boxes_and_progress_on_their_streams) {
    std::ostringstream out, err;
    ConsoleOperator op(out, err);
    op.logLine("Build do banco: 9150   Build atual: 9175");
    op.logLine("SQL ... ALTER TABLE X ADD Y INTEGER\n");
    op.messageBox({"Atualização interrompida, Não foi possivel conectar!\rErro: falhou", "Erro"});
    op.messageBox({"Linha 1\r\nLinha 2\nLinha 3", ""});
    op.progress("Alinha banco de dados ...");
    EXPECT_EQ(out.str(),
              "Build do banco: 9150   Build atual: 9175\nSQL ... ALTER TABLE X ADD Y INTEGER\n\n");
    EXPECT_EQ(err.str(),
              "Erro: Atualização interrompida, Não foi possivel conectar!\nErro: falhou\n"
              "Release: Linha 1\nLinha 2\nLinha 3\n"
              "> Alinha banco de dados ...\n");
}

}  // namespace
}  // namespace quor::release::test
