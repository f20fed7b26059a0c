// Shelf analytics against an endpoint on 127.0.0.1: the event objects and their key order, the
// apps order, failed posts that keep their events, and events logged while a post is on its way.
#include "shelf/ShelfAnalytics.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <regex>

#include "tests/shelf/ShelfTestSupport.h"

using namespace shelf_test;

namespace {

// Each test gets its own local service and shelf environment. Logged events go into a queue that
// is posted to the service, and pumpUntil() waits for the results. The service is declared before
// the environment, so it is destroyed after it. Its shared fields are accessed under its mutex
// while posts may be arriving.
class ShelfAnalyticsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.start());
        engine::Director::getInstance()->setWinSizeWithoutView({1920, 1080});
        ShelfData::setServiceBaseUrl(service.serviceUrl());
        // The second app is installed: sorted by rank it stays second (300 + 100, 350, 100 + 100).
        service.publish(nlohmann::json::array({appRecord("com.zanzo.first", 300), appRecord("com.zanzo.second", 350),
                                               appRecord("com.zanzo.third", 100)}));
        // By the bare ranks 350, 300 and 100 this app would come first; the 100 added to the two
        // that are not installed moves it to second place.
        env.host->installed = {"com.zanzo.second"};
    }

    void loadShelf() {
        Shelf::getInstance()->setCountryCode("DE");
        Shelf::getInstance()->load();
        ASSERT_TRUE(pumpUntil([] { return Shelf::getInstance()->getData()->isLoaded(); }));
    }

    size_t bodies() {
        std::lock_guard<std::mutex> lock(service.mutex);
        return service.analyticsBodies.size();
    }
    nlohmann::json body(size_t i) {
        // The parsing works on the shared string, so the lock is held until it is done. An index
        // with no body yet makes at() throw.
        std::lock_guard<std::mutex> lock(service.mutex);
        return nlohmann::json::parse(service.analyticsBodies.at(i));
    }
    std::vector<std::string> types(const nlohmann::json& events) {
        std::vector<std::string> t;
        // Reduces an event to "type:target", so that comparisons leave out the timestamp and the
        // other changing fields.
        for (const auto& e : events) t.push_back(e["type"].get<std::string>() + ":" + e["target"].get<std::string>());
        return t;
    }

    ShelfService service;
    ShelfEnvironment env;
};

}  // namespace

TEST_F(ShelfAnalyticsTest, AnEventIsACompactObjectWithSortedKeysAndTheAppsOrder) {
    loadShelf();
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    ShelfAnalytics::logEvent("show_badge", "com.zanzo.first");
    // The body reaches the endpoint before the answer is handled here, so the wait also covers the
    // queue being emptied.
    ASSERT_TRUE(pumpUntil([&] { return bodies() == 1 && ShelfAnalytics::getInstance().getEvents().empty(); }));
    std::string raw;
    {
        std::lock_guard<std::mutex> lock(service.mutex);
        // The raw text is needed: parsing would sort the keys and drop spaces, hiding the very
        // things the pattern checks.
        raw = service.analyticsBodies[0];
    }
    const std::regex shape(
        R"re(\[\{"apps_order":\[\["com\.zanzo\.first",0\],\["com\.zanzo\.second",1\],\["com\.zanzo\.third",0\]\],)re"
        R"re("country_code":"DE","device":"(phone|tablet)","source":"com\.zanzo\.drawing","store":"android",)re"
        R"re("target":"com\.zanzo\.first","timestamp":(\d+),"type":"show_badge"\}\])re");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(raw, match, shape)) << raw;
    const long long timestamp = std::stoll(match[2]);
    EXPECT_GE(timestamp, before);
    EXPECT_LE(timestamp, before + 60000);
}

TEST_F(ShelfAnalyticsTest, WithoutAnEndpointNothingIsQueuedOrSent) {
    // This metadata names no analytics endpoint. It has to be in place before loadShelf() starts
    // the loading.
    service.metadataBody = nlohmann::json({{"root", service.base() + "/files"},
                                           {"md5", engine::md5Hex(service.files["shelf.json"])}})
                               .dump();
    loadShelf();
    EXPECT_EQ(Shelf::getInstance()->getData()->getAnalyticsUrl(), "");
    ShelfAnalytics::logEvent("tap_badge", "com.zanzo.first");
    EXPECT_TRUE(ShelfAnalytics::getInstance().getEvents().empty());
    pumpFor(300ms);
    EXPECT_EQ(bodies(), 0u);
}

