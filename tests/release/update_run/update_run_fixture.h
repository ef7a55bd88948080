#pragma once
// Shared by the run-sequence tests: the operator that records what a run shows, and a sample
// installation on the local server (or embedded) at a chosen build.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plumbing/operator.h"
#include "sample_installation.h"
#include "support/recording_operator.h"
#include "support/temp_dir.h"
#include "support/test_database.h"

namespace quor::release::test {

using quor::test::RecordingOperator;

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
