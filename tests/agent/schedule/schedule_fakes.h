#pragma once
// Simulated days for the agent's schedule: a TimerQueue driven by hand, a wall clock that follows
// it (and can jump ahead while the machine sleeps), and actions and a view that write what they
// were asked to do, with the simulated time, into one journal.
#include <fmt/format.h>

#include <chrono>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "schedule/backup_schedule.h"
#include "schedule/timer_queue.h"

namespace quor::agent::schedule::simulation {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

// A moment of the simulation: day 1 is the day the agent starts.
inline milliseconds at(int day, int h, int m, int s = 0, int ms = 0) {
    return hours(24 * (day - 1) + h) + minutes(m) + seconds(s) + milliseconds(ms);
}

class SimulatedDays {
public:
    explicit SimulatedDays(milliseconds startOfDay1) : start_(startOfDay1) {}

    TimerQueue queue;

    milliseconds wallTime() const { return start_ + slept_ + queue.elapsed(); }
    TimeOfDay timeOfDay() const { return wallTime() % hours(24); }
    std::function<TimeOfDay()> clock() const {
        return [this] { return timeOfDay(); };
    }
    // "d2 11:00:30", with ".zzz" when the milliseconds are not zero.
    std::string stamp() const {
        const auto t = wallTime();
        const auto ms = (t % seconds(1)).count();
        auto text = fmt::format("d{} {:02}:{:02}:{:02}", t / hours(24) + 1, (t / hours(1)) % 24,
                                (t / minutes(1)) % 60, (t / seconds(1)) % 60);
        return ms ? fmt::format("{}.{:03}", text, ms) : text;
    }

    // The agent runs until the given moment.
    void runUntil(milliseconds moment) { queue.advance(moment - wallTime()); }
    // The machine sleeps until the given moment: the wall clock jumps, the timers do not count.
    void sleepUntil(milliseconds moment) { slept_ += moment - wallTime(); }

private:
    milliseconds start_;
    milliseconds slept_{0};
};

struct Journal {
    std::vector<std::string> lines;

    std::vector<std::string> select(std::initializer_list<std::string_view> prefixes,
                                    bool withoutStamp) const {
        std::vector<std::string> out;
        for (const auto& line : lines) {
            const auto eventStart = line.find(' ', line.find(' ') + 1) + 1;
            const std::string_view event = std::string_view(line).substr(eventStart);
            for (auto prefix : prefixes) {
                if (event.starts_with(prefix)) {
                    out.emplace_back(withoutStamp ? event : std::string_view(line));
                    break;
                }
            }
        }
        return out;
    }
    void add(const SimulatedDays& days, const std::string& what) {
        lines.push_back(days.stamp() + " " + what);
    }
    // The lines whose event (the text after the stamp) starts with one of the prefixes.
    std::vector<std::string> only(std::initializer_list<std::string_view> prefixes) const {
        return select(prefixes, false);
    }
    // The same lines without their stamps.
    std::vector<std::string> events(std::initializer_list<std::string_view> prefixes) const {
        return select(prefixes, true);
    }
    std::vector<std::string> only(std::string_view prefix) const { return only({prefix}); }
};

class FakeActions : public ScheduleActions {
public:
    FakeActions(SimulatedDays& days, Journal& journal) : days_(days), journal_(journal) {}

    bool configurationFails = false;
    int issuerFailuresLeft = 0;
    bool archiveRecorded = false;
    bool archiveBuildRuns = true;
    bool archiveCheckFails = false;
    bool archiveRecordFails = false;
    IssuerSummary issuer{"Mercado Sol", "12345678000199", "Mercado Sol Ltda"};

    void loadConfiguration() override {
        log("configuration");
        if (configurationFails) throw std::runtime_error("config unreadable");
    }
    IssuerSummary readIssuer() override {
        if (issuerFailuresLeft > 0) {
            --issuerFailuresLeft;
            log("issuer failed");
            throw std::runtime_error("Erro ao consultar Emitente!");
        }
        log("issuer");
        return issuer;
    }
    bool monthlyArchiveRecorded() override {
        log("archive check");
        if (archiveCheckFails) throw std::runtime_error("check failed");
        return archiveRecorded;
    }
    bool buildMonthlyArchive() override {
        log("archive build");
        return archiveBuildRuns;
    }
    void recordMonthlyArchive() override {
        log("archive record");
        if (archiveRecordFails) throw std::runtime_error("update failed");
    }
    void closeConnection() override { log("disconnect"); }
    void startBackup(const std::string& trigger) override { log("backup " + trigger); }

private:
    void log(const std::string& what) { journal_.add(days_, what); }
    SimulatedDays& days_;
    Journal& journal_;
};

class RecordingView : public ScheduleView {
public:
    RecordingView(SimulatedDays& days, Journal& journal) : days_(days), journal_(journal) {}
    void attachLog() override { log("attach log"); }
    void logAvailable() override { log("log available"); }
    void showIssuer(const std::string& fantasia, const std::string& outros) override {
        log("issuer shown: " + fantasia + " | " + outros);
    }
    void startAnimation() override { log("animation"); }
    void notify(const std::string& title, const std::string& message) override {
        log("balloon: " + title + " | " + message);
    }
    void showStatus(const std::string& text) override { log("status: " + text); }
    void showError(const std::string& text) override { log("error: " + text); }

private:
    void log(const std::string& what) { journal_.add(days_, what); }
    SimulatedDays& days_;
    Journal& journal_;
};

// A schedule started at `startOfDay1` with the fakes above.
struct SimulatedAgent {
    explicit SimulatedAgent(milliseconds startOfDay1) : days(startOfDay1) {}
    SimulatedDays days;
    Journal journal;
    FakeActions actions{days, journal};
    RecordingView view{days, journal};
    BackupSchedule schedule{actions, view, days.queue, days.clock()};
};

}  // namespace quor::agent::schedule::simulation
