// The monthly NFC-e archive of 20,000 XML files of 3 to 8 KB, built as the agent builds it (period
// query on the local server, staged copies, libzip) against Info-ZIP `zip -j -6` of the same files
// in one run. Prints the wall-time ratio (target <= 1.5: the agent also queries and stages).
//   agent_xml_archive_bench [number of files, default 20000]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "config/clock.h"
#include "config/conexao.h"
#include "config/configuracao.h"
#include "jobs/envio_mensal_xml.h"
#include "platform/ini_file.h"
#include "platform/process.h"
#include "support/temp_dir.h"
#include "support/test_database.h"
#include "zip/zip_archive.h"

namespace fs = std::filesystem;
using namespace quor;
using Clock = std::chrono::steady_clock;

namespace {

// Pads the decimal number with leading zeros to 44 characters: n = 123 gives 41 zeros followed by
// "123". This is the same text LPAD(:I, 44, '0') stores for row I, so each row's access key names
// a file written below.
std::string accessKey(int n) {
    const auto tail = std::to_string(n);
    return std::string(44 - tail.size(), '0') + tail;
}

std::string xmlDocument(const std::string& key, std::mt19937& random) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\"><NFe><infNFe Id=\"NFe" +
        key + "\"><ide><cUF>52</cUF><mod>65</mod></ide>";
    // random() % 30 is 0 to 29, so each document has 8 to 37 items.
    const int items = 8 + static_cast<int>(random() % 30);  // about 3 to 8 KB
    for (int i = 1; i <= items; ++i)
        xml += "<det nItem=\"" + std::to_string(i) + "\"><prod><cProd>" +
               std::to_string(random() % 99999) + "</cProd><xProd>PRODUTO " +
               std::to_string(random() % 5000) +
               "</xProd><NCM>22021000</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom>"
               "<vUnCom>" +
               std::to_string(random() % 10000) + ".00</vUnCom></prod></det>";
    return xml + "<Signature>" + std::to_string(random()) + "</Signature></infNFe></NFe></nfeProc>";
}

// Wall time on the steady clock, covering everything `work` does.
double secondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::atoi(argv[1]) : 20000;
    test::TempDir root;
    const fs::path agentDir = root / "QUOR";
    const fs::path xmlDir = agentDir / "XML_NFCe";
    fs::create_directories(xmlDir);
    fs::create_directories(agentDir / "R2");

    test::TestDatabase database(test::Engine::Server);
    database.run(
        "CREATE TABLE NFCE (ID INTEGER NOT NULL PRIMARY KEY, NFCE_CHAVE_ACESSO VARCHAR(44), "
        "DATA_VENDA DATE, NFCE_AMBIENTE INTEGER, NFCE_STATUS VARCHAR(30), NFCE_MODELO CHAR(2));\n"
        "CREATE TABLE FRENTE (ID INTEGER NOT NULL PRIMARY KEY, NFCE_CHAVE_ACESSO VARCHAR(44), "
        "DATA_VENDA DATE, NFCE_AMBIENTE INTEGER, NFCE_STATUS VARCHAR(30), NFCE_MODELO CHAR(2));\n");
    // One EXECUTE BLOCK inserts all rows on the server. Every row is dated 2025-03-15, which lies
    // inside the March period queried below, so every written file is a match.
    database.connection().execute(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(files) +
        ") DO BEGIN INSERT INTO NFCE VALUES (:I, LPAD(:I, 44, '0'), '2025-03-15', 1, "
        "'AUTORIZADO', '65'); I = I + 1; END END");

    // The fixed seed 7 gives the same file contents on every run. Both archivers therefore
    // compress identical bytes from one run to the next.
    std::mt19937 random(7);
    uint64_t bytes = 0;
    for (int i = 1; i <= files; ++i) {
        const auto key = accessKey(i);
        const auto xml = xmlDocument(key, random);
        bytes += xml.size();
        // Names are key + "-nfe.xml", the same names the baseline's command line lists.
        std::ofstream(xmlDir / (key + "-nfe.xml"), std::ios::binary) << xml;
    }

    // The ini must be saved before PegaConfiguracao reads it. It points the agent's connection at
    // the test server's database file and port.
    platform::IniFile ini(agentDir / "Conexao.ini");
    ini.write("CONEXAO", "IP_SERVIDOR", "127.0.0.1");
    ini.write("CONEXAO", "RETAGUARDA", database.file().string());
    ini.write("CONEXAO", "PORTA", test::testDbPort());
    ini.save();
    agent::setConfiguracao(agent::TConfiguracaoController::PegaConfiguracao(agentDir));

    // The staging folder sits outside the agent's folder and is created before the timed run.
    const fs::path staging = root / "XML_ZIP";
    fs::create_directories(staging);
    const fs::path ours = agentDir / "R2" / "XML_NFCe_01032025a31032025.zip";
    // The timed call covers the period query, the staged copies and the libzip archive, all in one
    // measurement.
    const double oursSeconds = secondsOf([&] {
        agent::TEnvioMensalXML_R2Controller::FnXMLVendasPeriodoNFCe(
            xmlDir, staging, std::chrono::year(2025) / 3 / 1, std::chrono::year(2025) / 3 / 31,
            ours);
    });
    // Closes the connection the agent's query opened before the baseline is timed.
    agent::TInstanciaController::GetInstance().Conexao().Desconectar();

    // -j stores bare file names. The names are relative, so the process runs with its working
    // folder set to the XML folder.
    std::vector<std::string> command{"zip", "-q", "-j", "-6", (root / "baseline.zip").string()};
    for (int i = 1; i <= files; ++i) command.push_back(accessKey(i) + "-nfe.xml");
    platform::ProcessOptions options;
    options.workingDir = xmlDir;
    const double baselineSeconds = secondsOf([&] {
        // A failing zip only prints a message; its time is still used in the ratio.
        if (platform::runAndWait(command, options).exitCode != 0)
            std::fprintf(stderr, "zip failed\n");
    });

    std::printf("files: %d, %.1f MB of XML\n", files, bytes / 1048576.0);
    // Entries are listed after timing, so reading the archive back is not part of our measured
    // time.
    std::printf("ours (query + staging + libzip): %.2f s, %zu entries\n", oursSeconds,
                zip::listZip(ours).size());
    std::printf("baseline (zip -j -6):            %.2f s\n", baselineSeconds);
    // A ratio above 1 means ours took longer than the baseline.
    std::printf("wall-time ratio ours/baseline: %.3f (target <= 1.5)\n",
                oursSeconds / baselineSeconds);
    return 0;
}
