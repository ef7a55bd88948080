/*
 * Refreshes NCM_SH and IBPT for the 2024 NCM list inside one unit of the run record. NCM_SH is
 * cleared first. IBPT is reloaded from the SEFAZ script only when no row already carries the new
 * validity. After the reload every IBPT row is stamped with that validity and with the issuer's
 * state, read from EMITENTE.
 */
#include "reference_data/line_script.h"
#include "reference_data/reference_data.h"
#include "reference_data/release_files.h"

namespace quor::release {

namespace {

std::string scriptSefaz(const std::string& Origem) {
    return Origem + "/" + arquivos::kIbptSefaz;
}

}  // namespace

std::string TNcmsController::FnInsertNovosNCMsBanco2024(StatementRunner& run,
                                                        const std::string& Origem,
                                                        const std::string& NovaVirgenciaNCMs) {
    run.unit("FnInsertNovosNCMsBanco2024 " + scriptSefaz(Origem) + " " + NovaVirgenciaNCMs,
             [&] { atualizaNCMs2024(run, Origem, NovaVirgenciaNCMs); });
    return {};
}

void TNcmsController::atualizaNCMs2024(StatementRunner& run, const std::string& Origem,
                                       const std::string& NovaVirgenciaNCMs) {
    const auto emitente = run.readRows("SELECT UF FROM EMITENTE");
    // With no EMITENTE row the state is the empty string, and that is what the final UPDATE writes
    // into UF.
    const std::string uf = emitente.empty() ? std::string() : emitente.front()["UF"].asString();
    run.guarded("DELETE FROM NCM_SH");
    // Before the first refresh the column does not exist: a failing count means "needed".
    bool needed = true;
    // guard swallows a failing count, leaving needed true; a count of zero also means needed, and
    // any other count skips the IBPT reload.
    run.guard([&] {
        needed = run.readInteger("SELECT COUNT(*) FROM IBPT where UPDATE_SEFAZ = :UPDATE_SEFAZ ",
                                 {{"UPDATE_SEFAZ", NovaVirgenciaNCMs}}) == 0;
    });
    if (!needed) return;
    // IBPT is cleared only when its script can be read; one that cannot keeps the rows (the
    // load below then adds the columns and raises).
    bool legivel = true;
    try {
        // The script is loaded only to test whether it is readable. The lines are discarded and
        // read again by runCountedLineScript inside FnCommitNovosNCMs.
        loadLineScript(scriptSefaz(Origem));
    } catch (const ScriptFileError&) {
        legivel = false;
    }
    if (legivel) run.guarded("DELETE FROM IBPT");
    FnCommitNovosNCMs(run, uf, Origem, NovaVirgenciaNCMs);
}

std::string TNcmsController::FnCommitNovosNCMs(StatementRunner& run, const std::string& aUF,
                                               const std::string& Origem,
                                               const std::string& UpdateSefaz) {
    run.guarded("ALTER TABLE IBPT ADD UPDATE_SEFAZ VARCHAR(10)");
    run.guarded("ALTER TABLE IBPT ADD SEFAZ VARCHAR(1)");
    const std::string file = scriptSefaz(Origem);
    run.log("Arquivo: " + file);
    // An unreadable script raises here, after the two ALTERs, so the UPDATE that stamps the rows
    // never runs.
    ImportaTabelaSefazViaSql(run, file);
    run.guardedWith("UPDATE IBPT SET UPDATE_SEFAZ = :UPDATE_SEFAZ, UF = :UF",
                    {{"UPDATE_SEFAZ", UpdateSefaz}, {"UF", aUF}});
    return {};
}

int TNcmsController::ImportaTabelaSefazViaSql(StatementRunner& run, const std::string& AFileName) {
    return runCountedLineScript(run, AFileName);
}

}  // namespace quor::release
