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

void EtapasInstalacao::ExecutaCopiaSeguranca(UpdateRun& run) {
    CopiaSegurancaConsole console(run.op(), *linhasDaCopia_);
    IniciarCopiaDeSeguranca(pedidoCopiaSeguranca(run.caminhoAtualizacao), console);
}

void EtapasInstalacao::closePrograms(UpdateRun&) {
    FechaExecutaveis(*processos_);
}

void EtapasInstalacao::deploy(UpdateRun& run) {
    ImplantaArquivos({run.Origem, run.Destino, run.DestinoDesktop, run.opcoes, run.aBuildNoBanco},
                     run.op());
}

}  // namespace quor::release
