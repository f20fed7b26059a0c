/*
 * Runs the host calls of the game against the desktop bridge, with no window and no browser. The
 * fixture installs the bridge and replaces its link opener with a recorder; single tests add
 * handlers for alerts, the screen saver and the rating dialog. Calls go in through the same free
 * functions that the game uses, and the effects are read from the recorders, the bridge's own
 * state and the captured log.
 */
#include "app/host/desktop/DesktopHostBridge.h"
#include "app/host/HostCalls.h"
#include "tests/app/host/desktop/DesktopTestHome.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class DesktopHostBridgeTest : public testing::Test {
protected:
    // Without the replaced opener these tests would try to open real links. Returning true tells
    // the bridge that the link was opened, so no failure is logged.
    DesktopHostBridgeTest() : host(std::make_shared<DesktopHostBridge>()), scoped(host) {
        host->setLinkOpener([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
    }

    // Declared before scoped, because members are initialised in this order and scoped is built
    // from host. The tests keep this pointer to reach setters and state that the free functions do
    // not offer.
    std::shared_ptr<DesktopHostBridge> host;
    ScopedHostBridge scoped;
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(DesktopHostBridgeTest, AppsOpenAsTheirStorePageAndOtherSchemesAreRefused) {
    testing_support::LogCapture log;
    // A market: link is of no use on a desktop, so the bridge is expected to turn it into the web
    // address of the same store page.
    openApplication("com.example.colours", "market://details?id=com.example.colours");
    openApplication("com.example.colours", "");   // no URL: the store page of the bundle
    openApplication("com.example.web", "https://apps.example/colours");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.example.colours",
                                                "https://play.google.com/store/apps/details?id=com.example.colours",
                                                "https://apps.example/colours"}));
    EXPECT_TRUE(log.lines().empty());

    // Emptied so that the check after the three refused requests proves that none of them reached
    // the opener.
    opened.clear();
    openApplication("com.example.evil", "file:///home/user/.ssh/id_rsa");
    EXPECT_TRUE(log.contains("DesktopHost: refusing to open \"file:///home/user/.ssh/id_rsa\""));
    openApplication("com.example.evil", "https://x.example/\n[error] forged");
    EXPECT_TRUE(log.contains("refusing to open \"https://x.example/?[error] forged\""));   // no forged log line
    // With no URL the address would be built from the bundle name, so a name that is not a package
    // name must yield no address at all.
    openApplication("not a package; rm", "");
    EXPECT_TRUE(log.contains("DesktopHost: nothing to open for app"));
    EXPECT_TRUE(opened.empty());
    // The answer is false although the store page of this same app could be opened above: a page
    // in the browser does not count as the installed app.
    EXPECT_FALSE(canOpenApplication("com.example.colours"));

    host->setLinkOpener([](const std::string&) { return false; });   // e.g. no xdg-open installed
    openApplication("com.example.colours", "");
    EXPECT_TRUE(log.contains("DesktopHost: could not open https://play.google.com/store/apps/details?id=com.example.colours"));
}

TEST_F(DesktopHostBridgeTest, NotificationsAreKeptByIdUntilCancelled) {
    testing_support::LogCapture log;
    using N = DesktopHostBridge::Notification;
    hostShowLocalNotification("Come back and colour!", 259200, 1);
    hostShowLocalNotification("Other", 60, 2);
    hostShowLocalNotification("The pictures miss you", 259200, 1);   // replaces id 1
    // Id 1 was shown first but now stands last: showing it again removes the old entry and appends
    // the new one, so the list has one entry per id.
    EXPECT_EQ(host->pendingNotifications(), (std::vector<N>{{2, "Other", 60}, {1, "The pictures miss you", 259200}}));
    EXPECT_TRUE(log.contains("DesktopHost: notification 1 in 259200 s: The pictures miss you"));

    hostCancelLocalNotification(1);
    // Cancelling an unknown id must leave the list alone, so id 2 is still there afterwards.
    hostCancelLocalNotification(7);   // nothing pending under 7
    EXPECT_EQ(host->pendingNotifications(), (std::vector<N>{{2, "Other", 60}}));

    // A delay below zero is stored as 0, which keeps the notification, and the value that was
    // asked for goes to the log.
    hostShowLocalNotification("Soon", -5, 3);
    EXPECT_EQ(host->pendingNotifications().back(), (N{3, "Soon", 0}));
    EXPECT_TRUE(log.contains("negative delay -5"));
}

