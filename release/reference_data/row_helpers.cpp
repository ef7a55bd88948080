/*
 * Small database routines over a StatementRunner, each one fixed SQL text with named parameters.
 * Count queries answer whether a catalogue row exists, a MAX query plus one gives the next ID or
 * index, and inserts write the row. The cost-centre migration builds on these: each pass reads the
 * debit cost centres and matches each one by DESCRICAO against the debit postable accounts. It
 * then either repoints payables or creates the account. Permission alignment pairs every user with
 * NIVEL above 0 with every module, using the same count-then-insert pattern, and keeps the users
 * it read in CDSUsuarios_.
 */
#include "reference_data/row_helpers.h"

namespace quor::release {

namespace {

// kContaExiste and kContaDaDescricao share one WHERE clause, so the account FnChkExistConta finds
// is the same account whose CONTA FnPegaCentroCustoConta reads.
const char* const kContaExiste =
    "select COUNT(*) from PLANO_CONTAS WHERE (DESCRICAO = :vCampo) and (DC = 'D') and (ARVORE = "
    "'CONTA')";
const char* const kContaDaDescricao =
    "select CONTA from PLANO_CONTAS WHERE (DESCRICAO = :vCampo) and (DC = 'D') and (ARVORE = "
    "'CONTA')";
// Each migration pass reads this afresh. The passes use only DESCRICAO, CONTA, TIPO and
// OPERACIONAL of its rows.
const char* const kCentrosDebito = "SELECT * FROM CENTRO_CUSTO where (DC = 'D')";

}  // namespace

// The three FnPegaMaior routines share this: it returns the single value of a MAX query, narrowed
// to int.
int RowHelpers::maiorCodigo(const std::string& sql) {
    return static_cast<int>(run_.readInteger(sql));
}

int RowHelpers::FnPegaMaiorModulo() {
    return maiorCodigo("select MAX(ID) as vMaiorCodigo from USUARIO_MODULOS");
}

bool RowHelpers::ChkExistModulosComplementos(const std::string& vfGrupo,
                                             const std::string& vfDescricao) {
    return run_.readInteger(
               "SELECT COUNT(*) AS QTDE FROM USUARIO_MODULOS WHERE (DESCRICAO = :DESCRICAO) and "
               "(GRUPO = :GRUPO)",
               {{"DESCRICAO", vfDescricao}, {"GRUPO", vfGrupo}}) > 0;
}

void RowHelpers::FnInsertModulosComplementos(const std::string& vfGrupo,
                                             const std::string& vfDescricao) {
    // The new ID is the current maximum plus one, read just before the insert: with IDs 1, 2 and 7
    // the new module gets 8.
    const int id = FnPegaMaiorModulo() + 1;
    run_.execute(
        "INSERT INTO USUARIO_MODULOS (ID, GRUPO, DESCRICAO, STATUS) VALUES (:ID, :GRUPO, "
        ":DESCRICAO, :STATUS)",
        {{"ID", id}, {"GRUPO", vfGrupo}, {"DESCRICAO", vfDescricao}, {"STATUS", "Livre"}});
}

int RowHelpers::FnPegaMaiorNaturezaOperacao() {
    return maiorCodigo("select MAX(ID) as vMaiorCodigo from NATUREZA_OPERACAO");
}

bool RowHelpers::ChkExistNaturezaOperacao(const std::string& vfDescricao) {
    return run_.readInteger(
               "SELECT COUNT(*) AS QTDE FROM NATUREZA_OPERACAO WHERE (NATUREZA_OPERACAO = "
               ":NATUREZA_OPERACAO)",
               {{"NATUREZA_OPERACAO", vfDescricao}}) > 0;
}

void RowHelpers::FnInsertNaturezaOperacao(const std::string& vfDescricao, const std::string& vfTipo,
                                          const std::string& vfCFOP,
                                          const std::string& vfTributacao,
                                          const std::string& vfOperacao,
                                          const std::string& vfMovimentaEstoque) {
    // Same maximum-plus-one rule as FnInsertModulosComplementos, read right before the insert.
    const int id = FnPegaMaiorNaturezaOperacao() + 1;
    run_.execute(
        "INSERT INTO NATUREZA_OPERACAO (ID, NATUREZA_OPERACAO, TIPO, CFOP, TRIBUTACAO, VISIVEL, "
        "OPERACAO, MOVIMENTA_ESTOQUE) VALUES (:ID, :NATUREZA_OPERACAO, :TIPO, :CFOP, "
        ":TRIBUTACAO, :VISIVEL, :OPERACAO, :MOVIMENTA_ESTOQUE)",
        {{"ID", id},
         {"NATUREZA_OPERACAO", vfDescricao},
         {"TIPO", vfTipo},
         {"CFOP", vfCFOP},
         {"TRIBUTACAO", vfTributacao},
         {"VISIVEL", "S"},
         {"OPERACAO", vfOperacao},
         {"MOVIMENTA_ESTOQUE", vfMovimentaEstoque}});
}

int RowHelpers::FnPegaMaiorCodigoCentroCusto() {
    return maiorCodigo(
        "select MAX(INDICE) as vMaiorCodigo from PLANO_CONTAS WHERE (DC = 'D') and (ARVORE = "
        "'CONTA')");
}

bool RowHelpers::FnChkExistConta(const std::string& pNomeConta) {
    return run_.readInteger(kContaExiste, {{"vCampo", pNomeConta}}) > 0;
}

std::string RowHelpers::FnPegaCentroCustoConta(const std::string& pNomeConta) {
    const auto conta = run_.read(kContaDaDescricao, {{"vCampo", pNomeConta}});
    return conta ? conta->asString() : std::string();
}

std::string RowHelpers::CodigoConta(int n) {
    const std::string s = std::to_string(n);
    // parte yields an empty piece when pos lies past the end of the digits, which keeps substr
    // from throwing std::out_of_range: for a one-digit n, parte(2,2) starts past the end and gives
    // "". For 37 the code is "3.7.".
    auto parte = [&](size_t pos, size_t len) { return pos < s.size() ? s.substr(pos, len) : ""; };
    return parte(0, 1) + "." + parte(1, 1) + "." + parte(2, 2);
}

void RowHelpers::RepontaContasPagarCentroCusto() {
    // A centre with no matching account is skipped here and left for pass 2. The CONTA written
    // comes from the same filter that found the account.
    for (const auto& centro : run_.readRows(kCentrosDebito)) {
        const std::string descricao = centro["DESCRICAO"].asString();
        if (!FnChkExistConta(descricao)) continue;
        run_.execute(
            "UPDATE CONTAS_PAGAR SET CENTRO_CUSTO = :CENTRO_CUSTO WHERE (CENTRO_CUSTO = "
            ":CENTRO_OLD)",
            {{"CENTRO_CUSTO", FnPegaCentroCustoConta(descricao)},
             {"CENTRO_OLD", centro["CONTA"].asString()}});
    }
}

void RowHelpers::CriaContasCentroCusto() {
    for (const auto& centro : run_.readRows(kCentrosDebito)) {
        if (FnChkExistConta(centro["DESCRICAO"].asString())) continue;
        // The maximum is read again for every centre, so each insert raises it for the next one:
        // with a highest INDICE of 2124, two new centres get 2125 ("2.1.25") and 2126 ("2.1.26").
        const int indice = FnPegaMaiorCodigoCentroCusto() + 1;
        run_.execute(
            "INSERT INTO PLANO_CONTAS (CONTA,INDICE,ARVORE,DESCRICAO,TIPO,DC,OPERACIONAL) values "
            "(:CONTA,:INDICE,:ARVORE,:DESCRICAO,:TIPO,:DC,:OPERACIONAL)",
            {{"CONTA", CodigoConta(indice)},
             {"INDICE", indice},
             {"ARVORE", "CONTA"},
             {"DESCRICAO", centro["DESCRICAO"].optional()},
             {"TIPO", centro["TIPO"].optional()},
             {"DC", "D"},
             {"OPERACIONAL", centro["OPERACIONAL"].optional()}});
    }
}

void RowHelpers::MigraCentroCustoPlanoContas() {
    // Pass 1 runs first, so it sees only accounts that existed before this call. Payables of a
    // centre whose account pass 2 creates are not repointed in the same call.
    RepontaContasPagarCentroCusto();
    CriaContasCentroCusto();
}

std::string RowHelpers::FnPegaPesquisaParte() {
    const auto valor = run_.read("select PESQUISA_PARTE from NFCE_CONFIGURACAO");
    return valor ? valor->asString() : std::string();
}

void RowHelpers::FnUpdateStatusPermissaoUsuario(const std::string& /*vfStatusAtual*/,
                                                const std::string& /*vfGrupo*/,
                                                const std::string& /*vfDescricao*/, int vfIDModulo,
                                                int vfIDUsuario) {
    const db::Params chave{{"ID_USUARIO", vfIDUsuario}, {"ID_MODULO", vfIDModulo}};
    // Any existing row for this user and module pair leaves the table untouched, whatever its
    // STATUS. Because of this, running AlinhaPermissoesUsuario again inserts no duplicates.
    if (run_.readInteger(
            "SELECT COUNT(*) FROM USUARIO_PERMISSOES WHERE (ID_USUARIO = :ID_USUARIO) and "
            "(ID_MODULO = :ID_MODULO)",
            chave) != 0)
        return;
    run_.execute(
        "INSERT INTO USUARIO_PERMISSOES (ID_USUARIO, ID_MODULO, STATUS) VALUES (:ID_USUARIO, "
        ":ID_MODULO, :STATUS)",
        {{"ID_USUARIO", vfIDUsuario}, {"ID_MODULO", vfIDModulo}, {"STATUS", "Livre"}});
}

void RowHelpers::AlinhaPermissoesUsuario() {
    // Cleared first so the snapshot holds only the users this call read.
    CDSUsuarios_.clear();
    for (const auto& u : run_.readRows("select * from USUARIO where (NIVEL > 0)"))
        CDSUsuarios_.push_back({static_cast<int>(u["ID"].asInt()), u["USUARIO"].asString(),
                                u["SENHA"].asString(), static_cast<int>(u["NIVEL"].asInt())});
    for (const auto& usuario : CDSUsuarios_) {
        // USUARIO_MODULOS is read again for each user: 3 users and 10 modules make 3 module reads
        // and at most 30 inserts.
        for (const auto& modulo : run_.readRows("select * from USUARIO_MODULOS"))
            FnUpdateStatusPermissaoUsuario("Livre", modulo["GRUPO"].asString(),
                                           modulo["DESCRICAO"].asString(),
                                           static_cast<int>(modulo["ID"].asInt()), usuario.ID);
    }
}

}  // namespace quor::release
