/*
 * Drives a Scheduler by hand, one update call per simulated frame, and checks when callbacks run,
 * in which order and with what elapsed time. Callbacks capture local counters or vectors by
 * reference, and the test compares those after stepping. An entry is addressed by its key and
 * target together, while a per-frame update is addressed by its target alone. Tests build their
 * own scheduler, so nothing carries over between them. The last two tests leave frames aside and
 * check the queue that hands functions to the draining thread, the first of them with real worker
 * threads.
 */
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"

using namespace engine;

namespace {

// Serves both as the repeat value of a case and as the mark by which the timing test knows that
// the entry must still exist at the end.
constexpr unsigned kForever = Scheduler::kRepeatForever;

// Simulated time that callbacks read through `now`. It keeps only a reference, so the scheduler
// has to outlive it.
struct Clock {
    explicit Clock(Scheduler& s) : scheduler(s) {}
    // Advances `frames` frames of `dt`; `now` is the time at the end of the frame being run.
    void run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            // Both values change before update, so a callback in the very first 0.1 s frame
            // already reads 0.1 and not 0.
            ++frame;
            // Multiplying instead of adding up keeps rounding errors from growing with the frame
            // count. It also means that one Clock needs the same dt in all its run calls, because
            // the whole elapsed time is recomputed from the latest dt.
            now = frame * static_cast<double>(dt);
            scheduler.update(dt);
        }
    }
    Scheduler& scheduler;
    int frame = 0;
    double now = 0;
};

// Their values are never used. Two separate objects simply give two distinct non-null pointers.
int targetA, targetB;  // addresses used as scheduler targets

// `repeat` counts the runs after the first, so 1 means two runs. A `delay` of 0 makes the first
// run wait for one interval; otherwise the first run comes after the delay and the interval
// applies from there.
struct TimingCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<double> expectedTimes;  // seconds after scheduling, over 5 s of 0.1 s frames
};

class SchedulerTiming : public ::testing::TestWithParam<TimingCase> {};

}  // namespace

TEST_P(SchedulerTiming, RunsAtTheExpectedTimesOnly) {
    const TimingCase& c = GetParam();
    auto scheduler = makeRef<Scheduler>();
    Clock clock(*scheduler);
    std::vector<double> times;
    scheduler->schedule([&](float) { times.push_back(clock.now); }, &targetA, c.interval, c.repeat, c.delay, false, "k");
    clock.run(50, 0.1f);
    // Has to stop the test on a mismatch, since the loop below uses the size of `times` to index
    // `expectedTimes`.
    ASSERT_EQ(times.size(), c.expectedTimes.size()) << c.name;
    for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], c.expectedTimes[i], 1e-4) << c.name << " run " << i;
    const bool forever = c.repeat == kForever;
    // A finite entry must have removed itself after its last run, while an endless one is still
    // there after 50 frames.
    EXPECT_EQ(scheduler->isScheduled("k", &targetA), forever) << c.name;
}

