// Release --no-gui --import-ibpt as a real child process: a killed import, an installation whose
// PARAMETROS has no row.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "../reference_data/ibpt_schema.h"
#include "../update_run/update_run_fixture.h"
#include "release_process.h"
#include "sample_installation.h"

namespace quor::release::test {
namespace {

namespace fs = std::filesystem;

const char* const kHeader =
    "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
    "vigenciainicio;vigenciafim;chave;versao;fonte\r\n";

// Rows the import has inserted, not yet committed, on attachments other than `c`'s.
long long uncommittedInserts(db::Connection& c) {
    return c
        .scalar(
            "SELECT COALESCE(SUM(R.MON$RECORD_INSERTS), 0) FROM MON$ATTACHMENTS A "
            "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID "
            "WHERE A.MON$ATTACHMENT_ID <> CURRENT_CONNECTION")
        ->asInt();
}

// The import is killed while it loads a state: the state keeps the rows it had.
TEST(ImportIbptProcess, a_killed_import_leaves_the_state_as_it_was) {
    Installation inst(9175);
    auto c = inst.connect();
    try {
        c->execute("DROP TABLE IBPT");
    } catch (const db::DbError&) {
    }
    sample::runScript(*c, quor::test::kIbptTable);
    c->execute("INSERT INTO IBPT (UF, NCM, DESCRICAO) VALUES ('AC', '99999999', 'old')");
    fs::create_directories(inst.sample.releaseDir / "IBPT");
    {
        std::ofstream out(inst.sample.releaseDir / "IBPT" / "TabelaIBPTAC.csv", std::ios::binary);
        out << kHeader;
        for (int i = 0; i < 200000; ++i)
            out << 10000000 + i << ";;0;\"item\";13.45;15.45;18.00;0.00;;;;;IBPT\r\n";
    }

    quor::test::TempDir home;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const pid_t pid = spawnRelease({"--no-gui", "--import-ibpt", "--install-dir", inst.installDir(),
                                    "--release-dir", inst.releaseDir()},
                                   actions, home.path());
    // Killed once the load is well under way (thousands of rows sent, none committed).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    int status = 0;
    bool killed = false;
    while (waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) {
        if (uncommittedInserts(*c) > 5000) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        usleep(20000);
    }
    if (!killed) kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ASSERT_TRUE(killed) << "the import never got under way";

    auto after = inst.connect();
    EXPECT_EQ(after->scalar("SELECT COUNT(*) FROM IBPT WHERE UF = 'AC'")->asInt(), 1);
    EXPECT_EQ(after->scalar("SELECT DESCRICAO FROM IBPT WHERE UF = 'AC'")->asString(), "old");
}

// An update of a database whose PARAMETROS has no row says so, instead of "'' is not a valid
// integer value".
TEST(ImportIbptProcess, an_update_without_a_parametros_row_says_so) {
    Installation inst(9150);
    inst.connect()->execute("DELETE FROM PARAMETROS");
    const Captured r = runRelease({"--no-gui", "--no-backup", "--install-dir", inst.installDir(),
                                   "--release-dir", inst.releaseDir()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE((r.out + r.err).find("a tabela PARAMETROS não tem registro"), std::string::npos)
        << r.out << r.err;
    EXPECT_EQ((r.out + r.err).find("is not a valid integer value"), std::string::npos);
}

}  // namespace
}  // namespace quor::release::test
