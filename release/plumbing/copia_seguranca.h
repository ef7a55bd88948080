#pragma once
// The database copy before the update (the bottom layer: the installation's headless stage and the
// window both show it): a verbose backup of the installation's Quor.fdb into
// Quor.fbk beside it, through the database server's backup service. The flow lives here; its
// windows (or the console) only show it through CopiaSegurancaView. A failed copy is reported
// to the operator and never stops the update.
#include <functional>
#include <string>
#include <utility>

#include "db/service_backup.h"
#include "plumbing/operator.h"

namespace quor::release {

// aEnderecoBanco is the installation folder as the folder box shows it (no trailing separator).
std::string arquivoBancoCopia(const std::string& aEnderecoBanco);   // .../Quor.fdb
std::string arquivoBackupCopia(const std::string& aEnderecoBanco);  // .../Quor.fbk

// The backup service request: the database file on the local server ("localhost") as user
// sysdba with the installation's password, into the backup file. An installation whose
// Conexao.ini names no server (IP_SERVIDOR empty: the database is opened in-process) is copied
// through the embedded engine's own service manager instead.
db::ServiceBackupRequest pedidoCopiaSeguranca(const std::string& aEnderecoBanco);

// What the copy shows while it runs.
class CopiaSegurancaView {
public:
    virtual ~CopiaSegurancaView() = default;
    // Shows the status window with this message, painted at once.
    virtual void mostraStatus(const std::string& mensagem) = 0;
    virtual void fechaStatus() = 0;
    // Enables or disables the start and close buttons together.
    virtual void HabilitarBotoes(bool habilitar) = 0;
    // One progress message of the backup service (mmoProgresso).
    virtual void linhaProgresso(const std::string& linha) = 0;
    // Returns when the operator has closed the box.
    virtual void mensagem(const MessageBoxRequest& request) = 0;
    // Ends the copy window's display.
    virtual void fecha() = 0;
};

// Runs the backup; on an error enables the buttons and shows "Erro ao gerar backup!\r\n" with
// the server's message. True when the backup ended without error.
bool GerarBackup(const db::ServiceBackupRequest& pedido, CopiaSegurancaView& view);

// Status window, backup, success box, then closes the status and the copy window in every
// case. True when the backup ended without error.
bool IniciarCopiaDeSeguranca(const db::ServiceBackupRequest& pedido, CopiaSegurancaView& view);

// The copy without windows: the status text as a progress text and the service's messages
// handed to `linhas` (empty: dropped); boxes go to the operator.
class CopiaSegurancaConsole : public CopiaSegurancaView {
public:
    CopiaSegurancaConsole(Operator& op, std::function<void(const std::string&)> linhas)
        : op_(op), linhas_(std::move(linhas)) {}
    void mostraStatus(const std::string& mensagem) override;
    void fechaStatus() override {}
    void HabilitarBotoes(bool) override {}
    void linhaProgresso(const std::string& linha) override;
    void mensagem(const MessageBoxRequest& request) override;
    void fecha() override {}

private:
    Operator& op_;
    std::function<void(const std::string&)> linhas_;
};

}  // namespace quor::release
