// An update killed at any point is finished exactly by the next run; one update per database.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>

#include "../update_run/update_run_fixture.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "release_process.h"
#include "support/scoped_env.h"
#include "update_run/registro_atualizacao.h"

namespace quor::release::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Only a run that got to the end prints this as its last output line. A killed or refused run must
// not print it at all.
const char* const kFim = "ATUALIZAÇÃO CONCLUÍDA >>>>>>>>>>> ...";

// A line script of `count` lines, line(n) for n from 1, so a kill can land inside its loading.
void writeLineScript(const Installation& inst, const char* file, int count,
                     const std::function<std::string(int)>& line) {
    std::string text;
    for (int n = 1; n <= count; ++n) text += line(n) + "\r\n";
    // Lines are joined with "\r\n", and the file is written whole through writeFileAtomic.
    platform::writeFileAtomic(inst.sample.releaseDir / file, text);
}

// An installation at 9100 whose release has long reference scripts: the benefit codes, the
// NCM-SH table and the IBPT refresh of gate 70.
struct At9100 : Installation {
    // With 3000, 1000 and 1000 lines, kill points such as "#1500" and "#500" fall in the middle of
    // a load rather than at its edges.
    At9100() : Installation(9100) {
        writeLineScript(*this, "CodigosBeneficioFiscal.sql", 3000, [](int n) {
            const std::string id = std::to_string(n);
            return "INSERT INTO BENEFICIO_FISCAL (ID, UF, CODIGO, DESCRICAO) VALUES (" + id +
                   ", 'SP', 'SP" + std::to_string(100000 + n) + "', 'Beneficio " + id + "')";
        });
        writeLineScript(*this, "TabelaNCM-SH.sql", 1000, [](int n) {
            const std::string ncm = std::to_string(10000000 + n);
            return "INSERT INTO NCM_SH (NCM, DESCRICAO, UN, DESCRICAO_UNIDADE, IPI) VALUES ('" +
                   ncm + "', 'Mercadoria " + ncm + "', 'UN', 'UNIDADE', '0')";
        });
        writeLineScript(*this, "TabelaIBPTSefaz.sql", 1000, [](int n) {
            const std::string ncm = std::to_string(20000000 + n);
            return "INSERT INTO IBPT (NCM, DESCRICAO, SEFAZ) VALUES ('" + ncm + "', 'Item " + ncm +
                   "', 'S')";
        });
    }
};

// Every run here skips the backup, so a run's state is only the database and its stdout.
Captured update(const Installation& inst) {
    return runRelease({"--no-gui", "--install-dir", inst.installDir(), "--release-dir",
                       inst.releaseDir(), "--no-backup"});
}

