#pragma once
// A headless update of a sample installation at a stored build (no database copy), and a check
// of its run log: the expected lines appear in it in order, other lines between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "release/update_run/update_run_fixture.h"
#include "update_run/update_run.h"

namespace quor::test {

struct HeadlessRun {
    explicit HeadlessRun(int build) : installation(build), run(data, op) {
        run.settings.caminhoAtualizacao = installation.installDir();
        run.settings.pastaRelease = installation.releaseDir();
        run.settings.opcoes.cbxExecutarBackup = false;
    }

    release::test::Installation installation;
    release::test::RecordingOperator op;
    release::TFDataModule data;
    release::UpdateRun run;
};

// Reports the first expected line that is missing or out of order.
inline ::testing::AssertionResult containsInOrder(const std::vector<std::string>& log,
                                                  const std::vector<std::string>& expected) {
    auto from = log.begin();
    for (const auto& line : expected) {
        const auto found = std::find(from, log.end(), line);
        if (found == log.end())
            return ::testing::AssertionFailure() << "missing, or out of order: \"" << line << "\"";
        from = found + 1;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace quor::test
