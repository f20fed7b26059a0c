// The three-day return reminder and the notification calls, with a recording host.
#include "app/rateus/ReturnReminder.h"

#include <gtest/gtest.h>

#include <set>

#include "app/locale/Locale.h"
#include "app/rateus/LocalNotification.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "tests/app/RecordingHostBridge.h"
#include "tests/app/ScratchFolders.h"
#include "tests/engine/platform/TempDir.h"

using engine::FileUtils;
using engine::UserDefault;
using Calls = std::vector<std::string>;

namespace {

// Gives each test fresh folders and a host that records calls as text lines, so the order and
// arguments of notification calls can be compared directly.
class ReturnReminderTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::useScratchFolders(tmp);
        tmp.put("assets/localization/English/Localized.strings",
                "notificationText1 = Come back and colour!\nnotificationText2 = Your pictures miss you\n");
        // Purging first matters, because "en" is set without storing it and a later purge would
        // forget it.
        Locale::purgeCaches();
        Locale::setCode("en", false);
    }
    void TearDown() override {
        Locale::purgeCaches();
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }

    testing_support::TempDir tmp;
    std::shared_ptr<testing_support::RecordingHostBridge> host = std::make_shared<testing_support::RecordingHostBridge>();
    ScopedHostBridge scopedHost{host};
};

}  // namespace

// Even draws take notificationText1 and odd ones notificationText2. 0xFFFFFFFF is odd and also
// covers the top of the range.
TEST_F(ReturnReminderTest, TheLowestBitOfTheDrawPicksTheText) {
    const struct { uint32_t draw; const char* text; } cases[] = {
        {0, "Come back and colour!"},
        {1, "Your pictures miss you"},
        {2, "Come back and colour!"},
        {0xFFFFFFFFu, "Your pictures miss you"},
    };
    for (const auto& c : cases) {
        host->clear();
        scheduleReturnReminder(c.draw);
        // The old reminder is cancelled before the new one is set under the same id 1. The delay
        // is in seconds: 3 * 24 * 3600 = 259200.
        EXPECT_EQ(host->calls, (Calls{"cancelLocalNotification 1",
                                      std::string("showLocalNotification 1 259200 ") + c.text}))
            << c.draw;
    }
}

TEST_F(ReturnReminderTest, RandomDrawsGiveBothTexts) {
    std::set<std::string> shown;
    // With fair draws, 64 of them give the same text with a chance of 2 in 2^64, so a failure here
    // is not bad luck.
    for (int i = 0; i < 64; ++i) {
        host->clear();
        scheduleReturnReminder();
        ASSERT_EQ(host->calls.size(), 2u);
        shown.insert(host->calls[1]);
    }
    EXPECT_EQ(shown, (std::set<std::string>{"showLocalNotification 1 259200 Come back and colour!",
                                            "showLocalNotification 1 259200 Your pictures miss you"}));
}

TEST_F(ReturnReminderTest, WithoutStringsTheKeyIsTheText) {
    // Replaces the fixture's file with an empty one. French has no file either, so both steps of
    // the lookup find nothing and the key is left.
    tmp.put("assets/localization/English/Localized.strings", "");
    Locale::purgeCaches();
    Locale::setCode("fr", false);
    scheduleReturnReminder(1);
    EXPECT_EQ(host->calls.back(), "showLocalNotification 1 259200 notificationText2");
}

TEST_F(ReturnReminderTest, LocalNotificationPassesTextDelayAndIdToTheHost) {
    // show takes text, delay, id, while the recorded line has id, delay, text. The fourth argument
    // does not reach the host.
    LocalNotification::show("hello", 60, 7, "ignored");
    LocalNotification::cancel(7);
    EXPECT_EQ(host->calls, (Calls{"showLocalNotification 7 60 hello", "cancelLocalNotification 7"}));
}
