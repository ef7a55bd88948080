#pragma once
// The installation's stages for the window: the database copy goes through TFCopiaSeguranca,
// shown modally on the window's thread while the run waits on its own thread.
#include "installation/etapas_instalacao.h"
#include "ui/dialogs.h"

namespace quor::release::ui {

class EtapasJanela : public EtapasInstalacao {
public:
    // `dialogs` outlives the stages. `processos`: as for EtapasInstalacao.
    explicit EtapasJanela(Dialogs& dialogs, platform::ProcessList* processos = nullptr)
        : EtapasInstalacao(processos), dialogs_(dialogs) {}

protected:
    void ExecutaCopiaSeguranca(const StageContext& stage) override;

private:
    Dialogs& dialogs_;
};

}  // namespace quor::release::ui
