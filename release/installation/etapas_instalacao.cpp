/*
 * Supplies the headless copy, program-stopping and deploy stages. Each reads its folders from the
 * stage's RunState and hands its progress to the stage's operator.
 */
#include "installation/etapas_instalacao.h"

#include <utility>

#include "plumbing/copia_seguranca.h"
#include "installation/fecha_executaveis.h"
#include "installation/implantacao.h"

namespace quor::release {

EtapasInstalacao::EtapasInstalacao(platform::ProcessList* processos, LinhasDaCopia linhasDaCopia)
    : linhasDaCopia_(std::move(linhasDaCopia)) {
    // Without a list, the object owns the system's list in sistema_, so processos_ stays valid for
    // the object's whole lifetime.
    if (!processos) {
        sistema_ = std::make_unique<platform::SystemProcessList>();
        processos = sistema_.get();
    }
    processos_ = processos;
}

EtapasInstalacao::~EtapasInstalacao() = default;

void EtapasInstalacao::ExecutaCopiaSeguranca(const StageContext& stage) {
    CopiaSegurancaConsole console(stage.op, linhasDaCopia_);
    const auto pedido = pedidoCopiaSeguranca(stage.caminhoAtualizacao);
    // Cleared first, so a failed copy never reports the file of an earlier one.
    copiaGravada_.reset();
    if (IniciarCopiaDeSeguranca(pedido, console)) copiaGravada_ = pedido.backupFile;
}

void EtapasInstalacao::closePrograms(const StageContext& stage) {
    FechaExecutaveis(stage.state.Destino, *processos_, stage.op);
}

void EtapasInstalacao::deploy(const StageContext& stage) {
    const RunState& s = stage.state;
    ImplantaArquivos({s.Origem, s.Destino, s.DestinoDesktop, stage.opcoes, s.aBuildNoBanco},
                     stage.op);
}

}  // namespace quor::release
