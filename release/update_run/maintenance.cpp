#include "update_run/maintenance.h"

#include "catalogue/catalogue.h"
#include "reference_data/reference_data.h"
#include "reference_data/row_helpers.h"

namespace quor::release {

bool Maintenance::migrateCostCentres() {
    run_.defineDestino();
    if (!run_.conectaInstalacao()) return false;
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

void Maintenance::rerunStep9129() {
    run_.defineCaminhos();
    run_.PodeAtualizar();
    StepContext ctx = run_.stepContext();
    CriaEstruturaTabelas9129(ctx);
}

std::optional<SchemaCheck> Maintenance::checkSchema() {
    run_.defineDestino();
    if (!run_.conectaInstalacao()) return std::nullopt;
    try {
        return release::checkSchema(run_.runner());
    } catch (const db::DbError& e) {
        run_.reportConnectionFailure(e);
        return std::nullopt;
    }
}

}  // namespace quor::release
