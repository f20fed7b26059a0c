// The JNI host bridge against a real JVM and the Java doubles of the host activity.
#include "app/host/jni/JniHostBridge.h"
#include "app/host/HostCalls.h"
#include "tests/app/host/TestJavaVM.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using testing_support::HostActivityDouble;
using testing_support::HostCallRecord;

namespace {

// Turns a flag into text so that boolean answers can share the string-valued case table with the
// wrappers that return text.
std::string yesNo(bool value) { return value ? "yes" : "no"; }

// Puts a fresh JniHostBridge in place for each test, so that free functions such as showAlert and
// getDeviceModel end up in the Java double. The double's state lives in the one JVM of the process
// and outlasts a test, which is why SetUp resets it.
class JniHostBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        _env = testing_support::testJniEnv();
        HostActivityDouble::reset();
        // Built here rather than as a plain member, so the JVM exists and the double is empty
        // before a bridge is installed.
        _scoped.emplace(std::make_shared<JniHostBridge>(testing_support::testJavaVM()));
    }
    void TearDown() override {
        // Dropping the scope first means that whatever the bridge does on its way out is still
        // covered by the exception check below.
        _scoped.reset();
        // The lookup is not part of the bridge, so it outlives the scope. Left set, it would make
        // ReviewDialogTextsAreTheKeysWithoutALookup depend on the order of the tests.
        setReviewDialogTextLookup(nullptr);
        // The tests share one thread and one JVM, so an exception left pending here would surface
        // in the next test's JNI calls and be blamed on the wrong one.
        EXPECT_FALSE(_env->ExceptionCheck()) << "a Java exception was left pending";
    }

    JNIEnv* _env = nullptr;
    std::optional<ScopedHostBridge> _scoped;
};

}  // namespace

