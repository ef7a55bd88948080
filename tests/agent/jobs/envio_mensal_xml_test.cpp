/*
 * Tests the monthly XML collection. Each test inserts rows into NFCE, FRENTE and NFE, each naming
 * an access key, a date, an environment and a status. It writes the matching "<key>-nfe.xml" files
 * into XML_NFCe and XML. It fixes the clock and runs X, the alias for
 * TEnvioMensalXML_R2Controller. The job zips the previous month's authorised production documents
 * into an NFC-e archive and an NF-e archive in R2. On success it records that month's code in
 * PARAMETROS.ENVIO_XML. Tests check the archive entries, the recorded code, the log lines and the
 * result. A parameterised set decides on which days an archive is built again; other tests cover
 * unusable files, refused folders and archives that would shrink.
 */
#include "jobs/envio_mensal_xml.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "agent/agent_fixture.h"
#include "zip/zip_archive.h"

namespace quor::agent {
namespace {

namespace fs = std::filesystem;
using test::AgentInstallation;
using test::readAll;
using test::writeAll;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

using X = TEnvioMensalXML_R2Controller;

// A 44-digit access key ending in `n`.
std::string key(int n) {
    const auto tail = std::to_string(n);
    // Pads with '5' to 44 characters; key(21), for example, is 42 fives followed by "21".
    return std::string(44 - tail.size(), '5') + tail;
}

std::vector<std::string> entryNames(const fs::path& archive) {
    std::vector<std::string> names;
    for (const auto& e : zip::listZip(archive)) names.push_back(e.name);
    return names;
}

class EnvioMensalTest : public ::testing::Test {
protected:
    void SetUp() override {
        agent.createR2();
        fs::create_directories(nfceDir());
        fs::create_directories(nfeDir());
        agent.loadConfiguration();
    }
    fs::path nfceDir() const { return agent.dir() / "XML_NFCe"; }
    fs::path nfeDir() const { return agent.dir() / "XML"; }
    fs::path nfceArchive(const char* period = "01032025a31032025") const {
        return agent.r2() / (std::string("XML_NFCe_") + period + ".zip");
    }
    fs::path nfeArchive(const char* period = "01032025a31032025") const {
        return agent.r2() / (std::string("XML_NFe_") + period + ".zip");
    }
    void addNfce(const std::string& table, int id, const std::string& chave, const char* data,
                 int ambiente = 1, const char* status = "AUTORIZADO", const char* modelo = "65",
                 bool withXml = true) {
        // A front-end sale also names its till movement, which FRENTE requires.
        const bool frente = table == "FRENTE";
        agent.connect()->execute(
            "INSERT INTO " + table + " (ID, " + (frente ? "ID_MOVIMENTO, " : "") +
                "NFCE_CHAVE_ACESSO, DATA_VENDA, NFCE_AMBIENTE, NFCE_STATUS, NFCE_MODELO) "
                "VALUES (:ID, " +
                (frente ? "1, " : "") + ":K, :D, :A, :S, :M)",
            {{"ID", id}, {"K", chave}, {"D", data}, {"A", ambiente}, {"S", status}, {"M", modelo}});
        // With withXml false, the row exists but its file does not, which the job must skip.
        if (withXml) writeAll(nfceDir() / (chave + "-nfe.xml"), "<nfce>" + chave + "</nfce>");
    }
    void addNfe(int id, const std::string& chave, const char* data, int ambiente = 1,
                const char* status = "AUTORIZADO") {
        agent.connect()->execute(
            "INSERT INTO NFE (ID, NFE_CHAVE_ACESSO, NFE_DATA_EMISSAO, NFE_STATUS, NFE_AMBIENTE) "
            "VALUES (:ID, :K, :D, :S, :A)",
            {{"ID", id}, {"K", chave}, {"D", data}, {"S", status}, {"A", ambiente}});
        // NF-e documents are always given an XML file.
        writeAll(nfeDir() / (chave + "-nfe.xml"), "<nfe>" + chave + "</nfe>");
    }
    std::string envioXml() const {
        return agent.connect()->scalar("SELECT ENVIO_XML FROM PARAMETROS")->asString();
    }
    void setEnvioXml(const char* code) const {
        agent.connect()->execute("UPDATE PARAMETROS SET ENVIO_XML = :C", {{"C", code}});
    }

