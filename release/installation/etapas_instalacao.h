#pragma once
// The installation's stages of a run: the database copy, stopping the suite's programs and the
// deploy stage. The PIX start stays the run's own.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/process_list.h"
#include "plumbing/stages.h"

namespace quor::release {

class EtapasInstalacao : public Stages {
public:
    // The backup service's messages of a headless database copy, one line each.
    using LinhasDaCopia = std::function<void(const std::string&)>;

    // `processos`: the machine's processes (nullptr: the real list); tests hand in their own.
    // `linhasDaCopia`: where the headless copy hands the service's messages (empty: nowhere;
    // they never reach the run log).
    explicit EtapasInstalacao(platform::ProcessList* processos = nullptr,
                              LinhasDaCopia linhasDaCopia = {});
    ~EtapasInstalacao() override;

    void databaseCopy(const StageContext& stage) override { ExecutaCopiaSeguranca(stage); }
    void closePrograms(const StageContext& stage) override;
    void deploy(const StageContext& stage) override;

    // The backup file of the last headless copy that ended without error; empty when no copy
    // ran or it failed.
    const std::optional<std::string>& copiaGravada() const { return copiaGravada_; }

protected:
    // Copies the database of the folder box's folder; returns when the copy has ended, whatever
    // its outcome. Headless here; the window replaces it with its copy window.
    virtual void ExecutaCopiaSeguranca(const StageContext& stage);

private:
    std::unique_ptr<platform::ProcessList> sistema_;
    platform::ProcessList* processos_;
    LinhasDaCopia linhasDaCopia_;
    std::optional<std::string> copiaGravada_;
};

}  // namespace quor::release
