// The table of the suite's programs: names the run options accept, the window's order, and the
// one ".exe" rule both stopping and deploying use.
#include "plumbing/suite_programs.h"

#include <gtest/gtest.h>

namespace quor::release {
namespace {

TEST(SuitePrograms, a_program_is_chosen_by_its_name_or_its_check_box_name) {
    struct Case {
        const char* name;
        bool OpcoesAtualizacao::*box;  // nullptr: no program of that name
    };
    const Case cases[] = {
        {"NFe", &OpcoesAtualizacao::CbxNFe},
        {"CbxNFe", &OpcoesAtualizacao::CbxNFe},
        {"AtualizaPreco", &OpcoesAtualizacao::CbxAtualizaPreco},
        {"CbxRetaguarda", &OpcoesAtualizacao::CbxRetaguarda},
        {"nfe", nullptr},    // case-sensitive
        {"Vigia", nullptr},  // stopped and deleted, but without a check box
        {"Cbx", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        OpcoesAtualizacao options;
        bool* box = options.programa(c.name);
        if (!c.box) {
            EXPECT_EQ(box, nullptr) << c.name;
            continue;
        }
        EXPECT_EQ(box, &(options.*c.box)) << c.name;
    }
}

TEST(SuitePrograms, check_boxes_come_in_the_window_order) {
    EXPECT_EQ(
        OpcoesAtualizacao::nomesProgramas(),
        (std::vector<std::string>{"CbxAtualizaPreco", "CbxOrdemServico", "CbxOrcamento", "CbxDAV",
                                  "CbxNFe", "CbxNFCe", "CbxMDFe", "CbxRetaguarda", "CbxNFSe"}));
}

TEST(SuitePrograms, exe_suffix_is_stripped_in_any_case_and_only_at_the_end) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"Quor.exe", "Quor"},      {"QUOR.EXE", "QUOR"},   {"Cofrex.Exe", "Cofrex"},
        {"Quor", std::nullopt},    {".exe", std::nullopt}, {"Quor.exe.bak", std::nullopt},
        {"Quorexe", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(semExtensaoExe(name), expected) << name;
}

}  // namespace
}  // namespace quor::release
