// The backup agent on a sample installation holding a shop's volume of data (quor-sample
// --volume), each job against the tools it stands beside, with wall time and peak memory:
//   backup       `Cofrex --no-gui --backup-now` (backup tool, zip, read-back)
//                against `gbak -b` followed by `zip -6` of the same database
//   XML archive  the monthly archives of the month's NFC-e and NF-e XML files
//                against `zip -j -6` of the same files
//   verify       `Cofrex --no-gui --verify` of the backup archive against `gbak -c` of the same
//                backup
//
//   shop_agent_bench [--volume shop|large|small] [--sample ROOT] [DIR]
//     ROOT an installation quor-sample made at build 9100 (its data is copied, not generated)
//     DIR  keeps the installation and the outputs (default: a temporary folder)
#include <fmt/format.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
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

namespace {

using namespace quor;
namespace fs = std::filesystem;

struct Comparison {
    std::string job;
    bench::MeasuredRun ours, theirs;
    double target;
};

bench::MeasuredRun sum(const bench::MeasuredRun& a, const bench::MeasuredRun& b) {
    return {a.exitCode != 0 ? a.exitCode : b.exitCode, a.seconds + b.seconds,
            std::max(a.peakMegabytes, b.peakMegabytes)};
}

void check(const bench::MeasuredRun& run, const std::string& what, const fs::path& errors) {
    if (run.exitCode != 0)
        throw std::runtime_error(
            fmt::format("{} exited with {}:\n{}", what, run.exitCode, test::slurp(errors)));
}

// `work` in a child process of its own (fork), with its wall time and peak memory.
bench::MeasuredRun forked(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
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
    wait4(pid, &status, 0, &usage);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            usage.ru_maxrss / 1024.0};
}

std::vector<std::string> zipCommand(const fs::path& zip, const fs::path& folder) {
    std::vector<std::string> command{"zip", "-q", "-j", "-6", zip.string()};
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(folder)) files.insert(e.path().string());
    command.insert(command.end(), files.begin(), files.end());
    return command;
}

