#pragma once
// The services of the host the game runs in (on Android the activity `BaseAppActivity`, on the
// desktop the desktop program), one virtual call per host method. The game does not call these
// directly but through the free wrappers of app/host/HostCalls.h, on the main thread.
//
// One implementation is current for the whole process. Until a host installs its own (the desktop
// program a DesktopHostBridge, the Android library's JNI_OnLoad a JniHostBridge) the current one is
// a detached host that logs each call and answers false, an empty string or nothing, as a host
// without that method would.
#include <memory>
#include <string>

// The six texts of the store's rating dialog, in the order the host receives them.
struct RateMeDialogTexts {
    std::string storeLink;    // "market://details?id=<bundle identifier>"
    std::string storeName;    // "Google Play"
    std::string title;
    std::string explanation;
    std::string rateNow;      // label of the button that opens the store
    std::string rateLater;    // label of the button that closes the dialog
};

// The store-front codes of the device's app store: the country (ISO 3166, as the store writes it)
// and the currency (ISO 4217). `reported` is false while the store has not answered yet; a
// reported code may still be empty when the store does not know it.
struct StoreFrontCodes {
    bool reported = false;
    std::string countryCode;
    std::string currencyCode;
};

class HostBridge {
public:
    virtual ~HostBridge() = default;

    virtual void setHardwareAccelerated(bool enabled) = 0;
    virtual bool isInternetAvailable() = 0;
    virtual bool saveImageToGallery(const std::string& imagePath) = 0;     // true once stored
    virtual void showAlert(const std::string& text, const std::string& buttonLabel) = 0;
    virtual void openApplication(const std::string& bundleId, const std::string& storeUrl) = 0;
    virtual bool canOpenApplication(const std::string& bundleId) = 0;
    virtual std::string getSystemVersion() = 0;
    virtual bool isDeviceTablet() = 0;
    virtual std::string getCurrentBuildVersion() = 0;
    virtual std::string getDeviceModel() = 0;
    virtual void showRateMeDialog(const RateMeDialogTexts& texts) = 0;
    virtual void setIdleTimerDisabled(bool disabled) = 0;                 // true: keep the screen on
    virtual void setLandscapeOrientation() = 0;
    virtual void setPortraitOrientation() = 0;
    virtual void setMultiTouchEnabled(bool enabled) = 0;
    virtual std::string getApplicationVersion() = 0;
    virtual void manageNotifications() = 0;                               // opens the system settings
    virtual bool isAppForeground() = 0;
    // Shows `text` as a local notification `delaySeconds` from now under `id` (replacing one with
    // the same id); cancelling removes a pending or shown one.
    virtual void showLocalNotification(const std::string& text, int delaySeconds, int id) = 0;
    virtual void cancelLocalNotification(int id) = 0;
    // The app store's store-front codes as far as it has reported them. A host without a store
    // never reports (the default).
    virtual StoreFrontCodes getStoreFront() { return {}; }
};

// The current host (never null). The returned pointer keeps it alive while a call runs.
std::shared_ptr<HostBridge> getHostBridge();
// Makes `bridge` current (nullptr: the detached host again); returns the one it replaces.
std::shared_ptr<HostBridge> setHostBridge(std::shared_ptr<HostBridge> bridge);

// Makes a host current for the lifetime of the object and then restores the previous one
// (tests, and the desktop program's main).
class ScopedHostBridge {
public:
    explicit ScopedHostBridge(std::shared_ptr<HostBridge> bridge)
        : _previous(setHostBridge(std::move(bridge))) {}
    ~ScopedHostBridge() { setHostBridge(std::move(_previous)); }
    ScopedHostBridge(const ScopedHostBridge&) = delete;
    ScopedHostBridge& operator=(const ScopedHostBridge&) = delete;

private:
    std::shared_ptr<HostBridge> _previous;
};
