#pragma once
// The installation's stages of a run (the database copy, stopping the suite's programs, the
// deploy) as the command line and the window reach them: the installation layer stays behind
// this header. The PIX start stays the run's own.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "plumbing/stages.h"

namespace quor::platform {
class ProcessList;
}

namespace quor::release {

class EtapasInstalacao;

class EtapasExecucao : public Stages {
public:
    // The backup service's messages of a headless database copy, one line each.
    using LinhasDaCopia = std::function<void(const std::string&)>;
    // A database copy that replaces the headless one (the window's); returns when it has ended.
    using CopiaDoBanco = std::function<void(const StageContext&)>;

    // `processos`: the machine's processes (nullptr: the real list); tests hand in their own.
    // `linhasDaCopia`: where the headless copy hands the service's messages (empty: nowhere).
    // `copiaDoBanco`: empty for the headless copy.
    explicit EtapasExecucao(platform::ProcessList* processos = nullptr,
                            LinhasDaCopia linhasDaCopia = {}, CopiaDoBanco copiaDoBanco = {});
    ~EtapasExecucao() override;

    void databaseCopy(const StageContext& stage) override;
    void closePrograms(const StageContext& stage) override;
    void deploy(const StageContext& stage) override;

    // The backup file of the last headless copy that ended without error; empty when no copy
    // ran or it failed.
    const std::optional<std::string>& copiaGravada() const;

private:
    std::unique_ptr<EtapasInstalacao> etapas_;
    CopiaDoBanco copiaDoBanco_;
};

}  // namespace quor::release
