/*
 * Forwards each stage of a run to an installation-stage object it owns. The database copy is the
 * one exception: when the caller gave a copy function, it runs instead. copiaGravada() reads that
 * same object.
 */
#include "update_run/etapas_execucao.h"

#include <utility>

#include "installation/etapas_instalacao.h"

namespace quor::release {

EtapasExecucao::EtapasExecucao(platform::ProcessList* processos, LinhasDaCopia linhasDaCopia,
                               CopiaDoBanco copiaDoBanco)
    : etapas_(std::make_unique<EtapasInstalacao>(processos, std::move(linhasDaCopia))),
      copiaDoBanco_(std::move(copiaDoBanco)) {}

EtapasExecucao::~EtapasExecucao() = default;

void EtapasExecucao::databaseCopy(const StageContext& stage) {
    // When a copy function was given, the installation object's databaseCopy is never called, so
    // copiaGravada() only reflects headless copies.
    if (copiaDoBanco_)
        copiaDoBanco_(stage);
    else
        etapas_->databaseCopy(stage);
}

void EtapasExecucao::closePrograms(const StageContext& stage) {
    etapas_->closePrograms(stage);
}

void EtapasExecucao::deploy(const StageContext& stage) {
    etapas_->deploy(stage);
}

const std::optional<std::string>& EtapasExecucao::copiaGravada() const {
    return etapas_->copiaGravada();
}

}  // namespace quor::release
