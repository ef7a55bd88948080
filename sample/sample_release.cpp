#include "sample_release.h"

#include <fmt/format.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "installation/implantacao.h"
#include "plumbing/suite_programs.h"
#include "reference_data/reference_data.h"
#include "reference_data/release_files.h"
#include "text/encoding.h"

namespace quor::sample {

namespace fs = std::filesystem;
namespace arquivos = release::arquivos;

namespace {

// The rates are percentages written as they stand into the 2023 IBPT script. un fills both UN and
// DESCRICAO_UNIDADE in NCM_SH.
struct Ncm {
    const char* codigo;
    const char* descricao;
    const char* un;
    double nacional, importado, estadual;
};

// A few dozen goods a shop sells, with their federal and state tax rates as the IBPT lists give.
constexpr Ncm kNcms[] = {
    {"01012100", "Cavalos reprodutores de raça pura", "UN", 13.45, 15.45, 18},
    {"02013000", "Carnes desossadas de bovino, frescas ou refrigeradas", "KG", 4.2, 4.2, 7},
    {"02071400", "Pedaços e miudezas de galos e galinhas, congelados", "KG", 4.2, 4.2, 7},
    {"04011010", "Leite UHT (ultra high temperature)", "LT", 4.2, 4.2, 7},
    {"04069010", "Queijo de massa semidura", "KG", 4.2, 4.2, 12},
    {"07031019", "Cebolas frescas ou refrigeradas", "KG", 0, 0, 0},
    {"08039000", "Bananas frescas ou secas", "KG", 0, 0, 0},
    {"09012100", "Café torrado, não descafeinado", "KG", 4.2, 4.2, 7},
    {"10063021", "Arroz semibranqueado ou branqueado, parboilizado, polido ou brunido", "KG", 4.2,
     4.2, 7},
    {"11010010", "Farinha de trigo", "KG", 4.2, 4.2, 7},
    {"15079011", "Óleo de soja refinado, em recipientes com capacidade até 5 l", "UN", 4.2, 4.2, 7},
    {"17019900", "Outros açúcares de cana ou de beterraba", "KG", 4.2, 4.2, 7},
    {"19053100", "Bolachas e biscoitos, adicionados de edulcorante", "KG", 13.45, 15.45, 18},
    {"19059090", "Outros produtos de padaria, pastelaria ou da indústria de bolachas", "KG", 13.45,
     15.45, 18},
    {"20098990", "Outros sucos de frutas ou de produtos hortícolas", "LT", 13.45, 15.45, 18},
    {"21069090", "Outras preparações alimentícias", "UN", 13.45, 15.45, 18},
    {"22011000", "Águas minerais e águas gaseificadas", "LT", 13.45, 15.45, 18},
    {"22021000", "Águas, incluindo as minerais, adicionadas de açúcar ou aromatizadas", "LT", 13.45,
     15.45, 18},
    {"22030000", "Cervejas de malte", "LT", 13.45, 15.45, 18},
    {"22042100", "Outros vinhos em recipientes de capacidade não superior a 2 l", "LT", 13.45,
     15.45, 25},
    {"30049099", "Outros medicamentos em doses", "UN", 13.45, 15.45, 18},
    {"33051000", "Xampus", "UN", 13.45, 15.45, 25},
    {"34011190", "Sabões de toucador", "UN", 13.45, 15.45, 18},
    {"39241000", "Serviços de mesa e outros utensílios de mesa ou de cozinha, de plástico", "UN",
     13.45, 15.45, 18},
    {"48181000", "Papel higiênico", "UN", 13.45, 15.45, 18},
    {"61091000", "Camisetas de malha, de algodão", "UN", 13.45, 15.45, 18},
    {"64039990", "Outros calçados com parte superior de couro natural", "PAR", 13.45, 15.45, 18},
    {"85171231", "Telefones celulares portáteis", "UN", 13.45, 15.45, 18},
    {"85444900", "Outros condutores elétricos para tensão não superior a 1.000 V", "M", 13.45,
     15.45, 18},
    {"96032100", "Escovas de dentes, incluídas as escovas para dentaduras", "UN", 13.45, 15.45, 18},
};

// Benefit codes by state: the issuer's state and the two the loaders treat apart (GO, DF).
struct Beneficio {
    const char* uf;
    const char* codigo;
    const char* descricao;
};
// The general list is written with explicit IDs from 1. The GO and DF lists are written without an
// ID column.
constexpr Beneficio kBeneficios[] = {
    {"SP", "SP000001", "Isenção nas saídas de hortifrutícolas em estado natural"},
    {"SP", "SP000002", "Redução de base de cálculo nas saídas de produtos da cesta básica"},
    {"SP", "SP810001", "Diferimento nas saídas de leite cru para estabelecimento industrial"},
    {"RJ", "RJ000001", "Isenção nas saídas de medicamentos para entidades assistenciais"},
    {"PR", "PR800001", "Diferimento parcial nas operações internas"},
    {"RS", "RS052001", "Isenção nas saídas de pós-larvas de camarão"},
    {"SC", "SC850001", "Redução de base de cálculo nas saídas de cesta básica"},
    {"MG", "MG000001", "Isenção nas saídas de produtos hortifrutigranjeiros"},
    {"BA", "BA000001", "Isenção nas saídas de produtos da agricultura familiar"},
    {"AM", "AM000001", "Isenção nas saídas de produtos regionais"},
};
constexpr Beneficio kBeneficiosGO[] = {
    {"GO", "GO821001", "Isenção nas saídas internas de hortifrutícolas"},
    {"GO", "GO822001", "Redução de base de cálculo nas saídas de cesta básica"},
    {"GO", "GO840001", "Crédito outorgado nas saídas de leite"},
};
constexpr Beneficio kBeneficiosDF[] = {
    {"DF", "DF810001", "Isenção nas saídas de medicamentos genéricos"},
    {"DF", "DF820001", "Redução de base de cálculo nas saídas de cesta básica"},
};

// Wraps the text in single quotes and doubles any quote inside it, so O'BRIEN becomes 'O''BRIEN'.
// It works on bytes, so UTF-8 text passes through unchanged.
std::string sqlText(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

enum class Encoding { Windows1252, Utf8WithBom, Utf16LeWithBom };

// UTF-8 text of the Basic Multilingual Plane as UTF-16 little-endian units.
std::string utf16le(const std::string& utf8) {
    // Only one-, two- and three-byte sequences are decoded. For example, "é" (C3 A9) gives (0x03
    // << 6) | 0x29 = 0xE9, written as E9 00.
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
        char32_t unit = length == 1 ? c : length == 2 ? c & 0x1F : c & 0x0F;
        for (int k = 1; k < length; ++k) unit = (unit << 6) | (utf8[i + k] & 0x3F);
        // Low byte first, then high byte, as little-endian requires.
        out += char(unit & 0xFF);
        out += char(unit >> 8);
        i += length;
    }
    return out;
}

// One statement a line, CR LF line ends, in the given encoding.
void writeScript(const fs::path& file, const std::vector<std::string>& lines, Encoding encoding) {
    std::string text;
    // Every line gets CR LF, the last one included.
    for (const auto& line : lines) text += line + "\r\n";
    std::string bytes;
    switch (encoding) {
        case Encoding::Windows1252:
            bytes = text::utf8ToCp1252(text);
            break;
        case Encoding::Utf8WithBom:
            // The UTF-8 byte order mark, followed by the unchanged text.
            bytes = "\xEF\xBB\xBF" + text;
            break;
        case Encoding::Utf16LeWithBom:
            // The UTF-16 LE byte order mark, then two bytes for each character from utf16le.
            bytes = "\xFF\xFE" + utf16le(text);
    }
    // Binary mode keeps the CR LF pairs and the marks exactly as built, with no newline
    // translation.
    std::ofstream(file, std::ios::binary) << bytes;
}

// Creates the parent folders, replaces any previous content, and then sets exactly the given
// permissions (rw-r--r-- by default), whatever the process umask was at creation.
void writeFile(const fs::path& file, const std::string& bytes,
               fs::perms perms = fs::perms::owner_read | fs::perms::owner_write |
                                 fs::perms::group_read | fs::perms::others_read) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    fs::permissions(file, perms, fs::perm_options::replace);
}

// A program of the suite: the stand-in program, or a script when there is none; both run until
// they are stopped, as the real one would.
void writeProgram(const fs::path& file, const std::string& name, const fs::path& standin) {
    const auto executable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec;
    std::error_code ec;
    if (!standin.empty() && fs::is_regular_file(standin, ec)) {
        fs::copy_file(standin, file, fs::copy_options::overwrite_existing);
        fs::permissions(file, executable, fs::perm_options::replace);
        return;
    }
    // The script loops on sleep forever, so the process keeps running until something stops it.
    writeFile(file,
              fmt::format("#!/bin/sh\n# {}: stands in for the suite's program.\n"
                          "while :; do sleep 1; done\n",
                          name),
              executable);
}

// The smallest pictures of their kind: 1x1 pixel.
std::string png1x1() {
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
        0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9C, 0x63, 0x60, 0x00, 0x02, 0x00, 0x00, 0x05, 0x00, 0x01, 0xE9, 0xFA, 0xDC, 0xD8,
        0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // sizeof covers the whole array, so the zero bytes inside it are kept and do not end the
    // string.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::string bmp1x1() {
    // BITMAPFILEHEADER + BITMAPINFOHEADER + one 24-bit white pixel padded to 4 bytes.
    std::string b = "BM";
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&](uint16_t v) {
        b += char(v & 0xFF);
        b += char(v >> 8);
    };
    // The 2 signature bytes plus these 12 make the 14-byte file header, and the next line writes
    // the 40-byte info header. That puts the pixel at offset 54, and its 4 bytes bring the file to
    // 58.
    put32(58), put16(0), put16(0), put32(54);
    put32(40), put32(1), put32(1), put16(1), put16(24), put32(0), put32(4), put32(2835),
        put32(2835), put32(0), put32(0);
    // One white pixel of three bytes plus one padding byte, because BMP rows are padded to four
    // bytes.
    b += std::string("\xFF\xFF\xFF\x00", 4);
    return b;
}

