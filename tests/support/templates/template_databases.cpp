/*
 * Defines each named test template as a stored build and a maker that fills a folder with
 * database.fdb and an install subfolder. get hands the maker to templateFolder, which returns a
 * pass's pre-made copy or builds one, while make writes a template into a given root for the setup
 * program. Most makers drive a GateBench; the two sample makers update a whole sample installation
 * and take its database file out.
 */
#include "support/templates/template_databases.h"

#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

#include "catalogue/alinha_banco_dados.h"
#include "platform/ini_file.h"
#include "plumbing/build_primitives.h"
#include "release/catalogue/steps_9152_9169_lines.h"
#include "sample_installation.h"
#include "support/template_database.h"
#include "support/templates/gate_bench.h"
#include "update_run/update_run.h"

namespace quor::test::templates {

namespace fs = std::filesystem;

namespace {

// A bench's database and installation files into a template folder.
void keep(GateBench& bench, const fs::path& folder) {
    copyFolder(bench.installDir.path(), folder / "install");
    bench.database.keepAs(folder / "database.fdb");
}

void withParametros(GateBench& bench) {
    // Gives the bench the single PARAMETROS row the gates record their build into; the plain base
    // templates have none.
    bench.db().execute("INSERT INTO PARAMETROS (ID, VERSAO_BANCO) VALUES (1, 9100)");
}

sample::SampleInstallation sampleInstallation(const fs::path& root) {
    sample::SampleOptions options;
    options.host = testDbHost();
    options.port = testDbPort();
    options.password = testDbPassword();
    return sample::createSampleInstallation(root, options);
}

// A run over a sample installation, past its pre-check.
struct SampleRun {
    // The folder settings are filled before defineCaminhos, and the pre-check runs last; a failing
    // pre-check throws so no template is built from that sample.
    explicit SampleRun(const sample::SampleInstallation& s) : run(data, op) {
        run.settings.caminhoAtualizacao = s.installDir.string();
        run.settings.pastaRelease = s.releaseDir.string();
        run.settings.pegaPathDesktop = [] { return std::string(); };
        run.defineCaminhos();
        if (!run.PodeAtualizar()) throw std::runtime_error("the sample database cannot be updated");
    }
    RecordingOperator op;
    release::TFDataModule data;
    release::UpdateRun run;
};

struct Maker {
    // The build the template's database is stored at, returned with the folder by get.
    int build;
    std::function<void(const fs::path& folder)> make;
};

const std::map<std::string, Maker>& makers() {
    static const std::map<std::string, Maker> all = {
        {kBase,
         {9100,
          [](const fs::path& folder) {
              GateBench bench;
              keep(bench, folder);
          }}},
        {kBase9113,
         {9113,
          [](const fs::path& folder) {
              GateBench bench;
              bench.bringToBuild(9113);
              keep(bench, folder);
          }}},
        {kSteps9100,
         {9100,
          [](const fs::path& folder) {
              GateBench bench;
              withParametros(bench);
              keep(bench, folder);
          }}},
        {kConnected9134,
         {9134,
          [](const fs::path& folder) {
              GateBench bench;
              withParametros(bench);
              bench.connectThroughConexaoIni();
              bench.bringToBuild(9134);
              keep(bench, folder);
          }}},
        {kConnected9151,
         {9151,
          [](const fs::path& folder) {
              GateBench bench;
              withParametros(bench);
              bench.connectThroughConexaoIni();
              writeReferenceFiles(bench.releaseDir.path());
              // These rows are in place before bringToBuild, so the gates that run up to 9151 find
              // them.
              bench.db().execute("INSERT INTO EMITENTE (ID, UF) VALUES (1, 'GO')");
              bench.db().execute(
                  "INSERT INTO NFCE_CONFIGURACAO (ID, PESQUISA_PARTE) "
                  "VALUES (1, 'S')");
              bench.bringToBuild(9151);
              keep(bench, folder);
          }}},
        {kSample9169,
         {9100,
          [](const fs::path& folder) {
              TempDir dir;
              const auto s = sampleInstallation(dir.path());
              {
                  SampleRun r(s);
                  auto ctx = r.run.stepContext();
                  for (const auto& g : release::gatesAlinhamento()) {
                      // Gates are taken in table order, each run if it admits the build the run
                      // read from the database, stopping before the one named
                      // CriaEstruturaTabelas9170.
                      if (g.nome == "CriaEstruturaTabelas9170") break;
                      if (g.admite(r.run.state().aBuildNoBanco)) g.conteudo(ctx);
                  }
              }
              copyFolder(s.installDir, folder / "install");
              // The database file is moved out of the copied install folder to database.fdb, so
              // install keeps only the other installation files.
              fs::rename(folder / "install" / s.database.filename(), folder / "database.fdb");
          }}},
        {kSample9175,
         {release::kBuildRelease,
          [](const fs::path& folder) {
              TempDir dir;
              const auto s = sampleInstallation(dir.path());
              {
                  SampleRun r(s);
                  release::UpdateVersaoBanco(r.run.runner(),
                                             std::to_string(release::kBuildRelease));
                  r.run.AlinhaBancoDados();
              }
              copyFolder(s.installDir, folder / "install");
              fs::rename(folder / "install" / s.database.filename(), folder / "database.fdb");
          }}},
    };
    return all;
}

const Maker& maker(const std::string& name) {
    const auto it = makers().find(name);
    // An unknown name throws invalid_argument, which make_test_templates prints before exiting
    // with 1.
    if (it == makers().end()) throw std::invalid_argument("no template " + name);
    return it->second;
}

}  // namespace

Template get(const std::string& name) {
    const Maker& m = maker(name);
    // The folder comes from templateFolder, so a folder a pass already made wins over building one
    // here.
    return {templateFolder(name, m.make), m.build};
}

const std::vector<std::string>& names() {
    // The order in which make_test_templates builds every template when given no names.
    static const std::vector<std::string> all = {
        kSample9175, kConnected9151, kSample9169, kConnected9134, kBase9113, kSteps9100, kBase};
    return all;
}

void make(const fs::path& root, const std::string& name) {
    makeTemplate(root, name, maker(name).make);
}

void writeReferenceFiles(const fs::path& releaseDir) {
    // Each file is written in binary with CRLF after every line, so its line endings are the same
    // on any platform.
    for (const auto& [nome, linhas] : kArquivosReferencia) {
        std::ofstream out(releaseDir / nome, std::ios::binary);
        for (const auto& linha : linhas) out << linha << "\r\n";
    }
}

void pointConexaoIniAt(const fs::path& installDir, const std::string& database) {
    // Writes only the RETAGUARDA value of section CONEXAO in the folder's Conexao.ini.
    platform::IniFile::writeValue(installDir / "Conexao.ini", "CONEXAO", "RETAGUARDA", database);
}

}  // namespace quor::test::templates
