// Reading and running line scripts: line splitting, encodings, unreadable files, and the two
// failure modes of the benefit-code and NCM loaders on the real server.
#include "reference_data/line_script.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "reference_data_fixture.h"
#include "text/lines.h"

namespace quor::test {
namespace {

using release::ScriptFileError;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

// Each case pairs an input with the exact lines expected; an empty vector means no line at all,
// not one empty line.
struct SplitCase {
    const char* text;
    std::vector<std::string> lines;
};

// The last line end closes a line without opening another: "a\n\n" gives "a" then one empty line,
// "\n" gives a single empty line, and "" gives none. A lone CR also ends a line, as "a\rb" shows.
TEST(LineScriptText, splits_at_every_line_end_without_inventing_a_last_line) {
    const SplitCase cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {"a\rb", {"a", "b"}},
        {"\n", {""}},
    };
    // The printed text names the failing case, since the raw input may hold CR and LF bytes that
    // are invisible in the message.
    for (const auto& c : cases)
        EXPECT_EQ(text::splitLines(c.text), c.lines) << "text: " << testing::PrintToString(c.text);
}

// Without a byte order mark the bytes are read as Windows-1252 and come back as UTF-8 lines. With
// a UTF-8, UTF-16LE or UTF-16BE mark, the mark is dropped and the rest is decoded in that
// encoding.
TEST(LineScriptText, byte_order_mark_selects_the_encoding_else_windows_1252) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // The UTF-16 cases pass an explicit length because their bytes hold NULs, which would end a
    // plain C string early: 2 bytes of mark plus four 2-byte code units gives 10.
    const Case cases[] = {
        // 0x85 is the ellipsis in Windows-1252, not a line break.
        {"windows-1252", "A\xC7\xC3O\nx\x85y\r\n", {"AÇÃO", "x…y"}},
        {"utf-8 bom",
         "\xEF\xBB\xBF"
         "AÇÃO\nb",
         {"AÇÃO", "b"}},
        {"utf-16le bom",
         std::string("\xFF\xFE"
                     "A\0\xC7\0\n\0b\0",
                     10),
         {"AÇ", "b"}},
        {"utf-16be bom", std::string("\xFE\xFF\0A\0\xC7\0\n\0b", 10), {"AÇ", "b"}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        // Every case writes its own file, named after the case, in one temporary folder.
        const auto path = (dir / c.name).string();
        // Binary mode keeps every byte as given, so the loader sees the exact encoding under test.
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(release::loadLineScript(path), c.lines) << c.name;
    }
}

// A path that does not exist and a path that is a folder both count as unreadable, and the error
// text must contain the path.
TEST(LineScriptText, unreadable_file_raises_naming_it) {
    TempDir dir;
    for (const auto& path : {(dir / "missing.sql").string(), dir.path().string()}) {
        try {
            release::loadLineScript(path);
            // This is reached only when loadLineScript returns instead of raising.
            ADD_FAILURE() << "no error for " << path;
        } catch (const ScriptFileError& e) {
            EXPECT_THAT(e.what(), HasSubstr(path));
        }
    }
}

class LineScriptRun : public ReferenceDataTest {};

const char* const kInsertBenefit1 =
    "INSERT INTO BENEFICIO_FISCAL (ID, UF, CODIGO) VALUES (1, 'SP', 'SP800001')";
const char* const kInsertBenefit2 =
    "INSERT INTO BENEFICIO_FISCAL (ID, UF, CODIGO) VALUES (2, 'SP', 'SP800002')";
const char* const kInsertBenefit3 =
    "INSERT INTO BENEFICIO_FISCAL (ID, UF, CODIGO) VALUES (3, 'SP', 'SP800003')";
const char* const kInsertBenefit4 =
    "INSERT INTO BENEFICIO_FISCAL (ID, UF, CODIGO) VALUES (4, 'SP', 'SP800004')";

// Puts CRLF after every line, the last included, so the file ends in a line end and, by the
// splitting rules above, no extra empty line is read.
std::string script(std::initializer_list<const char*> lines) {
    std::string s;
    for (const char* l : lines) s += std::string(l) + "\r\n";
    return s;
}

// This loader logs one line per statement, ending in that statement's zero-based index, so three
// statements log 0, 1 and 2.
TEST_F(LineScriptRun, benefit_codes_run_every_line_and_log_its_zero_based_index) {
    writeRelease("CodigosBeneficioFiscal.sql",
                 script({kInsertBenefit1, kInsertBenefit2, kInsertBenefit3}));
    reference.InsertCodigosBeneficioFiscal();
    // The prefix ends in two spaces, then the index is appended.
    const std::string prefix = "14 Release 9161 ...  " + Origem + "CodigosBeneficioFiscal.sql  ";
    EXPECT_THAT(op.lines, ElementsAre(prefix + "0", prefix + "1", prefix + "2"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM BENEFICIO_FISCAL"), 3);
}

// The blank third line is sent as a statement and raises DbError. Only the two lines before it
// were logged, their rows stay, and the fourth line never runs.
TEST_F(LineScriptRun, stop_at_first_failure_stops_at_a_blank_line_and_keeps_earlier_lines) {
    writeRelease("CodigosBeneficioFiscal.sql",
                 script({kInsertBenefit1, kInsertBenefit2, "", kInsertBenefit4}));
    EXPECT_THROW(reference.InsertCodigosBeneficioFiscal(), db::DbError);
    EXPECT_EQ(op.lines.size(), 2u);
    EXPECT_THAT(column("SELECT ID FROM BENEFICIO_FISCAL ORDER BY ID"), ElementsAre("1", "2"));
}

// For the GO and DF loaders, a failing second line raises DbError: row 1 stays, row 3 is never
// inserted, and op.lines stays empty because these loaders log no line per statement.
TEST_F(LineScriptRun, state_benefit_loaders_log_nothing_and_stop_at_a_failing_line) {
    struct Case {
        const char* file;
        // A pointer to member lets one loop drive both loaders through (reference.*c.load)().
        void (release::ReferenceData::*load)();
    };
    const Case cases[] = {
        {"ScriptCodigoBenfGO.sql", &release::ReferenceData::InsertCodigosBeneficioFiscalGO},
        {"ScriptCodigoBenfDF.sql", &release::ReferenceData::InsertCodigosBeneficioFiscalDF},
    };
    for (const auto& c : cases) {
        // This removes the row kept by the previous case, so each case starts from an empty table.
        db().execute("DELETE FROM BENEFICIO_FISCAL");
        writeRelease(c.file,
                     script({kInsertBenefit1, "INSERT INTO NADA VALUES (1)", kInsertBenefit3}));
        EXPECT_THROW((reference.*c.load)(), db::DbError) << c.file;
        EXPECT_THAT(column("SELECT ID FROM BENEFICIO_FISCAL"), ElementsAre("1")) << c.file;
        EXPECT_TRUE(op.lines.empty()) << c.file;
    }
}

// No file is written, so each loader raises ScriptFileError and logs its own not-found line with
// the full path. The second call still runs after the first raised, giving two lines in call
// order.
TEST_F(LineScriptRun, missing_script_raises_before_any_statement_with_a_line_of_its_own) {
    EXPECT_THROW(reference.InsertCodigosBeneficioFiscal(), ScriptFileError);
    EXPECT_THROW(reference.InsertCodigosBeneficioFiscalGO(), ScriptFileError);
    EXPECT_THAT(op.lines,
                ElementsAre("Script não encontrado: " + Origem + "CodigosBeneficioFiscal.sql",
                            "Script não encontrado: " + Origem + "ScriptCodigoBenfGO.sql"));
}

// What is not a script is refused before the table it refills is cleared: the rows stay, the run
// log says why, and nothing is sent.
TEST_F(LineScriptRun, a_script_that_is_not_one_keeps_the_table_and_says_why) {
    // This is the full path; the pipe and folder cases create their object at exactly this path.
    const std::string file = Origem + "TabelaNCM-SH.sql";
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string said;
    };
    // Each expected text is the first log line. For a refused file, the error's own "Script
    // recusado" message follows the log's "Script recusado: " prefix.
    const Case cases[] = {
        {"missing", [] {}, "Script não encontrado: " + file},
        {"empty", [&] { writeRelease("TabelaNCM-SH.sql", ""); },
         "Script recusado: Script recusado \"" + file + "\": nenhum comando (arquivo vazio)"},
        {"blank lines only", [&] { writeRelease("TabelaNCM-SH.sql", "\r\n  \r\n\t\n"); },
         "Script recusado: Script recusado \"" + file + "\": nenhum comando (arquivo vazio)"},
        {"binary",
         [&] {
             // The array holds NULs, so the string is built with sizeof minus the terminator. The
             // first NUL sits on the second line, which is why the message names linha 2.
             static const char elf[] =
                 "INSERT INTO NCM_SH (CODIGO) VALUES ('1')\n\x7f"
                 "ELF\x02\x01\x00\x00";
             writeRelease("TabelaNCM-SH.sql", std::string(elf, sizeof elf - 1));
         },
         "Script recusado: Script recusado \"" + file +
             "\": linha 2: byte nulo, o arquivo não é texto"},
        {"pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "Script recusado: Cannot open file \"" + file + "\". Not a regular file (a named pipe)"},
        {"folder", [&] { std::filesystem::create_directory(file); },
         "Script recusado: Cannot open file \"" + file + "\". Not a regular file (a folder)"},
    };
    // For each case: clear the path, create the case's object, reset NCM_SH to one OLD row, clear
    // the log, then note how many statements were sent so far.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all also deletes a folder or pipe left by the previous case.
        std::filesystem::remove_all(file);
        c.make();
        db().execute("DELETE FROM NCM_SH");
        db().execute("INSERT INTO NCM_SH (CODIGO) VALUES ('OLD')");
        op.lines.clear();
        // Counts every statement the runner has sent, accepted or refused, so the difference after
        // the load is what this load sent.
        const auto sent = run.count().accepted + run.count().refused;
        EXPECT_THROW(reference.InsertNCM_SH(), ScriptFileError);
        EXPECT_THAT(column("SELECT CODIGO FROM NCM_SH"), ElementsAre("OLD"));
        ASSERT_FALSE(op.lines.empty());
        EXPECT_EQ(op.lines.front(), c.said);
        // The clearing step never ran, which is why OLD is still the only row.
        EXPECT_THAT(op.lines, Not(Contains("Limpando TabelaNCM-SH ... ")));
        // Only the structure statement went out (it adds the columns when missing).
        EXPECT_LE(run.count().accepted + run.count().refused - sent, 1);
    }
}

// A control byte of a script line (other than NUL) is sent as it is and escaped in the run log,
// where it could otherwise start a line of its own or move the terminal's cursor.
TEST_F(LineScriptRun, control_bytes_of_a_logged_line_are_escaped) {
    // The value holds an ESC byte followed by "[2J".
    writeRelease("TabelaNCM-SH.sql", "INSERT INTO NCM_SH (CODIGO) VALUES ('A\x1b[2J')\r\n");
    reference.InsertNCM_SH();
    // The log shows the ESC byte as the four characters \x1B in uppercase hex, while the stored
    // value checked next keeps the raw byte.
    EXPECT_THAT(op.lines, Contains("1-INSERT INTO NCM_SH (CODIGO) VALUES ('A\\x1B[2J')"));
    EXPECT_THAT(column("SELECT CODIGO FROM NCM_SH"), ElementsAre("A\x1b[2J"));
}

// There is no BOM, so 0xC7, 0xC3 and 0x85 are Windows-1252 and must arrive as Ç, Ã and the
// ellipsis.
TEST_F(LineScriptRun, windows_1252_script_text_reaches_the_database_as_written) {
    writeRelease("ScriptCodigoBenfGO.sql",
                 "INSERT INTO BENEFICIO_FISCAL (ID, DESCRICAO) VALUES (1, 'ISEN\xC7\xC3O \x85')\n");
    reference.InsertCodigosBeneficioFiscalGO();
    EXPECT_THAT(column("SELECT DESCRICAO FROM BENEFICIO_FISCAL"), ElementsAre("ISENÇÃO …"));
}

// NCM-SH: every line is run and logged with its 1-based counter, failures included.
TEST_F(LineScriptRun, ncm_sh_load_counts_and_logs_every_line_including_a_failing_one) {
    // OLD must be gone after the load, which shows the table is emptied before it is refilled.
    db().execute("INSERT INTO NCM_SH (CODIGO) VALUES ('OLD')");
    const char* l1 =
        "INSERT INTO NCM_SH (CODIGO, DESCRICAO, UN) VALUES ('01012100', 'Cavalos', 'UN')";
    // Its 13 characters exceed CODIGO's VARCHAR(10).
    const char* l2 = "INSERT INTO NCM_SH (CODIGO) VALUES ('0101210012345')";  // too long: fails
    const char* l3 = "INSERT INTO NCM_SH (CODIGO, IPI) VALUES ('01012900', '0')";
    writeRelease("TabelaNCM-SH.sql", script({l1, l2, l3}));

    reference.InsertNCM_SH();
    EXPECT_THAT(takeLines(),
                ElementsAre("Limpando TabelaNCM-SH ... ", "Ajustando estrutura TabelaNCM-SH ... ",
                            "Atualizando TabelaNCM-SH ...  Em:" + Origem + "TabelaNCM-SH.sql",
                            std::string("1-") + l1, std::string("2-") + l2, std::string("3-") + l3,
                            "Atualizado TabelaNCM-SH ...3 NCM Inseridos"));
    EXPECT_THAT(column("SELECT CODIGO FROM NCM_SH ORDER BY CODIGO"),
                ElementsAre("01012100", "01012900"));

    // Again: the columns exist now, so no structure line; the table is reloaded, not appended.
    reference.InsertNCM_SH();
    // takeLines empties op.lines, so the second run's log is checked on its own.
    const auto again = takeLines();
    // Six lines is the seven above minus the structure line: clear, source, three statement lines
    // and the summary.
    EXPECT_EQ(again.size(), 6u);
    EXPECT_EQ(again[0], "Limpando TabelaNCM-SH ... ");
    EXPECT_EQ(again[1], "Atualizando TabelaNCM-SH ...  Em:" + Origem + "TabelaNCM-SH.sql");
    // There are 2 rows, not 4, because the second run clears the table before inserting.
    EXPECT_EQ(count("SELECT COUNT(*) FROM NCM_SH"), 2);
}

// Neither a missing file nor an undecodable one starts the clear. The structure step still ran,
// and the last log line is the "Atualizando" line.
TEST_F(LineScriptRun, ncm_sh_load_without_a_readable_script_keeps_the_table_and_runs_nothing) {
    db().execute("INSERT INTO NCM_SH (CODIGO) VALUES ('OLD')");
    EXPECT_THROW(reference.InsertNCM_SH(), ScriptFileError);  // missing
    // These three bytes are the UTF-16LE mark plus one byte, less than one whole 2-byte unit.
    writeRelease("TabelaNCM-SH.sql", "\xFF\xFE\x41");         // UTF-16 cut in half
    EXPECT_THROW(reference.InsertNCM_SH(), ScriptFileError);
    EXPECT_THAT(column("SELECT CODIGO FROM NCM_SH"), ElementsAre("OLD"));
    // This query needs the IPI column, so it also shows the structure step added it; OLD has it
    // NULL.
    EXPECT_EQ(count("SELECT COUNT(*) FROM NCM_SH WHERE IPI IS NULL"), 1);  // columns added
    EXPECT_EQ(op.lines.back(), "Atualizando TabelaNCM-SH ...  Em:" + Origem + "TabelaNCM-SH.sql");
    EXPECT_EQ(std::count(op.lines.begin(), op.lines.end(), "Limpando TabelaNCM-SH ... "), 0);
}

// This loader logs one "carregando" line with an empty suffix, then a zero-based "Insertando" line
// per statement. Only 0 and 1 appear: the third statement fails, raising DbError, and the fourth
// never runs, leaving 2 rows.
TEST_F(LineScriptRun, april_2023_table_logs_each_executed_line_and_stops_at_the_first_failure) {
    const char* ok1 = "INSERT INTO IBPT (NCM, UF) VALUES ('01012100', 'SP')";
    const char* ok2 = "INSERT INTO IBPT (NCM, UF) VALUES ('01012900', 'SP')";
    writeRelease("NovaIBPTAbr2023.sql",
                 script({ok1, ok2, "INSERT INTO IBPT (NADA) VALUES (1)", ok1}));
    const std::string file = Origem + "NovaIBPTAbr2023.sql";
    EXPECT_THROW(reference.InsertSQLNovaTabelaNCM2023(), db::DbError);
    EXPECT_THAT(op.lines,
                ElementsAre("14 Release 9161 carregando sql tabela NCM ...  " + file + "  ",
                            "15 Release 9161 Insertando nova tabela NCM ...  " + file + "  0",
                            "15 Release 9161 Insertando nova tabela NCM ...  " + file + "  1"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IBPT"), 2);
}

}  // namespace
}  // namespace quor::test