// In delay_longer_than_interval the first run comes at the delay, 2.0, the single repeat one
// interval later at 3.0, and then the entry is gone. In every_second the fifth run falls on the
// 50th and last frame, so rounding in the summed 0.1f steps must not push a due run into the next
// frame, or only four would be counted.
INSTANTIATE_TEST_SUITE_P(
    Keyed, SchedulerTiming,
    ::testing::Values(
        // The music check after returning to the foreground: 1.5 s, then once more 1.5 s later.
        TimingCase{"delayed_repeat_once", 1.5f, 1, 1.5f, {1.5, 3.0}},
        TimingCase{"once_after_delay", 0.0f, 0, 0.5f, {0.5}},
        TimingCase{"every_second", 1.0f, kForever, 0.0f, {1, 2, 3, 4, 5}},
        TimingCase{"interval_repeat_two", 0.5f, 2, 0.0f, {0.5, 1.0, 1.5}},
        TimingCase{"delay_longer_than_interval", 1.0f, 1, 2.0f, {2.0, 3.0}},
        TimingCase{"every_frame_after_delay", 0.0f, 2, 1.0f, {1.0, 1.1, 1.2}},
        TimingCase{"once_without_delay", 0.0f, 0, 0.0f, {0.1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scheduler, EveryFrameEntryRunsEachFrameWithTheFrameTime) {
    auto scheduler = makeRef<Scheduler>();
    std::vector<float> dts;
    // This overload takes neither repeat nor delay and keeps running until unscheduled. An
    // interval of 0 makes it due in each update.
    scheduler->schedule([&](float dt) { dts.push_back(dt); }, &targetA, 0.0f, false, "k");
    scheduler->update(0.016f);
    scheduler->update(0.033f);
    EXPECT_EQ(dts, (std::vector<float>{0.016f, 0.033f}));
}

TEST(Scheduler, CallbackGetsTheTimeSinceItsPreviousRun) {
    auto scheduler = makeRef<Scheduler>();
    std::vector<float> dts;
    scheduler->schedule([&](float dt) { dts.push_back(dt); }, &targetA, 1.0f, false, "k");
    Clock clock(*scheduler);
    // Due times stay on the 1 s grid even when a run is late. The run due at 1.0 happens at 1.2
    // and gets 1.2; the next is still due at 2.0, happens at 2.1 and gets 0.9. Counting from the
    // late run instead would move it to 2.4.
    clock.run(10, 0.3f);  // runs at 1.2, 2.1, 3.0
    ASSERT_EQ(dts.size(), 3u);
    EXPECT_NEAR(dts[0], 1.2, 1e-5);
    EXPECT_NEAR(dts[1], 0.9, 1e-5);
    EXPECT_NEAR(dts[2], 0.9, 1e-5);
}

TEST(Scheduler, LongFrameRunsEveryDueRunAndKeepsTheTimeSum) {
    auto scheduler = makeRef<Scheduler>();
    std::vector<float> dts;
    scheduler->schedule([&](float dt) { dts.push_back(dt); }, &targetA, 0.5f, false, "k");
    scheduler->update(1.6f);  // 0.5, 1.0, 1.5 are due
    ASSERT_EQ(dts.size(), 3u);
    // The three calls share out the whole 1.6 s of the frame, not just the 1.5 s up to the last
    // due time, so a callback that sums its dt does not lose time.
    EXPECT_NEAR(dts[0] + dts[1] + dts[2], 1.6, 1e-6);
    scheduler->update(0.4f);  // 2.0 is due; the leftover 0.1 s counted
    EXPECT_EQ(dts.size(), 4u);
}

TEST(Scheduler, ReschedulingAKeyKeepsOneEntryAndRestartsItsTiming) {
    auto scheduler = makeRef<Scheduler>();
    Clock clock(*scheduler);
    int first = 0, second = 0;
    scheduler->schedule([&](float) { ++first; }, &targetA, 1.0f, 0, 1.0f, false, "k");
    clock.run(5, 0.1f);
    scheduler->schedule([&](float) { ++second; }, &targetA, 1.0f, 0, 1.0f, false, "k");
    // This reaches 1.4 s on the clock, past the 1.0 s at which the first entry would have run. A
    // zero sum therefore shows both that the old callback is gone and that the new delay began at
    // 0.5 s.
    clock.run(9, 0.1f);  // 0.9 s after the reschedule: nothing yet
    EXPECT_EQ(first + second, 0);
    clock.run(1, 0.1f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // With a repeat of 0 the entry ends after one run, so three more seconds must add nothing.
    clock.run(30, 0.1f);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(scheduler->isScheduled("k", &targetA));
}

TEST(Scheduler, UnscheduleThenRescheduleLeavesOnePendingEntry) {
    // The foreground sequence, twice within 1.5 s: unschedule the key, schedule it again.
    auto scheduler = makeRef<Scheduler>();
    Clock clock(*scheduler);
    int runs = 0;
    // On the first call there is nothing to unschedule, which has to be harmless.
    auto foreground = [&] {
        scheduler->unschedule("music", &targetA);
        scheduler->schedule([&](float) { ++runs; }, &targetA, 1.5f, 1, 1.5f, false, "music");
    };
    foreground();
    clock.run(5, 0.1f);
    foreground();
    // The second return is at 0.5 s, so the runs fall at 2.0 and 3.5 on the clock, well inside the
    // 6.5 s reached here.
    clock.run(60, 0.1f);
    EXPECT_EQ(runs, 2);  // 1.5 s and 3.0 s after the second return, not four runs
}

TEST(Scheduler, SameKeyOnDifferentTargetsIsTwoEntries) {
    auto scheduler = makeRef<Scheduler>();
    int a = 0, b = 0;
    scheduler->schedule([&](float) { ++a; }, &targetA, 0.0f, false, "k");
    scheduler->schedule([&](float) { ++b; }, &targetB, 0.0f, false, "k");
    scheduler->update(0.1f);
    // Removes the entry of one target only: `a` stays at 1 while `b` gets its second run.
    scheduler->unschedule("k", &targetA);
    scheduler->update(0.1f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST(Scheduler, UnschedulingDuringCallbacksIsSafe) {
    auto scheduler = makeRef<Scheduler>();
    std::vector<std::string> calls;
    // "self" removes itself, "killer" removes "victim" that is due later in the same frame, and
    // "all" is removed together with everything of its target.
    scheduler->schedule([&](float) { calls.push_back("self"); scheduler->unschedule("self", &targetA); },
                        &targetA, 0.0f, false, "self");
    scheduler->schedule([&](float) { calls.push_back("killer"); scheduler->unschedule("victim", &targetA); },
                        &targetA, 0.0f, false, "killer");
    scheduler->schedule([&](float) { calls.push_back("victim"); }, &targetA, 0.0f, false, "victim");
    scheduler->schedule([&](float) { calls.push_back("all"); scheduler->unscheduleAllForTarget(&targetB); },
                        &targetB, 0.0f, false, "all");
    scheduler->schedule([&](float) { calls.push_back("after-all"); }, &targetB, 0.0f, false, "after-all");
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    // A removal takes effect within the running pass: "victim" and "after-all" never run although
    // they were scheduled before the update began. In the second frame only "killer" is left, and
    // it unschedules a key that no longer exists.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "killer", "all", "killer"}));
    EXPECT_FALSE(scheduler->isScheduled("self", &targetA));
    EXPECT_TRUE(scheduler->isScheduled("killer", &targetA));
}

TEST(Scheduler, CallbackMayRescheduleItsOwnKey) {
    auto scheduler = makeRef<Scheduler>();
    Clock clock(*scheduler);
    std::vector<double> times;
    // A named std::function lets the lambda refer to itself by reference. The entry it schedules
    // has the key of the one now finishing its only run, so ending the old entry must not remove
    // the new one. Each new delay counts from the current run, which gives 0.5, 1.0 and 1.5.
    std::function<void(float)> again = [&](float) {
        times.push_back(clock.now);
        if (times.size() < 3) scheduler->schedule(again, &targetA, 0.0f, 0, 0.5f, false, "chain");
    };
    scheduler->schedule(again, &targetA, 0.0f, 0, 0.5f, false, "chain");
    clock.run(30, 0.1f);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 0.5, 1e-4);
    EXPECT_NEAR(times[1], 1.0, 1e-4);
    EXPECT_NEAR(times[2], 1.5, 1e-4);
}

TEST(Scheduler, EntriesScheduledDuringAnUpdateStartWithTheNextOne) {
    auto scheduler = makeRef<Scheduler>();
    int keyed = 0, perFrame = 0;
    bool added = false;
    scheduler->schedule(
        [&](float) {
            // The adder runs in both updates. Without the flag it would schedule the two entries
            // again in the second one.
            if (added) return;
            added = true;
            scheduler->schedule([&](float) { ++keyed; }, &targetB, 0.0f, false, "new");
            scheduler->scheduleUpdate(&targetB, 0, false, [&](float) { ++perFrame; });
        },
        &targetA, 0.0f, false, "adder");
    scheduler->update(0.1f);
    // The keyed entry must wait too, even though it is added while the keyed entries are being
    // run.
    EXPECT_EQ(keyed + perFrame, 0);
    scheduler->update(0.1f);
    EXPECT_EQ(keyed, 1);
    EXPECT_EQ(perFrame, 1);
}

TEST(Scheduler, PerFrameUpdatesRunByPriorityBeforeKeyedEntries) {
    auto scheduler = makeRef<Scheduler>();
    std::vector<std::string> order;
    int t1, t2, t3, t4;
    scheduler->schedule([&](float) { order.push_back("keyed"); }, &t1, 0.0f, false, "k");
    scheduler->scheduleUpdate(&t2, 5, false, [&](float) { order.push_back("p5"); });
    scheduler->scheduleUpdate(&t3, -3, false, [&](float) { order.push_back("p-3"); });
    scheduler->scheduleUpdate(&t4, 5, false, [&](float) { order.push_back("p5-later"); });
    scheduler->update(0.1f);
    // Lower numbers run first and equal priorities keep the order of scheduling. The keyed entry
    // comes last although it was scheduled first.
    EXPECT_EQ(order, (std::vector<std::string>{"p-3", "p5", "p5-later", "keyed"}));

    // Scheduling an update again replaces it: one call per frame, at the new priority.
    order.clear();
    scheduler->scheduleUpdate(&t2, -10, false, [&](float) { order.push_back("p-10"); });
    scheduler->update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"p-10", "p-3", "p5-later", "keyed"}));
}

TEST(Scheduler, UpdateMayUnscheduleItselfAndOthers) {
    auto scheduler = makeRef<Scheduler>();
    int t1, t2;
    int first = 0, second = 0;
    // Priority 0 runs before priority 1, so the second update is removed before its turn in the
    // same frame and never runs.
    scheduler->scheduleUpdate(&t1, 0, false, [&](float) {
        ++first;
        scheduler->unscheduleUpdate(&t1);
        scheduler->unscheduleUpdate(&t2);
    });
    scheduler->scheduleUpdate(&t2, 1, false, [&](float) { ++second; });
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(scheduler->isUpdateScheduled(&t1));
}

TEST(Scheduler, PausedTargetsStandStillAndResumeWhereTheyWere) {
    auto scheduler = makeRef<Scheduler>();
    Clock clock(*scheduler);
    std::vector<double> times;
    int updates = 0;
    scheduler->schedule([&](float) { times.push_back(clock.now); }, &targetA, 0.0f, 0, 1.0f, false, "k");
    scheduler->scheduleUpdate(&targetA, 0, false, [&](float) { ++updates; });
    clock.run(5, 0.1f);
    // Pausing covers the keyed entry and the per-frame update of the target alike. The 20 frames
    // that follow do not count towards the delay, so 0.5 s of it is still left on resume.
    scheduler->pauseTarget(&targetA);
    EXPECT_TRUE(scheduler->isTargetPaused(&targetA));
    clock.run(20, 0.1f);
    EXPECT_TRUE(times.empty());
    EXPECT_EQ(updates, 5);
    scheduler->resumeTarget(&targetA);
    clock.run(10, 0.1f);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], 3.0, 1e-4);  // 0.5 s before the pause + 0.5 s after it
}

