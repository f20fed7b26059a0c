#pragma once
// ZanzoApplication: the application object of the maker's framework. The engine calls it at
// launch and around background periods; it sets up the GL view (design resolution = frame size,
// NO_BORDER), the frame rate (1/60 s), the sound manager, the rate-us counters, the search paths
// and the content scale factor (774 asset pixels across the frame's shorter side), and then hands
// over to the game's run(), which starts the first scene.
//
// In the background the frame loop stops, the music pauses and the three-day return reminder is
// scheduled. On return the reminder is cancelled, the frame loop restarts, and the music resumes
// through a delayed check ("schedulerFuncResumeBackgroundMusic", 1.5 s and 3 s after the return)
// once the host reports the app in the foreground.
//
// Open screens hear of the background, of the program closing and of a new screen size through
// app/AppLifecycle.h (the colouring page keeps its drawing there). The desktop host calls
// applicationWillClose and applicationScreenSizeChanged, which the engine's callbacks lack.
//
// Exactly one application object exists (getInstance). Main thread only.
#include <string>

#include "engine/core/Application.h"

class ZanzoApplication : public engine::Application {
public:
    ZanzoApplication();
    ~ZanzoApplication() override;

    static ZanzoApplication* getInstance();   // the object being built or alive, or null

    // ---- engine callbacks ----
    void initGLContextAttrs() override;          // RGBA 8888, depth 24, stencil 8, no multisampling
    bool applicationDidFinishLaunching() override;   // always true
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // The program is about to end (the window was closed): open screens keep what must survive.
    void applicationWillClose();
    // The view's frame size changed. While an open screen lays itself out again on a resize, the
    // design resolution follows the frame (one point one pixel, as at launch), the menus' content
    // scale factor is computed for it and the screens rebuild; otherwise the screens keep the size
    // they were built for, scaled to the frame by the resolution policy.
    void applicationScreenSizeChanged();

    // ---- added virtual operations, in this order ----
    virtual void run() = 0;                      // starts the first scene (the game's subclass)
    virtual void didEnterBackground() {}         // hook at the end of the background transition
    virtual void willEnterForeground() {}        // hook at the end of the foreground transition
    virtual void initContentScaleFactor();       // 774 / the frame's shorter side (width when square)
    virtual float getShelfScale();               // 0.5, the cross-promotion shelf's content scale
    virtual std::string getApplicationLocale();  // settings "application_locale", default "en"
    virtual void setApplicationLocale(const std::string& code);
    virtual bool getBackgroundMusicEnabled();    // settings "background_music_enabled", default true
    virtual void setBackgroundMusicEnabled(bool enabled);

    int getDeviceType();                         // 4
    // Appends the framework's search paths: the unpacked sounds (writable path + "/compressable/"
    // + "sounds"), "utils.bundle/sounds", "utils.bundle", "compressable", "compressable/sounds", "sd".
    void addCommonSearchPaths();
    void addSearchPath(const std::string& path); // at the end of the search paths
    void showNotificaton();                      // schedules the return reminder (notification 1)
    void cancelNotification();                   // cancels notification 1

    static constexpr const char* kApplicationLocaleKey = "application_locale";
    static constexpr const char* kBackgroundMusicEnabledKey = "background_music_enabled";
    static constexpr float kReferenceShorterSide = 774.0f;   // asset pixels across the shorter side

private:
    static ZanzoApplication* _sharedInstance;
};

// The delayed music check after a return to the foreground: resumes the music when the host says
// the app is in the foreground. Its name is also the key it is scheduled under.
void schedulerFuncResumeBackgroundMusic(float dt);
