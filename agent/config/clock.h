#pragma once
// The agent's notion of "now": local wall-clock time with milliseconds. Everything that depends on
// the date or time (log file names, weekday archive names, the monthly period, the daily windows)
// reads it through agentNow(), so tests can run any date.
#include <chrono>
#include <memory>
#include <mutex>

namespace quor::agent {

using LocalDateTime = std::chrono::local_time<std::chrono::milliseconds>;
using LocalDate = std::chrono::year_month_day;

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() const = 0;
};

// The machine's local time.
class SystemClock : public Clock {
public:
    LocalDateTime now() const override;
};

// A clock that stands still at the moment it was given; thread-safe.
class TestClock : public Clock {
public:
    explicit TestClock(LocalDateTime start) : now_(start) {}
    LocalDateTime now() const override;
    void set(LocalDateTime moment);
    void advance(std::chrono::milliseconds by);

private:
    mutable std::mutex mutex_;
    LocalDateTime now_;
};

// The clock the agent reads: the system clock unless replaced. Passing null restores it.
std::shared_ptr<Clock> agentClock();
void setAgentClock(std::shared_ptr<Clock> clock);
inline LocalDateTime agentNow() {
    return agentClock()->now();
}

// Building and taking apart local date-times.
LocalDateTime makeDateTime(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                           int second = 0, int millisecond = 0);
LocalDate dateOf(LocalDateTime moment);
LocalDateTime midnightOf(LocalDate date);

struct DateTimeParts {
    int year;
    unsigned month, day;  // 1-based
    int hour, minute, second, millisecond;
    unsigned weekday;  // 0 = Sunday .. 6 = Saturday
};
DateTimeParts splitDateTime(LocalDateTime moment);

}  // namespace quor::agent
