#pragma once
// Folder copies of the billing images (used by the deploy stage and by the alignment). They
// report nothing: a missing source copies nothing, a failed copy leaves the target as it was.
#include <string>

namespace quor::release {

// Copies every file directly in `source` (not its subfolders) into `target`, overwriting;
// creates `target` with its missing parents first, even when `source` does not exist.
void CopiarArquivosPasta(const std::string& source, const std::string& target);

// origem + "Cobranca/Logos" into destino + "Cobranca/Logos" (both folders with a trailing
// separator).
void CopiarCobrancaLogo(const std::string& origem, const std::string& destino);
// origem + "Cobranca/ImgLayout" into destino + "Cobranca/ImgLayout".
void CopiarCobrancaImgLayout(const std::string& origem, const std::string& destino);

}  // namespace quor::release
