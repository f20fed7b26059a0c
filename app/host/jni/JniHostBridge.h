#pragma once
// The Android host: each HostBridge call becomes a call of a static method of the host activity
// class (BaseAppActivity) through JNI, synchronously on the calling thread. A thread that is not
// attached to the JVM yet is attached on its first call and detached when it ends.
//
// Failure: a missing class or method, or a Java exception thrown by the host, gives a log line
// ("JniHost: ...") and the answer of a missing method (false, "" or nothing); the pending Java
// exception is cleared. Strings cross as UTF-16, so any UTF-8 text arrives intact.
#include <jni.h>

#include <mutex>
#include <string>
#include <vector>

#include "app/BuildSettings.h"
#include "app/host/HostBridge.h"

class JniHostBridge final : public HostBridge {
public:
    // `vm` must outlive the bridge. `classPath` uses JNI's slashes ("com/zanzo/drawing/BaseAppActivity").
    // The class is looked up at once when the calling thread can reach the JVM (JNI_OnLoad's thread
    // sees the app's class loader, other native threads may not) and again on later calls while missing.
    explicit JniHostBridge(JavaVM* vm, std::string classPath = BuildSettings::kHostActivityClass);
    ~JniHostBridge() override;
    JniHostBridge(const JniHostBridge&) = delete;
    JniHostBridge& operator=(const JniHostBridge&) = delete;

    void setHardwareAccelerated(bool enabled) override;
    bool isInternetAvailable() override;
    bool saveImageToGallery(const std::string& imagePath) override;
    void showAlert(const std::string& text, const std::string& buttonLabel) override;
    void openApplication(const std::string& bundleId, const std::string& storeUrl) override;
    bool canOpenApplication(const std::string& bundleId) override;
    std::string getSystemVersion() override;
    bool isDeviceTablet() override;
    std::string getCurrentBuildVersion() override;
    std::string getDeviceModel() override;
    void showRateMeDialog(const RateMeDialogTexts& texts) override;
    void setIdleTimerDisabled(bool disabled) override;
    void setLandscapeOrientation() override;
    void setPortraitOrientation() override;
    void setMultiTouchEnabled(bool enabled) override;
    std::string getApplicationVersion() override;
    void manageNotifications() override;
    bool isAppForeground() override;
    void showLocalNotification(const std::string& text, int delaySeconds, int id) override;
    void cancelLocalNotification(int id) override;
    // The host's getStoreFrontCodes(): a String[] of {country, currency} once its store has
    // answered, null before (not reported). A missing element or a null string is an empty code.
    StoreFrontCodes getStoreFront() override;

private:
    struct Argument;
    struct Outcome;
    enum class Returns { Nothing, Boolean, String, StringArray };

    Outcome _invoke(const char* method, const char* signature, Returns returns,
                    std::initializer_list<Argument> arguments);
    jclass _hostClass(JNIEnv* env);

    JavaVM* _vm;
    std::string _classPath;
    std::mutex _classMutex;
    jclass _class = nullptr;   // global reference once found
};

// Installs a JniHostBridge over `vm` with the build setting's class path as the current host.
// JNI_OnLoad calls it on Android; false (and a log line) for a null vm.
bool attachJavaVM(JavaVM* vm);
