#pragma once
// The schedule's actions as the agent runs them: configuration, issuer, monthly archive and
// backup job of the agent's core, and the time of day from the agent's clock.
#include <filesystem>
#include <optional>

#include "schedule/backup_schedule.h"
#include "schedule/schedule_actions.h"

namespace quor::agent::schedule {

class AgentActions : public ScheduleActions {
public:
    // agentDir: where Conexao.ini and R2 are; by default the running executable's folder.
    explicit AgentActions(std::optional<std::filesystem::path> agentDir = std::nullopt)
        : agentDir_(std::move(agentDir)) {}

    void loadConfiguration() override;
    IssuerSummary readIssuer() override;
    bool monthlyArchiveRecorded() override;
    bool buildMonthlyArchive() override;
    void recordMonthlyArchive() override;
    void closeConnection() override;
    void startBackup(const std::string& trigger) override;

private:
    std::optional<std::filesystem::path> agentDir_;
};

// The local time of day of the agent's clock.
TimeOfDay agentTimeOfDay();

}  // namespace quor::agent::schedule
