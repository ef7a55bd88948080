// The backup agent on a sample installation holding a shop's volume of data (quor-sample
// --volume), each job against the tools it stands beside, with wall time and peak memory:
//   backup       `Cofrex --no-gui --backup-now` (backup tool, zip, read-back)
//                against `gbak -b` followed by `zip -6` of the same database
//   XML archive  the monthly archives of the month's NFC-e and NF-e XML files
//                against `zip -j -6` of the same files
//   verify       `Cofrex --no-gui --verify` of the backup archive against `gbak -c` of the same
//                backup
//
//   shop_agent_bench [--volume shop|large|small] [--sample ROOT] [--rounds N] [--jobs LIST] [DIR]
//     ROOT  an installation quor-sample made at build 9100 (its data is copied, not generated)
//     N     rounds of each job, ours and the baseline's taking turns to go first (default 1);
//           medians are printed
//     LIST  which jobs, comma-separated: backup,verify,archive (default all three)
//     DIR   keeps the installation and the outputs (default: a temporary folder)
// The backup's phases (tool, zip with read-back) come from the agent's own log lines; the
// read-back alone is timed in this process on the archive written.
#include <fmt/format.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "bench_folder.h"
#include "config/conexao.h"
#include "config/configuracao.h"
#include "db/connection.h"
#include "jobs/envio_mensal_xml.h"
#include "measured_child.h"
#include "sample_installation.h"
#include "shop_sample.h"
#include "support/build_paths.h"
#include "support/test_database.h"
#include "support/text_file.h"
#include "zip/zip_archive.h"

namespace {

using namespace quor;
namespace fs = std::filesystem;

// One row of the final table: the agent's measured run against the baseline's. The target is the
// ratio ceiling printed as "<= x"; a target of 0 leaves that column blank, which the sub-rows of
// the backup use.
struct Comparison {
    std::string job;
    bench::MeasuredRun ours, theirs;
    double target;
};

// Ours and the baseline's, the one that goes first changing with each round.
void takingTurns(int round, const std::function<void()>& ours,
                 const std::function<void()>& theirs) {
    // Even rounds run ours first and odd rounds run the baseline first. Over two rounds each side
    // goes first once, so a cache warmed by the first run does not always favour the same side.
    if (round % 2) {
        theirs();
        ours();
    } else {
        ours();
        theirs();
    }
}

// Medians of several runs, the peak memory their largest.
bench::MeasuredRun median(std::vector<bench::MeasuredRun> runs) {
    // Runs are sorted by seconds and the middle run is taken whole, keeping its exit code. For
    // seconds 3, 5, 4, 6 the sorted order is 3, 4, 5, 6, so m starts as the 5 run and becomes (5 +
    // 4) / 2 = 4.5. Peak memory is then raised to the largest of all runs, not kept from the
    // middle one.
    std::sort(runs.begin(), runs.end(), [](auto& a, auto& b) { return a.seconds < b.seconds; });
    bench::MeasuredRun m = runs[runs.size() / 2];
    if (runs.size() % 2 == 0) m.seconds = (m.seconds + runs[runs.size() / 2 - 1].seconds) / 2;
    for (const auto& r : runs) m.peakMegabytes = std::max(m.peakMegabytes, r.peakMegabytes);
    return m;
}

// For {2, 9, 4} the sorted middle is 4; for {2, 9, 4, 7} it is (4 + 7) / 2 = 5.5.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2] + v[v.size() / 2 - 1]) / 2;
}

// The seconds of the day at which the agent's log (every .log in R2) wrote each of these lines,
// the last of each: "-- dd/mm hh:nn:ss:zzz - text".
std::map<std::string, double> logMoments(const fs::path& r2,
                                         const std::vector<std::string>& texts) {
    std::map<std::string, double> moments;
    // The groups are hour, minute, second, milliseconds and text. The text group is lazy so that a
    // trailing \r of a CRLF line stays out of it. The dd/mm date is matched but not used, so only
    // the time of day counts.
    static const std::regex line(R"(^-- \d\d/\d\d (\d\d):(\d\d):(\d\d):(\d\d\d) - (.*?)\r?$)");
    // Every .log file is read in directory order, and a later matching line overwrites an earlier
    // one. A wanted text matches any line that starts with it. For "-- 05/12 14:03:07:250 - Usando
    // comando x" the value is 14*3600 + 3*60 + 7 + 0.25 = 50587.25.
    for (const auto& e : fs::directory_iterator(r2)) {
        if (e.path().extension() != ".log") continue;
        std::ifstream in(e.path());
        std::string text;
        std::smatch m;
        while (std::getline(in, text))
            if (std::regex_match(text, m, line))
                for (const auto& wanted : texts)
                    if (m[5].str().rfind(wanted, 0) == 0)
                        moments[wanted] = std::stoi(m[1]) * 3600 + std::stoi(m[2]) * 60 +
                                          std::stoi(m[3]) + std::stoi(m[4]) / 1000.0;
    }
    // A text that never matched has no key here, so the caller's at() throws std::out_of_range.
    return moments;
}

