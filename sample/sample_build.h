#pragma once
// A sample database brought to a later build the way the suite's databases get there: through
// the update's own gates.
#include "plumbing/operator.h"
#include "sample_installation.h"

namespace quor::sample {

// An operator that shows nothing: the sample tool's and tests' runs of the update's pieces.
class SilentOperator : public release::Operator {
public:
    void logLine(const std::string&) override {}
    void progress(const std::string&) override {}
    void messageBox(const release::MessageBoxRequest&) override {}
    void pause(std::chrono::milliseconds) override {}
};

// Runs, on the installation's database at build 9100, the content of every gate that a database
// of `build` has already passed (those admitting 9100 but not `build`), with the installation's
// release folder as the release, and stores `build`. Throws std::invalid_argument for a build
// outside 9100..9175 and std::runtime_error when the database cannot be reached.
void bringToBuild(const SampleInstallation& installation, int build);

}  // namespace quor::sample
