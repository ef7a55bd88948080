#pragma once
// Folder-tree copies that run in the background while the update goes on. Every copy started
// is awaited before the program ends: aguardaCopiasEmSegundoPlano() waits explicitly, and the
// registry waits by itself when the program's static objects are destroyed.
#include <string>

namespace quor::release {

// Starts copying every file and subfolder of `origem` into `destino` (created with its missing
// parents), overwriting, each file written under a temporary name and renamed into place.
// Returns at once; the result carries no information (true when the copy was started). A
// missing source copies nothing; a file that cannot be copied is left as it was.
bool CopiarPastaSubpasta(const std::string& origem, const std::string& destino);

// Returns when every background copy started so far has finished.
void aguardaCopiasEmSegundoPlano();

}  // namespace quor::release