// The two runs went one after the other, so their seconds add, while the peak is the larger of the
// two. The exit code is a's when it is nonzero, otherwise b's.
bench::MeasuredRun sum(const bench::MeasuredRun& a, const bench::MeasuredRun& b) {
    return {a.exitCode != 0 ? a.exitCode : b.exitCode, a.seconds + b.seconds,
            std::max(a.peakMegabytes, b.peakMegabytes)};
}

// The error file's whole text goes into the exception, so a failing tool's own message reaches
// whoever catches it.
void check(const bench::MeasuredRun& run, const std::string& what, const fs::path& errors) {
    if (run.exitCode != 0)
        throw std::runtime_error(
            fmt::format("{} exited with {}:\n{}", what, run.exitCode, test::slurp(errors)));
}

// `work` in a child process of its own (fork), with its wall time and peak memory.
bench::MeasuredRun forked(const std::function<void()>& work) {
    // The clock starts before fork(), so the time includes creating the child.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    // In the child, an escaping exception is printed on stderr and turned into exit status 1.
    // _exit ends the child without running atexit handlers or static destructors copied from the
    // parent.
    if (pid == 0) {
        try {
            work();
        } catch (const std::exception& e) {
            fmt::print(stderr, "{}\n", e.what());
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    // wait4 returns the child's resource usage. On Linux ru_maxrss is in kilobytes, hence /1024
    // for MB. A child ended by a signal reports exit code -1.
    wait4(pid, &status, 0, &usage);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            usage.ru_maxrss / 1024.0};
}

// -q is quiet, -j stores names without folders and -6 is the compression level. Files are gathered
// into a std::set, so they are passed in sorted order, the same on every round. The folder is not
// walked recursively.
std::vector<std::string> zipCommand(const fs::path& zip, const fs::path& folder) {
    std::vector<std::string> command{"zip", "-q", "-j", "-6", zip.string()};
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(folder)) files.insert(e.path().string());
    command.insert(command.end(), files.begin(), files.end());
    return command;
}