TEST(Scheduler, EntryScheduledPausedWaitsForResume) {
    auto scheduler = makeRef<Scheduler>();
    int runs = 0;
    // The `true` is the paused flag. The frame missed while paused is not made up for, so there is
    // one run after the resume, not two.
    scheduler->schedule([&](float) { ++runs; }, &targetA, 0.0f, true, "k");
    scheduler->update(0.1f);
    EXPECT_EQ(runs, 0);
    scheduler->resumeTarget(&targetA);
    scheduler->update(0.1f);
    EXPECT_EQ(runs, 1);
}

TEST(Scheduler, UnscheduleAllKeepsSystemUpdates) {
    auto scheduler = makeRef<Scheduler>();
    int system = 0, user = 0, keyed = 0;
    int t1, t2;
    scheduler->scheduleUpdate(&t1, Scheduler::kPrioritySystem, false, [&](float) { ++system; });
    scheduler->scheduleUpdate(&t2, 0, false, [&](float) { ++user; });
    scheduler->schedule([&](float) { ++keyed; }, &t2, 0.0f, false, "k");
    // Spares the update at system priority, but removes the one at priority 0 and the keyed entry.
    scheduler->unscheduleAll();
    scheduler->update(0.1f);
    EXPECT_EQ(system, 1);
    EXPECT_EQ(user + keyed, 0);
}

