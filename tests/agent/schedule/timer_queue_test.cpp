#include "schedule/timer_queue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace quor::agent::schedule {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;

// Timers named by a letter; each timeout writes "<letter>@<elapsed ms>".
struct Recorder {
    explicit Recorder(TimerQueue& q) : queue(q) {}
    TimerQueue& queue;
    std::vector<std::string> fired;
    std::unique_ptr<Timer> make(char name, std::function<void()> also = {}) {
        return queue.createTimer([this, name, also] {
            fired.push_back(std::string(1, name) + "@" + std::to_string(queue.elapsed().count()));
            if (also) also();
        });
    }
};

TEST(TimerQueue, fires_in_due_order_and_equal_times_in_arming_order) {
    TimerQueue queue;
    Recorder rec(queue);
    auto a = rec.make('a');
    auto b = rec.make('b');
    auto c = rec.make('c');
    c->start(milliseconds(300));
    b->start(milliseconds(200));
    a->start(milliseconds(300));
    EXPECT_EQ(queue.advance(milliseconds(650)), 7);
    // At 600 all three are due; each was re-armed when it last fired, c first.
    EXPECT_THAT(rec.fired,
                ElementsAre("b@200", "c@300", "a@300", "b@400", "c@600", "a@600", "b@600"));
    EXPECT_EQ(queue.elapsed(), milliseconds(650));
}

TEST(TimerQueue, a_callback_can_stop_restart_or_destroy_its_timer) {
    TimerQueue queue;
    Recorder rec(queue);
    std::unique_ptr<Timer> oneShot, restarted, destroyed;
    oneShot = rec.make('o', [&] { oneShot->stop(); });
    restarted = rec.make('r', [&] { restarted->start(milliseconds(1000)); });
    destroyed = rec.make('d', [&] { destroyed.reset(); });
    oneShot->start(milliseconds(100));
    restarted->start(milliseconds(100));
    destroyed->start(milliseconds(100));
    queue.advance(milliseconds(2500));
    EXPECT_THAT(rec.fired, ElementsAre("o@100", "r@100", "d@100", "r@1100", "r@2100"));
    EXPECT_FALSE(oneShot->isActive());
}

TEST(TimerQueue, time_listener_sees_each_timeout_and_the_end_of_advance) {
    TimerQueue queue;
    std::vector<long> seen;
    queue.setTimeListener([&](milliseconds t) { seen.push_back(t.count()); });
    auto t = queue.createTimer([] {});
    t->start(milliseconds(40));
    queue.advance(milliseconds(100));
    EXPECT_THAT(seen, ElementsAre(40, 80, 100));
}

TEST(TimerQueue, run_follows_the_real_clock_until_stopped) {
    TimerQueue queue;
    Recorder rec(queue);
    std::unique_ptr<Timer> slow, fast;
    fast = rec.make('f', [&] { fast->stop(); });
    slow = rec.make('s', [&] { queue.stop(); });
    slow->start(milliseconds(30));
    fast->start(milliseconds(1));
    queue.run();
    ASSERT_EQ(rec.fired.size(), 2u);
    EXPECT_EQ(rec.fired[0].substr(0, 2), "f@");
    EXPECT_EQ(rec.fired[1].substr(0, 2), "s@");
    EXPECT_GE(queue.elapsed(), milliseconds(30));
}

TEST(TimerQueue, stop_from_another_thread_ends_an_idle_run) {
    TimerQueue queue;
    std::thread stopper([&] { queue.stop(); });
    queue.run();  // returns whether stop() came before or during the wait
    stopper.join();
    SUCCEED();
}

}  // namespace
}  // namespace quor::agent::schedule
