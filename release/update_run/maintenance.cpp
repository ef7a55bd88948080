/*
 * Runs Release's maintenance actions one at a time through the run the object was built on. Each
 * action first sets the run's paths: only the destination when the release folder plays no part,
 * both otherwise. It then connects, locks or pre-checks as its work needs. Exceptions caught here
 * are told through run_.reportConnectionFailure and turned into false or nullopt. reloadIbptTables
 * and rerunStep9129 catch nothing, so whatever they raise reaches the caller.
 */
#include "update_run/maintenance.h"

#include "catalogue/catalogue.h"
#include "reference_data/reference_data.h"
#include "reference_data/row_helpers.h"
#include "update_run/registro_atualizacao.h"

namespace quor::release {

bool Maintenance::migrateCostCentres() {
    run_.defineDestino();
    // conectaETrava both connects and takes the update lock; when it fails, the migration is not
    // attempted.
    if (!run_.conectaETrava()) return false;
    try {
        run_.rows().MigraCentroCustoPlanoContas();
    } catch (const std::exception& e) {
        run_.reportConnectionFailure(e);
        return false;
    }
    run_.op().messageBox({"Atualização realizada com sucesso", "Ok", MessageIcon::Error});
    return true;
}

void Maintenance::reloadIbptTables() {
    run_.defineCaminhos();
    run_.reference().reloadIbptTables();
}

int Maintenance::importIbpt() {
    run_.defineCaminhos();
    // The import's own connection holds the lock until the import ends.
    std::unique_ptr<RegistroAtualizacao> registro;
    // `registro` is declared outside the callback so it lives until runImportIbpt returns. Its
    // destructor releases the lock, so the lock spans the whole import on the import's own
    // connection.
    return runImportIbpt(
        run_.state().Destino, run_.state().Origem, run_.op(), [&](TFDataModule& data) {
            registro = std::make_unique<RegistroAtualizacao>(data.ConexaoRetaguarda());
            // The tables must exist before trava() can lock the row that garanteTabelas creates.
            registro->garanteTabelas();
            if (registro->trava()) return true;
            // When another run holds the lock, the box is shown and false refuses the import.
            caixaOutraAtualizacao(run_.op(), run_.state().Destino);
            return false;
        });
}

std::optional<std::vector<std::string>> Maintenance::plan() {
    run_.defineCaminhos();
    // The pre-check stores the database's build in the run's state, and the next line filters the
    // gates by that build.
    if (!run_.PodeAtualizar()) return std::nullopt;
    std::vector<std::string> linhas;
    // For example, gate 4 with comparison "< 9105" and name X yields "Gate 4: < 9105 X".
    for (const Gate* gate : gatesAdmitidos(run_.state().aBuildNoBanco))
        linhas.push_back("Gate " + std::to_string(gate->numero) + ": " + gate->textoComparacao() +
                         ' ' + gate->nome);
    return linhas;
}

std::optional<std::vector<std::string>> Maintenance::history() {
    run_.defineDestino();
    if (!run_.conectaInstalacao()) return std::nullopt;
    try {
        RegistroAtualizacao registro(run_.data().ConexaoRetaguarda());
        // Creating any missing tables lets a database this updater never touched yield an empty
        // history instead of an error.
        registro.garanteTabelas();
        std::vector<std::string> linhas;
        for (const auto& e : registro.historico()) {
            const auto numero = [](const std::optional<int>& n) {
                return n ? std::to_string(*n) : std::string("-");
            };
            // Timestamps are cut to their first 19 characters, dropping the fraction. An open
            // run's end is 19 spaces so the columns stay aligned. A null build or gate prints as
            // "-".
            linhas.push_back(e.inicio.substr(0, 19) + "  " +
                             (e.fim.empty() ? std::string(19, ' ') : e.fim.substr(0, 19)) +
                             "  release " + std::to_string(e.releaseBuild) + "  build lida " +
                             numero(e.buildLida) + "  gate " + numero(e.gate) + "  " + e.situacao +
                             "  " + e.estacao);
        }
        return linhas;
    } catch (const std::exception& e) {
        run_.reportConnectionFailure(e);
        return std::nullopt;
    }
}

void Maintenance::rerunStep9129() {
    run_.defineCaminhos();
    // The result is ignored: the pre-check runs only for what it sets in the run's state, and the
    // step follows regardless.
    run_.PodeAtualizar();
    StepContext ctx = run_.stepContext();
    CriaEstruturaTabelas9129(ctx);
}

std::optional<SchemaCheck> Maintenance::checkSchema() {
    run_.defineDestino();
    if (!run_.conectaInstalacao()) return std::nullopt;
    try {
        // Qualified to reach the free function rather than this member. With no starting build
        // given, every expectation of the stored build is checked.
        return release::checkSchema(run_.runner());
    } catch (const db::DbError& e) {
        run_.reportConnectionFailure(e);
        return std::nullopt;
    }
}

}  // namespace quor::release
