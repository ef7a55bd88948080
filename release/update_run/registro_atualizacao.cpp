/*
 * Keeps the updater's lock, pending-update state, run record and run history in four tables of the
 * database behind the given connection. garanteTabelas must run first, so the tables and the
 * single lock row exist. trava then holds that row locked through a set-aside transaction until
 * liberaTrava or destruction. inicia and conclui open and close the pending update, each in one
 * transaction. write, sendWithEntry and discardFrom append to or trim the run record on the
 * connection that ran the statement, tagging each entry with the gate last set through gate().
 * abreExecucao, buildLida and fechaExecucao maintain this run's history row.
 */
#include "update_run/registro_atualizacao.h"

#include <stdexcept>

namespace quor::release {

namespace {

struct Tabela {
    const char* nome;
    const char* criacao;
};

const Tabela kTabelas[] = {
    // One row: the lock, and the database's identity.
    {"RELEASE_TRAVA",
     "CREATE TABLE RELEASE_TRAVA (ID INTEGER NOT NULL PRIMARY KEY, BANCO VARCHAR(36))"},
    // At most one row: the update under way.
    {"RELEASE_ATUALIZACAO",
     "CREATE TABLE RELEASE_ATUALIZACAO (ID INTEGER NOT NULL PRIMARY KEY, BUILD_LIDA INTEGER, "
     "RELEASE_BUILD INTEGER, GATE_CONCLUIDO INTEGER, INICIO TIMESTAMP)"},
    // Its run record: VALOR holds hex digits (read rows, a refusal, a unit's lines). No key:
    // entries are read in SEQ order and must follow one another, which replay checks, and a key's
    // index would cost every statement of an update one more page written at its commit.
    {"RELEASE_REGISTRO",
     "CREATE TABLE RELEASE_REGISTRO (SEQ INTEGER NOT NULL, GATE INTEGER, TIPO "
     "CHAR(1), IDENTIDADE CHAR(16), ACEITA CHAR(1), VALOR BLOB SUB_TYPE 1)"},
    {"RELEASE_EXECUCAO",
     "CREATE TABLE RELEASE_EXECUCAO (ID INTEGER NOT NULL PRIMARY KEY, INICIO TIMESTAMP, FIM "
     "TIMESTAMP, RELEASE_BUILD INTEGER, BUILD_LIDA INTEGER, ESTACAO VARCHAR(100), SITUACAO "
     "VARCHAR(20), GATE INTEGER)"},
};

// Entry values travel as hex digits: the connection's character set then never touches them.
std::string hex(const std::string& bytes) {
    // Each byte becomes two lowercase digits, high half first. For example, ':' (0x3A) becomes
    // "3a".
    static const char* const kDigits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

int digit(char c) {
    // Only lowercase digits are accepted, matching what hex writes; uppercase throws.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    throw std::runtime_error("run record value malformed");
}

std::string unhex(const std::string& text) {
    // An odd length throws. "3a41" decodes to the two bytes 0x3A and 0x41.
    if (text.size() % 2) throw std::runtime_error("run record value malformed");
    std::string out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2)
        out += static_cast<char>(digit(text[i]) * 16 + digit(text[i + 1]));
    return out;
}

std::optional<int> inteiro(const db::Value& v) {
    // A null column maps to nullopt, and each caller picks its own default.
    if (v.isNull()) return std::nullopt;
    return static_cast<int>(v.asInt());
}

}  // namespace

RegistroAtualizacao::RegistroAtualizacao(db::Connection& connection) : connection_(connection) {}

RegistroAtualizacao::~RegistroAtualizacao() {
    // The set-aside lock transaction goes with the object, so the lock never outlives the record.
    liberaTrava();
}

void RegistroAtualizacao::garanteTabelas() {
    for (const Tabela& t : kTabelas) {
        // Each table is looked up in the system table and created only when absent.
        const auto existe = connection_.scalar(
            "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N", {{"N", t.nome}});
        if (existe && existe->asInt() > 0) continue;
        try {
            connection_.execute(t.criacao);
        } catch (const db::DbError& e) {
            db::rethrowIfConnectionLost(e);
            // A losing race against another run creating the same table surfaces as objectExists
            // and is ignored. A lost connection is rethrown first.
            if (!e.objectExists()) throw;
        }
    }
    try {
        // NOT EXISTS keeps the lock row to one. BANCO gets a fresh UUID at creation, and it is the
        // identity identidade() returns from then on.
        connection_.execute(
            "INSERT INTO RELEASE_TRAVA (ID, BANCO) SELECT 1, UUID_TO_CHAR(GEN_UUID()) FROM "
            "RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM RELEASE_TRAVA WHERE ID = 1)");
    } catch (const db::DbError& e) {
        // Another run inserted it first.
        db::rethrowIfConnectionLost(e);
        // A concurrent insert of the same row arrives as an Other-category error or a lock
        // conflict; both are tolerated, and anything else propagates.
        if (e.category() != db::ErrorCategory::Other && !e.lockConflict()) throw;
    }
}

bool RegistroAtualizacao::trava() {
    // Releasing first means a second call never leaves two lock transactions open.
    liberaTrava();
    auto transacao =
        std::make_unique<db::Transaction>(connection_, db::Transaction::Options{.noWait = true});
    try {
        // The no-op update still locks the row for as long as its transaction stays open.
        connection_.execute("UPDATE RELEASE_TRAVA SET ID = ID WHERE ID = 1");
    } catch (const db::DbError& e) {
        if (e.lockConflict()) return false;
        throw;
    }
    transacao->setAside();
    // Kept in trava_, the transaction and its row lock last until liberaTrava resets the member.
    trava_ = std::move(transacao);
    return true;
}

void RegistroAtualizacao::liberaTrava() noexcept {
    trava_.reset();
}

bool RegistroAtualizacao::emAndamentoNoutra() {
    // Holding the lock here means no other run can. Otherwise, failing to take it means another
    // run holds it.
    if (trava_) return false;
    if (!trava()) return true;
    liberaTrava();
    return false;
}

std::optional<AtualizacaoPendente> RegistroAtualizacao::pendente() {
    const auto rows = connection_.query(
        "SELECT BUILD_LIDA, RELEASE_BUILD, GATE_CONCLUIDO FROM RELEASE_ATUALIZACAO WHERE ID = 1");
    // No row means no pending update. Null columns read as 0.
    if (rows.empty()) return std::nullopt;
    return AtualizacaoPendente{inteiro(rows[0][0]).value_or(0), inteiro(rows[0][1]).value_or(0),
                               inteiro(rows[0][2]).value_or(0)};
}

std::vector<JournalEntry> RegistroAtualizacao::entradas() {
    std::vector<JournalEntry> entradas;
    // The record must start at SEQ 0. For SEQ values 0, 1 and 3, two entries are returned and the
    // walk stops at 3.
    long esperado = 0;
    connection_.forEachRow(
        "SELECT SEQ, TIPO, IDENTIDADE, ACEITA, VALOR FROM RELEASE_REGISTRO ORDER BY SEQ", {},
        [&](const db::Row& r) {
            // Entries follow one another; a gap or a repeat (none is ever made) ends what can be
            // replayed.
            if (r[0].asInt() != esperado++) return false;
            JournalEntry e;
            // TIPO's single character is cast back to the entry kind; an empty TIPO makes at(0)
            // throw.
            e.kind = static_cast<JournalEntry::Kind>(r[1].asString().at(0));
            e.identity = r[2].asString();
            e.accepted = r[3].asString() == "S";
            e.value = unhex(r[4].asString());
            entradas.push_back(std::move(e));
            return true;
        });
    return entradas;
}

std::string RegistroAtualizacao::identidade() {
    const auto v = connection_.scalar("SELECT BANCO FROM RELEASE_TRAVA WHERE ID = 1");
    // Empty when the lock row does not exist yet.
    return v ? v->asString() : std::string();
}

void RegistroAtualizacao::inicia(const std::function<void()>& gravaBuild,
                                 const AtualizacaoPendente& p) {
    db::Transaction transacao(connection_);
    // gravaBuild runs inside the transaction but outside the try. Its own errors therefore pass
    // unchanged, while the record's insert failing becomes RunRecordError.
    gravaBuild();
    try {
        // MATCHING (ID) keeps a single row with ID 1; a later call overwrites it.
        connection_.execute(
            "UPDATE OR INSERT INTO RELEASE_ATUALIZACAO (ID, BUILD_LIDA, RELEASE_BUILD, "
            "GATE_CONCLUIDO, INICIO) VALUES (1, :B, :R, :G, CURRENT_TIMESTAMP) MATCHING (ID)",
            {{"B", p.buildLida}, {"R", p.releaseBuild}, {"G", p.gateConcluido}});
        transacao.commit();
    } catch (const db::DbError& e) {
        throw RunRecordError(e);
    }
}

void RegistroAtualizacao::conclui() {
    try {
        db::Transaction transacao(connection_);
        // Both deletes commit together, so the record and the pending state disappear at once.
        connection_.execute("DELETE FROM RELEASE_REGISTRO");
        connection_.execute("DELETE FROM RELEASE_ATUALIZACAO");
        transacao.commit();
    } catch (const db::DbError& e) {
        throw RunRecordError(e);
    }
}

void RegistroAtualizacao::gate(int numero) {
    gate_ = numero;
}

void RegistroAtualizacao::abreExecucao(int releaseBuild, const std::string& estacao) {
    // The next ID is max + 1, which is 1 on an empty table.
    const auto id = connection_.scalar("SELECT COALESCE(MAX(ID), 0) + 1 FROM RELEASE_EXECUCAO");
    execucao_ = static_cast<int>(id->asInt());
    connection_.execute(
        "INSERT INTO RELEASE_EXECUCAO (ID, INICIO, RELEASE_BUILD, ESTACAO, SITUACAO) VALUES (:ID, "
        "CURRENT_TIMESTAMP, :R, :E, :S)",
        {{"ID", *execucao_},
         {"R", releaseBuild},
         {"E", estacao.substr(0, 100)},
         {"S", kEmAndamento}});
}

void RegistroAtualizacao::buildLida(int build) {
    // With no open row, this and fechaExecucao do nothing.
    if (!execucao_) return;
    connection_.execute("UPDATE RELEASE_EXECUCAO SET BUILD_LIDA = :B WHERE ID = :ID",
                        {{"B", build}, {"ID", *execucao_}});
}

void RegistroAtualizacao::fechaExecucao(const std::string& situacao) noexcept {
    if (!execucao_) return;
    try {
        connection_.execute(
            "UPDATE RELEASE_EXECUCAO SET FIM = CURRENT_TIMESTAMP, SITUACAO = :S, GATE = "
            "COALESCE(:G, GATE) WHERE ID = :ID",
            {{"S", situacao},
             {"G", gate_ > 0 ? db::Param(gate_) : db::Param()},
             {"ID", *execucao_}});
    } catch (...) {
    }
    // Reset even after a failed update, so the row is never closed twice by this object.
    execucao_.reset();
}

void RegistroAtualizacao::marcaInterrompidas() {
    // A killed run's row: the last gate its entries name.
    connection_.execute(
        "UPDATE RELEASE_EXECUCAO SET SITUACAO = :I, GATE = COALESCE((SELECT MAX(GATE) FROM "
        "RELEASE_REGISTRO), GATE) WHERE SITUACAO = :A",
        {{"I", kInterrompida}, {"A", kEmAndamento}});
}

std::vector<ExecucaoHistorico> RegistroAtualizacao::historico() {
    std::vector<ExecucaoHistorico> linhas;
    // The casts return timestamps as text. An open row takes its gate from the run record, because
    // its own GATE column is only written when it closes.
    for (const auto& r : connection_.query(
             "SELECT CAST(INICIO AS VARCHAR(24)), CAST(FIM AS VARCHAR(24)), RELEASE_BUILD, "
             "BUILD_LIDA, ESTACAO, SITUACAO, CASE WHEN "
             "SITUACAO = :A THEN COALESCE((SELECT MAX(GATE) FROM RELEASE_REGISTRO), GATE) ELSE "
             "GATE END FROM RELEASE_EXECUCAO ORDER BY ID DESC",
             {{"A", kEmAndamento}}))
        linhas.push_back({r[0].asString(), r[1].asString(), inteiro(r[2]).value_or(0),
                          inteiro(r[3]), r[4].asString(), r[5].asString(), inteiro(r[6])});
    return linhas;
}

void RegistroAtualizacao::write(db::Connection& connection, long seq, const JournalEntry& e) {
    // One statement for every entry, kept prepared on each connection that writes one: an entry
    // costs one round trip inside its statement's transaction.
    connection.executeKept(
        "INSERT INTO RELEASE_REGISTRO (SEQ, GATE, TIPO, IDENTIDADE, ACEITA, VALOR) VALUES (:SEQ, "
        ":GATE, :TIPO, :IDENTIDADE, :ACEITA, :VALOR)",
        {{"SEQ", seq},
         {"GATE", gate_},
         {"TIPO", std::string(1, static_cast<char>(e.kind))},
         {"IDENTIDADE", e.identity},
         {"ACEITA", e.accepted ? "S" : "N"},
         {"VALOR", e.value.empty() ? db::Param() : db::Param(hex(e.value))}});
}

namespace {

// A statement longer than this goes apart from its entry (the block's text parameter).
constexpr std::size_t kTextoNoBloco = 30000;
// Sends a statement and writes its entry in one round trip, prepared once per connection: the
// statement on line 3 (through EXECUTE STATEMENT, in the block's transaction), the entry's
// insert on line 4. The block position an error names tells a refused statement from a record
// that could not be written.
const std::string kComandoComEntrada =
    "EXECUTE BLOCK (Q VARCHAR(" + std::to_string(kTextoNoBloco) +
    ") CHARACTER SET NONE = :Q, SEQ INTEGER = :SEQ, GATE INTEGER = :GATE, TIPO CHAR(1) = :TIPO, "
    "IDENTIDADE CHAR(16) = :IDENTIDADE) AS\nBEGIN\n"
    "EXECUTE STATEMENT :Q;\n"
    "INSERT INTO RELEASE_REGISTRO (SEQ, GATE, TIPO, IDENTIDADE, ACEITA) VALUES (:SEQ, :GATE, "
    ":TIPO, :IDENTIDADE, 'S');\nEND";
constexpr int kLinhaComando = 3;

}  // namespace

bool RegistroAtualizacao::sendWithEntry(db::Connection& connection, long seq, const JournalEntry& e,
                                        const std::string& sql) {
    // Only accepted entries with no value, whose statement fits the block's 30000-character
    // parameter, go through the block. Otherwise false reports that nothing was sent.
    if (sql.size() > kTextoNoBloco || !e.accepted || !e.value.empty()) return false;
    try {
        connection.executeKept(kComandoComEntrada,
                               {{"Q", sql},
                                {"SEQ", seq},
                                {"GATE", gate_},
                                {"TIPO", std::string(1, static_cast<char>(e.kind))},
                                {"IDENTIDADE", e.identity}});
    } catch (const db::DbError& erro) {
        // A lost connection is rethrown unchanged.
        if (erro.connectionLost()) throw;
        if (db::blockLine(erro) == kLinhaComando) throw db::withoutBlockPosition(erro, sql);
        throw RunRecordError(db::withoutBlockPosition(erro, kComandoComEntrada));
    }
    return true;
}

void RegistroAtualizacao::discardFrom(db::Connection& connection, long seq) {
    // Drops the entry at seq and every later one. With seq 5, the record keeps entries 0 to 4.
    connection.execute("DELETE FROM RELEASE_REGISTRO WHERE SEQ >= :SEQ", {{"SEQ", seq}});
}

}  // namespace quor::release
