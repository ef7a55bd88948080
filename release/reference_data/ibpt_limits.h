#pragma once
// What the IBPT table's columns take, read from the database's own description of the table, so
// that a state's file is checked whole before the state's rows are deleted: a value too long
// for its column or a rate beyond its column's range would otherwise fail half-way through the
// import, with the old rows already gone.
#include <map>
#include <optional>
#include <string>

#include "plumbing/statement_runner.h"
#include "reference_data/ibpt_table.h"

namespace quor::release {

class IbptLimits {
public:
    // Reads the columns of IBPT. Throws db::DbError.
    explicit IbptLimits(StatementRunner& run);

    // What in the item the table would refuse ("DESCRICAO: 600 caracteres, a coluna aceita
    // 500"); nullopt when it fits.
    std::optional<std::string> problema(const IbptItem& item) const;

private:
    std::optional<std::string> texto(const std::string& coluna, const std::string& valor) const;
    std::optional<std::string> taxa(const std::string& coluna, double valor) const;

    std::map<std::string, long long> caracteres_;  // text columns: their length
    std::map<std::string, double> maximo_;         // scaled numeric columns: the largest value
    bool cp1252_ = true;                           // text travels as Windows-1252
};

}  // namespace quor::release
