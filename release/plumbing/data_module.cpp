#include "plumbing/data_module.h"

#include <cstdlib>
#include <filesystem>

#include "db/password_setting.h"
#include "platform/engine_folder.h"
#include "platform/ini_file.h"
#include "text/encoding.h"

namespace quor::release {

namespace {

const char* const kConexaoIni = "Conexao.ini";

db::ConnectionParams parametros(const std::string& database) {
    db::ConnectionParams p;
    p.database = database;
    p.user = "sysdba";
    p.password = databasePassword();
    p.charset = "WIN1252";
    p.dialect = 3;
    return p;
}

// Opens a connection; a failure is kept as the error the next use of the connection reports.
std::unique_ptr<db::Connection> conecta(const std::string& database, std::string& ultimoErro) {
    try {
        auto c = db::Connection::open(parametros(database));
        ultimoErro.clear();
        return c;
    } catch (const db::DbError& e) {
        ultimoErro = e.message();
    } catch (const std::exception& e) {
        ultimoErro = e.what();
    }
    return nullptr;
}

}  // namespace

std::string databasePassword() {
    return db::configuredDatabasePassword();
}

TFDataModule::TFDataModule() = default;
TFDataModule::~TFDataModule() = default;

bool TFDataModule::ConectaRetaguarda(const std::string& destino, Operator& op) {
    retaguarda_.reset();
    databaseName_.clear();
    const std::filesystem::path ini = destino + kConexaoIni;
    if (!std::filesystem::exists(ini)) {
        op.messageBox({"Arquivo de configuração do banco não encontrado: Conexao.ini", "Erro",
                       MessageIcon::Error});
        erroRetaguarda_ = "Arquivo de configuração do banco não encontrado: Conexao.ini";
        return false;
    }
    try {
        platform::IniFile conexao(ini);
        // Server and port are upper-cased as the suite has always read them; the path keeps its
        // own spelling because file names are case-sensitive here. An empty server means the
        // database file is opened in-process by the embedded engine.
        const std::string servidor = text::toUpperAscii(conexao.read("CONEXAO", "IP_SERVIDOR"));
        const std::string porta = text::toUpperAscii(conexao.read("CONEXAO", "PORTA"));
        const std::string retaguarda = conexao.read("CONEXAO", "RETAGUARDA");
        databaseName_ = db::ConnectionParams::composeDatabase(servidor, porta, retaguarda);
        // A setting that cannot work is named, instead of the client's text for what it made
        // of it (a port blamed on the host, an empty path as a file named "").
        if (auto problema = db::problemaConexaoIni(servidor, porta, retaguarda)) {
            erroRetaguarda_ = *problema;
            return false;
        }
    } catch (const std::exception& e) {
        erroRetaguarda_ = e.what();
        return false;
    }
    // Before the client library's first use: the embedded engine's lock folder is read once.
    platform::useInstallationEngineFolder(destino);
    retaguarda_ = conecta(databaseName_, erroRetaguarda_);
    return retaguarda_ != nullptr;
}

bool TFDataModule::ConectaBaseDadosFDAC(const std::string& destino) {
    std::string path;
    const std::filesystem::path ini = destino + kConexaoIni;
    try {
        if (std::filesystem::exists(ini))
            path = platform::IniFile(ini).read("CONEXAO", "RETAGUARDA");
    } catch (const std::exception&) {
        path.clear();
    }
    return ConectaBancoFDB(path);
}

bool TFDataModule::ConectaBancoFDB(const std::string& path) {
    fdConnection1_.reset();
    if (path.empty()) {
        erroFdConnection1_ = "Database path is empty";
        return false;
    }
    fdConnection1_ = conecta(path, erroFdConnection1_);
    return fdConnection1_ != nullptr;
}

db::Connection& TFDataModule::ConexaoRetaguarda() {
    if (!retaguarda_) throw db::DbError(erroRetaguarda_);
    return *retaguarda_;
}

db::Connection& TFDataModule::FDConnection1() {
    if (!fdConnection1_) throw db::DbError(erroFdConnection1_);
    return *fdConnection1_;
}

}  // namespace quor::release