    AgentInstallation agent;
};

TEST_F(EnvioMensalTest, collects_only_authorised_production_documents_of_the_period) {
    agent.clock().set(makeDateTime(2025, 4, 3, 8, 0, 0));
    addNfce("NFCE", 1, key(1), "2025-03-01");
    addNfce("NFCE", 2, key(2), "2025-03-31");
    addNfce("NFCE", 3, key(3), "2025-03-10", 2);                             // homologation
    addNfce("NFCE", 4, key(4), "2025-03-10", 1, "CANCELADO");                // not authorised
    addNfce("NFCE", 5, key(5), "2025-03-10", 1, "AUTORIZADO", "59");         // SAT, not NFC-e
    addNfce("NFCE", 6, key(6), "2025-04-01");                                // next period
    addNfce("NFCE", 7, key(7), "2025-02-28");                                // previous period
    addNfce("NFCE", 8, key(8), "2025-03-12", 1, "AUTORIZADO", "65", false);  // no XML file
    addNfce("NFCE", 9, "../escape", "2025-03-12");                           // not an access key
    addNfce("FRENTE", 1, key(11), "2025-03-20");
    addNfce("FRENTE", 2, key(12), "2025-03-20", 2);
    addNfce("FRENTE", 3, key(1), "2025-03-21");  // the same sale also on the front end
    addNfe(1, key(21), "2025-03-05");
    addNfe(2, key(22), "2025-03-06", 2);
    addNfe(3, key(23), "2025-03-07", 1, "DENEGADO");

    EXPECT_EQ(X::executaEnvioMensal(), ResultadoEnvioMensal::Registrado);

    // Only keys 1, 2 and 11 pass: the rest are excluded by environment 2, status, model 59, a date
    // outside the month, a missing file or an invalid key; the FRENTE row that repeats key(1) adds
    // no second entry.
    EXPECT_THAT(entryNames(nfceArchive()),
                ElementsAre(key(1) + "-nfe.xml", key(2) + "-nfe.xml", key(11) + "-nfe.xml"));
    EXPECT_EQ(zip::readZipEntry(nfceArchive(), key(11) + "-nfe.xml"),
              "<nfce>" + key(11) + "</nfce>");
    EXPECT_THAT(entryNames(nfeArchive()), ElementsAre(key(21) + "-nfe.xml"));
    EXPECT_EQ(zip::readZipEntry(nfeArchive(), key(21) + "-nfe.xml"), "<nfe>" + key(21) + "</nfe>");
    EXPECT_TRUE(zip::listZip(nfeArchive())[0].deflated);
    // The code is the previous month's month and year, "MMYYYY".
    EXPECT_EQ(envioXml(), "032025");
    EXPECT_THAT(agent.logMessages(), Contains("Chave de acesso inválida ignorada: ../escape"));
    // The NF-e copies stay staged beside the agent's folder until the next collection.
    EXPECT_TRUE(fs::exists(agent.root() / "XML_ZIP" / (key(21) + "-nfe.xml")));
    EXPECT_FALSE(fs::exists(agent.root() / "XML_ZIP" / (key(1) + "-nfe.xml")));
}

struct PeriodCase {
    const char* name;
    LocalDateTime today;
    // The value of ENVIO_XML before the run; an empty string leaves the column NULL.
    const char* recorded;  // ENVIO_XML before the start; "" = NULL
    bool built;
    const char* recordedAfter;
    // The first and last day of the month, each as ddmmyyyy, joined by 'a'.
    const char* period;  // archive name part
};

class PeriodTest : public EnvioMensalTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(PeriodTest, archive_runs_when_the_period_is_due) {
    const auto& c = GetParam();
    agent.clock().set(c.today);
    if (*c.recorded) setEnvioXml(c.recorded);
    addNfe(1, key(1), "2025-03-15");
    // These two are outside every period tested, so they only check that the date filter holds.
    addNfe(2, key(2), "2025-12-31");
    addNfe(3, key(3), "2024-02-29");

