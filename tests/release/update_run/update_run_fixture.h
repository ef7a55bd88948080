#pragma once
// Shared by the run-sequence tests: an operator that records what a run shows, and a sample
// installation on the local server (or embedded) at a chosen build.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plumbing/operator.h"
#include "sample_installation.h"
#include "support/temp_dir.h"
#include "support/test_database.h"

namespace quor::release::test {

class RecordingOperator : public Operator {
public:
    void logLine(const std::string& line) override { log.push_back(line); }
    void progress(const std::string& text) override { progressTexts.push_back(text); }
    void messageBox(const MessageBoxRequest& request) override { boxes.push_back(request); }
    void pause(std::chrono::milliseconds) override {}

    // The run-log lines that start with `prefix`, in order.
    std::vector<std::string> logStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& l : log)
            if (l.rfind(prefix, 0) == 0) found.push_back(l);
        return found;
    }

    std::vector<std::string> log;
    std::vector<std::string> progressTexts;
    std::vector<MessageBoxRequest> boxes;
};

inline sample::SampleOptions sampleOptions(int build, quor::test::Engine engine) {
    sample::SampleOptions o;
    o.build = build;
    if (engine == quor::test::Engine::Server) {
        o.host = quor::test::testDbHost();
        o.port = quor::test::testDbPort();
        o.password = quor::test::testDbPassword();
    }
    return o;
}

// A sample installation under a temporary folder, with a connection of its own for checks.
struct Installation {
    // `folder`: a folder of the temporary one to hold the installation (a name with accents).
    explicit Installation(int build, quor::test::Engine engine = quor::test::Engine::Server,
                          const std::string& folder = {})
        : sample(sample::createSampleInstallation(dir.path() / folder,
                                                  sampleOptions(build, engine))) {}
    explicit Installation(const sample::SampleOptions& options)
        : sample(sample::createSampleInstallation(dir.path(), options)) {}

    std::unique_ptr<db::Connection> connect() const {
        return db::Connection::open(sample.connection);
    }
    int storedBuild() const {
        auto c = connect();
        return static_cast<int>(c->scalar("select VERSAO_BANCO from PARAMETROS")->asInt());
    }
    std::string installDir() const { return sample.installDir.string(); }
    std::string releaseDir() const { return sample.releaseDir.string(); }

    quor::test::TempDir dir;
    sample::SampleInstallation sample;
};

}  // namespace quor::release::test
