#include "schedule/timer_queue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <memory>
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

// run() on a thread of its own, watched for a bounded time: a run that does not end fails the
// test instead of hanging it. The scene (queue, timers, what they record) is shared with that
// thread, so a run that never ends is left to it rather than destroyed under it.
template <class Scene>
bool runEndsWithin(std::shared_ptr<Scene> scene, std::chrono::seconds limit) {
    std::promise<void> ended;
    auto done = ended.get_future();
    std::thread runner([scene, ended = std::move(ended)]() mutable {
        scene->queue.run();
        ended.set_value();
    });
    if (done.wait_for(limit) == std::future_status::ready) {
        runner.join();
        return true;
    }
    scene->queue.stop();
    runner.detach();
    return false;
}

constexpr std::chrono::seconds kRunLimit{10};

TEST(TimerQueue, run_follows_the_real_clock_until_stopped) {
    struct Scene {
        TimerQueue queue;
        Recorder rec{queue};
        std::unique_ptr<Timer> slow, fast;
    };
    auto scene = std::make_shared<Scene>();
    scene->fast = scene->rec.make('f', [s = scene.get()] { s->fast->stop(); });
    scene->slow = scene->rec.make('s', [s = scene.get()] { s->queue.stop(); });
    scene->slow->start(milliseconds(30));
    scene->fast->start(milliseconds(1));
    ASSERT_TRUE(runEndsWithin(scene, kRunLimit)) << "a timer's stop() did not end run()";
    const auto& fired = scene->rec.fired;
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].substr(0, 2), "f@");
    EXPECT_EQ(fired[1].substr(0, 2), "s@");
    EXPECT_GE(scene->queue.elapsed(), milliseconds(30));
}

TEST(TimerQueue, stop_from_another_thread_ends_an_idle_run) {
    struct Scene {
        TimerQueue queue;
    };
    auto scene = std::make_shared<Scene>();
    // Whether stop() comes before run() waits or during the wait, run() returns.
    std::thread stopper([scene] { scene->queue.stop(); });
    const bool ended = runEndsWithin(scene, kRunLimit);
    stopper.join();
    EXPECT_TRUE(ended) << "stop() from another thread did not end run()";
}

}  // namespace
}  // namespace quor::agent::schedule
