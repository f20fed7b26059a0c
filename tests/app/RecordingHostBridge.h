/*
 * Replaces the platform host in tests by appending text lines to a public vector, so a test can
 * check both the content and the order of calls. Answers come from public fields that the test
 * sets beforehand, or are fixed. Overrides with an empty body or a fixed answer leave no trace.
 */
#pragma once
// A host for the application shell's tests: notes every call that matters to them as one line
// ("cancelLocalNotification 1", "showLocalNotification 1 259200 text") and answers what the test
// set (version, foreground flag).
#include <string>
#include <vector>

#include "app/host/HostBridge.h"

namespace testing_support {

class RecordingHostBridge final : public HostBridge {
public:
    std::vector<std::string> calls;
    std::vector<RateMeDialogTexts> rateDialogs;
    std::string applicationVersion = "1.0";
    bool foreground = true;
    bool galleryAnswer = false;              // what saveImageToGallery answers
    std::vector<std::string> galleryPaths;   // every file handed to the gallery

    // Leaves galleryPaths and the preset answers as they are, so paths from before a clear() still
    // count afterwards.
    void clear() { calls.clear(); rateDialogs.clear(); }

    void setHardwareAccelerated(bool enabled) override { note("setHardwareAccelerated ", enabled ? "1" : "0"); }
    bool isInternetAvailable() override { return false; }
    // Adds nothing to calls; the path is kept even when the answer is false.
    bool saveImageToGallery(const std::string& path) override {
        galleryPaths.push_back(path);
        return galleryAnswer;
    }
    void showAlert(const std::string& text, const std::string&) override { note("showAlert ", text); }
    void openApplication(const std::string&, const std::string&) override {}
    bool canOpenApplication(const std::string&) override { return false; }
    std::string getSystemVersion() override { return "test"; }
    bool isDeviceTablet() override { return false; }
    // Shares its field with getApplicationVersion, so a test cannot make the two versions differ.
    std::string getCurrentBuildVersion() override { return applicationVersion; }
    std::string getDeviceModel() override { return "test"; }
    // The line in calls holds just the title; the full texts go to rateDialogs in the same order.
    void showRateMeDialog(const RateMeDialogTexts& texts) override {
        note("showRateMeDialog ", texts.title);
        rateDialogs.push_back(texts);
    }
    void setIdleTimerDisabled(bool) override {}
    void setLandscapeOrientation() override {}
    void setPortraitOrientation() override {}
    void setMultiTouchEnabled(bool) override {}
    std::string getApplicationVersion() override { return applicationVersion; }
    void manageNotifications() override {}
    bool isAppForeground() override { note("isAppForeground", ""); return foreground; }
    // The line puts the id first, unlike the parameters: text "hi", delay 60 and id 2 give
    // "showLocalNotification 2 60 hi".
    void showLocalNotification(const std::string& text, int delaySeconds, int id) override {
        note("showLocalNotification ", std::to_string(id) + " " + std::to_string(delaySeconds) + " " + text);
    }
    void cancelLocalNotification(int id) override { note("cancelLocalNotification ", std::to_string(id)); }

private:
    // Joins the two parts without a separator, so a name followed by a detail must bring its own
    // trailing space.
    void note(const char* what, const std::string& detail) { calls.push_back(what + detail); }
};

}  // namespace testing_support