int run(const fs::path& root, const std::string& volume, const std::optional<fs::path>& from) {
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
    fs::copy_file(quor::test::binaryDir() / "agent" / "Cofrex", agentDir / "Cofrex",
                  fs::copy_options::overwrite_existing);
    fs::create_symlink("/usr/bin/gbak", agentDir / "gbak");
    const std::vector<std::string> env{"QUOR_DB_PASSWORD=" + password,
                                       "HOME=" + (root / "home").string()};
    fs::create_directories(root / "home");
    const fs::path out = root / "outputs";
    fs::create_directories(out);
    fs::permissions(out, fs::perms::all, fs::perm_options::replace);
    const double databaseMb = fs::file_size(s.database) / 1048576.0;
    std::vector<Comparison> results;

    // Backup.
    const auto backup =
        bench::runMeasured({(agentDir / "Cofrex").string(), "--no-gui", "--backup-now"},
                           out / "backup.out", out / "backup.err", env);
    check(backup, "Cofrex --backup-now", out / "backup.err");
    fs::path archive;
    for (const auto& e : fs::directory_iterator(agentDir / "R2"))
        if (e.path().extension() == ".zip") archive = e.path();
    const std::string database =
        db::ConnectionParams::composeDatabase(options.host, options.port, s.database.string());
    const fs::path fbk = out / "baseline.fbk";
    const std::vector<std::string> isc{"ISC_USER=SYSDBA", "ISC_PASSWORD=" + password};
    const auto gbakB = bench::runMeasured({"gbak", "-b", database, fbk.string()},
                                          out / "gbak-b.out", out / "gbak-b.err", isc);
    check(gbakB, "gbak -b", out / "gbak-b.err");
    const auto zip6 =
        bench::runMeasured({"zip", "-q", "-6", (out / "baseline.zip").string(), fbk.string()},
                           out / "zip.out", out / "zip.err");
    check(zip6, "zip -6", out / "zip.err");
    results.push_back({"backup (gbak -b + zip -6)", backup, sum(gbakB, zip6), 1.1});
    const double fbkMb = fs::file_size(fbk) / 1048576.0;
    const double zipMb = fs::file_size(archive) / 1048576.0;
    const double theirZipMb = fs::file_size(out / "baseline.zip") / 1048576.0;

    // Verify.
    const auto verify = bench::runMeasured(
        {(agentDir / "Cofrex").string(), "--no-gui", "--verify", archive.string()},
        out / "verify.out", out / "verify.err", env);
    check(verify, "Cofrex --verify", out / "verify.err");
    const auto restored = db::ConnectionParams::composeDatabase(options.host, options.port,
                                                                (out / "restored.fdb").string());
    const auto gbakC = bench::runMeasured({"gbak", "-c", fbk.string(), restored},
                                          out / "gbak-c.out", out / "gbak-c.err", isc);
    check(gbakC, "gbak -c", out / "gbak-c.err");
    results.push_back({"verify (gbak -c)", verify, gbakC, 1.1});
    fs::remove(out / "restored.fdb");
    fs::remove(fbk);
    fs::remove(out / "baseline.zip");

    // The monthly archive of December.
    using namespace std::chrono;
    const year_month_day first = year(sample::kAnoGerado) / December / 1;
    const year_month_day last = year(sample::kAnoGerado) / December / 31;
    const fs::path staging = root / "XML_ZIP";
    fs::create_directories(staging);
    const auto mensal = forked([&] {
        agent::setConfiguracao(agent::TConfiguracaoController::PegaConfiguracao(agentDir));
        agent::TEnvioMensalXML_R2Controller::FnXMLVendasPeriodoNFCe(
            agentDir / "XML_NFCe", staging, first, last, out / "XML_NFCe.zip");
        agent::TEnvioMensalXML_R2Controller::DeleteArquivos(staging);
        agent::TEnvioMensalXML_R2Controller::FnXMLVendasPeriodoNFe(agentDir / "XML", staging, first,
                                                                   last, out / "XML_NFe.zip");
        agent::TInstanciaController::GetInstance().Conexao().Desconectar();
    });
    check(mensal, "the monthly archive", out / "none");
    const auto zipNfce =
        bench::runMeasured(zipCommand(out / "base_NFCe.zip", agentDir / "XML_NFCe"),
                           out / "zipx.out", out / "zipx.err");
    const auto zipNfe = bench::runMeasured(zipCommand(out / "base_NFe.zip", agentDir / "XML"),
                                           out / "zipx.out", out / "zipx.err");
    results.push_back({"monthly XML archive (zip -j -6)", mensal, sum(zipNfce, zipNfe), 1.2});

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
    fmt::print("\n{:<34} {:>8} {:>8} {:>6} {:>7} {:>8} {:>8}\n", "job (baseline)", "ours s",
               "base s", "ratio", "target", "ours MB", "base MB");
    for (const auto& r : results)
        fmt::print("{:<34} {:8.2f} {:8.2f} {:6.2f} {:>7} {:8.1f} {:8.1f}\n", r.job, r.ours.seconds,
                   r.theirs.seconds, r.ours.seconds / r.theirs.seconds,
                   fmt::format("<= {:.2f}", r.target), r.ours.peakMegabytes,
                   r.theirs.peakMegabytes);
    fmt::print(
        "(the archive runs in a forked child: its peak includes the benchmark's own "
        "pages)\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string volume = "shop";
    std::optional<fs::path> dir, from;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--volume" && i + 1 < argc)
            volume = argv[++i];
        else if (arg == "--sample" && i + 1 < argc)
            from = fs::absolute(argv[++i]);
        else
            dir = fs::absolute(arg);
    }
    return bench::inFolder("shop_agent_bench", dir,
                           [&](const fs::path& root) { return run(root, volume, from); });
}
