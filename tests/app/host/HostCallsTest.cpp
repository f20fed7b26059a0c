// The wrappers before any host is attached, and their callbacks, with a small C++ host.
#include "app/host/HostBridge.h"
#include "app/host/HostCalls.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A string answer shown so that an empty one is visible ("[]"). Built by appending, not with
// operator+, which trips a false -Wrestrict of GCC 12 in optimised builds.
std::string bracketed(const std::string& text) {
    std::string shown = "[";
    shown += text;
    shown += ']';
    return shown;
}

// A host whose gallery answers a set value and which notes the order of events.
class GalleryHost final : public HostBridge {
public:
    // What saveImageToGallery() reports back; the test switches it between runs to see both
    // results reach the callback.
    bool galleryAnswer = false;
    // Not owned. It must be set before a call to saveImageToGallery() or showAlert(), which write
    // through it without a check; the other methods do not use it.
    std::vector<std::string>* events = nullptr;

    void setHardwareAccelerated(bool) override {}
    bool isInternetAvailable() override { return false; }
    bool saveImageToGallery(const std::string& path) override {
        events->push_back("host saves " + path);
        return galleryAnswer;
    }
    void showAlert(const std::string& text, const std::string&) override { events->push_back("host shows " + text); }
    void openApplication(const std::string&, const std::string&) override {}
    bool canOpenApplication(const std::string&) override { return false; }
    std::string getSystemVersion() override { return {}; }
    bool isDeviceTablet() override { return false; }
    std::string getCurrentBuildVersion() override { return {}; }
    std::string getDeviceModel() override { return {}; }
    void showRateMeDialog(const RateMeDialogTexts&) override {}
    void setIdleTimerDisabled(bool) override {}
    void setLandscapeOrientation() override {}
    void setPortraitOrientation() override {}
    void setMultiTouchEnabled(bool) override {}
    std::string getApplicationVersion() override { return {}; }
    void manageNotifications() override {}
    bool isAppForeground() override { return false; }
    void showLocalNotification(const std::string&, int, int) override {}
    void cancelLocalNotification(int) override {}
};

}  // namespace

TEST(HostCalls, WithoutAHostEveryCallIsLoggedAndAnswersNothing) {
    testing_support::LogCapture log;
    // Each entry pairs the host method named in the log with a wrapper that ends up there; the
    // names can differ, as with openNativeReviewDialog() and showRateMeDialog. Results are turned
    // into text so one loop can check them: false becomes "0", an empty string "[]", and a call
    // without a result "".
    const struct { const char* method; std::function<std::string()> call; } cases[] = {
        {"isInternetAvailable", [] { return std::to_string(CheckInternet::isInternetEnabled()); }},
        {"canOpenApplication", [] { return std::to_string(canOpenApplication("com.example.app")); }},
        {"isDeviceTablet", [] { return std::to_string(isDeviceTablet()); }},
        {"isAppForeground", [] { return std::to_string(isForeground()); }},
        {"getSystemVersion", [] { return bracketed(getSystemVersion()); }},
        {"getDeviceModel", [] { return bracketed(getDeviceModel()); }},
        {"getCurrentBuildVersion", [] { return bracketed(getCurrentBuildVersion()); }},
        {"getApplicationVersion", [] { return bracketed(getApplicationVersion()); }},
        {"showRateMeDialog", [] { openNativeReviewDialog(); return std::string(); }},
        {"cancelLocalNotification", [] { hostCancelLocalNotification(1); return std::string(); }},
        {"manageNotifications", [] { manageNotification(); return std::string(); }},
    };
    for (const auto& c : cases) {
        // Cleared for each entry, so a message left by the previous wrapper cannot satisfy the
        // check.
        log.clear();
        const std::string answer = c.call();
        EXPECT_TRUE(answer == "0" || answer == "[]" || answer.empty()) << c.method << " answered " << answer;
        EXPECT_TRUE(log.contains(std::string("Host: no host attached, ") + c.method + " ignored")) << c.method;
    }

    // Starts as true, so finding false afterwards proves that the callback did run, even with no
    // host to save the picture.
    bool result = true;
    saveToGallery("/tmp/picture.png", [&](bool saved) { result = saved; });
    EXPECT_FALSE(result);
}

TEST(HostCalls, CallbacksRunBeforeTheWrapperReturns) {
    std::vector<std::string> events;
    auto host = std::make_shared<GalleryHost>();
    // Set before the host is installed, so no call can reach it without a list to write to.
    host->events = &events;
    ScopedHostBridge scoped(host);

    // Both answers are tried, so a wrapper that always reported the same result would fail one of
    // the runs.
    for (bool answer : {true, false}) {
        host->galleryAnswer = answer;
        events.clear();
        saveToGallery("shot.png", [&](bool saved) { events.push_back(saved ? "saved" : "not saved"); });
        // Added only once the wrapper is back. A callback that ran later would come after this
        // entry or be missing; for a true answer the list must read "host saves shot.png",
        // "saved", "returned".
        events.push_back("returned");
        EXPECT_EQ(events, (std::vector<std::string>{"host saves shot.png", answer ? "saved" : "not saved", "returned"}));
    }

    events.clear();
    // The alert's callback takes no result, so only its place is checked: after the host has been
    // asked and before the wrapper returns.
    showAlert("No space left", "Ok", [&] { events.push_back("callback"); });
    events.push_back("returned");
    EXPECT_EQ(events, (std::vector<std::string>{"host shows No space left", "callback", "returned"}));

    saveToGallery("shot.png", nullptr);   // an empty callback is allowed
    showAlert("again", "Ok", nullptr);
}

TEST(HostCalls, ScopedHostRestoresThePreviousOne) {
    const auto before = getHostBridge();
    {
        // The temporary host lasts for this block only; leaving it must put back the very same
        // bridge, which is why the pointers are compared.
        ScopedHostBridge scoped(std::make_shared<GalleryHost>());
        EXPECT_NE(getHostBridge(), before);
    }
    EXPECT_EQ(getHostBridge(), before);
    // Leaves the detached host in place for whatever runs next, which is the state the test
    // without a host expects.
    EXPECT_NE(setHostBridge(nullptr), nullptr);  // nullptr brings back the detached host
    ASSERT_NE(getHostBridge(), nullptr);
}
