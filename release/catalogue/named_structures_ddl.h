#pragma once
// The two statements the catalogue gives almost every table it creates: the table's generator
// and its key trigger (active, before insert, position 0), which fills a null or 0 ID from the
// generator and keeps any other ID.
#include <string>

namespace quor::release::ddl {

// "CREATE GENERATOR " + name
inline std::string generator(const std::string& name) {
    return "CREATE GENERATOR " + name;
}

// Key trigger `trigger` on `table`, fed by `generatorName`.
inline std::string keyTrigger(const std::string& trigger, const std::string& table,
                              const std::string& generatorName) {
    return "CREATE TRIGGER " + trigger + " FOR " + table +
           " ACTIVE BEFORE INSERT POSITION 0 AS\n"
           "BEGIN\n"
           "  IF ((NEW.ID IS NULL) OR (NEW.ID = 0)) THEN\n"
           "    NEW.ID = GEN_ID(" +
           generatorName +
           ", 1);\n"
           "END";
}

// The usual names: trigger <table>_ID from generator <table>_GEN.
inline std::string keyTrigger(const std::string& table) {
    return keyTrigger(table + "_ID", table, table + "_GEN");
}
inline std::string keyGenerator(const std::string& table) {
    return generator(table + "_GEN");
}

}  // namespace quor::release::ddl
