#pragma once
// What the schedule starts: the agent's configuration, issuer, monthly archive and backup job.
// AgentActions calls the real ones; tests replace them here and nowhere else.
#include <string>

namespace quor::agent::schedule {

// The issuer's fields the window shows.
struct IssuerSummary {
    std::string fantasia;
    std::string cnpj;
    std::string razSocial;
};

class ScheduleActions {
public:
    virtual ~ScheduleActions() = default;
    // Loads the configuration record once; throws when it cannot be read (already logged).
    virtual void loadConfiguration() = 0;
    // Reads the issuer and keeps it for the jobs; throws when the database cannot be read.
    virtual IssuerSummary readIssuer() = 0;
    // The monthly XML archive: already recorded for the previous month? (throws on a query
    // failure), build it (answers whether it is complete, so the period may be recorded),
    // record the period (throws on failure).
    virtual bool monthlyArchiveRecorded() = 0;
    virtual bool buildMonthlyArchive() = 0;
    virtual void recordMonthlyArchive() = 0;
    // Closes the database connection; the jobs after start-up do not need it.
    virtual void closeConnection() = 0;
    // Starts a backup on its own thread and returns at once; trigger "1", "2" or "3".
    virtual void startBackup(const std::string& trigger) = 0;
};

}  // namespace quor::agent::schedule