// What a database holds: every table's rows (columns other than dates and times, rows sorted),
// every index, trigger, generator and procedure. The updater's own tables are left out.
Lines snapshot(db::Connection& c) {
    Lines out;
    for (const auto& t : c.query(
             "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, "
             "0) = 0 AND RDB$VIEW_BLR IS NULL AND RDB$RELATION_NAME NOT STARTING WITH 'RELEASE_' "
             "ORDER BY 1")) {
        const std::string table = t[0].asString();
        std::string columns;
        // Column names are quoted and joined into one select list, for example "\"ID\", \"UF\"". A
        // table whose only columns are of the listed types ends up with an empty list.
        for (const auto& f : c.query(
                 "SELECT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
                 "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = :T AND "
                 "F.RDB$FIELD_TYPE NOT IN (12, 13, 35, 28, 29) ORDER BY RF.RDB$FIELD_POSITION",
                 {{"T", table}}))
            columns += (columns.empty() ? "\"" : ", \"") + f[0].asString() + "\"";
        out.push_back("TABLE " + table + " (" + columns + ")");
        // With no columns, "SELECT  FROM" would not be valid SQL, so the TABLE line is kept but
        // its rows are not read.
        if (columns.empty()) continue;
        Lines rows;
        for (const auto& r : c.query("SELECT " + columns + " FROM \"" + table + "\"")) {
            std::string line;
            for (std::size_t i = 0; i < r.size(); ++i)
                line += (r[i].isNull() ? std::string("<null>") : "'" + r[i].asString() + "'") + "|";
            rows.push_back(line);
        }
        // The SELECT has no ORDER BY, so rows are sorted to make two databases with the same rows
        // compare equal whatever their storage order.
        std::sort(rows.begin(), rows.end());
        out.insert(out.end(), rows.begin(), rows.end());
    }
    // The index query yields one line per index segment. The trigger and procedure queries also
    // return the source text as a second column.
    const char* const kObjects[] = {
        "SELECT 'INDEX ' || TRIM(I.RDB$INDEX_NAME) || ' ' || TRIM(I.RDB$RELATION_NAME) || ' ' || "
        "COALESCE(I.RDB$UNIQUE_FLAG, 0) || ' ' || COALESCE(I.RDB$INDEX_INACTIVE, 0) || ' ' || "
        "TRIM(S.RDB$FIELD_NAME) FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME "
        "= I.RDB$INDEX_NAME WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 AND I.RDB$RELATION_NAME NOT "
        "STARTING WITH 'RELEASE_' ORDER BY 1",
        "SELECT 'TRIGGER ' || TRIM(RDB$TRIGGER_NAME) || ' ' || COALESCE(TRIM(RDB$RELATION_NAME), "
        "'') || ' ' || RDB$TRIGGER_TYPE || ' ' || RDB$TRIGGER_SEQUENCE || ' ' || "
        "COALESCE(RDB$TRIGGER_INACTIVE, 0), RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE "
        "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1",
        "SELECT 'PROCEDURE ' || TRIM(RDB$PROCEDURE_NAME), RDB$PROCEDURE_SOURCE FROM "
        "RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1",
    };
    for (const char* sql : kObjects)
        for (const auto& r : c.query(sql))
            out.push_back(r[0].asString() + (r.size() > 1 ? " " + r[1].asString() : ""));
    // GEN_ID with a step of 0 reads the generator's current value without moving it. A generator
    // advanced once too often by a resumed run therefore shows up as a difference.
    for (const auto& g : c.query("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE "
                                 "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"))
        out.push_back("GENERATOR " + g[0].asString() + " " +
                      c.scalar("SELECT GEN_ID(\"" + g[0].asString() + "\", 0) FROM RDB$DATABASE")
                          ->asString());
    return out;
}

// The run log without the lines that name the build read or say it resumed, and with the
// installation's temporary folder named "<dir>".
Lines comparableLog(Lines log, const Installation& inst) {
    // A resumed run prints these two lines with different content, so they are removed before its
    // log is compared with the reference.
    std::erase_if(log, [](const std::string& l) {
        return l.starts_with("Retomando ") || l.starts_with("Build do banco: ");
    });
    // Each installation lives in its own temporary folder, so every occurrence of that path is
    // replaced to make logs from different runs comparable.
    const std::string dir = inst.dir.path().string();
    for (auto& l : log)
        for (auto at = l.find(dir); at != std::string::npos; at = l.find(dir, at))
            l.replace(at, dir.size(), "<dir>");
    return log;
}

// An uninterrupted update from 9100, made once: its database and its run log.
struct Reference {
    Lines database;
    Lines log;
};

const Reference& uninterrupted() {
    // A function-local static is built once and shared by every test that calls this. If the
    // lambda throws, the static stays uninitialised and the next call tries again.
    static const Reference reference = [] {
        At9100 inst;
        const Captured r = update(inst);
        if (r.exitCode != 0) throw std::runtime_error("the uninterrupted update failed: " + r.err);
        return Reference{snapshot(*inst.connect()), comparableLog(r.outLines(), inst)};
    }();
    return reference;
}

// The two lists side by side from their first difference, for a readable failure.
std::string firstDifference(const Lines& a, const Lines& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    std::string s = "first difference at " + std::to_string(i) + ":\n";
    for (std::size_t k = i; k < i + 3; ++k)
        s += "  " + (k < a.size() ? a[k] : "<end>") + "\n| " + (k < b.size() ? b[k] : "<end>") +
             "\n";
    return s;
}