// A one-page PDF whose Info Title is the given text, inserted as it stands.
std::string pdf(const std::string& title) {
    return fmt::format(
        "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 "
        "R]/Count 1>>endobj\n3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>endobj\n"
        "4 0 obj<</Title({})>>endobj\ntrailer<</Root 1 0 R/Info 4 0 R>>\n%%EOF\n",
        title);
}

// A support file by its kind; Windows libraries (unused on Linux) say what they stand for.
std::string supportFile(const std::string& name) {
    // Chosen by extension alone. Any name with an extension not listed, such as a library, gets a
    // one-line text naming it.
    const std::string ext = fs::path(name).extension().string();
    if (ext == ".png") return png1x1();
    // .jpg and .ico files get the same BMP bytes.
    if (ext == ".bmp" || ext == ".jpg" || ext == ".ico") return bmp1x1();
    if (ext == ".pdf") return pdf(fs::path(name).stem().string());
    if (ext == ".html")
        return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Quor</title></head>"
               "<body style=\"background:#000\"></body></html>\n";
    if (ext == ".json") {
        std::string json = "{\"Nomenclaturas\":[";
        // The first entry is recognised by its address, so it is the only one without a leading
        // comma.
        for (const Ncm& n : kNcms)
            json += fmt::format("{}{{\"Codigo\":\"{}\",\"Descricao\":\"{}\"}}",
                                &n == kNcms ? "" : ",", n.codigo, n.descricao);
        return json + "]}\n";
    }
    return "Stand-in for the Windows library " + name + " (not loaded on Linux).\n";
}

