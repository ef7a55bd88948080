/*
 * Helpers shared by the build steps. cascadeDeleteTrigger only builds the text of a Firebird
 * trigger, which the caller then runs. writeGeralSettings opens Destino's Conexao.ini, writes each
 * pair into GERAL and saves once. guardedReportingFailure runs one statement: it logs the line on
 * success, and on any refusal other than a lost connection it shows the database's message to the
 * operator.
 */
#include "catalogue/steps_9115_9123_support.h"

#include "platform/ini_file.h"

namespace quor::release {

std::string cascadeDeleteTrigger(const std::string& name, const std::string& table,
                                 const std::string& childTable, const std::string& childColumn) {
    // Worked example: ("TROCA_DELETE", "TROCA", "TROCA_ITENS", "ID_TROCA") yields a trigger whose
    // body is DELETE FROM TROCA_ITENS WHERE ID_TROCA = OLD.ID. The parent table's key must
    // therefore be a column named ID.
    return "CREATE TRIGGER " + name + " FOR " + table +
           "\nACTIVE BEFORE DELETE POSITION 0\nAS\nBEGIN\n  DELETE FROM " + childTable + " WHERE " +
           childColumn + " = OLD.ID;\nEND";
}

void writeGeralSettings(const std::string& Destino, const Settings& settings) {
    platform::IniFile ini(Destino + "Conexao.ini");
    for (const auto& [key, value] : settings) ini.write("GERAL", key, value);
    ini.save();
}

bool guardedReportingFailure(StatementRunner& run, const std::string& sql, const std::string& line,
                             const std::string& failureText) {
    try {
        run.sendOutside(sql, [&] { run.connection().execute(sql); });
        run.log(line);
        return true;
    } catch (const db::DbError& e) {
        db::rethrowIfConnectionLost(e);
        run.op().messageBox(
            {failureText + "\r\n" + e.message(), "Erro", MessageIcon::Information, false});
        return false;
    }
}

}  // namespace quor::release
