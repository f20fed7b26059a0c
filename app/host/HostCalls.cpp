/*
 * Gives the game free functions in place of the bridge's virtual methods. The forwarding calls
 * fetch the current host anew each time, so a newly installed host takes effect at the next call.
 * The only state kept here is the text lookup for the rating dialog, guarded by its own mutex and
 * set through setReviewDialogTextLookup before the dialog is opened.
 */
#include "app/host/HostCalls.h"

#include <mutex>

#include "app/BuildSettings.h"
#include "app/host/HostBridge.h"

namespace {

std::mutex& lookupMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<std::string(const std::string&)>& reviewTextLookup() {
    static std::function<std::string(const std::string&)> lookup;
    return lookup;
}

// The lookup is copied under the lock and called after its release, because std::mutex is not
// recursive and the lookup may itself end up in setReviewDialogTextLookup. With no lookup
// installed the key serves as the text, so the title would read "rateMe_Title".
std::string reviewText(const std::string& key) {
    std::function<std::string(const std::string&)> lookup;
    {
        std::lock_guard<std::mutex> lock(lookupMutex());
        lookup = reviewTextLookup();
    }
    return lookup ? lookup(key) : key;
}

}  // namespace

// The temporary shared pointer lives until the end of the full expression, so the host outlasts
// the call even if it is replaced meanwhile.
bool CheckInternet::isInternetEnabled() { return getHostBridge()->isInternetAvailable(); }

void setHardwareAccelerated(bool enabled) { getHostBridge()->setHardwareAccelerated(enabled); }

// The callback runs on the calling thread before this function returns. It is tested first because
// calling an empty std::function throws.
void saveToGallery(const std::string& path, const std::function<void(bool)>& callback) {
    const bool saved = getHostBridge()->saveImageToGallery(path);
    if (callback) callback(saved);
}

// The callback runs as soon as the host's method returns and does not carry any answer from the
// alert.
void showAlert(const std::string& text, const std::string& button, const std::function<void()>& callback) {
    getHostBridge()->showAlert(text, button);
    if (callback) callback();
}

void openApplication(const std::string& bundleId, const std::string& url) {
    getHostBridge()->openApplication(bundleId, url);
}

bool canOpenApplication(const std::string& bundleId) { return getHostBridge()->canOpenApplication(bundleId); }
std::string getSystemVersion() { return getHostBridge()->getSystemVersion(); }
bool isDeviceTablet() { return getHostBridge()->isDeviceTablet(); }
std::string getCurrentBuildVersion() { return getHostBridge()->getCurrentBuildVersion(); }
std::string getDeviceModel() { return getHostBridge()->getDeviceModel(); }
std::string getApplicationVersion() { return getHostBridge()->getApplicationVersion(); }

void openNativeReviewDialog() {
    RateMeDialogTexts texts;
    texts.storeLink = std::string("market://details?id=") + BuildSettings::kBundleIdentifier;
    texts.storeName = "Google Play";
    // The four texts are looked up at each opening, so they follow whatever lookup is installed at
    // that moment.
    texts.title = reviewText("rateMe_Title");
    texts.explanation = reviewText("rateMe_Explanation");
    texts.rateNow = reviewText("rateMe_Now");
    texts.rateLater = reviewText("rateMe_Later");
    getHostBridge()->showRateMeDialog(texts);
}

// Passing an empty function removes the lookup, and reviewText falls back to the keys.
void setReviewDialogTextLookup(std::function<std::string(const std::string& key)> lookup) {
    std::lock_guard<std::mutex> lock(lookupMutex());
    reviewTextLookup() = std::move(lookup);
}

void setIdleTimerDisabled(bool disabled) { getHostBridge()->setIdleTimerDisabled(disabled); }
void setLandscapeOrientation() { getHostBridge()->setLandscapeOrientation(); }
void setPortraitOrientation() { getHostBridge()->setPortraitOrientation(); }
void setMultiTouchEnabled(bool enabled) { getHostBridge()->setMultiTouchEnabled(enabled); }
void manageNotification() { getHostBridge()->manageNotifications(); }
bool isForeground() { return getHostBridge()->isAppForeground(); }
StoreFrontCodes getStoreFrontCodes() { return getHostBridge()->getStoreFront(); }

void hostShowLocalNotification(const std::string& text, int delaySeconds, int id) {
    getHostBridge()->showLocalNotification(text, delaySeconds, id);
}

void hostCancelLocalNotification(int id) { getHostBridge()->cancelLocalNotification(id); }

// This and the next two functions return fixed values without asking the host, so installing
// another bridge does not change them.
std::string getDeviceClass() { return "Tablet"; }
bool isFireTV() { return false; }
bool excludeDirectoryFromBackup(const std::string&) { return true; }
void setAudioSessionCategory(const std::string&) {}
void showAlert(const std::string&) {}
void showConfirmAlert(const std::string&, const std::function<void(bool)>&) {}
void showConfirmAlert(const std::string&, const std::string&, const std::string&, const std::string&,
                      const std::function<void(bool)>&) {}
