/*
 * Holds the process-wide current host as a shared pointer behind a mutex. Reading copies the
 * pointer and installing swaps it, so the lock covers only the pointer and not the host calls made
 * through it. A stand-by host that logs and returns empty answers fills the place at the start and
 * whenever null is installed, so callers need no null check.
 */
#include "app/host/HostBridge.h"

#include <mutex>

#include "engine/base/Log.h"

namespace {

// The host before any host is attached: every method is missing.
class DetachedHostBridge final : public HostBridge {
public:
    void setHardwareAccelerated(bool) override { missing("setHardwareAccelerated"); }
    // The comma operator logs first and then yields the fallback value; the other methods with a
    // result use the same form.
    bool isInternetAvailable() override { return missing("isInternetAvailable"), false; }
    bool saveImageToGallery(const std::string&) override { return missing("saveImageToGallery"), false; }
    void showAlert(const std::string&, const std::string&) override { missing("showAlert"); }
    void openApplication(const std::string&, const std::string&) override { missing("openApplication"); }
    bool canOpenApplication(const std::string&) override { return missing("canOpenApplication"), false; }
    std::string getSystemVersion() override { return missing("getSystemVersion"), std::string(); }
    bool isDeviceTablet() override { return missing("isDeviceTablet"), false; }
    std::string getCurrentBuildVersion() override { return missing("getCurrentBuildVersion"), std::string(); }
    std::string getDeviceModel() override { return missing("getDeviceModel"), std::string(); }
    void showRateMeDialog(const RateMeDialogTexts&) override { missing("showRateMeDialog"); }
    void setIdleTimerDisabled(bool) override { missing("setIdleTimerDisabled"); }
    void setLandscapeOrientation() override { missing("setLandscapeOrientation"); }
    void setPortraitOrientation() override { missing("setPortraitOrientation"); }
    void setMultiTouchEnabled(bool) override { missing("setMultiTouchEnabled"); }
    std::string getApplicationVersion() override { return missing("getApplicationVersion"), std::string(); }
    void manageNotifications() override { missing("manageNotifications"); }
    bool isAppForeground() override { return missing("isAppForeground"), false; }
    void showLocalNotification(const std::string&, int, int) override { missing("showLocalNotification"); }
    void cancelLocalNotification(int) override { missing("cancelLocalNotification"); }
    StoreFrontCodes getStoreFront() override { return missing("getStoreFront"), StoreFrontCodes{}; }

private:
    static void missing(const char* method) {
        engine::logAt(engine::LogLevel::Warning, "Host: no host attached, %s ignored", method);
    }
};

// A function-local static is created on first use, and thread-safely, so the bridge functions also
// work when called from another file's static initialiser.
std::mutex& bridgeMutex() {
    static std::mutex mutex;
    return mutex;
}

const std::shared_ptr<HostBridge>& detachedBridge() {
    static const std::shared_ptr<HostBridge> bridge = std::make_shared<DetachedHostBridge>();
    return bridge;
}

// Hands out a reference to the shared pointer itself, so use it only while holding bridgeMutex().
std::shared_ptr<HostBridge>& currentBridge() {
    static std::shared_ptr<HostBridge> bridge = detachedBridge();
    return bridge;
}

}  // namespace

// The copy is made under the lock, which is released on return. A host method may therefore call
// getHostBridge or setHostBridge itself without deadlock.
std::shared_ptr<HostBridge> getHostBridge() {
    std::lock_guard<std::mutex> lock(bridgeMutex());
    return currentBridge();
}

std::shared_ptr<HostBridge> setHostBridge(std::shared_ptr<HostBridge> bridge) {
    if (!bridge) bridge = detachedBridge();
    std::lock_guard<std::mutex> lock(bridgeMutex());
    // After the swap the parameter holds the previous host. Returning it leaves its release to the
    // caller, outside the lock, and gives ScopedHostBridge what it later restores.
    currentBridge().swap(bridge);
    return bridge;
}
