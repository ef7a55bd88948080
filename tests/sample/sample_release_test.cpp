// The sample release drives a real update through every kind of file it reads.
#include "sample_release.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../release/cli/release_process.h"
#include "db/connection.h"
#include "sample_installation.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace quor::sample {
namespace {

namespace fs = std::filesystem;
using release::test::Captured;
using release::test::runRelease;

bool sameContent(const fs::path& a, const fs::path& b) {
    return quor::test::slurp(a) == quor::test::slurp(b);
}

TEST(SampleRelease, an_update_from_it_deploys_every_kind_of_file_and_loads_the_reference_data) {
    quor::test::TempDir root;
    SampleOptions options;
    options.uf = "SP";
    const SampleInstallation s = createSampleInstallation(root.path(), options);
    const fs::path standin = quor::test::binaryDir() / "sample/quor-standin";
    fillInstalledPrograms(s.installDir, standin);
    fillSampleRelease(s.releaseDir, {quor::test::sourceDir() / "tests/data/ibpt", standin});

    const Captured r = runRelease({"--no-gui", "--install-dir", s.installDir.string(),
                                   "--release-dir", s.releaseDir.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.outLines().back(), "ATUALIZAÇÃO CONCLUÍDA >>>>>>>>>>> ...");
    // Nothing was missing from the release folder.
    EXPECT_EQ(r.out.find("Arquivo não encontrado"), std::string::npos) << r.out;
    // Programs, support files and folders are in place: installed file, its release file.
    const std::pair<const char*, const char*> deployed[] = {
        {"Quor", "Quor"},
        {"Talao", "Talao"},
        {"NotaGrande", "NotaGrande"},
        {"Cofrex", "Cofrex"},
        {"gbak", "gbak"},
        {"jsonNCMsReceitaFederal.json", "jsonNCMsReceitaFederal.json"},
        {"Logo/LogoRevenda.png", "Logo/LogoRevenda.png"},
        {"Schemas/NFe/nfe_v4.00.xsd", "Schemas/NFe/nfe_v4.00.xsd"},
        {"Schemas/NFSe/Nacional/DPS_v1.00.xsd", "Schemas/NFSe/Nacional/DPS_v1.00.xsd"},
        {"Report/DanfeNFCe.fr3", "Report/DanfeNFCe.fr3"},
        {"SAT.dll", "DLLs/dlls SAT/SAT.dll"},
        {"Cobranca/Logos/001.bmp", "Cobranca/Logos/001.bmp"}};
    for (const auto& [installed, released] : deployed) {
        SCOPED_TRACE(installed);
        ASSERT_TRUE(fs::exists(s.installDir / installed));
        EXPECT_TRUE(sameContent(s.installDir / installed, s.releaseDir / released));
    }
    // The line scripts in each of their encodings reached the database.
    EXPECT_NE(r.out.find("Atualizado TabelaNCM-SH ...30 NCM Inseridos"), std::string::npos);
    // One connection at a time: the embedded engine holds the file for its process.
    const auto count = [&](const std::string& sql) {
        return db::Connection::open(s.connection)->scalar(sql)->asInt();
    };
    EXPECT_EQ(count("SELECT COUNT(*) FROM BENEFICIO_FISCAL"), 10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IBPT"), 30);

    // The real state tables load through the maintenance import: SP, AM and BA hold rows.
    const Captured ibpt = runRelease({"--no-gui", "--install-dir", s.installDir.string(),
                                      "--release-dir", s.releaseDir.string(), "--import-ibpt"});
    ASSERT_EQ(ibpt.exitCode, 0) << ibpt.err;
    EXPECT_EQ(count("SELECT COUNT(DISTINCT UF) FROM IBPT"), 3);
    EXPECT_GT(count("SELECT COUNT(*) FROM IBPT WHERE UF = 'BA'"), 10000);
}

}  // namespace
}  // namespace quor::sample
