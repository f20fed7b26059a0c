// The rating prompt over a real settings store, a recording host and a clock the test sets.
#include "app/rateus/RateUsDialogue.h"

#include <gtest/gtest.h>

#include "app/host/HostCalls.h"
#include "app/locale/Locale.h"
#include "app/rateus/WallClock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "tests/app/RecordingHostBridge.h"
#include "tests/app/ScratchFolders.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/LogCapture.h"

using engine::FileUtils;
using engine::UserDefault;

namespace {

// This value is below 2147483647, so it also fits the 32-bit setting that one of the cases below
// writes.
constexpr int64_t kStart = 1700000000;   // some time in 2023, in seconds since the epoch

// Each test gets its own folders, settings store, recording host and clock. Time stands still
// unless a test changes now, so expected times can be compared exactly.
class RateUsDialogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::useScratchFolders(tmp);
        tmp.put("assets/localization/English/Localized.strings",
                "rateMe_Title = Do you like it?\nrateMe_Explanation = Tell us\nrateMe_Now = Rate now\n"
                "rateMe_Later = Later\n");
        // German has just the title, which leaves the other three texts to the English fallback.
        tmp.put("assets/localization/German/Localized.strings", "rateMe_Title = Gefällt es dir?\n");
        // The purge has to come before setCode: the code is not stored, so a purge afterwards
        // would lose "de".
        Locale::purgeCaches();
        Locale::setCode("de", false);
        // The lambda reads the member on each call, so a test moves the clock by assigning to now.
        // It holds a pointer to this fixture and must be taken out again before the fixture is
        // gone.
        setWallClockSource([this] { return now; });
    }
    void TearDown() override {
        setWallClockSource(nullptr);
        setReviewDialogTextLookup(nullptr);   // keys stand for themselves again
        Locale::purgeCaches();
        // The store and the file utilities are singletons that outlive the fixture; destroying
        // them keeps the next test from working on in this test's folder.
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }

    // One saved drawing after another, the main menu checking after each, as the game does.
    int savesUntilPrompt(int limit) {
        // Returns the number of saves up to and including the one that opened the prompt, or -1 if
        // none did within the limit.
        for (int saves = 1; saves <= limit; ++saves) {
            RateUsDialogue::incrementScore(1);
            // The host keeps its dialogs over several calls of this helper, so a new prompt shows
            // as growth, not as a non-empty list.
            const size_t before = host->rateDialogs.size();
            // The first number is the threshold before the prompt has been shown, the second the
            // one after it.
            RateUsDialogue::showIfNeeded(2, 30);
            if (host->rateDialogs.size() > before) return saves;
        }
        return -1;
    }

    testing_support::TempDir tmp;
    std::shared_ptr<testing_support::RecordingHostBridge> host = std::make_shared<testing_support::RecordingHostBridge>();
    // Built from host, so it has to be declared after it: members are initialised in declaration
    // order.
    ScopedHostBridge scopedHost{host};
    int64_t now = kStart;
};

}  // namespace

TEST_F(RateUsDialogueTest, FreshInstallPromptsAfterTwoSavesWithLocalisedTexts) {
    RateUsDialogue::initialize();
    EXPECT_EQ(savesUntilPrompt(10), 2);
    EXPECT_EQ(RateUsDialogue::getScore(), 0);
    // No answer from the user was simulated, so this flag records that the prompt was opened, not
    // that a rating was given.
    EXPECT_TRUE(RateUsDialogue::getRated());
    EXPECT_EQ(UserDefault::getInstance()->getInteger64ForKey("RateUsDialoguePreferencesKey_LastShownTime", 0), kStart);

    // An ASSERT, since the next line takes element 0.
    ASSERT_EQ(host->rateDialogs.size(), 1u);
    const RateMeDialogTexts& texts = host->rateDialogs[0];
    EXPECT_EQ(texts.storeLink, "market://details?id=com.zanzo.drawing");
    EXPECT_EQ(texts.storeName, "Google Play");
    EXPECT_EQ(texts.title, "Gefällt es dir?");      // German
    EXPECT_EQ(texts.explanation, "Tell us");        // English, missing in German
    EXPECT_EQ(texts.rateNow, "Rate now");
    EXPECT_EQ(texts.rateLater, "Later");
}

TEST_F(RateUsDialogueTest, AfterTheFirstPromptTheNextNeedsThirtySaves) {
    RateUsDialogue::initialize();
    ASSERT_EQ(savesUntilPrompt(10), 2);
    // An hour gets past the 300-second pause after a prompt. With the clock left standing, show
    // would refuse at 30 saves and at every later one, and the helper would return -1.
    now += 3600;
    EXPECT_EQ(savesUntilPrompt(100), 30);
    now += 3600;
    EXPECT_EQ(savesUntilPrompt(100), 30);
    EXPECT_EQ(host->rateDialogs.size(), 3u);
}

