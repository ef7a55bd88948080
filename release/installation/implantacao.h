#pragma once
// The deploy stage: replaces the suite's executables and desktop shortcuts with the release's
// copies and brings the support files, schemas, report layouts and libraries into place.
// Nothing here reports a failure: a missing source, a locked target or a missing folder leaves
// the file as it was and the stage goes on. Executables and support files are written under a
// temporary name beside the target and renamed into place.
#include <string>
#include <vector>

#include "plumbing/operator.h"
#include "plumbing/suite_programs.h"

namespace quor::release {

// What the deploy stage works with. The folders end with a separator.
struct Implantacao {
    std::string Origem;          // the unpacked release
    std::string Destino;         // the installation folder
    std::string DestinoDesktop;  // the desktop folder (shortcuts)
    OpcoesAtualizacao opcoes;    // the nine program check boxes decide what is copied back
    int aBuildNoBanco = 0;       // the stored build gates the settings and the NFS-e files
};

// Sub-steps 1 to 10: deletes, copies, settings, folder copies, with their run-log and progress
// texts and their pauses.
void ImplantaArquivos(const Implantacao& implantacao, Operator& op);

// The support files the stage brings from the release folder (paths relative to it), and the
// folders whose files it copies.
std::vector<std::string> arquivosDeApoio();
std::vector<std::string> pastasDaRelease();

// Folder copies: every file directly in the source folder (not its subfolders) into the target
// folder, overwriting; the target folder is created with its missing parents even when the
// source does not exist. `origem` and `destino` end with a separator.
// Schemas/NFe, Schemas/MDFe and Schemas/GTIN, each after its run-log line.
void CopiarSchemas(const std::string& origem, const std::string& destino, Operator& op);
// Report into destino + "Report".
void CopiarReports(const std::string& origem, const std::string& destino);
// "DLLs/dlls SAT" into the installation folder itself.
void CopiarDLLsSAT(const std::string& origem, const std::string& destino);

}  // namespace quor::release
