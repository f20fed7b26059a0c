// The hand-over queue of engine/net: order, the move to an installed poster, and draining.
#include "engine/net/MainThread.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

class MainThreadTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The poster may capture the fixture, so it is removed before the fixture goes. Draining
        // afterwards runs left-over functions while `ran` still exists.
        engine::net::setMainThreadPoster(nullptr);
        engine::net::drainCompletions();
    }
    std::vector<std::string> ran;
    std::vector<std::function<void()>> posterQueue;
};

TEST_F(MainThreadTest, WaitingFunctionsMoveToTheNewPosterInOrder) {
    std::thread worker([this] {
        engine::net::postToMainThread([this] { ran.push_back("first"); });
        engine::net::postToMainThread([this] { ran.push_back("second"); });
    });
    // Joining first means `ran` can be read without a lock, and that both functions are already
    // queued when the poster is installed.
    worker.join();
    EXPECT_TRUE(ran.empty());  // nothing runs until the main thread asks

    // Installing the poster hands it the two waiting functions at once, ahead of "third", which
    // gives the three entries checked below.
    engine::net::setMainThreadPoster([this](std::function<void()> f) { posterQueue.push_back(std::move(f)); });
    engine::net::postToMainThread([this] { ran.push_back("third"); });
    EXPECT_EQ(engine::net::drainCompletions(), 0u);  // the module's queue was handed over
    ASSERT_EQ(posterQueue.size(), 3u);
    for (auto& f : posterQueue) f();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));

    engine::net::setMainThreadPoster(nullptr);  // back to the module's own queue
    engine::net::postToMainThread([this] { ran.push_back("fourth"); });
    EXPECT_EQ(engine::net::drainCompletions(), 1u);
    EXPECT_EQ(ran.back(), "fourth");
}

TEST_F(MainThreadTest, FunctionPostedWhileDrainingWaitsForTheNextDrain) {
    engine::net::postToMainThread([this] {
        ran.push_back("outer");
        // The drain handles what was queued when it began, so it returns 1 and "inner" waits. A
        // function that keeps posting itself therefore cannot hold the main thread in one drain.
        engine::net::postToMainThread([this] { ran.push_back("inner"); });
    });
    EXPECT_EQ(engine::net::drainCompletions(), 1u);
    EXPECT_EQ(ran, std::vector<std::string>{"outer"});
    EXPECT_EQ(engine::net::drainCompletions(), 1u);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

}  // namespace
