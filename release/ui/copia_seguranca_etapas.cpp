#include "ui/copia_seguranca_etapas.h"

#include <QCoreApplication>

#include "ui/copia_seguranca.h"
#include "ui/window_operator.h"

namespace quor::release::ui {

void EtapasJanela::ExecutaCopiaSeguranca(const StageContext& stage) {
    const std::string pasta = stage.caminhoAtualizacao;
    runOnGui(*QCoreApplication::instance(),
             [this, &pasta] { ui::ExecutaCopiaSeguranca(pasta, dialogs_); });
}

}  // namespace quor::release::ui
