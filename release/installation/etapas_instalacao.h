#pragma once
// The installation's stages of a run: the database copy, stopping the suite's programs and the
// deploy stage. The PIX start stays the run's own.
#include <iosfwd>
#include <memory>

#include "platform/process_list.h"
#include "plumbing/stages.h"

namespace quor::release {

class EtapasInstalacao : public Stages {
public:
    // `processos`: the machine's processes (nullptr: the real list); tests hand in their own.
    // `linhasDaCopia`: where the headless database copy writes the backup service's messages
    // (standard error by default, so that standard output keeps the run log alone).
    explicit EtapasInstalacao(platform::ProcessList* processos = nullptr,
                              std::ostream* linhasDaCopia = nullptr);
    ~EtapasInstalacao() override;

    void databaseCopy(const StageContext& stage) override { ExecutaCopiaSeguranca(stage); }
    void closePrograms(const StageContext& stage) override;
    void deploy(const StageContext& stage) override;

protected:
    // Copies the database of the folder box's folder; returns when the copy has ended, whatever
    // its outcome. Headless here; the window replaces it with its copy window.
    virtual void ExecutaCopiaSeguranca(const StageContext& stage);

private:
    std::unique_ptr<platform::ProcessList> sistema_;
    platform::ProcessList* processos_;
    std::ostream* linhasDaCopia_;
};

}  // namespace quor::release