TEST_F(ShelfAnalyticsTest, EventsWaitWhileTheEndpointFailsAndGoOnceItAccepts) {
    loadShelf();
    {
        std::lock_guard<std::mutex> lock(service.mutex);
        service.analyticsStatus = 503;
    }
    ShelfAnalytics::logEvent("show_badge", "com.zanzo.first");
    // After a 503 the queue stays full, so the end of the post is what to wait for. The next event
    // then goes out together with the one kept, oldest first.
    ASSERT_TRUE(pumpUntil([&] { return bodies() == 1 && !ShelfAnalytics::getInstance().isPosting(); }));
    ShelfAnalytics::logEvent("tap_badge", "com.zanzo.first");
    ASSERT_TRUE(pumpUntil([&] { return bodies() == 2 && !ShelfAnalytics::getInstance().isPosting(); }));
    EXPECT_EQ(types(body(1)), (std::vector<std::string>{"show_badge:com.zanzo.first", "tap_badge:com.zanzo.first"}));
    EXPECT_EQ(ShelfAnalytics::getInstance().getEvents().size(), 2u);
    {
        std::lock_guard<std::mutex> lock(service.mutex);
        service.analyticsStatus = 200;
    }
    ShelfAnalytics::logEvent("open_shelf", "com.zanzo.first");
    ASSERT_TRUE(pumpUntil([&] { return bodies() == 3 && ShelfAnalytics::getInstance().getEvents().empty(); }));
    EXPECT_EQ(body(2).size(), 3u);
    pumpFor(200ms);
    EXPECT_EQ(bodies(), 3u) << "nothing is sent again once accepted";
}

TEST_F(ShelfAnalyticsTest, AnEventLoggedWhileAPostIsOnItsWayIsKeptAndSentNext) {
    loadShelf();
    std::mutex gate;
    std::condition_variable opened;
    bool release = false;
    service.onAnalytics = [&] {
        // Holds the endpoint's answer until the test sets release. The 5 s limit keeps a failed
        // test from blocking for ever, and later posts pass at once because release stays true.
        std::unique_lock<std::mutex> lock(gate);
        opened.wait_for(lock, 5s, [&] { return release; });
    };
    ShelfAnalytics::logEvent("tap_app", "com.zanzo.third");
    ASSERT_TRUE(pumpUntil([&] { return bodies() == 1; }));   // the first post is held at the endpoint
    ShelfAnalytics::logEvent("tap_banner", "com.zanzo.first");
    EXPECT_TRUE(ShelfAnalytics::getInstance().isPosting());
    EXPECT_EQ(bodies(), 1u) << "one post at a time";
    {
        std::lock_guard<std::mutex> lock(gate);
        // Set under the mutex the waiting side checks it with, so the wake-up cannot be missed.
        release = true;
    }
    opened.notify_all();
    ASSERT_TRUE(pumpUntil([&] { return bodies() == 2 && ShelfAnalytics::getInstance().getEvents().empty(); }));
    EXPECT_EQ(types(body(0)), std::vector<std::string>{"tap_app:com.zanzo.third"});
    EXPECT_EQ(types(body(1)), std::vector<std::string>{"tap_banner:com.zanzo.first"});
    // The hook refers to local variables of this test, while the service lives on until the
    // fixture is destroyed.
    service.onAnalytics = nullptr;
}

TEST_F(ShelfAnalyticsTest, TheQueueKeepsTheNewestHundredEvents) {
    loadShelf();
    {
        std::lock_guard<std::mutex> lock(service.mutex);
        service.analyticsStatus = 500;
    }
    // With the endpoint refusing, no event leaves by being accepted. Of e0 to e129 the oldest 30
    // are dropped, which leaves e30 to e129, exactly 100.
    for (int i = 0; i < 130; ++i) ShelfAnalytics::logEvent("tap_app", "com.zanzo.e" + std::to_string(i));
    const auto& events = ShelfAnalytics::getInstance().getEvents();
    ASSERT_EQ(events.size(), ShelfAnalytics::kMaxQueuedEvents);
    EXPECT_EQ(events.front()["target"], "com.zanzo.e30");
    EXPECT_EQ(events.back()["target"], "com.zanzo.e129");
    // Lets the post under way finish before the fixture takes the service down.
    ASSERT_TRUE(pumpUntil([&] { return !ShelfAnalytics::getInstance().isPosting(); }));
}
