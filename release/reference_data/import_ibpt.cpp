/*
 * Runs the headless IBPT import. It connects to the back-office database, lets an optional
 * reservation callback veto the run, and reloads every state's table. The outcome maps to exit
 * code 0 (done), 1 (an error shown to the operator) or 2 (vetoed by the reservation).
 */
#include "plumbing/data_module.h"
#include "reference_data/reference_data.h"

namespace quor::release {

namespace {

std::string withSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

int runImportIbpt(const std::string& installDir, const std::string& releaseDir, Operator& op,
                  const std::function<bool(TFDataModule&)>& reserva) {
    TFDataModule data;
    StatementRunner run([&]() -> db::Connection& { return data.ConexaoRetaguarda(); }, op);
    ReferenceData reference(run, withSeparator(releaseDir));
    try {
        if (!data.ConectaRetaguarda(withSeparator(installDir), op)) {
            // A missing Conexao.ini has been reported already (no database name was composed).
            if (data.databaseName().empty()) return 1;
            // The connection failed but a database name was composed, so asking for the connection
            // again raises its error; the catch below shows it as an "Erro" box and returns 1.
            data.ConexaoRetaguarda();  // throws the connection's error
        }
        if (reserva && !reserva(data)) return 2;
        reference.reloadIbptTables();
        return 0;
    } catch (const std::exception& e) {
        op.messageBox({e.what(), "Erro", MessageIcon::Error});
        return 1;
    }
}

}  // namespace quor::release
