#include "plumbing/copia_seguranca.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/ini_file.h"
#include "plumbing/data_module.h"

namespace quor::release {

namespace fs = std::filesystem;

namespace {

// True when the installation reaches its database through a server (IP_SERVIDOR set). An
// unreadable or missing Conexao.ini counts as a server installation, the usual set-up.
bool usaServidor(const std::string& aEnderecoBanco) {
    try {
        const fs::path ini = fs::path(aEnderecoBanco) / "Conexao.ini";
        if (!fs::exists(ini)) return true;
        return !platform::IniFile(ini).read("CONEXAO", "IP_SERVIDOR").empty();
    } catch (const std::exception&) {
        return true;
    }
}

}  // namespace

std::string arquivoBancoCopia(const std::string& aEnderecoBanco) {
    return (fs::path(aEnderecoBanco) / "Quor.fdb").string();
}

std::string arquivoBackupCopia(const std::string& aEnderecoBanco) {
    return (fs::path(aEnderecoBanco) / "Quor.fbk").string();
}

db::ServiceBackupRequest pedidoCopiaSeguranca(const std::string& aEnderecoBanco) {
    db::ServiceBackupRequest pedido;
    pedido.host = usaServidor(aEnderecoBanco) ? "localhost" : "";
    pedido.user = "sysdba";
    pedido.password = databasePassword();
    pedido.database = arquivoBancoCopia(aEnderecoBanco);
    pedido.backupFile = arquivoBackupCopia(aEnderecoBanco);
    return pedido;
}

namespace {

// The copy holds the whole shop: it is created private (and never through a link of its name)
// before the backup service writes into it; a server running as its own user gets it as its
// own. Where that cannot be done the service creates the file itself. True when it was created.
bool criaCopiaPrivada(const db::ServiceBackupRequest& pedido) {
    try {
        platform::PrivateFile copia(pedido.backupFile);
        if (pedido.host.empty() || copia.handTo("firebird")) return true;
    } catch (const std::system_error&) {
    }
    std::error_code ignorado;
    fs::remove(pedido.backupFile, ignorado);
    return false;
}

}  // namespace

bool GerarBackup(const db::ServiceBackupRequest& pedido, CopiaSegurancaView& view) {
    view.HabilitarBotoes(false);
    bool criada = false;
    try {
        criada = criaCopiaPrivada(pedido);
        db::runServiceBackup(pedido, [&](const std::string& linha) { view.linhaProgresso(linha); });
        return true;
    } catch (const std::exception& e) {
        // A copy that did not finish is no copy.
        std::error_code ignorado;
        if (criada) fs::remove(pedido.backupFile, ignorado);
        view.HabilitarBotoes(true);
        view.mensagem(
            {"Erro ao gerar backup!\r\n" + std::string(e.what()), "", MessageIcon::Error});
        return false;
    }
}

bool IniciarCopiaDeSeguranca(const db::ServiceBackupRequest& pedido, CopiaSegurancaView& view) {
    bool sucesso = false;
    try {
        view.mostraStatus("Gerando backup do banco...");
        sucesso = GerarBackup(pedido, view);
        if (sucesso) view.mensagem({"Backup realizado com sucesso!", "", MessageIcon::Information});
    } catch (...) {
        // An unexpected failure still ends the copy; the update goes on.
        sucesso = false;
    }
    view.HabilitarBotoes(true);
    view.fechaStatus();
    view.fecha();
    return sucesso;
}

void CopiaSegurancaConsole::mostraStatus(const std::string& mensagem) {
    op_.progress(mensagem);
}

void CopiaSegurancaConsole::linhaProgresso(const std::string& linha) {
    if (linhas_) linhas_(linha);
}

void CopiaSegurancaConsole::mensagem(const MessageBoxRequest& request) {
    op_.messageBox(request);
}

}  // namespace quor::release
