#pragma once
// The agent's one connection to the back-office database (UTF8), behind a lazily created
// singleton. Used from the window's thread only; the backup job never touches it.
#include <memory>
#include <mutex>

#include "db/connection.h"

namespace quor::agent {

class TConexao {
public:
    TConexao();
    virtual ~TConexao();
    // The open connection; opens it from the loaded configuration when it is closed.
    // Throws db::DbError when the database cannot be reached, AgentError without configuration.
    db::Connection& GetConexao();
    // Same as GetConexao: every statement is its own short-lived query on the connection.
    db::Connection& QueryConexao() { return GetConexao(); }
    // Closes the connection when open; the next query reopens it.
    void Desconectar();
    bool conectado() const { return MinhaConexao != nullptr; }

private:
    std::unique_ptr<db::Connection> MinhaConexao;
};

class TInstanciaController {
public:
    // The process-wide instance, created on first use and never freed.
    static TInstanciaController& GetInstance();
    TConexao& Conexao() { return *FConexao; }

private:
    TInstanciaController();
    std::unique_ptr<TConexao> FConexao;
};

}  // namespace quor::agent
