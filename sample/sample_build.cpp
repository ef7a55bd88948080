/*
 * Brings a sample database from build 9100 to a later build through the update's own alignment
 * gates. It runs a silent update run against the installation, checks that the database is
 * reachable and stored at 9100, runs the content of the chosen gates, and then stores the target
 * build.
 */
#include "sample_build.h"

#include <stdexcept>
#include <string>

#include "catalogue/alinha_banco_dados.h"
#include "plumbing/build_primitives.h"
#include "plumbing/data_module.h"
#include "update_run/update_run.h"

namespace quor::sample {

void bringToBuild(const SampleInstallation& installation, int build) {
    constexpr int kBase = 9100;
    if (build < kBase || build > release::kBuildRelease)
        throw std::invalid_argument("a sample database's build is between 9100 and " +
                                    std::to_string(release::kBuildRelease));
    if (build == kBase) return;
    SilentOperator op;
    release::TFDataModule data;
    release::UpdateRun run(data, op);
    run.settings.caminhoAtualizacao = installation.installDir.string();
    run.settings.pastaRelease = installation.releaseDir.string();
    run.settings.pegaPathDesktop = [] { return std::string(); };
    run.defineCaminhos();
    if (!run.PodeAtualizar() || run.state().aBuildNoBanco != kBase)
        throw std::runtime_error("the sample database is not at build 9100");
    release::StepContext ctx = run.stepContext();
    // Only gates that admit 9100 but not `build` run, in the order gatesAlinhamento returns them.
    // The new build is stored only after every one of them has run.
    for (const release::Gate& gate : release::gatesAlinhamento())
        if (gate.admite(kBase) && !gate.admite(build)) gate.conteudo(ctx);
    release::UpdateVersaoBanco(run.runner(), std::to_string(build));
}

}  // namespace quor::sample
