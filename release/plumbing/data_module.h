#pragma once
// The data module of Release: the back-office connection (ConexaoRetaguarda), opened from the
// installation's Conexao.ini, and the second connection (FDConnection1) that reaches the
// database file by its path alone. Lives from program start to program end.
#include <memory>
#include <string>

#include "db/connection.h"
#include "plumbing/operator.h"

namespace quor::release {

// The SYSDBA password of the suite's installations: QUOR_DB_PASSWORD when set, else the
// installation default. Never logged or shown.
std::string databasePassword();

class TFDataModule {
public:
    TFDataModule();
    ~TFDataModule();
    TFDataModule(const TFDataModule&) = delete;
    TFDataModule& operator=(const TFDataModule&) = delete;

    // (Re)connects ConexaoRetaguarda from destino + "Conexao.ini" (section CONEXAO: server and
    // port upper-cased, database path in its own spelling; an empty server opens the path with
    // the embedded engine). A missing Conexao.ini shows the "Erro" box through `op`. Connection
    // failures are swallowed: false.
    bool ConectaRetaguarda(const std::string& destino, Operator& op);
    // Reads RETAGUARDA from destino + "Conexao.ini" (empty when the file is missing, no message)
    // and connects FDConnection1 to it.
    bool ConectaBaseDadosFDAC(const std::string& destino);
    // (Re)connects FDConnection1 to a database path; false on failure.
    bool ConectaBancoFDB(const std::string& path);

    // The connections; throw db::DbError with the reason of the last failed connection attempt
    // when not connected.
    db::Connection& ConexaoRetaguarda();
    db::Connection& FDConnection1();
    bool retaguardaConectada() const { return retaguarda_ != nullptr; }
    bool fdConnection1Conectada() const { return fdConnection1_ != nullptr; }

    // The database name the last ConectaRetaguarda composed ("SERVER/PORT:path", or the plain
    // path for the embedded engine); empty when Conexao.ini was missing.
    const std::string& databaseName() const { return databaseName_; }

private:
    std::unique_ptr<db::Connection> retaguarda_;
    std::unique_ptr<db::Connection> fdConnection1_;
    std::string databaseName_;
    std::string erroRetaguarda_ = "Not connected";
    std::string erroFdConnection1_ = "Not connected";
};

}  // namespace quor::release
