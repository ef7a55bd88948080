// The IBPT CSV reader on hand-made lines and on real tables as IBPT publishes them.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "reference_data/ibpt_table.h"
#include "reference_data/line_script.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"

namespace quor::test {
namespace {

using release::IbptTable;
using release::parseIbptCsv;
using release::TabelaIbpt;
using ::testing::ElementsAreArray;

// Thirteen fields with an LF ending; every field-count refusal below expects 13.
const std::string kHeader =
    "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
    "vigenciainicio;vigenciafim;chave;versao;fonte\n";

std::string dataFile(const std::string& name) {
    return (quor::test::sourceDir() / "tests/data/ibpt" / name).string();
}

// Read in binary so CR LF pairs and non-ASCII bytes reach the reader untouched; a file that fails
// to open gives an empty string, which callers check.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(IbptFields, split_at_semicolons_outside_quotes_unquoted_and_trimmed) {
    struct Case {
        const char* line;
        std::vector<std::string> fields;
    };
    // Trimming applies inside quotes too, a doubled quote becomes one, text after a closing quote
    // is joined on, a quote in mid-field is literal, and an unclosed quote swallows the rest of
    // the line with its semicolons. An empty line is one empty field, and ";" is two.
    const Case cases[] = {
        {"a;b;c", {"a", "b", "c"}},
        {"", {""}},
        {";", {"", ""}},
        {" a ;\t b\t; c", {"a", "b", "c"}},
        {"\"x;y\";z", {"x;y", "z"}},
        {"\" padded \";z", {"padded", "z"}},
        {"\"say \"\"hi\"\"\";z", {"say \"hi\"", "z"}},
        {"\"closed\"tail;z", {"closedtail", "z"}},
        {"mid\"quote;z", {"mid\"quote", "z"}},
        {"\"unclosed;z", {"unclosed;z"}},
    };
    for (const auto& c : cases) EXPECT_EQ(release::splitIbptFields(c.line), c.fields) << c.line;
}

TEST(IbptFields, a_rate_that_is_not_a_plain_number_reads_zero) {
    struct Case {
        const char* text;
        double value;
    };
    // A comma is taken as the decimal point, and a sign or a bare leading point is accepted. An
    // exponent, nan, inf, hex, a second separator, a lone sign or a trailing sign all give 0.
    const Case cases[] = {{"13.45", 13.45}, {" 7,5 ", 7.5}, {"0", 0},   {"-1.25", -1.25},
                          {"+2", 2},        {".5", 0.5},    {"", 0},    {"abc", 0},
                          {"1e3", 0},       {"nan", 0},     {"inf", 0}, {"1.2.3", 0},
                          {"1,2.3", 0},     {"-", 0},       {"12-", 0}, {"0x10", 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(release::rateOrZero(c.text), c.value) << c.text;
}

TEST(IbptCsv, skips_the_header_blank_lines_and_records_without_a_table_kind) {
    const std::string text =
        kHeader +
        "0101210012;01;0;\"Cavalos\";13.45;15.45;20.00;0.00;20/04/2023;31/05/2023;K;V;F\n"
        "01012100;;;\"empty kind\";1;2;3;4;;;;;\n"
        "\n"
        "0101;;2;\"LC 116\";x;;1;2;;;;;\n"
        "123456789;;1;\"NBS\";;;;;;;;;\n"
        "  \n";
    // Kind "0" maps to NCM, "2" to LC116 and "1" to NBS, while the record with an empty kind is
    // skipped. Items keep the order of their lines.
    const auto csv = parseIbptCsv(text);
    ASSERT_EQ(csv.itens.size(), 3u);
    EXPECT_EQ(csv.linhasIgnoradas, 3u);
    const auto& ncm = csv.itens[0];
    EXPECT_EQ(ncm.Codigo, "0101210012");
    EXPECT_EQ(ncm.Excecao, "01");
    EXPECT_EQ(ncm.Tabela, TabelaIbpt::NCM);
    EXPECT_EQ(ncm.Descricao, "Cavalos");
    EXPECT_DOUBLE_EQ(ncm.NacionalFederal, 13.45);
    EXPECT_DOUBLE_EQ(ncm.ImportadosFederal, 15.45);
    EXPECT_DOUBLE_EQ(ncm.Estadual, 20.0);
    EXPECT_DOUBLE_EQ(ncm.Municipal, 0.0);
    EXPECT_EQ(csv.itens[1].Tabela, TabelaIbpt::LC116);
    // The "x" rate on the LC 116 line reads as 0 instead of refusing the file.
    EXPECT_DOUBLE_EQ(csv.itens[1].NacionalFederal, 0.0);
    EXPECT_EQ(csv.itens[2].Tabela, TabelaIbpt::NBS);
    // A header with no records is accepted with no items, unlike an empty file, which is refused.
    EXPECT_TRUE(parseIbptCsv(kHeader).itens.empty());
}

// A file that is not a table is refused whole, naming the line and why.
TEST(IbptCsv, a_file_that_is_not_a_table_is_refused_naming_the_line) {
    const std::string good = "01012100;;0;\"a\";1;2;3;4;;;;;\n";
    std::string binary(4096, '\0');
    // Byte 0 is 0 (i = 0), so the refusal names control byte 0x00 on the header line.
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 37 % 256);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "arquivo vazio"},
        {"binary", binary, "linha 1 (cabeçalho): byte de controle 0x00: o arquivo não é texto"},
        {"one huge line", std::string(200000, 'x'),
         "linha 1 (cabeçalho): mais de 65536 bytes sem quebra de linha"},
        {"huge record", kHeader + good + std::string(70000, ';'),
         "linha 3: mais de 65536 bytes sem quebra de linha"},
        {"header of one field", "codigo\n" + good, "linha 1 (cabeçalho): 1 campo(s), esperados 13"},
        {"12 fields", kHeader + good + "01012100;;0;\"a\";1;2;3;4;;;;\n" + good,
         "linha 3: 12 campo(s), esperados 13"},
        {"14 fields on the last line without a break", kHeader + good + good + "1;;0;a;;;;;;;;;;",
         "linha 4: 14 campo(s), esperados 13"},
        {"unknown table kind", kHeader + "01012100;;7;\"a\";1;2;3;4;;;;;\r\n",
         "linha 2: tipo de tabela desconhecido: \"7\""},
        {"NUL inside a record", kHeader + std::string("01;;0;\"a\0\";1;2;3;4;;;;;\n", 25),
         "linha 2: byte de controle 0x00: o arquivo não é texto"},
        {"UTF-16", "\xFF\xFE" + std::string("c\0o\0d\0", 6),
         "linha 1 (cabeçalho): texto UTF-16; a tabela é lida em Windows-1252 ou UTF-8"},
    };
    for (const Case& c : cases) {
        try {
            // Any parse that returns is a failure, and the reason is compared whole.
            parseIbptCsv(c.bytes);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const release::IbptTableError& e) {
            EXPECT_EQ(std::string(e.what()), c.reason) << c.what;
        }
    }
}