// Builds and fills the sample installation, then runs the wanted jobs in the order backup, verify,
// archive, collecting one results row per job (three for the backup). It ends by printing the
// table.
int run(const fs::path& root, const std::string& volume, const std::optional<fs::path>& from,
        int rounds, const std::set<std::string>& jobs) {
    const std::string password = test::testDbPassword();
    sample::SampleOptions options;
    options.host = test::testDbHost();
    options.port = test::testDbPort();
    options.password = password;
    const auto s = sample::createSampleInstallation(root / "sample", options);
    bench::fillShop(s, volume, from);
    db::Connection::open(s.connection)->execute("ALTER TABLE PARAMETROS ADD ENVIO_XML VARCHAR(6)");

    // The agent beside its database, with the backup tool beside it, as on a shop's server.
    const fs::path agentDir = s.installDir;
    // The agent binary is copied beside the database, replacing any copy a rerun left there.
    fs::copy_file(quor::test::binaryDir() / "agent" / "Cofrex", agentDir / "Cofrex",
                  fs::copy_options::overwrite_existing);
    fs::create_symlink("/usr/bin/gbak", agentDir / "gbak");
    // HOME points into the benchmark folder, so the agent's home is not the user's own.
    const std::vector<std::string> env{"QUOR_DB_PASSWORD=" + password,
                                       "HOME=" + (root / "home").string()};
    fs::create_directories(root / "home");
    const fs::path out = root / "outputs";
    fs::create_directories(out);
    // Full permissions for every user, since files in out are also written by processes other than
    // this one. One example is restored.fdb, which is named to gbak through the server's host and
    // port.
    fs::permissions(out, fs::perms::all, fs::perm_options::replace);
    const double databaseMb = fs::file_size(s.database) / 1048576.0;
    std::vector<Comparison> results;

    // Host, port and file are combined into the one database string that gbak is given.
    const std::string database =
        db::ConnectionParams::composeDatabase(options.host, options.port, s.database.string());
    const fs::path fbk = out / "baseline.fbk";
    // gbak takes its user and password from the ISC_USER and ISC_PASSWORD environment variables.
    const std::vector<std::string> isc{"ISC_USER=SYSDBA", "ISC_PASSWORD=" + password};
    const fs::path r2 = agentDir / "R2";
    const auto wanted = [&jobs](const char* job) { return jobs.count(job) > 0; };
    // These sizes stay 0 and are printed as 0 when the backup job is not wanted.
    double fbkMb = 0, zipMb = 0, theirZipMb = 0;
    std::vector<std::string> notes;

    // Backup: each round runs ours and the tools, taking turns to go first.
    fs::path archive;
    // After a successful run, R2 is scanned for a .zip, and the last one met in directory order
    // becomes archive. archive is captured by reference, so the verify job later uses whatever
    // this last set.
    const auto ourBackup = [&] {
        const auto run =
            bench::runMeasured({(agentDir / "Cofrex").string(), "--no-gui", "--backup-now"},
                               out / "backup.out", out / "backup.err", env);
        check(run, "Cofrex --backup-now", out / "backup.err");
        for (const auto& e : fs::directory_iterator(r2))
            if (e.path().extension() == ".zip") archive = e.path();
        return run;
    };
    std::vector<bench::MeasuredRun> backups, gbakBs, zip6s;
    std::vector<double> toolSeconds, zipSeconds, readBackSeconds;
    for (int round = 0; wanted("backup") && round < rounds; ++round) {
        takingTurns(
            round,
            [&] {
                backups.push_back(ourBackup());
                // The tool phase runs from the "Usando comando" line to the "zipando script do
                // backup" line, and the zip phase runs from there to "removendo arquivo fbk". For
                // moments 50587.25 and 50612.75 that gives 25.5 s. Because logMoments keeps the
                // last match, each round reads the lines its own backup appended.
                const auto at = logMoments(
                    r2, {"Usando comando", "zipando script do backup", "removendo arquivo fbk"});
                toolSeconds.push_back(at.at("zipando script do backup") - at.at("Usando comando"));
                zipSeconds.push_back(at.at("removendo arquivo fbk") -
                                     at.at("zipando script do backup"));
                // The read-back's own share: the same reading of the archive, alone.
                const auto start = std::chrono::steady_clock::now();
                // The first entry is streamed and its data discarded, so this times only reading
                // the archive. at(0) throws if the archive has no entries.
                const auto entries = zip::listZip(archive);
                zip::streamZipEntry(archive, entries.at(0).name, [](std::string_view) {});
                readBackSeconds.push_back(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                        .count());
            },
            [&] {
                // Earlier outputs are removed first, because zip given an existing archive adds to
                // it instead of writing a new one.
                fs::remove(fbk);
                fs::remove(out / "baseline.zip");
                const auto gbakB = bench::runMeasured({"gbak", "-b", database, fbk.string()},
                                                      out / "gbak-b.out", out / "gbak-b.err", isc);
                check(gbakB, "gbak -b", out / "gbak-b.err");
                const auto zip6 = bench::runMeasured(
                    {"zip", "-q", "-6", (out / "baseline.zip").string(), fbk.string()},
                    out / "zip.out", out / "zip.err");
                check(zip6, "zip -6", out / "zip.err");
                gbakBs.push_back(gbakB);
                zip6s.push_back(zip6);
            });
        // back() is this round's value: whichever side went first, both lambdas pushed exactly one
        // run in this round.
        fmt::print(stderr, "backup round {}: ours {:.1f} s, gbak -b {:.1f} s + zip -6 {:.1f} s\n",
                   round + 1, backups.back().seconds, gbakBs.back().seconds, zip6s.back().seconds);
    }
    if (wanted("backup")) {
        // The baseline is the sum of the two medians, not the median of per-round sums. The two
        // sub-rows carry only our seconds, from the log, with memory 0 and no target.
        results.push_back({"backup (gbak -b + zip -6)", median(backups),
                           sum(median(gbakBs), median(zip6s)), 1.1});
        results.push_back(
            {"  backup tool (gbak -b)", {0, median(toolSeconds), 0}, median(gbakBs), 0});
        results.push_back(
            {"  zip + read-back (zip -6)", {0, median(zipSeconds), 0}, median(zip6s), 0});
        notes.push_back(fmt::format("read-back of the archive alone: {:.2f} s (median)",
                                    median(readBackSeconds)));
        // The sizes come from the files the last round left. fbk exists because the baseline
        // writes it on every round.
        fbkMb = fs::file_size(fbk) / 1048576.0;
        zipMb = fs::file_size(archive) / 1048576.0;
        theirZipMb = fs::file_size(out / "baseline.zip") / 1048576.0;
    }

    // Verify: of the agent's archive, against gbak -c of the backup the tool wrote.
    if (wanted("verify")) {
        // Verify needs both the agent's archive and the tool's fbk. When the backup job did not
        // run, each is made once here, untimed.
        if (archive.empty()) ourBackup();
        if (!fs::exists(fbk)) {
            const auto gbakB = bench::runMeasured({"gbak", "-b", database, fbk.string()},
                                                  out / "gbak-b.out", out / "gbak-b.err", isc);
            check(gbakB, "gbak -b", out / "gbak-b.err");
        }
    }
    std::vector<bench::MeasuredRun> verifies, gbakCs;
    for (int round = 0; wanted("verify") && round < rounds; ++round) {
        takingTurns(
            round,
            [&] {
                const auto verify = bench::runMeasured(
                    {(agentDir / "Cofrex").string(), "--no-gui", "--verify", archive.string()},
                    out / "verify.out", out / "verify.err", env);
                check(verify, "Cofrex --verify", out / "verify.err");
                verifies.push_back(verify);
            },
            [&] {
                // restored.fdb is removed before and after, because gbak -c creates a new database
                // and does not replace an existing file.
                fs::remove(out / "restored.fdb");
                const auto restored = db::ConnectionParams::composeDatabase(
                    options.host, options.port, (out / "restored.fdb").string());
                const auto gbakC = bench::runMeasured({"gbak", "-c", fbk.string(), restored},
                                                      out / "gbak-c.out", out / "gbak-c.err", isc);
                check(gbakC, "gbak -c", out / "gbak-c.err");
                gbakCs.push_back(gbakC);
                fs::remove(out / "restored.fdb");
            });
        fmt::print(stderr, "verify round {}: ours {:.1f} s, gbak -c {:.1f} s\n", round + 1,
                   verifies.back().seconds, gbakCs.back().seconds);
    }
    if (wanted("verify"))
        results.push_back({"verify (gbak -c)", median(verifies), median(gbakCs), 1.1});
    // Only the backup and verify jobs use fbk and baseline.zip, so they are removed before the
    // archive job.
    fs::remove(fbk);
    fs::remove(out / "baseline.zip");

    // The monthly archive of December.
    using namespace std::chrono;
    // The period is the whole of December of the sample's generated year.
    const year_month_day first = year(sample::kAnoGerado) / December / 1;
    const year_month_day last = year(sample::kAnoGerado) / December / 31;
    const fs::path staging = root / "XML_ZIP";
    fs::create_directories(staging);
    std::vector<bench::MeasuredRun> mensais, zipXs;
    for (int round = 0; wanted("archive") && round < rounds; ++round) {
        takingTurns(
            round,
            [&] {
                // The archive code runs in this program's own functions, so a forked child gives
                // it a separate process whose peak memory wait4 can report. The configuration must
                // be set from agentDir before the archive calls, and staging is emptied between
                // the NFC-e and NF-e passes.
                const auto mensal = forked([&] {
                    agent::setConfiguracao(
                        agent::TConfiguracaoController::PegaConfiguracao(agentDir));
                    agent::TEnvioMensalXML_R2Controller::FnXMLVendasPeriodoNFCe(
                        agentDir / "XML_NFCe", staging, first, last, out / "XML_NFCe.zip");
                    agent::TEnvioMensalXML_R2Controller::DeleteArquivos(staging);
                    agent::TEnvioMensalXML_R2Controller::FnXMLVendasPeriodoNFe(
                        agentDir / "XML", staging, first, last, out / "XML_NFe.zip");
                    agent::TInstanciaController::GetInstance().Conexao().Desconectar();
                });
                // The child printed any error on this process's stderr, so the named error file is
                // not where that message is.
                check(mensal, "the monthly archive", out / "none");
                mensais.push_back(mensal);
            },
            [&] {
                // Old baseline zips are removed so that zip writes fresh archives instead of
                // adding to the previous round's.
                fs::remove(out / "base_NFCe.zip");
                fs::remove(out / "base_NFe.zip");
                const auto zipNfce =
                    bench::runMeasured(zipCommand(out / "base_NFCe.zip", agentDir / "XML_NFCe"),
                                       out / "zipx.out", out / "zipx.err");
                const auto zipNfe =
                    bench::runMeasured(zipCommand(out / "base_NFe.zip", agentDir / "XML"),
                                       out / "zipx.out", out / "zipx.err");
                // The two zips ran one after the other, so sum adds their seconds and keeps the
                // larger peak.
                zipXs.push_back(sum(zipNfce, zipNfe));
            });
        fmt::print(stderr, "archive round {}: ours {:.1f} s, zip -j -6 {:.1f} s\n", round + 1,
                   mensais.back().seconds, zipXs.back().seconds);
    }
    if (wanted("archive"))
        results.push_back({"monthly XML archive (zip -j -6)", median(mensais), median(zipXs), 1.2});

    // Every entry directly in the two XML folders is counted, with its size in MB.
    long long xmlFiles = 0;
    double xmlMb = 0;
    for (const char* folder : {"XML_NFCe", "XML"})
        for (const auto& e : fs::directory_iterator(agentDir / folder)) {
            ++xmlFiles;
            xmlMb += static_cast<double>(e.file_size()) / 1048576.0;
        }
    fmt::print(
        "Agent on a sample installation of volume {}: database {:.0f} MB, backup {:.0f} MB "
        "(zipped: ours {:.0f} MB, zip -6 {:.0f} MB), {} XML files of {:.0f} MB\n",
        volume, databaseMb, fbkMb, zipMb, theirZipMb, xmlFiles, xmlMb);
    fmt::print("medians of {} round(s), ours and the baseline's taking turns to go first\n",
               rounds);
    fmt::print("\n{:<34} {:>8} {:>8} {:>6} {:>7} {:>8} {:>8}\n", "job (baseline)", "ours s",
               "base s", "ratio", "target", "ours MB", "base MB");
    // The ratio is ours over the baseline's seconds; the row's target, when above 0, is the
    // ceiling that ratio is compared to.
    for (const auto& r : results)
        fmt::print("{:<34} {:8.2f} {:8.2f} {:6.2f} {:>7} {:8.1f} {:8.1f}\n", r.job, r.ours.seconds,
                   r.theirs.seconds, r.ours.seconds / r.theirs.seconds,
                   r.target > 0 ? fmt::format("<= {:.2f}", r.target) : "", r.ours.peakMegabytes,
                   r.theirs.peakMegabytes);
    for (const auto& n : notes) fmt::print("{}\n", n);
    fmt::print(
        "(the archive runs in a forked child: its peak includes the benchmark's own "
        "pages)\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string volume = "shop";
    std::optional<fs::path> dir, from;
    int rounds = 1;
    std::set<std::string> jobs{"backup", "verify", "archive"};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--volume" && i + 1 < argc)
            volume = argv[++i];
        else if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::stoi(argv[++i]));
        else if (arg == "--jobs" && i + 1 < argc) {
            jobs.clear();
            std::string list = argv[++i];
            // The loop allows at == size, so a trailing comma yields an empty job name, which no
            // wanted() call asks for. For "backup,verify" the first comma is at 6, giving "backup"
            // and at = 7. No further comma is found, so comma becomes 13, giving "verify", and at
            // = 14 ends the loop.
            for (size_t at = 0; at <= list.size();) {
                const size_t comma = std::min(list.find(',', at), list.size());
                jobs.insert(list.substr(at, comma - at));
                at = comma + 1;
            }
        } else if (arg == "--sample" && i + 1 < argc)
            from = fs::absolute(argv[++i]);
        else
            dir = fs::absolute(arg);
    }
    // An argument that is no known option is taken as DIR, and the last such argument wins.
    return bench::inFolder("shop_agent_bench", dir, [&](const fs::path& root) {
        return run(root, volume, from, rounds, jobs);
    });
}
