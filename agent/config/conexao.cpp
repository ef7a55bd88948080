/*
 * Opens the agent's database connection on first use from the loaded configuration, and keeps it
 * in a process-wide controller until it is closed.
 */
#include "config/conexao.h"

#include "config/configuracao.h"
#include "config/extra_controller.h"

namespace quor::agent {

TConexao::TConexao() = default;
TConexao::~TConexao() = default;

db::Connection& TConexao::GetConexao() {
    // A failed open leaves the pointer null, so the next call tries again with whatever
    // configuration is then loaded.
    if (!MinhaConexao) {
        const auto configuracao = Configuracao();
        if (!configuracao) throw AgentError("Configuração não carregada");
        // The settings are checked before opening, so a bad Conexao.ini gives its named problem
        // rather than a driver error.
        if (auto problema = problemaConexao(*configuracao)) throw AgentError(*problema);
        db::ConnectionParams params;
        params.database = connectionDatabaseString(*configuracao);
        params.user = "SYSDBA";
        params.password = agentDbPassword();
        params.charset = "UTF8";
        MinhaConexao = db::Connection::open(params);
    }
    return *MinhaConexao;
}

void TConexao::Desconectar() {
    MinhaConexao.reset();
}

TInstanciaController::TInstanciaController() : FConexao(std::make_unique<TConexao>()) {}

TInstanciaController& TInstanciaController::GetInstance() {
    // Lives until the process ends, as the agent's one connection.
    static TInstanciaController* FInstance = new TInstanciaController();
    return *FInstance;
}

}  // namespace quor::agent