TEST(Scheduler, TimeScaleStretchesTime) {
    auto scheduler = makeRef<Scheduler>();
    int runs = 0;
    scheduler->schedule([&](float) { ++runs; }, &targetA, 0.0f, 0, 1.0f, false, "k");
    scheduler->setTimeScale(0.5f);
    for (int i = 0; i < 10; ++i) scheduler->update(0.1f);  // 0.5 s of scheduled time
    EXPECT_EQ(runs, 0);
    // Twenty frames of 0.1 s at half speed add up to the 1.0 s delay exactly at the last frame.
    for (int i = 0; i < 10; ++i) scheduler->update(0.1f);
    EXPECT_EQ(runs, 1);
}

TEST(Scheduler, InvalidArgumentsAreRefused) {
    auto scheduler = makeRef<Scheduler>();
    scheduler->schedule(nullptr, &targetA, 0.0f, false, "k");
    scheduler->schedule([](float) {}, nullptr, 0.0f, false, "k");
    EXPECT_FALSE(scheduler->isScheduled("k", &targetA));
    EXPECT_FALSE(scheduler->isScheduled("k", nullptr));
    // Neither refused call may leave something behind that this update would try to run.
    scheduler->update(0.1f);
}

TEST(SchedulerMainThreadQueue, FunctionsFromOtherThreadsRunInOrderOnTheMainThread) {
    auto scheduler = makeRef<Scheduler>();
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);
    const std::thread::id mainThread = std::this_thread::get_id();
    // Atomic because a wrong result would mean increments from several threads at once.
    std::atomic<int> offMain{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kThreads; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < kEach; ++i)
                scheduler->performFunctionInMainThread([&, w, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    seen[w].push_back(i);
                });
        });
    }
    // Drain while the workers are still queueing, as frames do.
    bool running = true;
    while (running) {
        scheduler->runFunctionsToBePerformedInMainThread();
        running = false;
        // Keeps draining until 500 functions of each worker have run. A drain that finds nothing
        // yet just leads to another pass.
        for (auto& s : seen) running |= s.size() < kEach;
    }
    for (auto& t : workers) t.join();
    // Runs whatever might still be queued, so a function executed twice or left over would show up
    // in the exact size check below.
    scheduler->runFunctionsToBePerformedInMainThread();
    EXPECT_EQ(offMain.load(), 0);
    for (int w = 0; w < kThreads; ++w) {
        ASSERT_EQ(seen[w].size(), static_cast<size_t>(kEach));
        // Order is promised within one thread only; how the threads interleave is left open.
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[w][i], i) << "thread " << w;
    }
}

TEST(SchedulerMainThreadQueue, FunctionsQueuedWhileDrainingWaitForTheNextDrain) {
    auto scheduler = makeRef<Scheduler>();
    std::vector<std::string> calls;
    scheduler->performFunctionInMainThread([&] {
        calls.push_back("first");
        scheduler->performFunctionInMainThread([&] { calls.push_back("queued-while-draining"); });
        scheduler->runFunctionsToBePerformedInMainThread();  // re-entrant drain does nothing
    });
    scheduler->runFunctionsToBePerformedInMainThread();
    // The drain takes only what was queued before it began, so a function that keeps queueing
    // itself cannot hold up a frame for ever.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    scheduler->runFunctionsToBePerformedInMainThread();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "queued-while-draining"}));
}
