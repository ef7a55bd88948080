/*
 * Tests ImplantaArquivos, which deploys a release into an installation. It deletes the suite's
 * executables and desktop shortcuts and copies back those whose program box is set. It removes
 * retired programs and copies a fixed list of files, support files only where missing, and schema
 * and report folders. It also writes settings that depend on the database build held in
 * aBuildNoBanco. The Deploy fixture builds a release folder of "new" files, an installation of
 * "old" ones and a desktop under one temporary root. run() deploys and then waits for the
 * background copies, so every check sees finished files; EventOperator keeps logs, labels, boxes
 * and pauses in one list so their order can be checked.
 */
#include "installation/implantacao.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "installation/copias_segundo_plano.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "support/temp_dir.h"

namespace quor::release::test {
namespace {

namespace fs = std::filesystem;

// Records every run-log line, progress text and pause, in one sequence.
class EventOperator : public Operator {
public:
    void logLine(const std::string& line) override { events.push_back("log: " + line); }
    void progress(const std::string& text) override { events.push_back("label: " + text); }
    void messageBox(const MessageBoxRequest& r) override { events.push_back("box: " + r.text); }
    // The pause is only recorded, with its milliseconds, as "pause: 1000"; nothing waits.
    void pause(std::chrono::milliseconds d) override {
        events.push_back("pause: " + std::to_string(d.count()));
    }
    std::vector<std::string> events;
};

// The nine programs with a box; each has an .exe in release and installation and an .lnk in
// release and on the desktop.
const char* const kProgramas[] = {"Quor",       "Talao",   "Vitrine",   "Cotacao",    "Oficina",
                                  "NotaGrande", "Remarca", "Manifesto", "NotaServico"};
// Copied whatever the boxes say; the cleared-boxes test expects each "new".
const char* const kSempre[] = {"jsonNCMsReceitaFederal.json",
                               "Cofrex.exe",
                               "gbak.exe",
                               "Crediario.exe",
                               "Instantaneo.exe",
                               "Anexador.exe",
                               "Assinador.exe"};
// Retired programs: removed from the installation even though the release carries them.
const char* const kNunca[] = {"Vigia.exe", "Remarka.exe", "AjusteTalao.exe", "Checkout.exe",
                              "Escriba.exe"};

// A release folder with the suite's files, an installation with the old ones, and a desktop.
class Deploy : public ::testing::Test {
protected:
    Deploy() {
        for (const char* p : kProgramas) {
            put(origem() / (std::string(p) + ".exe"), "new");
            put(origem() / (std::string(p) + ".lnk"), "new");
            put(destino() / (std::string(p) + ".exe"), "old");
            put(desktop() / (std::string(p) + ".lnk"), "old");
        }
        for (const char* f : kSempre) put(origem() / f, "new");
        // This installation runs the backup agent from its own folder.
        put(destino() / "Cofrex.exe", "old");
        for (const char* f : kNunca) {
            put(origem() / f, "new");
            put(destino() / f, "old");
        }
        // A retired program's shortcut, which must go from the desktop.
        put(origem() / "Checkout.lnk", "new");
        put(desktop() / "Checkout.lnk", "old");
        for (const char* f :
             {"Logo/LogoRevenda.png", "Logo/Carteirinha.jpg", "PDF/troca.pdf", "WebView2Loader.dll",
              "logotipo_cliente.png", "gtin.dll", "icon14.ico", "Cnae_X_Item_Lista_Servicos.pdf"})
            put(origem() / f, "new");
        put(origem() / "Schemas/NFe/nfe_v4.00.xsd", "new");
        // A subfolder of a copied folder; it must not be copied.
        put(origem() / "Schemas/NFe/antigos/nfe_v3.10.xsd", "new");
        put(origem() / "Schemas/MDFe/mdfe_v3.00.xsd", "new");
        put(origem() / "Schemas/GTIN/gtin.xsd", "new");
        put(origem() / "Schemas/NFSe/nfse.xsd", "new");
        // NFSe's subfolder is the one that does get copied, when the build allows.
        put(origem() / "Schemas/NFSe/ABRASF/v2/servico.xsd", "new");
        put(origem() / "Report/Danfe.fr3", "new");
        // Lands flat in the installation root as SAT.dll; the folder name has a space.
        put(origem() / "DLLs/dlls SAT/SAT.dll", "new");
        // Logo and PDF exist so their support files have somewhere to go; the deploy creates no
        // missing support folder.
        fs::create_directories(destino() / "Logo");
        fs::create_directories(destino() / "PDF");
        put(destino() / "Report/Danfe.fr3", "old");
        // An existing Conexao.ini that the build-gated setting must add to without losing
        // RETAGUARDA.
        platform::IniFile::writeValue(destino() / "Conexao.ini", "CONEXAO", "RETAGUARDA",
                                      "/srv/loja/Quor.fdb");
        // Each folder ends with "/", the form the deployment takes.
        implantacao.Origem = origem().string() + "/";
        implantacao.Destino = destino().string() + "/";
        implantacao.DestinoDesktop = desktop().string() + "/";
        // 9175 is above every limit in the build table below, so by default no build-gated step
        // runs.
        implantacao.aBuildNoBanco = 9175;
    }

