#pragma once
// A sample installation of the suite for demos and tests: an installation folder with
// Conexao.ini and the back-office database Quor.fdb at a chosen build, and a release folder.
#include <filesystem>
#include <string>

#include "db/connection.h"

namespace quor::sample {

struct SampleOptions {
    int build = 9100;
    // Empty host: the database is opened by the embedded engine through its plain path
    // (Conexao.ini then has an empty IP_SERVIDOR). Otherwise through the server.
    std::string host;
    std::string port = "3050";
    std::string password;  // the server's SYSDBA password
    bool withSampleRows = true;
    std::string uf = "GO";  // the issuer's state in the sample rows
};

struct SampleInstallation {
    std::filesystem::path installDir;  // holds Conexao.ini and Quor.fdb
    std::filesystem::path releaseDir;  // where the release's files are unpacked
    std::filesystem::path database;    // Quor.fdb
    db::ConnectionParams connection;   // how to reach Quor.fdb (WIN1252)
};

// Creates root/QUOR and root/release (holding one stand-in program, so an update accepts it as
// a release folder). A database the server opens must sit in a folder the server's user can
// write: the folders are created world-writable for that reason.
SampleInstallation createSampleInstallation(const std::filesystem::path& root,
                                            const SampleOptions& options);

// Creates a database with the base schema (and the PARAMETROS row at `build`; with the sample
// rows, an issuer in `uf`).
void createBaseDatabase(const db::ConnectionParams& params, int build, bool withSampleRows,
                        const std::string& uf = "GO");
// The IBGE code of the capital of `uf` ("3550308" for SP). Throws std::invalid_argument.
const char* capitalMunicipio(const std::string& uf);
// Inserts the issuer (EMITENTE row 1) in `uf`, in the state's capital with its IBGE municipality
// code. Throws std::invalid_argument for a code that is no Brazilian state.
void insertIssuer(db::Connection& connection, const std::string& uf);
// Runs an isql-style script statement by statement.
void runScript(db::Connection& connection, const std::string& script);

// The password the suite's installations use unless configured otherwise (QUOR_DB_PASSWORD).
std::string defaultDbPassword();

}  // namespace quor::sample
