#include "ui/copia_seguranca_etapas.h"

#include <QCoreApplication>

#include "ui/copia_seguranca.h"
#include "ui/window_operator.h"

namespace quor::release::ui {

void EtapasJanela::ExecutaCopiaSeguranca(const StageContext& stage) {
    const std::string pasta = stage.caminhoAtualizacao;
    // The run waits meanwhile: its log may be written from the window's thread.
    Operator& op = stage.op;
    runOnGui(*QCoreApplication::instance(), [this, &pasta, &op] {
        ui::ExecutaCopiaSeguranca(pasta, dialogs_,
                                  [&op](const MessageBoxRequest& r) { op.boxShownByAWindow(r); });
    });
}

}  // namespace quor::release::ui
