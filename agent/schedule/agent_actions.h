#pragma once
// The schedule's actions as the agent runs them: configuration, issuer, monthly archive and
// backup job of the agent's core, and the time of day from the agent's clock.
#include <filesystem>
#include <optional>

#include "config/configuracao.h"
#include "schedule/backup_schedule.h"
#include "schedule/schedule_actions.h"

namespace quor::agent::schedule {

class AgentActions : public ScheduleActions {
public:
    // folders: where Conexao.ini, R2 and the backup tool are (AgentFolders).
    explicit AgentActions(AgentFolders folders = {}) : folders_(std::move(folders)) {}

    void loadConfiguration() override;
    IssuerSummary readIssuer() override;
    bool monthlyArchiveRecorded() override;
    bool buildMonthlyArchive() override;
    void recordMonthlyArchive() override;
    void closeConnection() override;
    void startBackup(const std::string& trigger) override;

private:
    AgentFolders folders_;
};

// The local time of day of the agent's clock.
TimeOfDay agentTimeOfDay();

}  // namespace quor::agent::schedule