    static void put(const fs::path& file, const std::string& content) {
        fs::create_directories(file.parent_path());
        platform::writeFileAtomic(file, content);
    }
    // "(missing)" for an absent file lets one comparison check content and existence together.
    static std::string read(const fs::path& file) {
        return fs::exists(file) ? platform::readFile(file) : "(missing)";
    }

    fs::path origem() const { return root / "release"; }
    fs::path destino() const { return root / "QUOR"; }
    fs::path desktop() const { return root / "Desktop"; }

    void run() {
        ImplantaArquivos(implantacao, op);
        aguardaCopiasEmSegundoPlano();
    }

    quor::test::TempDir root;
    Implantacao implantacao;
    EventOperator op;
};

TEST_F(Deploy, writes_its_texts_and_pauses_in_order) {
    run();
    // Shortcut deletion logs without a label, and the EXE step's label differs from its log text;
    // 1000 ms pauses follow the two deletions, 500 ms ones the support files and reports.
    const std::vector<std::string> expected{
        "log: Excluido Arquivos EXE ...",
        "label: Excluido Arquivos EXE ...",
        "pause: 1000",
        "log: Excluido atalhos ...",
        "pause: 1000",
        "log: Atualizando arquivos EXE ...",
        "label: Copiando novos arquivos EXE ...",
        "log: Atualizando arquivos de apoio ...",
        "label: Atualizando arquivos de apoio ...",
        "pause: 500",
        "log: Atualizando Schemas ...",
        "label: Copiando Schemas ...",
        "log: Copiando Schemas NFe ...",
        "log: Copiando Schemas MDFe ...",
        "log: Copiando Schemas GTIN ...",
        "log: Atualizando Reports ...",
        "label: Copiando Reports ...",
        "pause: 500",
    };
    EXPECT_EQ(op.events, expected);
}

TEST_F(Deploy, all_program_boxes_cleared_deletes_the_programs_and_copies_only_the_fixed_list) {
    // programa(name) gives a pointer to that box's flag, so every box is cleared by name.
    for (const auto& name : OpcoesAtualizacao::nomesProgramas())
        *implantacao.opcoes.programa(name) = false;
    run();
    for (const char* p : kProgramas) {
        EXPECT_FALSE(fs::exists(destino() / (std::string(p) + ".exe"))) << p;
        EXPECT_FALSE(fs::exists(desktop() / (std::string(p) + ".lnk"))) << p;
    }
    for (const char* f : kSempre) EXPECT_EQ(read(destino() / f), "new") << f;
    for (const char* f : kNunca) EXPECT_FALSE(fs::exists(destino() / f)) << f;
    EXPECT_FALSE(fs::exists(desktop() / "Checkout.lnk"));
}

TEST_F(Deploy, each_program_box_brings_back_its_own_executable_and_shortcut) {
    struct Case {
        const char* box;
        const char* program;
    };
    const Case cases[] = {
        {"CbxRetaguarda", "Quor"},       {"CbxNFCe", "Talao"},           {"CbxDAV", "Vitrine"},
        {"CbxOrcamento", "Cotacao"},     {"CbxOrdemServico", "Oficina"}, {"CbxNFe", "NotaGrande"},
        {"CbxAtualizaPreco", "Remarca"}, {"CbxMDFe", "Manifesto"},       {"CbxNFSe", "NotaServico"},
    };
    // run() repeats in one fixture, so each pass must also delete the program the previous case
    // brought back: after CbxRetaguarda Quor.exe is "new", after CbxNFCe it must be "(missing)".
    for (const Case& c : cases) {
        for (const auto& name : OpcoesAtualizacao::nomesProgramas())
            *implantacao.opcoes.programa(name) = name == c.box;
        run();
        for (const char* p : kProgramas) {
            const std::string expected = std::string(p) == c.program ? "new" : "(missing)";
            EXPECT_EQ(read(destino() / (std::string(p) + ".exe")), expected) << c.box << ' ' << p;
            EXPECT_EQ(read(desktop() / (std::string(p) + ".lnk")), expected) << c.box << ' ' << p;
        }
    }
}

TEST_F(Deploy, an_empty_release_folder_leaves_every_program_in_place_and_names_the_missing) {
    fs::remove_all(origem());
    fs::create_directories(origem());
    // Fixed-list files exist only as "old" in the installation; with nothing in the release they
    // must stay.
    for (const char* f : {"Cofrex.exe", "Crediario.exe", "jsonNCMsReceitaFederal.json"})
        put(destino() / f, "old");
    run();
    for (const char* p : kProgramas) {
        const std::string exe = std::string(p) + ".exe", lnk = std::string(p) + ".lnk";
        EXPECT_EQ(read(destino() / exe), "old") << p;
        EXPECT_EQ(read(desktop() / lnk), "old") << p;
        // Exactly one "not found" line per missing program executable, naming the .exe.
        EXPECT_EQ(
            std::count(
                op.events.begin(), op.events.end(),
                "log: Arquivo não encontrado na pasta da atualização, mantido o atual: " + exe),
            1)
            << p;
    }
    for (const char* f : {"Cofrex.exe", "Crediario.exe", "jsonNCMsReceitaFederal.json"})
        EXPECT_EQ(read(destino() / f), "old") << f;
    // Programs the release retires go, replacement or not.
    for (const char* f : kNunca) EXPECT_FALSE(fs::exists(destino() / f)) << f;
}

// Each file is handled alone: Talao keeps its old executable but gets the new shortcut, Quor the
// reverse.
TEST_F(Deploy, a_missing_replacement_keeps_only_that_program) {
    fs::remove(origem() / "Talao.exe");
    fs::remove(origem() / "Quor.lnk");
    run();
    EXPECT_EQ(read(destino() / "Talao.exe"), "old");
    EXPECT_EQ(read(desktop() / "Talao.lnk"), "new");
    EXPECT_EQ(read(destino() / "Quor.exe"), "new");
    EXPECT_EQ(read(desktop() / "Quor.lnk"), "old");
    EXPECT_EQ(read(destino() / "NotaGrande.exe"), "new");
}

TEST_F(Deploy, support_files_are_copied_only_where_missing) {
    put(destino() / "Logo/LogoRevenda.png", "the shop's own logo");
    run();
    EXPECT_EQ(read(destino() / "Logo/LogoRevenda.png"), "the shop's own logo");
    EXPECT_EQ(read(destino() / "Logo/Carteirinha.jpg"), "new");
    EXPECT_EQ(read(destino() / "PDF/troca.pdf"), "new");
    EXPECT_EQ(read(destino() / "WebView2Loader.dll"), "new");
    EXPECT_EQ(read(destino() / "logotipo_cliente.png"), "new");
    // imgCL is created though nothing is copied into it.
    EXPECT_TRUE(fs::is_directory(destino() / "imgCL"));
    // Support files whose folder the installation lacks are not copied (no folder is created).
    EXPECT_FALSE(fs::exists(destino() / "Img"));
}

TEST_F(Deploy, the_stored_build_gates_settings_and_the_nfse_files) {
    struct Case {
        int build;
        bool corFundo;  // COR_FUNDO_FIXO written and gtin.dll copied
        bool xmlLib;    // ArquivoAuxiliar.ini written
        bool nfse;      // NFS-e schemas, icon and service list copied
    };
    // Each flag turns off at one build: corFundo is on at 9134 and off from 9135, nfse on through
    // 9151 and off from 9152, xmlLib on through 9169 and off from 9170.
    const Case cases[] = {
        {9134, true, true, true},   {9135, false, true, true},  {9151, false, true, true},
        {9152, false, true, false}, {9169, false, true, false}, {9170, false, false, false},
    };
    for (const Case& c : cases) {
        // A fresh installation per build, so files written for an earlier case do not carry over.
        quor::test::TempDir install;
        implantacao.Destino = install.path().string() + "/";
        const std::string conexao = "[CONEXAO]\nRETAGUARDA=/srv/loja/Quor.fdb\n";
        put(install / "Conexao.ini", conexao);
        implantacao.aBuildNoBanco = c.build;
        run();
        SCOPED_TRACE(c.build);
        if (c.corFundo) {
            platform::IniFile ini(install / "Conexao.ini");
            EXPECT_EQ(ini.read("GERAL", "COR_FUNDO_FIXO"), "Branco");
            EXPECT_EQ(ini.read("CONEXAO", "RETAGUARDA"), "/srv/loja/Quor.fdb");
        } else {
            // Outside the gate Conexao.ini must stay byte for byte as written, not even rewritten.
            EXPECT_EQ(read(install / "Conexao.ini"), conexao);
        }
        EXPECT_EQ(fs::exists(install / "gtin.dll"), c.corFundo);
        // An empty read here stands for ArquivoAuxiliar.ini or its key being absent.
        EXPECT_EQ(platform::IniFile(install / "ArquivoAuxiliar.ini").read("SAT", "XMLLib"),
                  c.xmlLib ? "4" : "");
        EXPECT_EQ(fs::exists(install / "Schemas/NFSe/nfse.xsd"), c.nfse);
        EXPECT_EQ(fs::exists(install / "Schemas/NFSe/ABRASF/v2/servico.xsd"), c.nfse);
        EXPECT_EQ(fs::exists(install / "icon14.ico"), c.nfse);
        EXPECT_EQ(fs::exists(install / "Cnae_X_Item_Lista_Servicos.pdf"), c.nfse);
    }
}

TEST_F(Deploy, folder_copies_take_the_files_but_not_the_subfolders_except_nfse) {
    // 9151 is the last build that gets the NFS-e files, so servico.xsd tests the one subfolder
    // copied.
    implantacao.aBuildNoBanco = 9151;
    run();
    EXPECT_EQ(read(destino() / "Schemas/NFe/nfe_v4.00.xsd"), "new");
    EXPECT_FALSE(fs::exists(destino() / "Schemas/NFe/antigos"));
    EXPECT_EQ(read(destino() / "Schemas/MDFe/mdfe_v3.00.xsd"), "new");
    EXPECT_EQ(read(destino() / "Schemas/GTIN/gtin.xsd"), "new");
    EXPECT_EQ(read(destino() / "Report/Danfe.fr3"), "new");  // overwritten
    EXPECT_EQ(read(destino() / "SAT.dll"), "new");
    EXPECT_EQ(read(destino() / "Schemas/NFSe/ABRASF/v2/servico.xsd"), "new");
}

TEST_F(Deploy, a_release_without_report_leaves_an_empty_report_folder) {
    fs::remove_all(origem() / "Report");
    fs::remove_all(destino() / "Report");
    run();
    EXPECT_TRUE(fs::is_directory(destino() / "Report"));
    EXPECT_TRUE(fs::is_empty(destino() / "Report"));
}

TEST_F(Deploy, linux_builds_without_extension_are_replaced_too) {
    put(origem() / "Cofrex", "new linux build");
    put(destino() / "Cofrex", "old linux build");
    put(origem() / "Quor", "new linux build");
    put(destino() / "Quor", "old linux build");
    // With the back-office box cleared, the extension-less Quor goes just like Quor.exe, while
    // Cofrex is replaced.
    implantacao.opcoes.CbxRetaguarda = false;
    run();
    EXPECT_EQ(read(destino() / "Cofrex"), "new linux build");
    EXPECT_FALSE(fs::exists(destino() / "Quor"));
}

// A server that runs the packaged agent has none in the installation folder: the release's copy
// stays out of it, and an installation that has its own gets the new one.
TEST_F(Deploy, the_backup_agent_is_replaced_only_where_the_installation_runs_it_from_its_folder) {
    // Without an agent in the folder the first run copies none, in either form.
    fs::remove(destino() / "Cofrex.exe");
    put(origem() / "Cofrex", "new linux build");
    run();
    EXPECT_FALSE(fs::exists(destino() / "Cofrex.exe"));
    EXPECT_FALSE(fs::exists(destino() / "Cofrex"));

    // Once the installation has its own extension-less agent, the second run replaces it and still
    // brings no Cofrex.exe.
    put(destino() / "Cofrex", "old linux build");
    run();
    EXPECT_EQ(read(destino() / "Cofrex"), "new linux build");
    EXPECT_FALSE(fs::exists(destino() / "Cofrex.exe"));
}

TEST_F(Deploy, copied_executables_keep_their_permissions) {
    // Execute bits are set on the release copy; the installation's copy must keep owner execute.
    fs::permissions(origem() / "Cofrex.exe",
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    run();
    EXPECT_NE(fs::status(destino() / "Cofrex.exe").permissions() & fs::perms::owner_exec,
              fs::perms::none);
}

}  // namespace
}  // namespace quor::release::test