// Table test: each case runs one wrapper, then compares both its answer and the recorded host
// call, arguments included. The double records arguments as text, so true is expected as "true"
// and the delay 259200 as "259200". The wrapper name and the host method name may differ, as with
// isForeground and isAppForeground.
TEST_F(JniHostBridgeTest, EveryWrapperCallsItsHostMethodWithItsArguments) {
    const std::string emoji = "Bravo \xf0\x9f\x8e\xa8!";   // outside the BMP: a surrogate pair in Java
    HostActivityDouble::setBooleanAnswer("isInternetAvailable", true);
    HostActivityDouble::setBooleanAnswer("saveImageToGallery", true);
    HostActivityDouble::setBooleanAnswer("canOpenApplication", true);
    HostActivityDouble::setBooleanAnswer("isDeviceTablet", true);
    HostActivityDouble::setBooleanAnswer("isAppForeground", true);
    HostActivityDouble::setStringAnswer("getSystemVersion", "14 \xc3\xa9");
    HostActivityDouble::setStringAnswer("getCurrentBuildVersion", "412");
    HostActivityDouble::setStringAnswer("getDeviceModel", "Pixel " + emoji);
    HostActivityDouble::setStringAnswer("getApplicationVersion", "1.2.3");
    // The angle brackets mark a text that went through the lookup: the key rateMe_Title has to
    // arrive as "<rateMe_Title>", while the store link and "Google Play" must arrive without them.
    setReviewDialogTextLookup([](const std::string& key) { return "<" + key + ">"; });

    const struct {
        const char* wrapper;
        std::function<std::string()> call;   // the wrapper's answer as text ("" for none)
        HostCallRecord expected;
    } cases[] = {
        {"setHardwareAccelerated", [] { setHardwareAccelerated(true); return ""; },
         {"setHardwareAccelerated", "true"}},
        {"isInternetEnabled", [] { return yesNo(CheckInternet::isInternetEnabled()); }, {"isInternetAvailable"}},
        {"saveToGallery", [] {
             // Neither "yes" nor "no", so the case fails if the callback is skipped or runs only
             // after saveToGallery has returned.
             std::string seen = "callback not run";
             saveToGallery("/data/zanzo/screenshot.png", [&](bool saved) { seen = yesNo(saved); });
             return seen;
         }, {"saveImageToGallery", "/data/zanzo/screenshot.png"}},
        {"showAlert", [&] { showAlert("Kein Platz \xe2\x80\x93 " + emoji, "Ok", nullptr); return ""; },
         {"showAlert", "Kein Platz \xe2\x80\x93 " + emoji, "Ok"}},
        {"openApplication", [] { openApplication("com.example.app", "market://details?id=com.example.app"); return ""; },
         {"openApplication", "com.example.app", "market://details?id=com.example.app"}},
        {"canOpenApplication", [] { return yesNo(canOpenApplication("com.example.app")); },
         {"canOpenApplication", "com.example.app"}},
        {"getSystemVersion", [] { return getSystemVersion(); }, {"getSystemVersion"}},
        {"isDeviceTablet", [] { return yesNo(isDeviceTablet()); }, {"isDeviceTablet"}},
        {"getCurrentBuildVersion", [] { return getCurrentBuildVersion(); }, {"getCurrentBuildVersion"}},
        {"getDeviceModel", [] { return getDeviceModel(); }, {"getDeviceModel"}},
        {"openNativeReviewDialog", [] { openNativeReviewDialog(); return ""; },
         {"showRateMeDialog", "market://details?id=com.zanzo.drawing", "Google Play", "<rateMe_Title>",
          "<rateMe_Explanation>", "<rateMe_Now>", "<rateMe_Later>"}},
        {"setIdleTimerDisabled", [] { setIdleTimerDisabled(true); return ""; }, {"setIdleTimerDisabled", "true"}},
        {"setLandscapeOrientation", [] { setLandscapeOrientation(); return ""; }, {"setLandscapeOrientation"}},
        {"setPortraitOrientation", [] { setPortraitOrientation(); return ""; }, {"setPortraitOrientation"}},
        {"setMultiTouchEnabled", [] { setMultiTouchEnabled(false); return ""; }, {"setMultiTouchEnabled", "false"}},
        {"getApplicationVersion", [] { return getApplicationVersion(); }, {"getApplicationVersion"}},
        {"manageNotification", [] { manageNotification(); return ""; }, {"manageNotifications"}},
        {"isForeground", [] { return yesNo(isForeground()); }, {"isAppForeground"}},
        {"hostShowLocalNotification", [&] { hostShowLocalNotification(emoji, 259200, 1); return ""; },
         {"showLocalNotification", emoji, "259200", "1"}},
        {"hostCancelLocalNotification", [] { hostCancelLocalNotification(-7); return ""; },
         {"cancelLocalNotification", "-7"}},
    };
    // Holds only the wrappers that answer something. One that is absent here is expected to give
    // "", which is what the lambdas of the void wrappers return.
    const std::map<std::string, std::string> answers = {
        {"isInternetEnabled", "yes"}, {"saveToGallery", "yes"}, {"canOpenApplication", "yes"},
        {"isDeviceTablet", "yes"}, {"isForeground", "yes"}, {"getSystemVersion", "14 \xc3\xa9"},
        {"getCurrentBuildVersion", "412"}, {"getDeviceModel", "Pixel " + emoji}, {"getApplicationVersion", "1.2.3"},
    };
    // Capturing starts after the setup, so the check for an empty log at the end covers just the
    // wrapper calls.
    testing_support::LogCapture log;
    for (const auto& c : cases) {
        const std::string answer = c.call();
        const auto expectedAnswer = answers.find(c.wrapper);
        EXPECT_EQ(answer, expectedAnswer == answers.end() ? "" : expectedAnswer->second) << c.wrapper;
        // takeCalls also empties the record, so each case sees its own calls only. Comparing with
        // a one-element list catches a wrapper that calls the host twice as well as one that does
        // not call it.
        EXPECT_EQ(HostActivityDouble::takeCalls(), std::vector<HostCallRecord>{c.expected}) << c.wrapper;
    }
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty log.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(JniHostBridgeTest, AnswersFollowTheHost) {
    // The gallery entry starts r at true, so in the rounds that expect false it passes only if the
    // callback really ran and delivered the host's answer.
    const struct { const char* method; std::function<bool()> call; } flags[] = {
        {"isInternetAvailable", [] { return CheckInternet::isInternetEnabled(); }},
        {"saveImageToGallery", [] { bool r = true; saveToGallery("a.png", [&](bool s) { r = s; }); return r; }},
        {"canOpenApplication", [] { return canOpenApplication("com.example.app"); }},
        {"isDeviceTablet", [] { return isDeviceTablet(); }},
        {"isAppForeground", [] { return isForeground(); }},
    };
    // Going false, true, false crosses both changes. An answer remembered from the first call
    // would fail in the second round, and one that sticks at true would fail in the third.
    for (bool value : {false, true, false}) {
        for (const auto& f : flags) {
            HostActivityDouble::setBooleanAnswer(f.method, value);
            EXPECT_EQ(f.call(), value) << f.method;
        }
    }

    HostActivityDouble::setStringAnswer("getSystemVersion", std::nullopt);   // a null string
    EXPECT_EQ(getSystemVersion(), "");
    HostActivityDouble::setStringAnswer("getSystemVersion", "");
    EXPECT_EQ(getSystemVersion(), "");
    // A long answer has to come back whole, so a conversion through a short fixed buffer would
    // show here.
    HostActivityDouble::setStringAnswer("getSystemVersion", std::string(5000, 'v'));
    EXPECT_EQ(getSystemVersion(), std::string(5000, 'v'));
}

TEST_F(JniHostBridgeTest, TextsArriveIntactWhateverTheirBytes) {
    // NUL and characters beyond U+FFFF are where the modified UTF-8 of JNI differs from standard
    // UTF-8. The length 10 is needed because the constructor would otherwise stop at the NUL: 3
    // letters, the NUL and 6 more letters. The last text mixes three-, two- and four-byte forms.
    const std::string texts[] = {
        "", "line one\nline two\ttab", std::string("nul\0inside", 10),
        "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd",
    };
    for (const std::string& text : texts) {
        // Sending the text as both arguments also tests the last field of a record. For "" the
        // record ends in a separator, and takeCalls must still return three fields, two of them
        // empty.
        showAlert(text, text, nullptr);
        EXPECT_EQ(HostActivityDouble::takeCalls(), (std::vector<HostCallRecord>{{"showAlert", text, text}}));
    }
    showAlert("bad \xff byte", "Ok", nullptr);   // malformed UTF-8 reaches Java as U+FFFD
    EXPECT_EQ(HostActivityDouble::takeCalls(),
              (std::vector<HostCallRecord>{{"showAlert", "bad \xef\xbf\xbd byte", "Ok"}}));
}

TEST_F(JniHostBridgeTest, ReviewDialogTextsAreTheKeysWithoutALookup) {
    // No lookup is set at this point, so each text falls back to its own key and the dialog still
    // gets four non-empty texts.
    openNativeReviewDialog();
    EXPECT_EQ(HostActivityDouble::takeCalls(),
              (std::vector<HostCallRecord>{{"showRateMeDialog", "market://details?id=com.zanzo.drawing", "Google Play",
                                            "rateMe_Title", "rateMe_Explanation", "rateMe_Now", "rateMe_Later"}}));
}

TEST_F(JniHostBridgeTest, ManyCallsOnANativeThreadKeepNoLocalReferences) {
    // The engine's main thread never returns to Java; local references that were not freed would
    // pile up there (Android aborts at 512) and keep every text alive.
    HostActivityDouble::setStringAnswer("getDeviceModel", "Tab");
    std::string last;
    // Two host calls a round give the 2000 records expected below. With even one leaked reference
    // per round, the count would be far past the limit of 512 named above.
    for (int i = 0; i < 1000; ++i) {
        showAlert("text " + std::to_string(i), "b", nullptr);
        last = getDeviceModel();
    }
    EXPECT_EQ(last, "Tab");
    EXPECT_EQ(HostActivityDouble::takeCalls().size(), 2000u);
    // A local reference that was not freed keeps its string reachable, so a leak in showAlert
    // would leave a count above zero even after a collection.
    EXPECT_EQ(HostActivityDouble::liveAlertTexts(), 0);
}

TEST_F(JniHostBridgeTest, ACallFromAnotherThreadAttachesIt) {
    // The double is set up and read on the test thread, because its controls go through
    // testJniEnv, which aborts on a thread that is not attached. The worker itself only uses the
    // bridge.
    HostActivityDouble::setBooleanAnswer("isAppForeground", true);
    bool answer = false;
    // Starts at the value that fails the test, so the check below also proves that the worker got
    // as far as asking.
    bool wasAttached = true;
    std::thread worker([&] {
        void* env = nullptr;
        // GetEnv only reports whether the thread is attached and does not attach it. It has to
        // come before isForeground, since that call is what attaches the worker.
        wasAttached = testing_support::testJavaVM()->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK;
        answer = isForeground();
    });
    // The two flags are plain bools written by the worker, so they may be read only after the
    // join.
    worker.join();
    EXPECT_FALSE(wasAttached);
    EXPECT_TRUE(answer);
    EXPECT_EQ(HostActivityDouble::takeCalls(), std::vector<HostCallRecord>{{"isAppForeground"}});
}

TEST_F(JniHostBridgeTest, AMissingHostClassLogsAndAnswersNothing) {
    testing_support::LogCapture log;
    // Takes the place of the fixture's bridge for this test. The log capture has to exist before
    // it, because the missing class is already reported during construction.
    ScopedHostBridge missing(std::make_shared<JniHostBridge>(testing_support::testJavaVM(), "does/not/Exist"));
    EXPECT_TRUE(log.contains("JniHost: host class does/not/Exist not found"));   // looked up at once

    // Drops the line from construction, so the count below belongs to the four calls alone.
    log.clear();
    EXPECT_FALSE(CheckInternet::isInternetEnabled());
    EXPECT_EQ(getDeviceModel(), "");
    setLandscapeOrientation();
    // Starts at true, so the check fails unless the callback runs with false. A caller waiting for
    // the result must be told even when there is no host class.
    bool saved = true;
    saveToGallery("a.png", [&](bool s) { saved = s; });
    EXPECT_FALSE(saved);
    // One line for each of the four calls: a missing class is reported again on every use, not
    // just the first time.
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_TRUE(log.contains("JniHost: host class does/not/Exist not found"));
    EXPECT_FALSE(_env->ExceptionCheck());
}

TEST_F(JniHostBridgeTest, AnOldOrBrokenHostLogsAndAnswersNothing) {
    // This class does exist, so construction succeeds and problems appear one method at a time.
    // That is why the log capture can start after it here.
    ScopedHostBridge partial(std::make_shared<JniHostBridge>(testing_support::testJavaVM(), "zanzo/test/PartialHostActivity"));
    testing_support::LogCapture log;

    EXPECT_TRUE(CheckInternet::isInternetEnabled());   // the one method it has

    EXPECT_FALSE(isDeviceTablet());
    // JNI finds a method by name and signature together. "()Z" means no arguments and a boolean
    // result, so the log line tells a maintainer exactly which declaration the Java class lacks.
    EXPECT_TRUE(log.contains("JniHost: host method isDeviceTablet()Z not found in zanzo/test/PartialHostActivity"));

    EXPECT_EQ(getSystemVersion(), "");                  // declared, but returning an int
    // The return type is part of the signature, so a method of the right name that returns an int
    // counts as not found instead of being called with the wrong type.
    EXPECT_TRUE(log.contains("host method getSystemVersion()Ljava/lang/String; not found"));

    setIdleTimerDisabled(true);
    EXPECT_TRUE(log.contains("host method setIdleTimerDisabled(Z)V not found"));
    openNativeReviewDialog();
    // Matches only the start of the signature, which goes on with more String parameters: the
    // link, the store name and four texts make six.
    EXPECT_TRUE(log.contains("host method showRateMeDialog(Ljava/lang/String;Ljava/lang/String;"));

    bool saved = true;
    saveToGallery("full.png", [&](bool s) { saved = s; });   // the host throws
    EXPECT_FALSE(saved);
    EXPECT_TRUE(log.contains("JniHost: host method saveImageToGallery threw"));
    // The bridge has to clear the exception the host threw, since most JNI calls are not allowed
    // while one is pending. The two calls below would suffer from it.
    EXPECT_FALSE(_env->ExceptionCheck());

    EXPECT_EQ(getDeviceModel(), "");                    // a null answer
    EXPECT_TRUE(CheckInternet::isInternetEnabled());   // the bridge still works after all that
}

// Runs without the fixture because it replaces the installed bridge itself. It therefore remembers
// the current bridge and puts it back at the end.
TEST(JniHostEntry, AttachJavaVMInstallsTheBuildSettingsHost) {
    testing_support::LogCapture log;
    const auto before = getHostBridge();
    EXPECT_FALSE(attachJavaVM(nullptr));
    EXPECT_TRUE(log.contains("JniHost: attachJavaVM without a JVM"));
    // A refused attach must leave the installed bridge as it was, not replace it with an empty
    // one.
    EXPECT_EQ(getHostBridge(), before);

    // There is no SetUp here, so this clears calls left by earlier tests and, when the test runs
    // alone, starts the JVM as well.
    HostActivityDouble::reset();
    ASSERT_TRUE(attachJavaVM(testing_support::testJavaVM()));
    setPortraitOrientation();
    // attachJavaVM was given no class name, so a record in the double shows that the class it
    // chose by itself is the double's.
    EXPECT_EQ(HostActivityDouble::takeCalls(), std::vector<HostCallRecord>{{"setPortraitOrientation"}});
    setHostBridge(before);
}

TEST_F(JniHostBridgeTest, StoreFrontCodesComeFromTheHostOnceItsStoreAnswered) {
    using Codes = std::optional<std::vector<std::optional<std::string>>>;
    // Position 0 is the country and position 1 the currency. A null array means the store has not
    // answered, so reported is false; an empty array is an answer without codes, so reported is
    // true. Missing and null elements both become "".
    const struct {
        const char* what;
        Codes answer;
        bool reported;
        std::string country, currency;
    } cases[] = {
        {"not answered yet", std::nullopt, false, "", ""},
        {"both codes", Codes{{"DE", "EUR"}}, true, "DE", "EUR"},
        {"no currency", Codes{{"FR"}}, true, "FR", ""},
        {"null country", Codes{{std::nullopt, "USD"}}, true, "", "USD"},
        {"an empty array", Codes{std::vector<std::optional<std::string>>{}}, true, "", ""},
    };
    for (const auto& c : cases) {
        HostActivityDouble::setStoreFrontAnswer(c.answer);
        const StoreFrontCodes codes = getStoreFrontCodes();
        EXPECT_EQ(codes.reported, c.reported) << c.what;
        EXPECT_EQ(codes.countryCode, c.country) << c.what;
        EXPECT_EQ(codes.currencyCode, c.currency) << c.what;
        // Both codes come from a single host call, so they belong to the same answer. The call is
        // repeated in each case, which shows that an earlier answer is not reused.
        EXPECT_EQ(HostActivityDouble::takeCalls(), std::vector<HostCallRecord>{{"getStoreFrontCodes"}}) << c.what;
    }
}