TEST_F(DesktopHostBridgeTest, WindowHandlersReceiveWhatTheGameAsks) {
    std::vector<std::string> alerts;
    host->setAlertHandler([&](const std::string& text, const std::string& button) { alerts.push_back(text + "|" + button); });
    std::vector<bool> screenSaver;
    host->setIdleTimerHandler([&](bool disabled) { screenSaver.push_back(disabled); });
    RateMeDialogTexts shown;
    host->setRateDialogHandler([&](const RateMeDialogTexts& texts) { shown = texts; });

    testing_support::LogCapture log;
    bool called = false;
    // The handler only records the alert, yet the callback has to run before showAlert returns, so
    // the game is not left waiting for an answer.
    showAlert("Not enough space", "Ok", [&] { called = true; });
    EXPECT_EQ(alerts, std::vector<std::string>{"Not enough space|Ok"});
    EXPECT_TRUE(called);
    EXPECT_TRUE(log.contains("DesktopHost: alert \"Not enough space\" [Ok]"));

    setIdleTimerDisabled(true);
    setIdleTimerDisabled(false);
    // Both changes must arrive in order; the bridge's own flag then shows the last one.
    EXPECT_EQ(screenSaver, (std::vector<bool>{true, false}));
    EXPECT_FALSE(host->idleTimerDisabled());

    openNativeReviewDialog();
    // The handler gets the market: link as the game gave it; it is not turned into a web address
    // at this point.
    EXPECT_EQ(shown.storeLink, "market://details?id=com.zanzo.drawing");
    // No text lookup is set in this test, so the dialog text is the key itself.
    EXPECT_EQ(shown.rateLater, "rateMe_Later");
    EXPECT_TRUE(log.contains("DesktopHost: rating dialog"));
}

// Checks each default before changing it, so a changed starting value fails here too. Foreground
// and tablet are set by the program and read by the game; orientation and multi-touch go the other
// way.
TEST_F(DesktopHostBridgeTest, StatesTheDesktopProgramSets) {
    EXPECT_TRUE(isForeground());
    host->setForeground(false);
    EXPECT_FALSE(isForeground());

    EXPECT_FALSE(isDeviceTablet());
    host->setDeviceTablet(true);
    EXPECT_TRUE(isDeviceTablet());

    EXPECT_EQ(host->requestedOrientation(), DesktopHostBridge::Orientation::Any);
    setPortraitOrientation();
    EXPECT_EQ(host->requestedOrientation(), DesktopHostBridge::Orientation::Portrait);
    setLandscapeOrientation();
    EXPECT_EQ(host->requestedOrientation(), DesktopHostBridge::Orientation::Landscape);

    EXPECT_TRUE(host->multiTouchEnabled());
    setMultiTouchEnabled(false);
    EXPECT_FALSE(host->multiTouchEnabled());
}

TEST_F(DesktopHostBridgeTest, DescribesThisMachine) {
    // The expected version is a macro supplied by the build, so this check needs no edit when the
    // project version changes.
    EXPECT_EQ(getCurrentBuildVersion(), ZANZO_TEST_PROJECT_VERSION);
    EXPECT_EQ(getApplicationVersion(), ZANZO_TEST_PROJECT_VERSION);
    // Ties this test to Linux. The rest of the text and the device model vary between machines, so
    // they are not compared exactly.
    EXPECT_NE(getSystemVersion().find("Linux"), std::string::npos) << getSystemVersion();
    EXPECT_FALSE(getDeviceModel().empty());
}

TEST_F(DesktopHostBridgeTest, SaveToGalleryAnswersThroughTheCallback) {
    // Has to exist before saving, so that the gallery folder is found under the test home and not
    // in the user's own pictures.
    testing_support::DesktopTestHome home;
    const fs::path source = home.root() / "screenshot.png";
    // The signature followed by filler is enough, as the copy does not decode the picture.
    std::ofstream(source, std::ios::binary) << "\x89PNG\r\n\x1a\n" << std::string(1000, 'x');

    std::vector<bool> results;
    saveToGallery(source.string(), [&](bool saved) { results.push_back(saved); });
    saveToGallery((home.root() / "gone.png").string(), [&](bool saved) { results.push_back(saved); });
    // Exactly two entries in call order: each callback ran once, before its saveToGallery
    // returned, and the missing source was answered with false.
    EXPECT_EQ(results, (std::vector<bool>{true, false}));

    const fs::path folder = home.root() / "Pictures" / "Zanzo Drawing";
    // An ASSERT, because the iterator below is used without an error_code and would throw if the
    // folder were missing.
    ASSERT_TRUE(fs::is_directory(folder));
    // Only the successful save may leave a file; the failed one adds nothing.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}
