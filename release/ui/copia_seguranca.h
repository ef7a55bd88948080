#pragma once
// TFCopiaSeguranca: the modal window of the database copy before the update. It starts the copy
// by itself 100 ms after it is created (or earlier from "Iniciar"), shows the backup service's
// messages, reports the outcome and closes. Esc closes it without a copy. The copy's flow is
// IniciarCopiaDeSeguranca of the installation layer; this window only shows it.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "plumbing/copia_seguranca.h"
#include "ui/dialogs.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace quor::release::ui {

class TfrmStatus;

class TFCopiaSeguranca : public QDialog, private CopiaSegurancaView {
    Q_OBJECT
public:
    // `dialogs` (folder browser and message boxes) outlives the window.
    explicit TFCopiaSeguranca(Dialogs& dialogs, QWidget* parent = nullptr);
    ~TFCopiaSeguranca() override;

    // The installation folder as the folder box shows it, without a trailing separator.
    std::string aEnderecoBanco;
    // Told of each box the copy shows (the run keeps them in its log); may be empty.
    std::function<void(const MessageBoxRequest&)> aoMostrarCaixa;

    // Runs the copy and closes the window afterwards, whatever the outcome.
    void IniciarCopiaDeSeguranca();
    // True when the last copy ended without error.
    bool copiaRealizada() const { return copiaRealizada_; }
    // The status window while a copy runs; nullptr otherwise.
    TfrmStatus* status() const { return status_.get(); }

    // Event handlers of the controls.
    void Timer1Timer();
    void btnIniciarClick();
    void Button2Click();
    void BTSairClick();

protected:
    void showEvent(QShowEvent* event) override;
    // A closed window never starts the copy afterwards.
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mostraStatus(const std::string& mensagem) override;
    void fechaStatus() override;
    void HabilitarBotoes(bool habilitar) override;
    void linhaProgresso(const std::string& linha) override;
    void mensagem(const MessageBoxRequest& request) override;
    void fecha() override;

    void createControls();

    Dialogs& dialogs_;
    std::unique_ptr<TfrmStatus> status_;
    bool copiando_ = false;
    bool copiaRealizada_ = false;

    QLabel* LabelTitulo = nullptr;
    QLabel* BTSair = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* edOrigemBackup = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* edDestinoBackup = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* btnIniciar = nullptr;
    QPlainTextEdit* mmoProgresso = nullptr;
    QTimer* Timer1 = nullptr;
};

// Creates the copy window for `aEnderecoBanco`, shows it modally and returns when it has
// closed. True when the copy ended without error. `aoMostrarCaixa`: as the window's.
bool ExecutaCopiaSeguranca(const std::string& aEnderecoBanco, Dialogs& dialogs,
                           std::function<void(const MessageBoxRequest&)> aoMostrarCaixa = {});

}  // namespace quor::release::ui
