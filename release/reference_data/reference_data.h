#pragma once
// Loaders of the reference tables from the release folder's line scripts and IBPT CSV files:
// fiscal benefit codes, the NCM-SH table, the NCM/IBPT lists and the per-state IBPT import.
//
// Each loader that clears or loads a table from a script is one unit of the run record
// (StatementRunner::unit): a killed run leaves the table as it was, and the resumed run loads it
// again whole.
//
// Contract shared by every loader: a script or CSV file that cannot be read raises
// ScriptFileError before any statement runs; a statement that fails raises db::DbError unless
// the loader guards each line. Callers (the catalogue steps) put each call in their own guard.
#include <functional>
#include <string>

#include "plumbing/data_module.h"
#include "plumbing/statement_runner.h"

namespace quor::release {

class ReferenceData {
public:
    // `Origem` is the release folder with its trailing separator.
    ReferenceData(StatementRunner& run, std::string Origem);

    const std::string& Origem() const { return Origem_; }

    // Fiscal benefit codes: "CodigosBeneficioFiscal.sql", stop at the first failing line, one
    // log line per executed line.
    void InsertCodigosBeneficioFiscal();
    // The GO and DF benefit scripts: stop at the first failing line, no log lines.
    void InsertCodigosBeneficioFiscalGO();
    void InsertCodigosBeneficioFiscalDF();

    // Empties NCM_SH (only when "TabelaNCM-SH.sql" can be read), adds its three columns when
    // missing and runs the script guarding each line; every line is logged and counted. An
    // unreadable script raises ScriptFileError after the columns, the rows kept.
    void InsertNCM_SH();
    // Runs "NovaIBPTAbr2023.sql", stopping at the first failing line.
    void InsertSQLNovaTabelaNCM2023();

    // True when the release folder's script `nome` loads (loadLineScript): a loader's caller
    // clears a table only when the script that refills it can be run.
    bool scriptLegivel(const std::string& nome) const;

    // Marks as imported ('S') every MDE row whose key is among the purchase invoices. Not
    // guarded: the first failure raises. Always returns "".
    std::string FnAjustaMDeImportados();
    // "S" when aChave is among NOTA_COMPRA.NFE_CHAVE (and then sets MDE.IMPORTACAO of IdMDe),
    // else "".
    std::string FnVerificaSeJaFoiImportada(const std::string& aChave, int IdMDe);

    // Imports Origem + "/IBPT/TabelaIBPT" + aUF + ".csv" into IBPT (NCM and NBS items only),
    // replacing that state's rows in one transaction when the file holds any item. The file is
    // streamed twice (never held whole): first checked as a table (ibpt_table.h) and against
    // IBPT's columns, then loaded. A missing file, one that is not a table or a value the table
    // would refuse raises ScriptFileError naming the file and the line, with the state's rows
    // untouched; so does a failing INSERT (the transaction is rolled back). Logs one line per
    // state with its counts. Always returns "".
    std::string FnAtualizaTabelaIBPT(const std::string& aUF);
    // Imports the 27 states in order, then shows "Atualizada com sucesso!". A state that fails
    // keeps its rows, logs "<UF>: recusado, linhas da tabela mantidas: <reason>" and the others
    // still import; then one error naming every failed state is raised instead of the box. A
    // lost connection raises at once.
    void reloadIbptTables();

private:
    void carregaNCM_SH(const std::string& file);

    StatementRunner& run_;
    std::string Origem_;
};

// The states reloadIbptTables imports, in its order.
extern const char* const kEstadosIbpt[27];

// The NCM list refresh of 2024 (class-level functions, as the controller they come from).
class TNcmsController {
public:
    // Empties NCM_SH; unless IBPT already holds rows of validity NovaVirgenciaNCMs, empties IBPT
    // (only when the script can be read; otherwise the rows stay and FnCommitNovosNCMs raises)
    // and reloads it through FnCommitNovosNCMs with the issuer's state. Always returns "".
    static std::string FnInsertNovosNCMsBanco2024(StatementRunner& run, const std::string& Origem,
                                                  const std::string& NovaVirgenciaNCMs);
    // Adds UPDATE_SEFAZ and SEFAZ when missing, runs Origem + "/TabelaIBPTSefaz.sql" guarding
    // each line, then stamps every IBPT row with UpdateSefaz and aUF. Raises ScriptFileError
    // when the script cannot be read (the stamp is then not applied). Always returns "".
    static std::string FnCommitNovosNCMs(StatementRunner& run, const std::string& aUF,
                                         const std::string& Origem, const std::string& UpdateSefaz);
    // Runs a script guarding each line, logging counter "-" line for every line (counter from
    // 1). Returns the number of lines.
    static int ImportaTabelaSefazViaSql(StatementRunner& run, const std::string& AFileName);

private:
    static void atualizaNCMs2024(StatementRunner& run, const std::string& Origem,
                                 const std::string& NovaVirgenciaNCMs);
};

// The headless IBPT import of an installation: connects through installDir's Conexao.ini and
// runs reloadIbptTables with releaseDir as the release folder. Returns the process exit code (0 on
// success); failures are reported through `op` (an "Erro" box) and give 1. `reserva`, when
// given, runs once connected: false (it has said why) ends the import with 2.
int runImportIbpt(const std::string& installDir, const std::string& releaseDir, Operator& op,
                  const std::function<bool(TFDataModule&)>& reserva = {});

}  // namespace quor::release