// The distance between now and the stored time counts, whatever its sign: 299 seconds refuse, 300
// open. A device clock set back therefore blocks the prompt for no more than the same short span
// around the stored time. A refusal leaves the score, the flag and the stored time as they were.
TEST_F(RateUsDialogueTest, NoPromptWithinThreeHundredSecondsOfTheLastEitherWay) {
    const struct { int64_t lastShownOffset; bool opens; const char* logged; } cases[] = {
        {-120, false, "popup was shown 120 seconds ago"},
        {-299, false, "popup was shown 299 seconds ago"},
        {-300, true, nullptr},
        {+120, false, "popup was shown 120 seconds ago"},   // a time in the future
        {+299, false, "popup was shown 299 seconds ago"},
        {+300, true, nullptr},
    };
    for (const auto& c : cases) {
        const int64_t lastShown = kStart + c.lastShownOffset;
        UserDefault::getInstance()->setInteger64ForKey("RateUsDialoguePreferencesKey_LastShownTime", lastShown);
        // A score other than 0 and a cleared flag make both outcomes visible: opening turns them
        // into 0 and true, refusing leaves 7 and false.
        RateUsDialogue::setScore(7);
        RateUsDialogue::setRated(false);
        host->clear();
        testing_support::LogCapture log;

        // show applies the time rule but no score threshold, so the seeded 7 does not matter for
        // opening.
        RateUsDialogue::show();

        EXPECT_EQ(host->rateDialogs.size(), c.opens ? 1u : 0u) << c.lastShownOffset;
        EXPECT_EQ(RateUsDialogue::getScore(), c.opens ? 0 : 7) << c.lastShownOffset;
        EXPECT_EQ(RateUsDialogue::getRated(), c.opens) << c.lastShownOffset;
        EXPECT_EQ(UserDefault::getInstance()->getInteger64ForKey("RateUsDialoguePreferencesKey_LastShownTime", 0),
                  c.opens ? kStart : lastShown) << c.lastShownOffset;
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.lastShownOffset;
        }
    }
}

TEST_F(RateUsDialogueTest, TheLastShownTimeIs64BitsAndAnOld32BitValueStillCounts) {
    // An older version stored the time as a 32-bit integer: it is read back as it is.
    UserDefault::getInstance()->setIntegerForKey("RateUsDialoguePreferencesKey_LastShownTime",
                                                 static_cast<int>(kStart - 100));
    RateUsDialogue::setScore(3);
    RateUsDialogue::show();
    EXPECT_TRUE(host->rateDialogs.empty()) << "100 seconds after the old value's time";

    // After January 2038 the seconds no longer fit in 32 bits; they are kept whole.
    const int64_t after2038 = (int64_t{1} << 31) + 86400;
    // 2^31 is one more than the largest signed 32-bit value; a day on top gives 2147570048.
    now = after2038;
    RateUsDialogue::show();
    ASSERT_EQ(host->rateDialogs.size(), 1u);
    EXPECT_EQ(UserDefault::getInstance()->getInteger64ForKey("RateUsDialoguePreferencesKey_LastShownTime", 0),
              after2038);
    now = after2038 + 60;
    // This also catches a shortened time: cut to 32 bits, the stored value would turn negative,
    // seem decades away, and let the prompt open again.
    RateUsDialogue::show();
    EXPECT_EQ(host->rateDialogs.size(), 1u) << "a minute later: not again";
}

TEST_F(RateUsDialogueTest, ANewAppVersionStartsOverButKeepsTheLastShownTime) {
    host->applicationVersion = "1.0";
    RateUsDialogue::initialize();
    ASSERT_EQ(savesUntilPrompt(10), 2);
    // Leaves a score that a reset would visibly change, with the flag still true from the prompt.
    RateUsDialogue::incrementScore(5);

    // Same version at the next launch: nothing changes.
    RateUsDialogue::initialize();
    EXPECT_EQ(RateUsDialogue::getScore(), 5);
    EXPECT_TRUE(RateUsDialogue::getRated());

    host->applicationVersion = "1.1";
    RateUsDialogue::initialize();
    EXPECT_EQ(RateUsDialogue::getScore(), 0);
    EXPECT_FALSE(RateUsDialogue::getRated());
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("RateUsDialogue_AppVersion", ""), "1.1");
    // Since this time is kept, the 300-second pause also holds across an update.
    EXPECT_EQ(UserDefault::getInstance()->getInteger64ForKey("RateUsDialoguePreferencesKey_LastShownTime", 0), kStart);

    // Needed because of the kept time: without the hour the prompt would be refused however many
    // saves follow.
    now += 3600;
    EXPECT_EQ(savesUntilPrompt(10), 2);   // the first threshold again
}

// A reset needs two known versions that differ. With nothing stored, the current version is just
// written down, and counters from before are kept.
TEST_F(RateUsDialogueTest, TheFirstVersionSeenOrAnUnknownOneResetsNothing) {
    RateUsDialogue::setScore(4);
    RateUsDialogue::setRated(true);
    host->applicationVersion = "2.0";
    RateUsDialogue::initialize();   // nothing stored yet
    EXPECT_EQ(RateUsDialogue::getScore(), 4);
    EXPECT_TRUE(RateUsDialogue::getRated());

    testing_support::LogCapture log;
    host->applicationVersion = "";
    RateUsDialogue::initialize();   // a host that cannot tell
    EXPECT_EQ(RateUsDialogue::getScore(), 4);
    // The empty answer does not overwrite "2.0", so a later launch that knows its version still
    // has something to compare with.
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("RateUsDialogue_AppVersion", ""), "2.0");
    EXPECT_TRUE(log.contains("RateUsDialogue: no application version"));
}

TEST_F(RateUsDialogueTest, CountersSurviveARestartOfTheStore) {
    RateUsDialogue::incrementScore(3);
    RateUsDialogue::setRated(true);
    // Drops the open store; the getters below then work on a new instance that has to read the
    // values back from the file.
    UserDefault::destroyInstance();
    EXPECT_EQ(RateUsDialogue::getScore(), 3);
    EXPECT_TRUE(RateUsDialogue::getRated());
}
