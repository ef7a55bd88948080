#include "ui/copia_seguranca_etapas.h"

#include <QCoreApplication>

#include "ui/copia_seguranca.h"
#include "ui/window_operator.h"

namespace quor::release::ui {

EtapasJanela::EtapasJanela(Dialogs& dialogs, platform::ProcessList* processos)
    : EtapasExecucao(processos, {}, [&dialogs](const StageContext& stage) {
          const std::string pasta = stage.caminhoAtualizacao;
          // The run waits meanwhile: its log may be written from the window's thread.
          Operator& op = stage.op;
          runOnGui(*QCoreApplication::instance(), [&dialogs, &pasta, &op] {
              ui::ExecutaCopiaSeguranca(
                  pasta, dialogs, [&op](const MessageBoxRequest& r) { op.boxShownByAWindow(r); });
          });
      }) {}

}  // namespace quor::release::ui
