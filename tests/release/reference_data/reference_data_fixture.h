#pragma once
// What the reference-data tests share: a fresh database on the local server with the tables the
// loaders fill, a release folder of real files, an operator that records the run log and the
// message boxes, and the loaders bound to both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ibpt_schema.h"
#include "plumbing/operator.h"
#include "plumbing/statement_runner.h"
#include "reference_data/reference_data.h"
#include "support/recording_operator.h"
#include "support/temp_dir.h"
#include "support/test_database.h"

namespace quor::test {

// The other tables the loaders read or fill, reduced to the columns they use (without the
// columns the loaders add themselves).
inline constexpr const char* kReferenceTables = R"SQL(
CREATE TABLE NCM_SH (CODIGO VARCHAR(10), DESCRICAO VARCHAR(300));
CREATE TABLE BENEFICIO_FISCAL (ID INTEGER, UF VARCHAR(2), CODIGO VARCHAR(10),
    DESCRICAO VARCHAR(200));
CREATE TABLE EMITENTE (ID INTEGER, UF CHAR(2));
CREATE TABLE MDE (ID INTEGER, CHAVE VARCHAR(44), IMPORTACAO VARCHAR(1));
CREATE TABLE NOTA_COMPRA (ID INTEGER, NFE_CHAVE VARCHAR(44));
)SQL";

class ReferenceDataTest : public ::testing::Test {
protected:
    ReferenceDataTest() {
        database.run(kIbptTable);
        database.run(kReferenceTables);
    }

    // Writes bytes as they are (the release's files are Windows-1252 unless they carry a BOM).
    void writeRelease(const std::string& name, const std::string& bytes) {
        const auto path = releaseDir / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    db::Connection& db() { return database.connection(); }
    long long count(const std::string& sql) { return db().scalar(sql)->asInt(); }
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> values;
        for (const auto& row : db().query(sql)) values.push_back(row[0].asString());
        return values;
    }
    std::vector<std::string> takeLines() { return std::exchange(op.lines, {}); }

    TestDatabase database;
    TempDir releaseDir;
    const std::string Origem = releaseDir.path().string() + "/";
    RecordingOperator op;
    release::StatementRunner run{[this]() -> db::Connection& { return db(); }, op};
    release::ReferenceData reference{run, Origem};
};

}  // namespace quor::test
