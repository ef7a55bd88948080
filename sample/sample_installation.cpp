/*
 * Builds a sample installation on disk: three folders, a database with the base schema, a
 * PARAMETROS row at the chosen build and optional sample rows, and a Conexao.ini pointing at that
 * database. createSampleInstallation drives the steps and calls createBaseDatabase. That function
 * runs the schema script statement by statement and then inserts the sample rows. The issuer row
 * takes its town from the capitals table, which capitalMunicipio also reads, so an unknown state
 * throws from either.
 */
#include "sample_installation.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "base_schema.h"
#include "db/password_setting.h"
#include "db/sql_script.h"
#include "platform/ini_file.h"

namespace quor::sample {

namespace fs = std::filesystem;

std::string defaultDbPassword() {
    return db::configuredDatabasePassword();
}

void runScript(db::Connection& connection, const std::string& script) {
    // Statements run in the order the splitter returns them, on one connection, so later
    // statements can use tables that earlier ones created.
    for (const auto& statement : db::splitSqlScript(script)) connection.execute(statement);
}

namespace {

// The issuer's town: the capital of each state, with its IBGE municipality code.
struct Municipio {
    const char* uf;
    const char* codigo;
    const char* nome;
};
constexpr Municipio kCapitais[] = {
    {"AC", "1200401", "RIO BRANCO"},     {"AL", "2704302", "MACEIÓ"},
    {"AM", "1302603", "MANAUS"},         {"AP", "1600303", "MACAPÁ"},
    {"BA", "2927408", "SALVADOR"},       {"CE", "2304400", "FORTALEZA"},
    {"DF", "5300108", "BRASÍLIA"},       {"ES", "3205309", "VITÓRIA"},
    {"GO", "5208707", "GOIÂNIA"},        {"MA", "2111300", "SÃO LUÍS"},
    {"MG", "3106200", "BELO HORIZONTE"}, {"MS", "5002704", "CAMPO GRANDE"},
    {"MT", "5103403", "CUIABÁ"},         {"PA", "1501402", "BELÉM"},
    {"PB", "2507507", "JOÃO PESSOA"},    {"PE", "2611606", "RECIFE"},
    {"PI", "2211001", "TERESINA"},       {"PR", "4106902", "CURITIBA"},
    {"RJ", "3304557", "RIO DE JANEIRO"}, {"RN", "2408102", "NATAL"},
    {"RO", "1100205", "PORTO VELHO"},    {"RR", "1400100", "BOA VISTA"},
    {"RS", "4314902", "PORTO ALEGRE"},   {"SC", "4205407", "FLORIANÓPOLIS"},
    {"SE", "2800308", "ARACAJU"},        {"SP", "3550308", "SÃO PAULO"},
    {"TO", "1721000", "PALMAS"}};

const Municipio& capital(const std::string& uf) {
    // Exact, case-sensitive match over the 27 capitals. A lowercase code such as "go", or any
    // unknown code, throws instead of falling back to a default.
    for (const Municipio& m : kCapitais)
        if (uf == m.uf) return m;
    throw std::invalid_argument("no such state: " + uf);
}

void insertSampleRows(db::Connection& c, const std::string& uf) {
    // The issuer goes first, so a bad state throws before the users, configuration, cost centre or
    // purchase are written.
    insertIssuer(c, uf);
    c.execute("INSERT INTO USUARIO (ID, USUARIO, SENHA, NIVEL) VALUES (1, 'ADMIN', 'x', 9)");
    c.execute("INSERT INTO USUARIO (ID, USUARIO, SENHA, NIVEL) VALUES (2, 'CAIXA', 'x', 0)");
    c.execute("INSERT INTO NFCE_CONFIGURACAO (ID, PESQUISA_PARTE) VALUES (1, 'S')");
    c.execute(
        "INSERT INTO CENTRO_CUSTO (ID, CONTA, DESCRICAO, DC, TIPO, OPERACIONAL) VALUES "
        "(1, '1.1', 'MANUTENÇÃO', 'D', 'DESPESA', 'S')");
    // NOTA_COMPRA row 1 is this purchase, so the shop data generator numbers its own purchases
    // from 2. Its payables use the cost centre "1.1" made above.
    c.execute("INSERT INTO NOTA_COMPRA (ID, NUMERO, DATA_SAIDA) VALUES (1, 101, '2026-11-30')");
}

}  // namespace

const char* capitalMunicipio(const std::string& uf) {
    return capital(uf).codigo;
}

void insertIssuer(db::Connection& c, const std::string& uf) {
    const Municipio& municipio = capital(uf);
    c.execute(
        "INSERT INTO EMITENTE (ID, FANTASIA, RAZ_SOCIAL, ENDER, ENDER_NUMERO, BAIRRO, CEP, "
        "CNPJ, INSC_EST, UF, CODIGO_MUNICIPIO, MUNICIPIO, CRT, EMAIL) VALUES (1, 'MERCADO "
        "SÃO JOÃO', 'COMÉRCIO DE ALIMENTOS SÃO JOÃO LTDA', 'RUA DAS ACÁCIAS', '120', 'CENTRO', "
        "'74000000', '12345678000195', '101234567', :UF, :CODIGO, :MUNICIPIO, '1', "
        "'loja@example.com')",
        {{"UF", uf},
         {"CODIGO", std::string(municipio.codigo)},
         {"MUNICIPIO", std::string(municipio.nome)}});
}

void createBaseDatabase(const db::ConnectionParams& params, int build, bool withSampleRows,
                        const std::string& uf) {
    auto connection = db::Connection::create(params, {.forcedWrites = false});
    runScript(*connection, baseSchemaScript());
    // PARAMETROS needs the schema that was just run. The build is bound as a parameter rather than
    // spliced into the SQL text.
    connection->execute("INSERT INTO PARAMETROS (ID, VERSAO_BANCO) VALUES (1, :BUILD)",
                        {{"BUILD", build}});
    if (withSampleRows) insertSampleRows(*connection, uf);
}

SampleInstallation createSampleInstallation(const fs::path& root, const SampleOptions& options) {
    SampleInstallation s;
    s.installDir = fs::absolute(root) / "QUOR";
    s.releaseDir = fs::absolute(root) / "release";
    s.database = s.installDir / "Quor.fdb";
    // root itself is in the list, so its permissions are replaced as well, not only those of the
    // two folders below it.
    for (const auto& dir : {fs::absolute(root), s.installDir, s.releaseDir}) {
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::all, fs::perm_options::replace);
    }
    // An update refuses a folder without any of the suite's programs: the sample release holds
    // the one program that no update copies into an installation.
    std::ofstream(s.releaseDir / "Vigia.exe").flush();
    s.connection.database =
        db::ConnectionParams::composeDatabase(options.host, options.port, s.database.string());
    // An empty password in the options means the configured one.
    s.connection.password = options.password.empty() ? defaultDbPassword() : options.password;
    s.connection.charset = "WIN1252";
    createBaseDatabase(s.connection, options.build, options.withSampleRows, options.uf);

    // The ini is written only after createBaseDatabase returns, so a database failure writes no
    // Conexao.ini.
    platform::IniFile ini(s.installDir / "Conexao.ini");
    ini.write("CONEXAO", "IP_SERVIDOR", options.host);
    ini.write("CONEXAO", "RETAGUARDA", s.database.string());
    // With no host the database is opened by path, so PORTA stays empty, matching the empty
    // IP_SERVIDOR.
    ini.write("CONEXAO", "PORTA", options.host.empty() ? "" : options.port);
    ini.save();
    return s;
}

}  // namespace quor::sample
