#pragma once
// The databases the catalogue's, the run's and the agent's tests start from, each made once per
// test pass (support/template_database.h) and brought to its build through the alignment's gate
// table. A test copies the one it needs.
#include <filesystem>
#include <string>
#include <vector>

namespace quor::test::templates {

// The base schema at 9100, without a PARAMETROS row.
inline constexpr char kBase[] = "base-9100";
// The same brought to 9113.
inline constexpr char kBase9113[] = "base-9113";
// The base schema with the PARAMETROS row at 9100.
inline constexpr char kSteps9100[] = "steps-9100";
// That one connected through Conexao.ini (which names it) and brought to 9134.
inline constexpr char kConnected9134[] = "connected-9134";
// The same with an issuer in GO, an NFC-e configuration and the release folder's reference
// files (writeReferenceFiles), brought to 9151.
inline constexpr char kConnected9151[] = "connected-9151";
// A sample installation of build 9100 that a run brought through the gates before step 9170;
// the stored build is still 9100.
inline constexpr char kSample9169[] = "sample-9169";
// A sample installation's database that the update's alignment brought to the release build.
inline constexpr char kSample9175[] = "sample-9175";

struct Template {
    std::filesystem::path folder;
    int build = 9100;
    // The database file.
    std::filesystem::path database() const { return folder / "database.fdb"; }
    // The files of its installation folder (Conexao.ini and what the steps wrote).
    std::filesystem::path installDir() const { return folder / "install"; }
};

// The template, made first if no pass made it yet.
Template get(const std::string& name);
// Every template's name, in the order they are best made.
const std::vector<std::string>& names();
// Makes the template `name` into `root`/`name`.
void make(const std::filesystem::path& root, const std::string& name);

// The release folder's reference files that steps 9123, 9160, 9161 and 9168 load.
void writeReferenceFiles(const std::filesystem::path& releaseDir);
// Points RETAGUARDA in the Conexao.ini of `installDir` at `database`, keeping its other keys.
void pointConexaoIniAt(const std::filesystem::path& installDir, const std::string& database);

}  // namespace quor::test::templates
