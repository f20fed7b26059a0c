/*
 * Carries out the game's host requests on a desktop, either directly, through a replaceable
 * handler, or by only recording what was asked. One mutex guards the handlers, the flags and the
 * notification list. Handlers are copied under the lock and run after it is released, so they may
 * call back into the bridge. Links take a single path through _openLink, which filters them before
 * the opener sees them. Texts from callers are cleaned by printable before they reach the log,
 * while handlers receive them unchanged.
 */
#include "app/host/desktop/DesktopHostBridge.h"

#include <algorithm>
#include <ctime>

#include "app/host/desktop/DesktopGallery.h"
#include "app/host/desktop/DesktopLinks.h"
#include "app/host/desktop/DesktopStoreFront.h"
#include "app/host/desktop/DesktopSystemInfo.h"
#include "app/host/desktop/Subprocess.h"
#include "engine/base/Log.h"

#ifndef ZANZO_VERSION
#error "ZANZO_VERSION (the project version) is set by app/CMakeLists.txt"
#endif

namespace {

// A text as it may appear in a log line: control bytes as "?", at most 200 bytes.
std::string printable(const std::string& text) {
    std::string shown = text.substr(0, 200);
    // The cast keeps UTF-8 bytes, which are negative where char is signed, from being taken for
    // control bytes.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    // The length of the original decides: 250 bytes give the first 200 and "...", exactly 200 give
    // no dots.
    return text.size() > 200 ? shown + "..." : shown;
}

// The lock ends with the return, so the caller runs its own copy unlocked. Calling the member
// under the lock would deadlock as soon as the handler used a setter or query, since std::mutex is
// not recursive.
template <typename Handler>
Handler copyOf(std::mutex& mutex, const Handler& handler) {
    std::lock_guard<std::mutex> lock(mutex);
    return handler;
}

}  // namespace

// The address is passed as an argument of its own, separate from the program name. setLinkOpener
// replaces this default.
DesktopHostBridge::DesktopHostBridge()
    : _linkOpener([](const std::string& address) { return launchProgram({"xdg-open", address}); }) {}

// An empty handler is allowed and leaves the alert as a log line.
void DesktopHostBridge::setAlertHandler(AlertHandler handler) {
    std::lock_guard<std::mutex> lock(_mutex);
    _alertHandler = std::move(handler);
}

void DesktopHostBridge::setRateDialogHandler(RateDialogHandler handler) {
    std::lock_guard<std::mutex> lock(_mutex);
    _rateDialogHandler = std::move(handler);
}

void DesktopHostBridge::setIdleTimerHandler(IdleTimerHandler handler) {
    std::lock_guard<std::mutex> lock(_mutex);
    _idleTimerHandler = std::move(handler);
}

// With an empty opener, accepted links end in the "could not open" warning.
void DesktopHostBridge::setLinkOpener(LinkOpener opener) {
    std::lock_guard<std::mutex> lock(_mutex);
    _linkOpener = std::move(opener);
}

// Only stored here; isAppForeground hands it back.
void DesktopHostBridge::setForeground(bool foreground) {
    std::lock_guard<std::mutex> lock(_mutex);
    _foreground = foreground;
}

void DesktopHostBridge::setDeviceTablet(bool tablet) {
    std::lock_guard<std::mutex> lock(_mutex);
    _tablet = tablet;
}

// Returns a copy, so the caller can go through it while other threads add or cancel notifications.
std::vector<DesktopHostBridge::Notification> DesktopHostBridge::pendingNotifications() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _notifications;
}

// The last value the game asked for, kept even when no handler was set to act on it.
bool DesktopHostBridge::idleTimerDisabled() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _idleTimerDisabled;
}

bool DesktopHostBridge::multiTouchEnabled() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _multiTouchEnabled;
}

// Stays Any until the game asks for an orientation; the bridge records the wish and turns nothing
// itself.
DesktopHostBridge::Orientation DesktopHostBridge::requestedOrientation() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _orientation;
}

void DesktopHostBridge::setHardwareAccelerated(bool enabled) {
    // The window's GL context is always hardware accelerated where the driver can be.
    engine::logAt(engine::LogLevel::Debug, "DesktopHost: hardware acceleration %s", enabled ? "on" : "off");
}

bool DesktopHostBridge::isInternetAvailable() { return desktopInternetAvailable(); }

bool DesktopHostBridge::saveImageToGallery(const std::string& imagePath) {
    // The moment of saving names the picture, so a second save within the same second gets " (2)".
    const std::string saved = copyToDesktopGallery(imagePath, std::time(nullptr));
    if (saved.empty()) return false;
    engine::log("DesktopHost: picture saved as %s", saved.c_str());
    return true;
}

void DesktopHostBridge::showAlert(const std::string& text, const std::string& buttonLabel) {
    engine::log("DesktopHost: alert \"%s\" [%s]", printable(text).c_str(), printable(buttonLabel).c_str());
    // An empty handler tests false and is skipped. The handler gets the full text, not the
    // shortened form of the log.
    if (const AlertHandler handler = copyOf(_mutex, _alertHandler)) handler(text, buttonLabel);
}

