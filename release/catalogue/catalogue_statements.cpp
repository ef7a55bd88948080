#include "catalogue/catalogue_statements.h"

#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>

#include "plumbing/data_module.h"
#include "reference_data/reference_data.h"
#include "reference_data/row_helpers.h"

namespace quor::release {

namespace fs = std::filesystem;

namespace {

// Run-log lines, progress texts and message boxes of the recorded steps go nowhere.
class SilentOperator : public Operator {
public:
    void logLine(const std::string&) override {}
    void progress(const std::string&) override {}
    void messageBox(const MessageBoxRequest&) override {}
    void pause(std::chrono::milliseconds) override {}
};

class Recorder : public StatementRecorder {
public:
    explicit Recorder(std::vector<CatalogueStatement>& into) : into_(into) {}
    void record(const std::string& sql, const db::Params& params) override {
        into_.push_back({gate, sql, params});
    }
    const Gate* gate = nullptr;

private:
    std::vector<CatalogueStatement>& into_;
};

// The installation folder of the recording: the steps that write Conexao.ini settings or make
// folders do so here, and it is removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device random;
        for (int attempt = 0; attempt < 16; ++attempt) {
            path_ = fs::temp_directory_path() / ("release-catalogue-" + std::to_string(random()));
            std::error_code ec;
            if (fs::create_directory(path_, ec)) return;
        }
        throw std::runtime_error("Cannot create a scratch folder in " +
                                 fs::temp_directory_path().string());
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string withSeparator() const { return (path_ / "").string(); }

private:
    fs::path path_;
};

std::vector<CatalogueStatement> collect() {
    std::vector<CatalogueStatement> statements;
    SilentOperator op;
    TFDataModule data;
    StatementRunner run([]() -> db::Connection& { throw db::DbError("recording: no database"); },
                        op);
    Recorder recorder(statements);
    run.recordInto(&recorder);
    RowHelpers rows(run);
    const ScratchFolder destino;
    // A folder that does not exist: no script or CSV file of the release is read.
    const std::string origem = destino.withSeparator() + "release/";
    ReferenceData reference(run, origem);
    StepContext ctx{run, rows, reference, data, origem, destino.withSeparator()};
    for (const Gate& gate : gatesAlinhamento()) {
        recorder.gate = &gate;
        gate.conteudo(ctx);
    }
    return statements;
}

}  // namespace

const std::vector<CatalogueStatement>& catalogueStatements() {
    static const std::vector<CatalogueStatement> statements = collect();
    return statements;
}

}  // namespace quor::release