    // A run that is not due builds nothing and answers JaRegistrado.
    EXPECT_EQ(X::executaEnvioMensal(),
              c.built ? ResultadoEnvioMensal::Registrado : ResultadoEnvioMensal::JaRegistrado);

    EXPECT_EQ(fs::exists(nfceArchive(c.period)), c.built);
    EXPECT_EQ(fs::exists(nfeArchive(c.period)), c.built);
    EXPECT_EQ(envioXml(), c.recordedAfter);
}

// On days 3 to 5, including 23:59 on day 5, the archive is rebuilt even if the period is recorded;
// from day 6 on, it is rebuilt only if the recorded code is not the previous month's.
INSTANTIATE_TEST_SUITE_P(
    Days, PeriodTest,
    ::testing::Values(PeriodCase{"day3_first_start", makeDateTime(2025, 4, 3), "", true, "032025",
                                 "01032025a31032025"},
                      PeriodCase{"day4_builds_again", makeDateTime(2025, 4, 4), "032025", true,
                                 "032025", "01032025a31032025"},
                      PeriodCase{"day5_builds_again", makeDateTime(2025, 4, 5, 23, 59), "032025",
                                 true, "032025", "01032025a31032025"},
                      PeriodCase{"day10_recorded", makeDateTime(2025, 4, 10), "032025", false,
                                 "032025", "01032025a31032025"},
                      PeriodCase{"day6_recorded", makeDateTime(2025, 4, 6), "032025", false,
                                 "032025", "01032025a31032025"},
                      PeriodCase{"day10_older_period", makeDateTime(2025, 4, 10), "022025", true,
                                 "032025", "01032025a31032025"},
                      PeriodCase{"january_is_december_before", makeDateTime(2026, 1, 15), "112025",
                                 true, "122025", "01122025a31122025"},
                      PeriodCase{"leap_february", makeDateTime(2024, 3, 2), "", true, "022024",
                                 "01022024a29022024"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnvioMensalTest, month_without_xml_gives_an_empty_nfce_archive_and_no_nfe_archive) {
    agent.clock().set(makeDateTime(2025, 4, 3));
    addNfce("NFCE", 1, key(1), "2025-03-10", 1, "AUTORIZADO", "65", false);
    writeAll(nfeArchive(), "older archive of the same name");

    EXPECT_EQ(X::executaEnvioMensal(), ResultadoEnvioMensal::Registrado);

    // The NFC-e archive is written even when it is empty, while an NF-e archive with no documents
    // is not written, so the older file of that name stays as it was.
    EXPECT_THAT(entryNames(nfceArchive()), IsEmpty());
    EXPECT_EQ(readAll(nfeArchive()), "older archive of the same name");
    EXPECT_EQ(envioXml(), "032025");
}

// A folder, a link to a private file and a pipe where XML files should be: each is skipped with a
// line naming it, everything else is archived, and the period is recorded.
TEST_F(EnvioMensalTest, unusable_xml_files_are_named_and_skipped_and_the_rest_archived) {
    agent.clock().set(makeDateTime(2025, 4, 3, 8, 0, 0));
    addNfce("NFCE", 1, key(1), "2025-03-02");
    addNfce("NFCE", 2, key(2), "2025-03-03", 1, "AUTORIZADO", "65", false);
    // A folder with the expected file name, which is not a regular file.
    fs::create_directories(nfceDir() / (key(2) + "-nfe.xml"));
    addNfce("NFCE", 3, key(3), "2025-03-04", 1, "AUTORIZADO", "65", false);
    const auto secret = agent.root() / "segredo.txt";
    writeAll(secret, "senha do banco");
    fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
    // A link to a file only its owner can read.
    fs::create_symlink(secret, nfceDir() / (key(3) + "-nfe.xml"));
    addNfce("NFCE", 4, key(4), "2025-03-05", 1, "AUTORIZADO", "65", false);
    // A FIFO, which when opened for reading would wait for a writer.
    ASSERT_EQ(::mkfifo((nfceDir() / (key(4) + "-nfe.xml")).c_str(), 0644), 0);
    addNfce("NFCE", 5, key(5), "2025-03-06");
    addNfce("FRENTE", 1, key(11), "2025-03-20");
    addNfe(1, key(21), "2025-03-05");

    EXPECT_EQ(X::executaEnvioMensal(), ResultadoEnvioMensal::Registrado);

    EXPECT_THAT(entryNames(nfceArchive()),
                ElementsAre(key(1) + "-nfe.xml", key(5) + "-nfe.xml", key(11) + "-nfe.xml"));
    EXPECT_THAT(entryNames(nfeArchive()), ElementsAre(key(21) + "-nfe.xml"));
    const auto log = agent.logMessages();
    const auto path = [&](int n) { return (nfceDir() / (key(n) + "-nfe.xml")).string(); };
    EXPECT_THAT(log, Contains("XML ignorado (não é um arquivo comum): " + path(2)));
    EXPECT_THAT(log, Contains("XML ignorado (link simbólico): " + path(3)));
    EXPECT_THAT(log, Contains("XML ignorado (não é um arquivo comum): " + path(4)));
    EXPECT_EQ(envioXml(), "032025");
    // The private file was never copied anywhere.
    EXPECT_FALSE(fs::exists(agent.root() / "XML_ZIP" / (key(3) + "-nfe.xml")));
}

TEST_F(EnvioMensalTest, linked_staging_folder_is_refused_and_the_period_left_unrecorded) {
    agent.clock().set(makeDateTime(2025, 4, 3, 8, 0, 0));
    addNfce("NFCE", 1, key(1), "2025-03-02");
    const auto elsewhere = agent.root() / "outra_pasta";
    fs::create_directories(elsewhere);
    writeAll(elsewhere / "alheio.xml", "<nao apagar/>");
    // The staging folder XML_ZIP is a link to another folder whose contents must not be touched.
    fs::create_symlink(elsewhere, agent.root() / "XML_ZIP");

    EXPECT_EQ(X::executaEnvioMensal(), ResultadoEnvioMensal::Incompleto);

    EXPECT_EQ(readAll(elsewhere / "alheio.xml"), "<nao apagar/>");
    EXPECT_FALSE(fs::exists(elsewhere / (key(1) + "-nfe.xml")));
    EXPECT_THAT(agent.logMessages(),
                Contains("ERRO: Pasta temporária de XML recusada, é um link simbólico: " +
                         (agent.root() / "XML_ZIP").string()));
    // A refused run records nothing, so the column is still NULL.
    EXPECT_TRUE(agent.connect()->scalar("SELECT ENVIO_XML FROM PARAMETROS")->isNull());
}

TEST_F(EnvioMensalTest, an_archive_that_cannot_be_written_leaves_the_period_unrecorded) {
    agent.clock().set(makeDateTime(2025, 4, 3, 8, 0, 0));
    addNfce("NFCE", 1, key(1), "2025-03-02");
    addNfe(1, key(21), "2025-03-05");
    // A folder at the archive's name makes writing the NFC-e archive fail.
    fs::create_directories(nfceArchive());  // a folder where the NFC-e archive goes

    EXPECT_EQ(X::executaEnvioMensal(), ResultadoEnvioMensal::Incompleto);

    // The NF-e archive is still built after the NFC-e failure.
    EXPECT_THAT(entryNames(nfeArchive()), ElementsAre(key(21) + "-nfe.xml"));  // still attempted
    const auto log = agent.logMessages();
    EXPECT_THAT(log, Contains("ERRO: Erro ao gerar arquivo mensal de XML!"));
    EXPECT_EQ(log.back(), "Arquivo mensal de XML incompleto: periodo 032025 não registrado");
    EXPECT_TRUE(agent.connect()->scalar("SELECT ENVIO_XML FROM PARAMETROS")->isNull());
}

// A document folder that cannot be read is a line of its own, its archive is left as it was, and
// the period is not recorded; the other folder is still archived.
TEST_F(EnvioMensalTest, a_missing_xml_folder_keeps_its_archive_and_leaves_the_period_unrecorded) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> breakFolder;
    };
    const Case cases[] = {
        {"missing", [](const fs::path& dir) { fs::remove_all(dir); }},
        {"a plain file",
         [](const fs::path& dir) {
             fs::remove_all(dir);
             writeAll(dir, "not a folder");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        agent.connect()->execute("DELETE FROM NFE");
        agent.clock().set(makeDateTime(2025, 4, 3, 8, 0, 0));
        fs::remove_all(nfeDir());
        fs::create_directories(nfeDir());
        addNfce("NFCE", 1, key(1), "2025-03-02");
        for (int n = 21; n <= 23; ++n) addNfe(n, key(n), "2025-03-05");
        // The first run builds both archives; setting an older code afterwards shows whether the
        // broken run records the period.
        ASSERT_EQ(X::executaEnvioMensal(), ResultadoEnvioMensal::Registrado);
        setEnvioXml("022025");
        const std::string before = readAll(nfeArchive());

        // The NF-e folder is removed, or replaced by a plain file, after its archive exists.
        c.breakFolder(nfeDir());
        EXPECT_EQ(X::executaEnvioMensal(), ResultadoEnvioMensal::Incompleto);

        EXPECT_EQ(readAll(nfeArchive()), before);  // its 3 documents kept
        EXPECT_THAT(entryNames(nfceArchive()), ElementsAre(key(1) + "-nfe.xml"));
        const auto log = agent.logMessages();
        EXPECT_THAT(log, Contains("Pasta de XML não encontrada: " + nfeDir().string()));
        EXPECT_EQ(log.back(), "Arquivo mensal de XML incompleto: periodo 032025 não registrado");
        EXPECT_EQ(envioXml(), "022025");
        agent.connect()->execute("DELETE FROM NFCE");
        fs::remove_all(nfeDir());
    }
}

// A rebuild that finds fewer documents than the archive in place holds (XML files deleted since,
// a restored older database) keeps the archive unless the operator asks for the replacement.
TEST_F(EnvioMensalTest, an_archive_is_replaced_by_one_with_fewer_documents_only_when_forced) {
    agent.clock().set(makeDateTime(2025, 4, 3, 8, 0, 0));
    for (int n = 21; n <= 23; ++n) addNfe(n, key(n), "2025-03-05");
    ASSERT_EQ(X::executaEnvioMensal(), ResultadoEnvioMensal::Registrado);
    setEnvioXml("022025");
    // One of the three XML files is removed, so the rebuild would hold 2 documents against the 3
    // in place.
    fs::remove(nfeDir() / (key(22) + "-nfe.xml"));

    EXPECT_EQ(X::executaEnvioMensal(), ResultadoEnvioMensal::Incompleto);
    EXPECT_EQ(entryNames(nfeArchive()).size(), 3u);
    EXPECT_THAT(agent.logMessages(),
                Contains("Arquivo mantido: " + nfeArchive().string() +
                         " tem 3 XML(s) e o novo teria 2 (use --force para substituir)"));
    EXPECT_EQ(envioXml(), "022025");

    // Passing true allows the smaller archive to replace the larger one.
    EXPECT_EQ(X::executaEnvioMensal(/*substituirMaior=*/true), ResultadoEnvioMensal::Registrado);
    EXPECT_THAT(entryNames(nfeArchive()), ElementsAre(key(21) + "-nfe.xml", key(23) + "-nfe.xml"));
    EXPECT_EQ(envioXml(), "032025");
    // The same number of documents, or more, replaces it without asking.
    addNfe(24, key(24), "2025-03-06");
    EXPECT_EQ(X::executaEnvioMensal(), ResultadoEnvioMensal::Registrado);
    EXPECT_EQ(entryNames(nfeArchive()).size(), 3u);
}

// Without a PARAMETROS row the period could never be recorded: nothing is built and it says so.
TEST_F(EnvioMensalTest, without_a_parametros_row_nothing_is_built_and_it_raises) {
    agent.clock().set(makeDateTime(2025, 4, 3, 8, 0, 0));
    addNfe(21, key(21), "2025-03-05");
    agent.connect()->execute("DELETE FROM PARAMETROS");
    // Since the period could not be recorded, the check raises before any archive is written.
    EXPECT_THROW(X::executaEnvioMensal(), AgentError);
    EXPECT_FALSE(fs::exists(nfeArchive()));
    EXPECT_THAT(agent.logMessages(), Contains("ERRO: Erro ao consultar periodo de envio de XML!"));
}

// An access key is a value from the database: one with a line break must not forge a log line.
TEST_F(EnvioMensalTest, access_key_with_cr_lf_is_logged_on_one_line) {
    agent.clock().set(makeDateTime(2025, 4, 3, 8, 0, 0));
    // The key carries CR LF and then text made to look like another log line.
    addNfce("NFCE", 1, "1\r\n-- 03/04 08:00:00:000 - backup concluido!", "2025-03-02", 1,
            "AUTORIZADO", "65", false);

    EXPECT_EQ(X::executaEnvioMensal(), ResultadoEnvioMensal::Registrado);

    const auto log = agent.logMessages();
    // The CR and LF are written as the escapes \r\n, so the text stays on one log line.
    EXPECT_THAT(log, Contains("Chave de acesso inválida ignorada: 1\\r\\n-- 03/04 08:00:00:000 - "
                              "backup concluido!"));
    EXPECT_THAT(log, Not(Contains("backup concluido!")));
}

TEST(EnvioMensalPeriod, missing_period_column_logs_and_raises) {
    // Passing false builds the database without the ENVIO_XML column, so both the read and the
    // write of the period fail.
    AgentInstallation agent(/*withEnvioXml=*/false);
    agent.createR2();
    agent.loadConfiguration();
    agent.clock().set(makeDateTime(2025, 4, 10));
    EXPECT_THROW(X::checkEnvioMensalXML_R2(), AgentError);
    EXPECT_THROW(X::updateEnvioMensalXML_R2(), AgentError);
    const auto log = agent.logMessages();
    EXPECT_THAT(log, Contains("ERRO: Erro ao consultar periodo de envio de XML!"));
    EXPECT_THAT(log, Contains("ERRO: Erro ao atualizar periodo de envio de XML!"));
    // Days 1 to 5 do not ask the database.
    agent.clock().set(makeDateTime(2025, 4, 5));
    // On day 5 the check returns false without asking the database, which is why days up to 5
    // rebuild whatever code is recorded.
    EXPECT_FALSE(X::checkEnvioMensalXML_R2());
}

TEST(EnvioMensalPeriod, previous_month_code_and_bounds) {
    // From a day in January, the previous month is December of the year before: code "122025",
    // first day 1, last day 31.
    const auto p = periodoAnterior(std::chrono::year(2026) / 1 / 15);
    EXPECT_EQ(p.codigo, "122025");
    EXPECT_EQ(p.primeiroDia, std::chrono::year(2025) / 12 / 1);
    EXPECT_EQ(p.ultimoDia, std::chrono::year(2025) / 12 / 31);
}

}  // namespace
}  // namespace quor::agent
