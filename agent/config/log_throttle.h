#pragma once
// Keeps a repeated error from flooding the agent's log (an unreachable database is retried every
// second for as long as it stays down). The first occurrence of an error is written; repeats are
// only counted, and once per calm interval one line gives the count. Lines that are not errors
// pass unchanged, after the counts still pending.
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "config/clock.h"

namespace quor::agent {

class LogThrottle {
public:
    static constexpr std::chrono::minutes kCalmInterval{15};
    // Errors remembered at once; the one seen longest ago is forgotten first.
    static constexpr size_t kTrackedErrors = 32;

    // The messages to write for `message` logged at `now`; empty for a counted repeat.
    std::vector<std::string> admit(const std::string& message, LocalDateTime now);

    // "Mensagem repetida N vezes desde dd/mm hh:nn:ss:zzz: " + message.
    static std::string summary(const std::string& message, long repeats, LocalDateTime since);
    static bool isError(const std::string& message) { return message.starts_with("ERRO: "); }

private:
    struct Seen {
        LocalDateTime lastWritten;
        LocalDateTime firstCounted;
        long counted = 0;
        std::uint64_t lastSeenOrder = 0;
    };
    void flushPending(std::vector<std::string>& out);
    void forgetOldest(std::vector<std::string>& out);

    std::map<std::string, Seen> errors_;
    std::uint64_t order_ = 0;
};

}  // namespace quor::agent
