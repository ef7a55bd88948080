/*
 * Streams a table file through IbptCsvReader in 64 KiB chunks and turns its errors into a
 * ScriptFileError that names the file. IbptTable keeps every item in memory by collecting them
 * through the reader's callback.
 */
#include "reference_data/ibpt_table.h"

#include "platform/files.h"
#include "reference_data/line_script.h"

namespace quor::release {

LeituraIbpt lerTabelaIbpt(const std::string& path, const IbptCsvReader::OnItem& onItem) {
    IbptCsvReader reader(onItem);
    try {
        platform::RegularFileReader file(path);
        char buffer[65536];
        while (const std::size_t n = file.read(buffer, sizeof buffer)) reader.feed({buffer, n});
        reader.finish();
    } catch (const IbptTableError& e) {
        throw ScriptFileError("Arquivo: " + path + ": não é uma tabela IBPT: " + e.what());
    } catch (const std::system_error&) {
        rethrowAsScriptFileError(path);
    }
    return {reader.linhas(), reader.linhasIgnoradas()};
}

bool IbptTable::AbrirTabela(const std::string& path) {
    IbptCsv csv;
    csv.linhasIgnoradas = lerTabelaIbpt(path, [&csv](IbptItem&& item) {
                              csv.itens.push_back(std::move(item));
                          }).ignoradas;
    // csv_ is replaced only after the whole file was read without throwing, so a refused file
    // leaves the previous items in place.
    csv_ = std::move(csv);
    return !csv_.itens.empty();
}

}  // namespace quor::release
