/*
 * Loads the reference tables from the release folder. Each line-script loader is wrapped in a
 * StatementRunner unit. The NCM_SH load clears its table only once its script reads. The per-state
 * IBPT import reads a state's CSV twice through lerTabelaIbpt: the first pass checks every item
 * against IbptLimits, and the second deletes and inserts that state's rows in one BulkTransaction.
 * reloadIbptTables runs that import for the 27 states and gathers the failures.
 */
#include "reference_data/reference_data.h"

#include <fmt/format.h>

#include <exception>
#include <stdexcept>
#include <utility>

#include "db/prepared_statement.h"
#include "reference_data/ibpt_limits.h"
#include "reference_data/ibpt_table.h"
#include "reference_data/line_script.h"
#include "reference_data/release_files.h"
#include "text/escape.h"

namespace quor::release {

const char* const kEstadosIbpt[27] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                      "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                      "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

namespace {

constexpr const char* kDeleteIbptUf = "DELETE FROM IBPT WHERE UF = :UF";
constexpr const char* kInsertIbpt =
    "INSERT INTO IBPT (UF, NCM, EX, TABELA, DESCRICAO, NACIONAL, IMPORTADO, ESTADUAL, "
    "MUNICIPAL) VALUES (:UF, :NCM, :EX, :TABELA, :DESCRICAO, :NACIONAL, :IMPORTADO, :ESTADUAL, "
    ":MUNICIPAL)";

// The first n characters (not bytes) of UTF-8 text.
std::string firstCharacters(const std::string& s, std::size_t n) {
    // Each step moves past one lead byte and then past its continuation bytes (10xxxxxx), so i
    // stops on a character boundary. For "ção" with n = 2, 'ç' spans two bytes and 'ã' two more,
    // so i stops at 4 and the result is "çã".
    std::size_t i = 0;
    for (std::size_t count = 0; i < s.size() && count < n; ++count) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return s.substr(0, i);
}

// NUMERIC(18,4) takes the rate; four decimals are what the column keeps.
std::string rate(double v) {
    // The value is always written with four decimals, rounded by fmt: 13.456789 becomes "13.4568"
    // and 0.5 becomes "0.5000".
    return fmt::format("{:.4f}", v);
}

// The NCM code is cut to its first 8 characters and the table kind goes as its enum number (NCM 0,
// NBS 1). The description is not cut here; IbptLimits has already refused one that is too long.
db::Params ibptParams(const std::string& uf, const IbptItem& item) {
    return {{"UF", uf},
            {"NCM", firstCharacters(item.Codigo, 8)},
            {"EX", item.Excecao},
            {"TABELA", std::to_string(static_cast<int>(item.Tabela))},
            {"DESCRICAO", item.Descricao},
            {"NACIONAL", rate(item.NacionalFederal)},
            {"IMPORTADO", rate(item.ImportadosFederal)},
            {"ESTADUAL", rate(item.Estadual)},
            {"MUNICIPAL", rate(item.Municipal)}};
}

}  // namespace

ReferenceData::ReferenceData(StatementRunner& run, std::string Origem)
    : run_(run), Origem_(std::move(Origem)) {}

void ReferenceData::InsertCodigosBeneficioFiscal() {
    const std::string file = Origem_ + arquivos::kCodigosBeneficioFiscal;
    // The script is loaded inside the unit, so a ScriptFileError is logged and raised before any
    // line runs. The index logged by afterLine counts from 0, and only lines the database accepted
    // are logged.
    run_.unit("InsertCodigosBeneficioFiscal " + file, [&] {
        runLineScript(run_, loadLineScriptLogged(run_, file), FailureMode::StopAtFirstFailure,
                      [&](std::size_t index, const std::string&) {
                          run_.log("14 Release 9161 ...  " + file + "  " + std::to_string(index));
                      });
    });
}

void ReferenceData::InsertCodigosBeneficioFiscalGO() {
    const std::string file = Origem_ + arquivos::kCodigoBenfGO;
    run_.unit("InsertCodigosBeneficioFiscalGO " + file, [&] {
        runLineScript(run_, loadLineScriptLogged(run_, file), FailureMode::StopAtFirstFailure);
    });
}

void ReferenceData::InsertCodigosBeneficioFiscalDF() {
    const std::string file = Origem_ + arquivos::kCodigoBenfDF;
    run_.unit("InsertCodigosBeneficioFiscalDF " + file, [&] {
        runLineScript(run_, loadLineScriptLogged(run_, file), FailureMode::StopAtFirstFailure);
    });
}

void ReferenceData::InsertNCM_SH() {
    // The table is cleared only when its script can be read; one that cannot keeps the rows and
    // raises once the structure is adjusted.
    const std::string file = Origem_ + arquivos::kTabelaNcmSh;
    run_.unit("InsertNCM_SH " + file, [&] { carregaNCM_SH(file); });
}

void ReferenceData::carregaNCM_SH(const std::string& file) {
    std::vector<std::string> lines;
    std::exception_ptr ilegivel;
    try {
        lines = loadLineScript(file);
    } catch (const ScriptFileError& e) {
        run_.log(scriptNotRunLine(e, file));
        ilegivel = std::current_exception();
    }
    if (!ilegivel) run_.guarded("DELETE FROM NCM_SH", "Limpando TabelaNCM-SH ... ");
    // The ALTER is guarded: once the three columns exist it fails, the failure is swallowed, and
    // the load goes on.
    run_.guarded(
        "ALTER TABLE NCM_SH ADD  UN VARCHAR(     6)  COLLATE NONE, ADD  DESCRICAO_UNIDADE "
        "VARCHAR(   250)  COLLATE NONE, ADD  IPI VARCHAR(    10)  COLLATE NONE",
        "Ajustando estrutura TabelaNCM-SH ... ");
    run_.log("Atualizando TabelaNCM-SH ...  Em:" + file);
    if (ilegivel) std::rethrow_exception(ilegivel);
    // The lines loaded above are reused, so the file is read only once; the returned count
    // includes failed lines.
    const int counter = runCountedLineScript(run_, lines);
    run_.log("Atualizado TabelaNCM-SH ..." + std::to_string(counter) + " NCM Inseridos");
}

void ReferenceData::InsertSQLNovaTabelaNCM2023() {
    const std::string file = Origem_ + arquivos::kNovaIbpt2023;
    run_.unit("InsertSQLNovaTabelaNCM2023 " + file, [&] {
        run_.log("14 Release 9161 carregando sql tabela NCM ...  " + file + "  ");
        runLineScript(run_, loadLineScriptLogged(run_, file), FailureMode::StopAtFirstFailure,
                      [&](std::size_t index, const std::string&) {
                          run_.log("15 Release 9161 Insertando nova tabela NCM ...  " + file +
                                   "  " + std::to_string(index));
                      });
    });
}

// loadLineScript reads and checks the whole file. Only a ScriptFileError gives false; other
// exceptions propagate.
bool ReferenceData::scriptLegivel(const std::string& nome) const {
    try {
        loadLineScript(Origem_ + nome);
        return true;
    } catch (const ScriptFileError&) {
        return false;
    }
}

std::string ReferenceData::FnAjustaMDeImportados() {
    const auto loop = run_.watching("FnAjustaMDeImportados");
    for (const db::Row& row : run_.readRows("SELECT ID, CHAVE FROM MDE"))
        FnVerificaSeJaFoiImportada(row["CHAVE"].asString(), static_cast<int>(row["ID"].asInt()));
    return {};
}

std::string ReferenceData::FnVerificaSeJaFoiImportada(const std::string& aChave, int IdMDe) {
    if (run_.readInteger("select COUNT(*) FROM NOTA_COMPRA where (NFE_CHAVE = :NFE_CHAVE)",
                         {{"NFE_CHAVE", aChave}}) <= 0)
        return {};
    run_.execute("UPDATE MDE SET IMPORTACAO = 'S' WHERE (ID = :ID)", {{"ID", IdMDe}});
    return "S";
}

std::string ReferenceData::FnAtualizaTabelaIBPT(const std::string& aUF) {
    const std::string file =
        Origem_ + "/" + arquivos::kPastaIbpt + "/" + arquivos::kPrefixoIbpt + aUF + ".csv";
    run_.log("Arquivo: " + file);
    const auto loader = run_.watching("FnAtualizaTabelaIBPT " + file);
    // First pass: the whole file is checked, line by line, before the state's rows go: a file
    // that is not a table, or a line the table would refuse, keeps the old rows.
    const IbptLimits limites(run_);
    // Thrown from inside the reader's callback, this ScriptFileError passes through lerTabelaIbpt
    // unchanged, because that function only catches IbptTableError and std::system_error.
    const auto cabe = [&](const IbptItem& item) {
        if (auto problema = limites.problema(item))
            throw ScriptFileError("Arquivo: " + file + ": " + *problema);
    };
    std::size_t itens = 0, lc116 = 0;
    const auto checa = [&](IbptItem&& item) {
        ++itens;
        // LC 116 items count toward itens but are neither checked nor inserted; they appear only
        // in the final log count.
        if (item.Tabela == TabelaIbpt::LC116)
            ++lc116;
        else
            cabe(item);
    };
    const std::size_t linhas = lerTabelaIbpt(file, checa).linhas;
    // Nothing is deleted when no item was read, so a file holding only the header, blank lines or
    // skipped records leaves the state's rows as they were.
    if (itens == 0) {
        run_.log(
            fmt::format("{}: {} linha(s), nenhum item; linhas da tabela mantidas", aUF, linhas));
        return {};
    }
    // Second pass: the state's rows are replaced in one transaction, never appended to (a second
    // import leaves no duplicates) and never left half loaded (a failure or a killed import
    // leaves the old rows).
    db::BulkTransaction transacao(run_.connection().params());
    run_.sendOutside(kDeleteIbptUf, [&] { transacao.execute(kDeleteIbptUf, {{"UF", aUF}}); });
    std::size_t gravados = 0;
    lerTabelaIbpt(file, [&](IbptItem&& item) {
        if (item.Tabela == TabelaIbpt::LC116) return;
        cabe(item);  // the file may have changed since the first pass
        run_.sendOutside(kInsertIbpt,
                         [&] { transacao.execute(kInsertIbpt, ibptParams(aUF, item)); });
        ++gravados;
    });
    // The commit comes only after the second pass has read the whole file, so a line refused on
    // that pass also undoes the delete.
    transacao.commit();
    run_.log(
        fmt::format("{}: {} linha(s) gravada(s) ({} da LC 116 ignorada(s))", aUF, gravados, lc116));
    return {};
}

void ReferenceData::reloadIbptTables() {
    // A state that fails keeps its rows and the others still import; the failures are raised
    // together at the end. A lost server ends the import at once.
    std::string falhas;
    for (const char* uf : kEstadosIbpt) {
        try {
            FnAtualizaTabelaIBPT(uf);
        } catch (const db::ConnectionLostError&) {
            throw;
        } catch (const std::exception& e) {
            const std::string motivo = text::escapeControl(e.what());
            run_.log(std::string(uf) + ": recusado, linhas da tabela mantidas: " + motivo);
            // Failures are joined one per line: with AC and SP failing, the message ends "AC:
            // <reason>\nSP: <reason>".
            falhas += std::string(falhas.empty() ? "" : "\n") + uf + ": " + motivo;
        }
    }
    // With any failure the success box is not shown. The error goes to the caller; runImportIbpt
    // shows it as "Erro" and returns 1.
    if (!falhas.empty())
        throw std::runtime_error("Tabela IBPT não atualizada nos estados:\n" + falhas);
    run_.op().messageBox({"Atualizada com sucesso!", "Release", MessageIcon::Information});
}

}  // namespace quor::release
