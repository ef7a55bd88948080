#pragma once
// The shop-size data of a benchmark's sample installation: generated into it, or copied from an
// installation quor-sample made before (--volume shop takes minutes to generate).
#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <string>

#include "sample_installation.h"
#include "shop_data.h"
#include "support/build_paths.h"

namespace quor::bench {

// Fills `s` (a fresh sample installation at build 9100) with the volume's data, or with the
// database and XML folders of `from`'s QUOR folder when given. Prints what it did on stderr.
inline void fillShop(const sample::SampleInstallation& s, const std::string& volume,
                     const std::optional<std::filesystem::path>& from) {
    namespace fs = std::filesystem;
    if (from) {
        const fs::path source = *from / "QUOR";
        fs::copy_file(source / "Quor.fdb", s.database, fs::copy_options::overwrite_existing);
        for (const char* folder : {"XML_NFCe", "XML"})
            if (fs::exists(source / folder))
                fs::copy(source / folder, s.installDir / folder,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fmt::print(stderr, "copied the data of {}\n", source.string());
        return;
    }
    sample::GeneratorOptions options;
    options.ibptTables = quor::test::sourceDir() / "tests" / "data" / "ibpt";
    options.installDir = s.installDir;
    options.databaseFile = s.database;
    const auto made = sample::generateShopData(s.connection, sample::volumeNamed(volume), options);
    fmt::print(stderr, "generated {} rows in {:.1f} s = {:.0f} rows/s{}, {} XML files\n", made.rows,
               made.seconds, made.rows / std::max(made.seconds, 1e-9),
               made.inProcess ? " (engine in this process)" : "", made.xmlFiles);
}

}  // namespace quor::bench