struct KillPoint {
    const char* name;
    // The text names the output at which the run is killed, and "#n" picks its n-th occurrence.
    const char* after;  // QUOR_TEST_KILL_AFTER: "text#occurrence"
};

class KilledUpdate : public ::testing::TestWithParam<KillPoint> {};

// An update is killed at the given point, and a second run on the same installation must then
// produce the reference database and log.
TEST_P(KilledUpdate, the_next_run_leaves_the_database_an_uninterrupted_update_leaves) {
    const Reference& reference = uninterrupted();
    At9100 inst;
    {
        // The variable is confined to this block, so the resumed run at 517 is started once `kill`
        // has gone out of scope.
        const quor::test::ScopedEnv kill("QUOR_TEST_KILL_AFTER", GetParam().after);
        const Captured killed = update(inst);
        // If the kill point is never reached, the run completes and the test would compare two
        // uninterrupted runs. These two checks rule that out.
        ASSERT_NE(killed.exitCode, 0) << "not killed: " << killed.err;
        ASSERT_EQ(killed.out.find(kFim), std::string::npos);
    }
    const Captured resumed = update(inst);
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    const Lines now = snapshot(*inst.connect());
    EXPECT_TRUE(now == reference.database) << firstDifference(reference.database, now);
    // The resumed run's log is the uninterrupted one's, but for the line that says it resumed
    // and the build line, which shows the build the database now holds.
    const Lines log = comparableLog(resumed.outLines(), inst);
    EXPECT_TRUE(log == reference.log) << firstDifference(reference.log, log);
    // The finished resumed run must leave no row behind in RELEASE_ATUALIZACAO.
    EXPECT_EQ(inst.connect()->scalar("SELECT COUNT(*) FROM RELEASE_ATUALIZACAO")->asInt(), 0);
}

// The lambda turns each KillPoint's name into the instance's test name.
INSTANTIATE_TEST_SUITE_P(
    Points, KilledUpdate,
    ::testing::Values(
        KillPoint{"after_the_build_is_recorded", "build recorded"},
        KillPoint{"inside_a_block_of_9114", "INSERT INTO BANCO#3"},
        KillPoint{"inside_the_chart_of_accounts_of_9114", "INSERT INTO PLANO_CONTAS#14"},
        KillPoint{"after_9114_created_a_generator", "CREATE GENERATOR RECIBO_PAGAR_GEN"},
        KillPoint{"between_gates", "gate 30:"},
        KillPoint{"between_a_read_and_its_inserts", "select MAX(ID) as vMaiorId#2"},
        KillPoint{"inside_a_line_script_loader", "INSERT INTO BENEFICIO_FISCAL (ID#1500"},
        KillPoint{"inside_the_ncm_sh_load", "INSERT INTO NCM_SH (NCM, DESCRICAO, UN#500"},
        KillPoint{"inside_the_ibpt_refresh_of_gate_70",
                  "INSERT INTO IBPT (NCM, DESCRICAO, SEFAZ)#500"},
        KillPoint{"after_9162_created_its_procedure", "CREATE OR ALTER PROCEDURE SP_RATEIO_NFCE#1"},
        KillPoint{"late_in_the_run", "gate 75:"}),
    [](const auto& info) { return std::string(info.param.name); });

// The second kill happens during a run that is itself resuming the first, and only the third run
// is left to finish.
TEST(KilledUpdate, a_run_killed_twice_is_still_finished_exactly) {
    const Reference& reference = uninterrupted();
    At9100 inst;
    // "#200" stops the second run early in the 3000-line benefit-code script.
    for (const char* point : {"INSERT INTO BANCO#3", "INSERT INTO BENEFICIO_FISCAL (ID#200"}) {
        const quor::test::ScopedEnv kill("QUOR_TEST_KILL_AFTER", point);
        ASSERT_NE(update(inst).exitCode, 0);
    }
    ASSERT_EQ(update(inst).exitCode, 0);
    const Lines now = snapshot(*inst.connect());
    EXPECT_TRUE(now == reference.database) << firstDifference(reference.database, now);
}

