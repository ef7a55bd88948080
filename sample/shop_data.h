#pragma once
// A shop's volume of data in a sample database: products, customers, a year of sales (NFC-e, DAV,
// NF-e with items and payments), purchases, stock counts, accounts payable and receivable, and
// the invoice XML files of the year's last month. Deterministic: the same volume and seed give
// the same rows and files on any machine (std::mt19937_64 with hand-written distributions).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "db/connection_params.h"

namespace quor::sample {

struct Volume {
    long long produtos = 0, clientes = 0, fornecedores = 0;
    long long nfce = 0;         // items: about 3 each; payments: 1 or 2 each
    long long dav = 0;          // items: about 3 each
    long long nfe = 0;          // items: about 3 each
    long long frente = 0;       // front-end sales, items: about 3 each
    long long notasCompra = 0;  // purchases, items: about 10 each
    long long inventarioItens = 0;
    long long contasPagar = 0, contasReceber = 0;
    long long mde = 0;
    long long xmlFiles = 0;  // XML files of the last month (NFC-e and NF-e)
};

// "small" (nothing beyond the sample rows), "shop" or "large" (five times "shop"). Throws
// std::invalid_argument for another name.
Volume volumeNamed(const std::string& name);
// Every count times `factor` (at least 1 where it was not 0).
Volume scaled(const Volume& v, double factor);

// The year the generated documents fall in; the XML files are those of its December.
constexpr int kAnoGerado = 2025;

struct GeneratorOptions {
    uint64_t seed = 20251;
    std::string uf = "SP";             // the issuer's state, in the access keys
    std::filesystem::path ibptTables;  // real NCM codes from its TabelaIBPTax*.csv; empty: a few
    std::filesystem::path installDir;  // gets XML_NFCe/ and XML/
    // The database's file on this machine: when no server holds it open, the rows go in through
    // the engine in this process (no network round trips; about twice as fast), else, or when
    // empty, through the connection given.
    std::filesystem::path databaseFile;
};

struct GeneratedData {
    long long rows = 0;
    double seconds = 0;
    // Per table: its rows, the seconds spent in the server's calls storing them and those the
    // generator waited for these calls with the next rows ready.
    struct Table {
        std::string name;
        long long rows = 0;
        double serverSeconds = 0, waitSeconds = 0;
    };
    std::vector<Table> tables;
    bool inProcess = false;  // stored through the engine in this process
    long long xmlFiles = 0;
    uint64_t xmlBytes = 0;
};

// Adds the volume's rows to a database with the base schema and the sample rows (issuer, users)
// and writes the XML files. Throws DbError, std::filesystem::filesystem_error.
GeneratedData generateShopData(const db::ConnectionParams& params, const Volume& volume,
                               const GeneratorOptions& options);

}  // namespace quor::sample
