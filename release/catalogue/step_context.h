#pragma once
// What a catalogue step works with: the statement runner over the back-office connection, the
// row helpers and reference-data loaders it calls, the data module (for the second connection)
// and the release and installation folders (each with a trailing separator).
#include <string>

#include "plumbing/statement_runner.h"

namespace quor::release {

class RowHelpers;     // reference_data/row_helpers.h
class ReferenceData;  // reference_data/reference_data.h
class TFDataModule;   // plumbing/data_module.h

struct StepContext {
    StatementRunner& run;
    RowHelpers& rows;
    ReferenceData& reference;
    TFDataModule& data;
    std::string Origem;
    std::string Destino;
};

}  // namespace quor::release