// Streamed in pieces of any size, a file reads as it does whole: a CR LF or the byte-order mark
// split between two reads changes nothing.
TEST(IbptCsv, pieces_of_any_size_read_as_the_whole_file) {
    // A UTF-8 byte-order mark, the header, two CR LF records and a blank CR LF line: four lines
    // counted, two items.
    const std::string bytes = "\xEF\xBB\xBF" + kHeader + "01;;0;\"a\";1;2;3;4;;;;;\r\n" +
                              "02;;1;\"b\";1;2;3;4;;;;;\r\n\r\n";
    // Every piece size from 1 byte up to the whole file is tried; at size 1 the mark and every CR
    // LF are split across reads.
    for (std::size_t piece = 1; piece <= bytes.size(); ++piece) {
        std::vector<std::string> codes;
        release::IbptCsvReader reader(
            [&codes](release::IbptItem&& i) { codes.push_back(i.Codigo); });
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            reader.feed(std::string_view(bytes).substr(at, piece));
        // `finish` flushes whatever line is still pending after the final piece.
        reader.finish();
        EXPECT_EQ(codes, (std::vector<std::string>{"01", "02"})) << piece;
        EXPECT_EQ(reader.linhas(), 4u) << piece;
    }
}

// A real table: every record is an item whatever the line ends, and the Windows-1252 0x85 (an
// ellipsis) stays inside its record instead of breaking it.
TEST(IbptCsv, real_state_table_reads_every_record_with_lf_or_crlf) {
    const std::string lf = readBytes(dataFile("TabelaIBPTaxSP.csv"));
    ASSERT_FALSE(lf.empty());
    std::string crlf;
    // The CR LF copy is built by replacing each LF, so both copies hold the same records.
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);

    TempDir dir;
    for (const auto& [name, bytes] : {std::pair{"lf.csv", lf}, std::pair{"crlf.csv", crlf}}) {
        const auto path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        IbptTable table;
        // `AbrirTabela` returns true here and false for a header-only file.
        ASSERT_TRUE(table.AbrirTabela(path)) << name;
        EXPECT_EQ(table.LinhasIgnoradas(), 0u) << name;
        const auto& items = table.Itens();
        // 11038 NCM + 860 NBS + 198 LC116 = 12096, so every item is one of the three kinds.
        ASSERT_EQ(items.size(), 12096u) << name;
        auto kind = [&](TabelaIbpt t) {
            return std::count_if(items.begin(), items.end(),
                                 [&](const auto& i) { return i.Tabela == t; });
        };
        EXPECT_EQ(kind(TabelaIbpt::NCM), 11038) << name;
        EXPECT_EQ(kind(TabelaIbpt::NBS), 860) << name;
        EXPECT_EQ(kind(TabelaIbpt::LC116), 198) << name;
        const auto tuna = std::find_if(items.begin(), items.end(),
                                       [](const auto& i) { return i.Codigo == "03023500"; });
        ASSERT_NE(tuna, items.end()) << name;
        // Finding the UTF-8 ellipsis means the Windows-1252 byte was converted to UTF-8 and not
        // left raw.
        EXPECT_NE(tuna->Descricao.find("…"), std::string::npos) << tuna->Descricao;
    }
}

