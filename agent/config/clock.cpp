/*
 * Supplies the agent's local time through a replaceable process-wide clock, and converts between
 * local date-times and their calendar parts. agentClock reads the clock from an atomic slot, so
 * any thread sees a swap by setAgentClock whole. SystemClock reads the machine, while TestClock
 * returns a stored moment under a mutex. makeDateTime builds on midnightOf, and splitDateTime
 * floors to the day before splitting the rest.
 */
#include "config/clock.h"

#include <atomic>
#include <ctime>

namespace quor::agent {

namespace chr = std::chrono;

LocalDateTime SystemClock::now() const {
    const auto sysNow = chr::system_clock::now();
    const std::time_t seconds = chr::system_clock::to_time_t(sysNow);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Only the millisecond part is kept: a system time 1234567 ms past the epoch leaves 567, which
    // is added to the whole seconds that localtime_r gave.
    const auto ms =
        chr::duration_cast<chr::milliseconds>(sysNow.time_since_epoch()) % chr::seconds(1);
    return makeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec, static_cast<int>(ms.count()));
}

LocalDateTime TestClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void TestClock::set(LocalDateTime moment) {
    std::lock_guard lock(mutex_);
    now_ = moment;
}

void TestClock::advance(chr::milliseconds by) {
    std::lock_guard lock(mutex_);
    now_ += by;
}

namespace {
std::atomic<std::shared_ptr<Clock>>& currentClock() {
    static std::atomic<std::shared_ptr<Clock>> clock{std::make_shared<SystemClock>()};
    return clock;
}
}  // namespace

std::shared_ptr<Clock> agentClock() {
    return currentClock().load();
}

void setAgentClock(std::shared_ptr<Clock> clock) {
    // A null clock falls back to a fresh SystemClock, so agentNow always has a clock to call.
    currentClock().store(clock ? std::move(clock) : std::make_shared<SystemClock>());
}

LocalDateTime makeDateTime(int year, unsigned month, unsigned day, int hour, int minute, int second,
                           int millisecond) {
    const LocalDate date{chr::year(year), chr::month(month), chr::day(day)};
    // The parts are added as durations, so out-of-range values carry over: hour 25 lands at 01:00
    // of the next day.
    return midnightOf(date) + chr::hours(hour) + chr::minutes(minute) + chr::seconds(second) +
           chr::milliseconds(millisecond);
}

LocalDate dateOf(LocalDateTime moment) {
    return LocalDate{chr::floor<chr::days>(moment)};
}

LocalDateTime midnightOf(LocalDate date) {
    return LocalDateTime{chr::local_days{date}.time_since_epoch()};
}

DateTimeParts splitDateTime(LocalDateTime moment) {
    // Flooring rather than truncating keeps a moment before the epoch on its own calendar day.
    const auto day = chr::floor<chr::days>(moment);
    const LocalDate date{day};
    const chr::hh_mm_ss time{moment - day};
    return {static_cast<int>(date.year()),
            static_cast<unsigned>(date.month()),
            static_cast<unsigned>(date.day()),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count()),
            static_cast<int>(time.subseconds().count()),
            chr::weekday{day}.c_encoding()};
}

}  // namespace quor::agent
