#pragma once
// The host of the desktop program. What a desktop can do it does itself: the gallery is a folder
// of the user's pictures, links open in the desktop's browser or mail program (web and mail
// addresses only, see DesktopLinks.h), the machine is described from its own files. What needs
// the window (alerts, the rating dialog, the screen saver) goes to handlers the desktop program
// sets; without one it is a log line. Notifications are kept in a list (nothing on a desktop
// shows them later) and logged.
//
// Use it on the main thread; the setters and queries are also safe from other threads.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/host/HostBridge.h"

class DesktopHostBridge final : public HostBridge {
public:
    enum class Orientation { Any, Landscape, Portrait };
    struct Notification {
        int id = 0;
        std::string text;
        int delaySeconds = 0;
        bool operator==(const Notification&) const = default;
    };
    using AlertHandler = std::function<void(const std::string& text, const std::string& buttonLabel)>;
    using RateDialogHandler = std::function<void(const RateMeDialogTexts& texts)>;
    using IdleTimerHandler = std::function<void(bool disabled)>;     // e.g. SDL_DisableScreenSaver
    using LinkOpener = std::function<bool(const std::string& address)>;

    DesktopHostBridge();   // links open with `xdg-open <address>`

    // ---- set by the desktop program (or a test) ----
    void setAlertHandler(AlertHandler handler);
    void setRateDialogHandler(RateDialogHandler handler);
    void setIdleTimerHandler(IdleTimerHandler handler);
    // Receives only addresses that passed desktopAddressFor; answers whether it opened one.
    void setLinkOpener(LinkOpener opener);
    void setForeground(bool foreground);    // false while the window is minimised or hidden
    void setDeviceTablet(bool tablet);      // default false

    // ---- what the game asked for ----
    std::vector<Notification> pendingNotifications() const;   // in the order they were shown
    bool idleTimerDisabled() const;
    bool multiTouchEnabled() const;         // default true
    Orientation requestedOrientation() const;

    // ---- HostBridge ----
    void setHardwareAccelerated(bool enabled) override;
    bool isInternetAvailable() override;
    bool saveImageToGallery(const std::string& imagePath) override;
    void showAlert(const std::string& text, const std::string& buttonLabel) override;
    void openApplication(const std::string& bundleId, const std::string& storeUrl) override;
    bool canOpenApplication(const std::string& bundleId) override;      // false: no Android apps here
    std::string getSystemVersion() override;
    bool isDeviceTablet() override;
    std::string getCurrentBuildVersion() override;                      // the project's version
    std::string getDeviceModel() override;
    void showRateMeDialog(const RateMeDialogTexts& texts) override;
    void setIdleTimerDisabled(bool disabled) override;
    void setLandscapeOrientation() override;
    void setPortraitOrientation() override;
    void setMultiTouchEnabled(bool enabled) override;
    std::string getApplicationVersion() override;                       // the project's version
    void manageNotifications() override;
    bool isAppForeground() override;
    void showLocalNotification(const std::string& text, int delaySeconds, int id) override;
    void cancelLocalNotification(int id) override;
    // Reported at once: the country is the territory of the environment's locale (see
    // DesktopStoreFront.h), empty when it has none; there is no store currency on a desktop.
    StoreFrontCodes getStoreFront() override;

private:
    void _openLink(const std::string& link);

    mutable std::mutex _mutex;
    AlertHandler _alertHandler;
    RateDialogHandler _rateDialogHandler;
    IdleTimerHandler _idleTimerHandler;
    LinkOpener _linkOpener;
    bool _foreground = true;
    bool _tablet = false;
    bool _idleTimerDisabled = false;
    bool _multiTouchEnabled = true;
    Orientation _orientation = Orientation::Any;
    std::vector<Notification> _notifications;
};
