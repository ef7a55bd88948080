#pragma once
// Row operations the alignment and the catalogue steps call to make sure catalogue rows exist
// (modules, operation natures, accounts, permissions) and to read single settings. None of them
// catches anything: a failing statement raises db::DbError to the caller, which guards the call.
#include <string>
#include <vector>

#include "plumbing/statement_runner.h"

namespace quor::release {

// One user of the in-memory user list (CDSUsuarios) that AlinhaPermissoesUsuario fills.
struct UsuarioLinha {
    int ID = 0;
    std::string USUARIO;
    std::string SENHA;
    int NIVEL = 0;
};

class RowHelpers {
public:
    explicit RowHelpers(StatementRunner& run) : run_(run) {}

    // Highest USUARIO_MODULOS.ID; 0 when the table is empty.
    int FnPegaMaiorModulo();
    // True when a module with exactly this group and description exists.
    bool ChkExistModulosComplementos(const std::string& vfGrupo, const std::string& vfDescricao);
    // Inserts the module with the next ID and status "Livre".
    void FnInsertModulosComplementos(const std::string& vfGrupo, const std::string& vfDescricao);

    // Highest NATUREZA_OPERACAO.ID; 0 when empty.
    int FnPegaMaiorNaturezaOperacao();
    bool ChkExistNaturezaOperacao(const std::string& vfDescricao);
    // Inserts the nature with the next ID, visible ("S").
    void FnInsertNaturezaOperacao(const std::string& vfDescricao, const std::string& vfTipo,
                                  const std::string& vfCFOP, const std::string& vfTributacao,
                                  const std::string& vfOperacao,
                                  const std::string& vfMovimentaEstoque);

    // Highest INDICE of the debit postable accounts of PLANO_CONTAS; 0 when none.
    int FnPegaMaiorCodigoCentroCusto();
    // True when a debit postable account with this description exists.
    bool FnChkExistConta(const std::string& pNomeConta);
    // CONTA of the first debit postable account with this description; empty when none.
    std::string FnPegaCentroCustoConta(const std::string& pNomeConta);

    // The cost-centre migration: pass 1 then pass 2. The first failure ends it; rows already
    // written stay.
    void MigraCentroCustoPlanoContas();
    // Pass 1: payables of each debit cost centre whose description names an account move from
    // the centre's CONTA to the account's CONTA.
    void RepontaContasPagarCentroCusto();
    // Pass 2: each debit cost centre whose description names no account becomes a new debit
    // account with the next index.
    void CriaContasCentroCusto();
    // The account code of index n: digit 1 "." digit 2 "." digits 3 and 4 (2124 -> "2.1.24",
    // 5 -> "5..", 21245 -> "2.1.24").
    static std::string CodigoConta(int n);

    // PESQUISA_PARTE of the first NFCE_CONFIGURACAO row; empty when there is none.
    std::string FnPegaPesquisaParte();

    // Gives one user one module with status "Livre" unless a row exists (whatever its status).
    // Only the two IDs are used.
    void FnUpdateStatusPermissaoUsuario(const std::string& vfStatusAtual,
                                        const std::string& vfGrupo, const std::string& vfDescricao,
                                        int vfIDModulo, int vfIDUsuario);
    // Gives every user with NIVEL > 0 every module.
    void AlinhaPermissoesUsuario();
    // The snapshot of users the last AlinhaPermissoesUsuario took.
    const std::vector<UsuarioLinha>& CDSUsuarios() const { return CDSUsuarios_; }

private:
    int maiorCodigo(const std::string& sql);

    StatementRunner& run_;
    std::vector<UsuarioLinha> CDSUsuarios_;
};

// The issuer record of Release (the agent has its own). Properties are named after the
// record's fields without their leading F (FUF -> UF, FCRT -> CRT).
struct TEmitenteVO {
    std::string Fantasia;
    std::string RazaoSocial;
    std::string Endereco;
    std::string EnderecoCompleto;  // ENDER + " " + ENDER_NUMERO + " " + BAIRRO
    std::string Numero;
    std::string Complemento;
    std::string Bairro;
    std::string Municipio;
    int CodigoMunicipio = 0;
    std::string CidadeUF;  // MUNICIPIO + "-" + UF
    std::string UF;
    std::string CEP;
    std::string Fone;
    std::string CNPJ;
    std::string IE;
    std::string IM;
    int CRT = 3;
    std::string CNAE;
    std::string EMAIL;
    std::string HomePage;  // never filled
};

// Reads the first EMITENTE row. Without a row: empty texts, CodigoMunicipio 0, CRT 3,
// EnderecoCompleto "  " and CidadeUF "-". Errors reach the caller.
TEmitenteVO CarregaEmitenteGeral(StatementRunner& run);

// The decimal value of Texto, or pDefault when it is not a whole number (empty included).
int ConverteInteiro(const std::string& Texto, int pDefault);

}  // namespace quor::release
