#pragma once
// A release folder with small, honest files of every kind an update reads: the suite's programs
// (programs that run until they are stopped), their desktop shortcuts, support files, schema,
// report, library and billing folders, the reference-data line scripts (Windows-1252, UTF-8 and
// UTF-16 text) and the per-state IBPT tables. Also the programs an installation holds before the
// update, so that stopping and replacing them shows.
#include <filesystem>

namespace quor::sample {

struct SampleReleaseOptions {
    // Where real IBPT tables named "TabelaIBPTax<UF>*.csv" are; the states without one get a
    // table with its header line only. Empty: every state gets the header only.
    std::filesystem::path ibptTables;
    // The program that stands in for each of the suite's programs (quor-standin); empty: a shell
    // script, which runs but which the updater cannot tell by its name.
    std::filesystem::path standin;
};

// Fills `releaseDir` (created when missing). Throws std::filesystem::filesystem_error.
void fillSampleRelease(const std::filesystem::path& releaseDir,
                       const SampleReleaseOptions& options);
// The suite's programs at the installation's current (older) version, in `installDir`, dated a
// year back so that the ones the update replaces show, and the installation's picture folders.
void fillInstalledPrograms(const std::filesystem::path& installDir,
                           const std::filesystem::path& standin);

}  // namespace quor::sample