TEST(IbptCsv, missing_file_raises_and_a_header_only_file_holds_no_item) {
    TempDir dir;
    IbptTable table;
    // A missing file throws, while a header-only file just returns false.
    EXPECT_THROW(table.AbrirTabela((dir / "TabelaIBPTAC.csv").string()),
                 release::MissingScriptError);
    std::ofstream((dir / "empty.csv").string(), std::ios::binary) << kHeader;
    EXPECT_FALSE(table.AbrirTabela((dir / "empty.csv").string()));
}

// Only a regular file is read: a pipe (which would wait for a writer for ever), a device or a
// folder is refused at once, naming it.
TEST(IbptCsv, what_is_not_a_regular_file_is_refused_at_once) {
    TempDir dir;
    const auto pipe = (dir / "TabelaIBPTSP.csv").string();
    // Opening this pipe for reading would block until a writer appeared, so a hang here would show
    // the check is skipped.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* kind;
    } cases[] = {
        {pipe, "a named pipe"}, {"/dev/zero", "a device"}, {dir.path().string(), "a folder"}};
    for (const auto& c : cases) {
        try {
            // The callback discards items; the call must throw before reading, with a message
            // naming both the path and what kind of thing it is.
            release::lerTabelaIbpt(c.path, [](release::IbptItem&&) {});
            ADD_FAILURE() << c.path << ": read";
        } catch (const release::ScriptFileError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.path));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.kind));
        }
    }
}

}  // namespace
}  // namespace quor::test