// A second installation folder whose Conexao.ini names the same database.
fs::path secondFolder(const Installation& inst) {
    // The folder sits inside the installation's temporary directory, and its Conexao.ini is a
    // copy, so both folders reach one database.
    const fs::path other = inst.dir.path() / "OutroPC";
    fs::create_directories(other);
    fs::copy_file(inst.sample.installDir / "Conexao.ini", other / "Conexao.ini");
    return other;
}

const char* const kOutra =
    "Erro: Atualização interrompida, outra atualização já está em andamento nesta instalação: ";

// `when` and `then` become runRelease's killWhen and instead. The callback is run once the text
// appears, and this run is left to end by itself.
Captured updateFrom(const std::string& folder, const Installation& inst,
                    const std::vector<std::string>& extra = {"--no-backup"},
                    const std::string& when = {}, const std::function<void()>& then = {}) {
    std::vector<std::string> args{"--no-gui", "--install-dir", folder, "--release-dir",
                                  inst.releaseDir()};
    args.insert(args.end(), extra.begin(), extra.end());
    return runRelease(args, when, then);
}

// runRelease calls the callback while the first run is still going, and it waits for both nested
// runs before it waits for the first. So both nested runs start and end while the first holds the
// database.
TEST(OneUpdatePerDatabase, two_folders_on_one_database_started_together_one_updates_one_refuses) {
    Installation inst(9100);
    const std::string other = secondFolder(inst).string();
    Captured second, ibpt;
    // The second starts once the first has read the build, that is, holds the database.
    const Captured first =
        updateFrom(inst.installDir(), inst, {"--no-backup"}, "Build do banco", [&] {
            second = updateFrom(other, inst);
            ibpt = updateFrom(other, inst, {"--import-ibpt"});
        });
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.outLines().back(), kFim);
    EXPECT_EQ(second.exitCode, 2) << second.err;
    // A refused entry exits with 2. Its first error line names the refusing folder with a trailing
    // '/'.
    EXPECT_EQ(second.errLines().at(0), kOutra + other + "/");
    EXPECT_EQ(second.out.find(kFim), std::string::npos);
    EXPECT_EQ(ibpt.exitCode, 2) << ibpt.err;
    EXPECT_EQ(ibpt.errLines().at(0), kOutra + other + "/");
    // The build 9175 shows that the first run finished the whole update despite the two refused
    // starts.
    EXPECT_EQ(inst.storedBuild(), 9175);
}

// Here the test connection itself holds the lock through RegistroAtualizacao, which must succeed
// before any entry is tried.
TEST(OneUpdatePerDatabase,
     every_entry_refuses_while_the_database_is_held_and_runs_once_it_is_free) {
    Installation inst(9150);
    const std::string other = secondFolder(inst).string();
    auto holder = inst.connect();
    auto lock = std::make_unique<RegistroAtualizacao>(*holder);
    lock->garanteTabelas();
    ASSERT_TRUE(lock->trava());
    // Each of the four entry points is refused with the same first error line while the lock is
    // held.
    for (const auto& extra : std::vector<std::vector<std::string>>{
             {"--no-backup"}, {"--import-ibpt"}, {"--migrate-cost-centres"}, {"--plan"}}) {
        SCOPED_TRACE(extra.front());
        const Captured r = updateFrom(other, inst, extra);
        EXPECT_NE(r.exitCode, 0);
        ASSERT_FALSE(r.errLines().empty());
        EXPECT_EQ(r.errLines().at(0), kOutra + other + "/");
    }
    // No refused entry changed the stored build.
    EXPECT_EQ(inst.storedBuild(), 9150);
    // After the holder is released, an update from the second folder runs and brings the database
    // to 9175.
    lock.reset();  // as a killed run's connection would end
    EXPECT_EQ(updateFrom(other, inst).exitCode, 0);
    EXPECT_EQ(inst.storedBuild(), 9175);
}

}  // namespace
}  // namespace quor::release::test
