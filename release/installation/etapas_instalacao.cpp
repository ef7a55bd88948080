#include "installation/etapas_instalacao.h"

#include <iostream>

#include "installation/copia_seguranca.h"
#include "installation/fecha_executaveis.h"
#include "installation/implantacao.h"

namespace quor::release {

EtapasInstalacao::EtapasInstalacao(platform::ProcessList* processos, std::ostream* linhasDaCopia)
    : linhasDaCopia_(linhasDaCopia ? linhasDaCopia : &std::cerr) {
    if (!processos) {
        sistema_ = std::make_unique<platform::SystemProcessList>();
        processos = sistema_.get();
    }
    processos_ = processos;
}

EtapasInstalacao::~EtapasInstalacao() = default;

void EtapasInstalacao::ExecutaCopiaSeguranca(const StageContext& stage) {
    CopiaSegurancaConsole console(stage.op, *linhasDaCopia_);
    IniciarCopiaDeSeguranca(pedidoCopiaSeguranca(stage.caminhoAtualizacao), console);
}

void EtapasInstalacao::closePrograms(const StageContext&) {
    FechaExecutaveis(*processos_);
}

void EtapasInstalacao::deploy(const StageContext& stage) {
    const RunState& s = stage.state;
    ImplantaArquivos({s.Origem, s.Destino, s.DestinoDesktop, stage.opcoes, s.aBuildNoBanco},
                     stage.op);
}

}  // namespace quor::release