void writeFolders(const fs::path& releaseDir) {
    // Every folder in the release's list is created, even those that nothing below writes into.
    for (const auto& pasta : release::pastasDaRelease()) fs::create_directories(releaseDir / pasta);
    // The {} in the template is the element name. The template is a std::string, not a literal, so
    // it must go through fmt::runtime.
    const std::string xsd =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xs:schema "
        "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" elementFormDefault=\"qualified\">\n"
        "  <xs:element name=\"{}\" type=\"xs:string\"/>\n</xs:schema>\n";
    writeFile(releaseDir / "Schemas/NFe/nfe_v4.00.xsd", fmt::format(fmt::runtime(xsd), "NFe"));
    writeFile(releaseDir / "Schemas/MDFe/mdfe_v3.00.xsd", fmt::format(fmt::runtime(xsd), "MDFe"));
    writeFile(releaseDir / "Schemas/GTIN/consGTIN_v1.00.xsd",
              fmt::format(fmt::runtime(xsd), "consGTIN"));
    writeFile(releaseDir / "Schemas/NFSe/Nacional/DPS_v1.00.xsd",
              fmt::format(fmt::runtime(xsd), "DPS"));
    writeFile(releaseDir / "Report/DanfeNFCe.fr3",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6\">\n"
              "  <TfrxReportPage Name=\"Page1\" PaperWidth=\"80\"/>\n</TfrxReport>\n");
    writeFile(releaseDir / "DLLs/dlls SAT/SAT.dll", supportFile("SAT.dll"));
    // The billing folders the alignment copies.
    writeFile(releaseDir / "Cobranca/Logos/001.bmp", bmp1x1());
    writeFile(releaseDir / "Cobranca/ImgLayout/Layout1.png", png1x1());
    writeFile(releaseDir / "Logo/LogoMdfe.bmp", bmp1x1());
}

