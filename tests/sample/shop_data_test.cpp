// Generated shop data: the same seed gives the same rows and files, and an update of a database
// holding it ends with the same structure as an update of the plain sample.
#include "shop_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "db/connection.h"
#include "sample_build.h"
#include "sample_installation.h"
#include "support/temp_dir.h"
#include "support/test_database.h"
#include "support/text_file.h"

namespace quor::sample {
namespace {

namespace fs = std::filesystem;

// A shop at a thousandth of its size: every table and the XML folders get rows and files.
const Volume kTiny = scaled(volumeNamed("shop"), 0.001);

constexpr const char* kGeneratedTables[] = {"PRODUTOS",
                                            "CLIENTES",
                                            "FORNECEDOR",
                                            "NFCE",
                                            "NFCE_ITENS",
                                            "NFCE_TOTAL_TIPO_PGTO",
                                            "DAV",
                                            "DAV_ITENS",
                                            "DAV_TOTAL_TIPO_PGTO",
                                            "NFE",
                                            "NFE_ITENS",
                                            "NFE_TOTAL_TIPO_PGTO",
                                            "MOVIMENTO",
                                            "FRENTE",
                                            "FRENTE_ITENS",
                                            "NOTA_COMPRA",
                                            "NOTA_COMPRA_DETALHE",
                                            "INVENTARIO_ITENS",
                                            "MDE",
                                            "CONTAS_PAGAR",
                                            "CONTAS_RECEBER"};

uint64_t fnv(uint64_t h, std::string_view text) {
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ULL;
    return (h ^ 0xff) * 1099511628211ULL;
}

SampleInstallation installation(const fs::path& root) {
    SampleOptions options;
    options.host = quor::test::testDbHost();
    options.port = quor::test::testDbPort();
    return createSampleInstallation(root, options);
}

// Every generated table's rows in key order and every XML file, hashed; with the row count.
std::pair<uint64_t, long long> contentHash(const SampleInstallation& s) {
    auto c = db::Connection::open(s.connection);
    uint64_t h = 14695981039346656037ULL;
    long long rows = 0;
    for (const char* table : kGeneratedTables)
        c->forEachRow(std::string("SELECT * FROM ") + table + " ORDER BY 1", {},
                      [&](const db::Row& row) {
                          ++rows;
                          for (size_t i = 0; i < row.size(); ++i)
                              h = fnv(h, row[i].isNull() ? "<null>" : row[i].asString());
                          return true;
                      });
    for (const char* folder : {"XML_NFCe", "XML"}) {
        std::set<fs::path> files;
        for (const auto& e : fs::directory_iterator(s.installDir / folder)) files.insert(e.path());
        for (const auto& f : files) h = fnv(fnv(h, f.filename().string()), quor::test::slurp(f));
    }
    return {h, rows};
}

// What an update leaves: the user tables' columns, indices, triggers and procedures, by name.
std::string structure(const SampleInstallation& s) {
    auto c = db::Connection::open(s.connection);
    std::string text;
    for (const char* sql :
         {"SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
          "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1",
          "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
          "AND RDB$INDEX_NAME NOT STARTING 'RDB$' ORDER BY 1",
          "SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
          "ORDER BY 1",
          "SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES ORDER BY 1",
          "SELECT VERSAO_BANCO FROM PARAMETROS"})
        for (const auto& row : c->query(sql)) text += row[0].asString() + "\n";
    return text;
}

TEST(ShopData, the_same_seed_gives_the_same_rows_and_files) {
    quor::test::TempDir root;
    const auto a = installation(root.path() / "a");
    const auto b = installation(root.path() / "b");
    // One through the server, one through the engine in this process (the test's server runs
    // as this user, so nothing keeps this process from opening the file).
    const auto madeA = generateShopData(a.connection, kTiny, {7, "SP", {}, a.installDir, {}});
    const auto madeB =
        generateShopData(b.connection, kTiny, {7, "SP", {}, b.installDir, b.database});
    EXPECT_FALSE(madeA.inProcess);
    EXPECT_TRUE(madeB.inProcess);
    EXPECT_EQ(madeA.rows, madeB.rows);
    EXPECT_EQ(madeA.xmlFiles, kTiny.xmlFiles);
    const auto [hashA, rowsA] = contentHash(a);
    const auto [hashB, rowsB] = contentHash(b);
    EXPECT_EQ(rowsA, madeA.rows + 1);  // and the sample's own purchase
    EXPECT_EQ(hashA, hashB);

    // Another seed, other data.
    const auto c = installation(root.path() / "c");
    generateShopData(c.connection, kTiny, {8, "SP", {}, c.installDir, {}});
    EXPECT_NE(contentHash(c).first, hashA);
}

TEST(ShopData, an_update_of_generated_data_ends_with_the_structure_of_the_plain_sample) {
    quor::test::TempDir root;
    const auto plain = installation(root.path() / "plain");
    const auto shop = installation(root.path() / "shop");
    generateShopData(shop.connection, kTiny, {7, "SP", {}, shop.installDir, {}});
    bringToBuild(plain, 9175);
    bringToBuild(shop, 9175);
    const std::string expected = structure(plain);
    EXPECT_NE(expected.find("PARAMETROS.ENVIO_XML"), std::string::npos);
    EXPECT_EQ(structure(shop), expected);
}

TEST(ShopData, volumes_are_named) {
    EXPECT_EQ(volumeNamed("small").nfce, 0);
    EXPECT_EQ(volumeNamed("shop").nfce, 1000000);
    EXPECT_EQ(volumeNamed("large").nfce, 5000000);
    EXPECT_THROW(volumeNamed("huge"), std::invalid_argument);
}

}  // namespace
}  // namespace quor::sample
