#pragma once
// The installation's stages for the window: the database copy goes through TFCopiaSeguranca,
// shown modally on the window's thread while the run waits on its own thread.
#include "ui/dialogs.h"
#include "update_run/etapas_execucao.h"

namespace quor::release::ui {

class EtapasJanela : public EtapasExecucao {
public:
    // `dialogs` outlives the stages. `processos`: as for EtapasExecucao.
    explicit EtapasJanela(Dialogs& dialogs, platform::ProcessList* processos = nullptr);
};

}  // namespace quor::release::ui
