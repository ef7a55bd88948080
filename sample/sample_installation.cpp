#include "sample_installation.h"

#include <cstdlib>
#include <fstream>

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
    for (const auto& statement : db::splitSqlScript(script)) connection.execute(statement);
}

namespace {

// The issuer's town in the states the samples use; elsewhere it is left empty.
struct Municipio {
    const char* uf;
    const char* codigo;
    const char* nome;
};
constexpr Municipio kMunicipios[] = {{"GO", "5208707", "GOIÂNIA"},
                                     {"SP", "3550308", "SÃO PAULO"},
                                     {"BA", "2927408", "SALVADOR"},
                                     {"AM", "1302603", "MANAUS"}};

void insertSampleRows(db::Connection& c, const std::string& uf) {
    Municipio municipio{uf.c_str(), "", ""};
    for (const Municipio& m : kMunicipios)
        if (uf == m.uf) municipio = m;
    c.execute(
        "INSERT INTO EMITENTE (ID, FANTASIA, RAZ_SOCIAL, ENDER, ENDER_NUMERO, BAIRRO, CEP, "
        "CNPJ, INSC_EST, UF, CODIGO_MUNICIPIO, MUNICIPIO, CRT, EMAIL) VALUES (1, 'MERCADO "
        "SÃO JOÃO', 'COMÉRCIO DE ALIMENTOS SÃO JOÃO LTDA', 'RUA DAS ACÁCIAS', '120', 'CENTRO', "
        "'74000000', '12345678000195', '101234567', :UF, :CODIGO, :MUNICIPIO, '1', "
        "'loja@example.com')",
        {{"UF", uf},
         {"CODIGO", std::string(municipio.codigo)},
         {"MUNICIPIO", std::string(municipio.nome)}});
    c.execute("INSERT INTO USUARIO (ID, USUARIO, SENHA, NIVEL) VALUES (1, 'ADMIN', 'x', 9)");
    c.execute("INSERT INTO USUARIO (ID, USUARIO, SENHA, NIVEL) VALUES (2, 'CAIXA', 'x', 0)");
    c.execute("INSERT INTO NFCE_CONFIGURACAO (ID, PESQUISA_PARTE) VALUES (1, 'S')");
    c.execute(
        "INSERT INTO CENTRO_CUSTO (ID, CONTA, DESCRICAO, DC, TIPO, OPERACIONAL) VALUES "
        "(1, '1.1', 'MANUTENÇÃO', 'D', 'DESPESA', 'S')");
    c.execute("INSERT INTO NOTA_COMPRA (ID, NUMERO, DATA_SAIDA) VALUES (1, 101, '2026-11-30')");
}

}  // namespace

void createBaseDatabase(const db::ConnectionParams& params, int build, bool withSampleRows,
                        const std::string& uf) {
    auto connection = db::Connection::create(params, {.forcedWrites = false});
    runScript(*connection, baseSchemaScript());
    connection->execute("INSERT INTO PARAMETROS (ID, VERSAO_BANCO) VALUES (1, :BUILD)",
                        {{"BUILD", build}});
    if (withSampleRows) insertSampleRows(*connection, uf);
}

SampleInstallation createSampleInstallation(const fs::path& root, const SampleOptions& options) {
    SampleInstallation s;
    s.installDir = fs::absolute(root) / "QUOR";
    s.releaseDir = fs::absolute(root) / "release";
    s.database = s.installDir / "Quor.fdb";
    for (const auto& dir : {fs::absolute(root), s.installDir, s.releaseDir}) {
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::all, fs::perm_options::replace);
    }
    // An update refuses a folder without any of the suite's programs: the sample release holds
    // the one program that no update copies into an installation.
    std::ofstream(s.releaseDir / "Vigia.exe").flush();
    s.connection.database =
        db::ConnectionParams::composeDatabase(options.host, options.port, s.database.string());
    s.connection.password = options.password.empty() ? defaultDbPassword() : options.password;
    s.connection.charset = "WIN1252";
    createBaseDatabase(s.connection, options.build, options.withSampleRows, options.uf);

    platform::IniFile ini(s.installDir / "Conexao.ini");
    ini.write("CONEXAO", "IP_SERVIDOR", options.host);
    ini.write("CONEXAO", "RETAGUARDA", s.database.string());
    ini.write("CONEXAO", "PORTA", options.host.empty() ? "" : options.port);
    ini.save();
    return s;
}

}  // namespace quor::sample