void writeReferenceScripts(const fs::path& releaseDir) {
    // The same goods appear in all three scripts, one INSERT per NCM in each.
    std::vector<std::string> ncmSh, ibpt2023, sefaz;
    for (const Ncm& n : kNcms) {
        ncmSh.push_back(fmt::format(
            "INSERT INTO NCM_SH (NCM, DESCRICAO, UN, DESCRICAO_UNIDADE, IPI) VALUES ({}, {}, {}, "
            "{}, '0')",
            sqlText(n.codigo), sqlText(n.descricao), sqlText(n.un), sqlText(n.un)));
        ibpt2023.push_back(fmt::format(
            "INSERT INTO IBPT (NCM, EX, TABELA, DESCRICAO, NACIONAL, IMPORTADO, ESTADUAL, "
            "MUNICIPAL, VIGENCIA, UN) VALUES ({}, '', '0', {}, {}, {}, {}, 0, '01/04/2023', {})",
            sqlText(n.codigo), sqlText(n.descricao), n.nacional, n.importado, n.estadual,
            sqlText(n.un)));
        sefaz.push_back(fmt::format("INSERT INTO IBPT (NCM, DESCRICAO, SEFAZ) VALUES ({}, {}, 'S')",
                                    sqlText(n.codigo), sqlText(n.descricao)));
    }
    // Each script gets a different encoding, so reading Windows-1252, UTF-8 with a BOM and UTF-16
    // LE with a BOM are all exercised.
    writeScript(releaseDir / arquivos::kTabelaNcmSh, ncmSh, Encoding::Windows1252);
    writeScript(releaseDir / arquivos::kNovaIbpt2023, ibpt2023, Encoding::Utf8WithBom);
    writeScript(releaseDir / arquivos::kIbptSefaz, sefaz, Encoding::Utf16LeWithBom);

    // When comId is true, IDs count from 1 within the list passed in. Otherwise the statement has
    // no ID column.
    auto beneficios = [](const auto& lista, bool comId) {
        std::vector<std::string> lines;
        int id = 1;
        for (const Beneficio& b : lista)
            lines.push_back(
                comId ? fmt::format("INSERT INTO BENEFICIO_FISCAL (ID, UF, CODIGO, DESCRICAO) "
                                    "VALUES ({}, {}, {}, {})",
                                    id++, sqlText(b.uf), sqlText(b.codigo), sqlText(b.descricao))
                      : fmt::format("INSERT INTO BENEFICIO_FISCAL (UF, CODIGO, DESCRICAO) VALUES "
                                    "({}, {}, {})",
                                    sqlText(b.uf), sqlText(b.codigo), sqlText(b.descricao)));
        return lines;
    };
    writeScript(releaseDir / arquivos::kCodigosBeneficioFiscal, beneficios(kBeneficios, true),
                Encoding::Windows1252);
    writeScript(releaseDir / arquivos::kCodigoBenfGO, beneficios(kBeneficiosGO, false),
                Encoding::Windows1252);
    writeScript(releaseDir / arquivos::kCodigoBenfDF, beneficios(kBeneficiosDF, false),
                Encoding::Utf8WithBom);
}