// The opener receives the address that desktopAddressFor returned, which for a store link differs
// from `link`.
void DesktopHostBridge::_openLink(const std::string& link) {
    const auto address = desktopAddressFor(link);
    if (!address) {
        engine::logAt(engine::LogLevel::Warning, "DesktopHost: refusing to open \"%s\": only http, https, mailto "
                      "and store links are opened", printable(link).c_str());
        return;
    }
    const LinkOpener opener = copyOf(_mutex, _linkOpener);
    // The emptiness test must come first, because calling an empty std::function throws.
    if (!opener || !opener(*address))
        engine::logAt(engine::LogLevel::Warning, "DesktopHost: could not open %s", printable(*address).c_str());
}

void DesktopHostBridge::openApplication(const std::string& bundleId, const std::string& storeUrl) {
    // No Android app can run here, so the store page stands in for the app.
    if (!storeUrl.empty()) {
        _openLink(storeUrl);
    } else if (isStorePackageName(bundleId)) {
        // The name is checked before it is joined to the link, so an id such as "a&b" cannot add a
        // parameter of its own.
        _openLink("market://details?id=" + bundleId);
    } else {
        engine::logAt(engine::LogLevel::Warning, "DesktopHost: nothing to open for app \"%s\"", printable(bundleId).c_str());
    }
}

bool DesktopHostBridge::canOpenApplication(const std::string&) { return false; }

std::string DesktopHostBridge::getSystemVersion() { return desktopSystemVersion(); }

bool DesktopHostBridge::isDeviceTablet() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _tablet;
}

std::string DesktopHostBridge::getCurrentBuildVersion() { return ZANZO_VERSION; }

std::string DesktopHostBridge::getDeviceModel() { return desktopDeviceModel(); }

void DesktopHostBridge::showRateMeDialog(const RateMeDialogTexts& texts) {
    engine::log("DesktopHost: rating dialog \"%s\" for %s", printable(texts.title).c_str(), printable(texts.storeLink).c_str());
    if (const RateDialogHandler handler = copyOf(_mutex, _rateDialogHandler)) handler(texts);
}

void DesktopHostBridge::setIdleTimerDisabled(bool disabled) {
    // The flag is stored and the handler copied under one lock, so they belong to the same moment;
    // the call follows outside it.
    IdleTimerHandler handler;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _idleTimerDisabled = disabled;
        handler = _idleTimerHandler;
    }
    if (handler) handler(disabled);
}

// Landscape and portrait share one field, so the later request wins.
void DesktopHostBridge::setLandscapeOrientation() {
    std::lock_guard<std::mutex> lock(_mutex);
    _orientation = Orientation::Landscape;
}

void DesktopHostBridge::setPortraitOrientation() {
    std::lock_guard<std::mutex> lock(_mutex);
    _orientation = Orientation::Portrait;
}

void DesktopHostBridge::setMultiTouchEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(_mutex);
    _multiTouchEnabled = enabled;
}

std::string DesktopHostBridge::getApplicationVersion() { return ZANZO_VERSION; }

void DesktopHostBridge::manageNotifications() {
    engine::log("DesktopHost: the desktop has no notification settings to open");
}

bool DesktopHostBridge::isAppForeground() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _foreground;
}

void DesktopHostBridge::showLocalNotification(const std::string& text, int delaySeconds, int id) {
    if (delaySeconds < 0) {
        engine::logAt(engine::LogLevel::Warning, "DesktopHost: notification %d has a negative delay %d, using 0", id,
                      delaySeconds);
        // Both the log line and the stored entry then show 0.
        delaySeconds = 0;
    }
    engine::log("DesktopHost: notification %d in %d s: %s", id, delaySeconds, printable(text).c_str());
    std::lock_guard<std::mutex> lock(_mutex);
    // Like the phone's notification manager, a new notification replaces one with the same id.
    std::erase_if(_notifications, [id](const Notification& n) { return n.id == id; });
    // Added at the end, so a replaced notification loses its old place: showing ids 1, 2 and 1
    // again leaves 2, 1.
    _notifications.push_back({id, text, delaySeconds});
}

// An id that is not in the list changes nothing, though the line is logged all the same.
void DesktopHostBridge::cancelLocalNotification(int id) {
    engine::log("DesktopHost: notification %d cancelled", id);
    std::lock_guard<std::mutex> lock(_mutex);
    std::erase_if(_notifications, [id](const Notification& n) { return n.id == id; });
}

StoreFrontCodes DesktopHostBridge::getStoreFront() {
    StoreFrontCodes codes;
    // Set even when the country turns out empty, so an empty code here means there is none, not
    // that it is still to come.
    codes.reported = true;
    codes.countryCode = currentLocaleTerritory();
    return codes;
}
