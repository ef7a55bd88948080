/*
 * Carries out the schedule's actions by passing each one to the agent's controllers. It reads the
 * configuration from the folders, looks up the issuer and keeps it for the jobs, and checks,
 * builds and records the monthly XML archive. It also closes the database connection and starts a
 * backup job. agentTimeOfDay subtracts the start of the current day from the agent's local time.
 */
#include "schedule/agent_actions.h"

#include "config/clock.h"
#include "config/conexao.h"
#include "config/configuracao.h"
#include "config/emitente.h"
#include "config/extra_controller.h"
#include "jobs/backup_job.h"
#include "jobs/envio_mensal_xml.h"

namespace quor::agent::schedule {

void AgentActions::loadConfiguration() {
    setConfiguracao(TConfiguracaoController::PegaConfiguracao(folders_));
}

IssuerSummary AgentActions::readIssuer() {
    std::shared_ptr<const TEmitenteVO> emitente = TEmitenteController::Find();
    setEmitente(emitente);
    return {emitente->FFantasia, emitente->FCnpj, emitente->FRazSocial};
}

bool AgentActions::monthlyArchiveRecorded() {
    return TEnvioMensalXML_R2Controller::checkEnvioMensalXML_R2();
}

bool AgentActions::buildMonthlyArchive() {
    // Without a PARAMETROS row the period cannot be recorded: the line is logged and the backups
    // still run.
    try {
        TEnvioMensalXML_R2Controller::exigeRegistroParametros();
    } catch (const AgentError&) {
        // A missing parameters record counts as an incomplete archive. The period is then not
        // recorded, and the schedule goes on as if the archive step had succeeded.
        return false;
    }
    return TEnvioMensalXML_R2Controller::comandaZIPEnvioMensalXML_R2();
}

void AgentActions::recordMonthlyArchive() {
    TEnvioMensalXML_R2Controller::updateEnvioMensalXML_R2();
}

void AgentActions::closeConnection() {
    TInstanciaController::GetInstance().Conexao().Desconectar();
}

void AgentActions::startBackup(const std::string& trigger) {
    TBackuptIntegracaoController::comandaBackpIntegra(trigger);
}

TimeOfDay agentTimeOfDay() {
    const LocalDateTime now = agentNow();
    // Flooring to whole days gives local midnight, so at 16:30 the result is 59,400,000 ms.
    return now - std::chrono::floor<std::chrono::days>(now);
}

}  // namespace quor::agent::schedule