// The header line of a table, with CR LF. States without a real table get only this line.
constexpr const char* kIbptHeader =
    "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
    "vigenciainicio;vigenciafim;chave;versao;fonte\r\n";

// The real table of a state when `folder` holds one ("TabelaIBPTax<UF>*.csv").
std::optional<fs::path> realIbptTable(const fs::path& folder, const std::string& uf) {
    std::error_code ec;
    // A missing or empty folder gives nullopt without throwing. Otherwise the first matching entry
    // in directory order wins, so with two tables for one state either one may be taken.
    if (folder.empty() || !fs::is_directory(folder, ec)) return std::nullopt;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Prefix and suffix match: "TabelaIBPTax" followed by the state code, ending in .csv.
        if (name.starts_with("TabelaIBPTax" + uf) && name.ends_with(".csv")) return entry.path();
    }
    return std::nullopt;
}

void writeIbptTables(const fs::path& releaseDir, const fs::path& realTables) {
    const fs::path folder = releaseDir / arquivos::kPastaIbpt;
    fs::create_directories(folder);
    // One file per state in kEstadosIbpt, named kPrefixoIbpt plus the state plus ".csv",
    // overwriting any file already there.
    for (const char* uf : release::kEstadosIbpt) {
        const fs::path file = folder / (std::string(arquivos::kPrefixoIbpt) + uf + ".csv");
        if (const auto real = realIbptTable(realTables, uf))
            fs::copy_file(*real, file, fs::copy_options::overwrite_existing);
        else
            writeFile(file, kIbptHeader);
    }
}

}  // namespace

void fillSampleRelease(const fs::path& releaseDir, const SampleReleaseOptions& options) {
    fs::create_directories(releaseDir);
    for (const release::ProgramaSuite& p : release::programasDaSuite()) {
        // The program is written under the name without .exe when semExtensaoExe gives one,
        // otherwise under the name as listed.
        const std::string name = release::semExtensaoExe(p.executavel).value_or(p.executavel);
        writeProgram(releaseDir / name, name, options.standin);
        // *p.atalho tests the first character, so an empty shortcut name writes no desktop entry.
        if (*p.atalho)
            writeFile(
                releaseDir / p.atalho,
                fmt::format("[Desktop Entry]\nType=Application\nName={}\nExec={}\n", name, name));
    }
    for (const auto& nome : release::arquivosDeApoio()) {
        const std::string linux = release::semExtensaoExe(nome).value_or(nome);
        if (linux == "gbak") {
            // The backup tool itself: the agent of the updated installation runs it.
            std::error_code ec;
            // gbak is copied only where /usr/bin/gbak exists. Otherwise the release has no gbak,
            // and nothing is written under its listed name either.
            if (fs::exists("/usr/bin/gbak", ec))
                fs::copy_file("/usr/bin/gbak", releaseDir / linux,
                              fs::copy_options::overwrite_existing);
            continue;
        }
        // Every other support file keeps its listed name, extension included.
        writeFile(releaseDir / nome, supportFile(nome));
    }
    // Folders and fixed files come after the programs, followed by the scripts and then the
    // tables. Each step creates its own parent folders, so the order does not depend on that.
    writeFolders(releaseDir);
    writeReferenceScripts(releaseDir);
    writeIbptTables(releaseDir, options.ibptTables);
}

void fillInstalledPrograms(const fs::path& installDir, const fs::path& standin) {
    // The folders an installation has, which the update copies its pictures and papers into.
    for (const char* pasta : {"Logo", "Img", "PDF"}) fs::create_directories(installDir / pasta);
    // Now minus 365 days, on the file clock's own time scale.
    const auto aYearAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    for (const release::ProgramaSuite& p : release::programasDaSuite()) {
        const std::string name = release::semExtensaoExe(p.executavel).value_or(p.executavel);
        writeProgram(installDir / name, name, standin);
        // The date is set after the write, since writing the file sets its time to now.
        fs::last_write_time(installDir / name, aYearAgo);
    }
}

}  // namespace quor::sample
