#pragma once
// The game's calls to its host: one free wrapper per host method, each forwarding synchronously
// to the current HostBridge (app/host/HostBridge.h) on the main thread. A host without a method
// logs it and the wrapper answers false, an empty string or nothing.
#include <functional>
#include <string>

#include "app/host/HostBridge.h"

struct CheckInternet {
    static bool isInternetEnabled();   // connectivity flag of the host
};

void setHardwareAccelerated(bool enabled);   // asked once at launch, with true

// Hands the image file to the host's photo gallery; `callback` receives the result before the
// call returns.
void saveToGallery(const std::string& path, const std::function<void(bool)>& callback);

// Shows an alert with one button; `callback` runs as soon as the host call returns, not when the
// alert is dismissed.
void showAlert(const std::string& text, const std::string& button, const std::function<void()>& callback);

void openApplication(const std::string& bundleId, const std::string& url);  // the app, or its store URL
bool canOpenApplication(const std::string& bundleId);                        // true when installed
std::string getSystemVersion();          // OS version text
bool isDeviceTablet();
std::string getCurrentBuildVersion();    // the app's build version text
std::string getDeviceModel();
std::string getApplicationVersion();     // the app's version text

// Opens the host's rating dialog with the store link "market://details?id=" + the own bundle
// identifier, the store name "Google Play" and the localised texts of "rateMe_Title",
// "rateMe_Explanation", "rateMe_Now" and "rateMe_Later" (see setReviewDialogTextLookup).
void openNativeReviewDialog();
// How openNativeReviewDialog finds its localised texts: the localisation installs
// `Locale::localizedString(key, "")` here. Until then (or with an empty function) a key stands for
// itself, as the localisation's last fallback does.
void setReviewDialogTextLookup(std::function<std::string(const std::string& key)> lookup);

void setIdleTimerDisabled(bool disabled);   // true keeps the screen on
void setLandscapeOrientation();
void setPortraitOrientation();
void setMultiTouchEnabled(bool enabled);
void manageNotification();                  // opens the system's notification settings
bool isForeground();                        // the app is in the foreground
StoreFrontCodes getStoreFrontCodes();       // the app store's country and currency, once reported

// The host side of LocalNotification::show and ::cancel: `text` after `delaySeconds` seconds under
// `id`, and cancelling by id.
void hostShowLocalNotification(const std::string& text, int delaySeconds, int id);
void hostCancelLocalNotification(int id);

// Wrappers without a host call. The confirm alerts show nothing and never run their callback.
std::string getDeviceClass();                              // always "Tablet"
bool isFireTV();                                           // always false
bool excludeDirectoryFromBackup(const std::string& path);  // always true; nothing to do here
void setAudioSessionCategory(const std::string& name);     // does nothing
void showAlert(const std::string& message);                // does nothing
void showConfirmAlert(const std::string& message, const std::function<void(bool)>& callback);
void showConfirmAlert(const std::string& title, const std::string& message, const std::string& yesLabel,
                      const std::string& noLabel, const std::function<void(bool)>& callback);
