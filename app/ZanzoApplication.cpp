/*
 * Takes the application through launch, background, return and resize, leaving the first scene to
 * run(). The director carries the shared state: launch gives it a view, a design resolution and a
 * content scale factor, and a resize that a screen subscribed to recomputes the last two in the
 * same order. Background and return mirror each other, except that the music comes back only after
 * a delay. The locale and music settings are not held in the object; their accessors go to the
 * user defaults.
 */
#include "app/ZanzoApplication.h"

#include "app/AppLifecycle.h"
#include "app/ShelfStart.h"
#include "app/host/HostCalls.h"
#include "app/rateus/LocalNotification.h"
#include "app/rateus/RateUsDialogue.h"
#include "app/rateus/ReturnReminder.h"
#include "app/sound/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

using engine::Director;
using engine::FileUtils;
using engine::GLView;
using engine::UserDefault;

ZanzoApplication* ZanzoApplication::_sharedInstance = nullptr;

namespace {

constexpr const char* kResumeMusicKey = "schedulerFuncResumeBackgroundMusic";

}  // namespace

ZanzoApplication::ZanzoApplication() { _sharedInstance = this; }

ZanzoApplication::~ZanzoApplication() {
    // Cleared only while it still points here, so destroying an older object does not unregister a
    // newer one.
    if (_sharedInstance == this) _sharedInstance = nullptr;
    // The music check points at this object: it must not outlive it.
    Director::getInstance()->getScheduler()->unschedule(kResumeMusicKey, this);
}

ZanzoApplication* ZanzoApplication::getInstance() { return _sharedInstance; }

void ZanzoApplication::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.multisamplingCount = 0;
    GLView::setGLContextAttrs(attrs);
}

// The order matters: the scale factor is computed from the view's frame, and both it and the
// search paths must be ready when run() builds the first scene. The shelf is scheduled after
// run().
bool ZanzoApplication::applicationDidFinishLaunching() {
    // Before anything writes: the halves of files that a kill or a power loss cut short last time.
    engine::FileUtils::getInstance()->removeStaleTemporaryFiles();
    setHardwareAccelerated(true);

    Director* director = Director::getInstance();
    // A view that is already set is kept. If none can be made, the launch goes on: the design
    // resolution is skipped and the scale factor falls back to the director's visible size.
    if (!director->getOpenGLView()) {
        GLView* view = GLView::create("My Game");
        if (view) director->setOpenGLView(view);
        else engine::logAt(engine::LogLevel::Error, "ZanzoApplication: no GL view could be made, running without one");
    }
    if (GLView* view = director->getOpenGLView()) {
        const engine::Size frame = view->getFrameSize();
        view->setDesignResolutionSize(frame.width, frame.height, engine::ResolutionPolicy::NO_BORDER);
    }
    director->setAnimationInterval(1.0f / 60.0f);

    SoundManager::configure(SoundManager::Mode{3});
    RateUsDialogue::initialize();
    // Runs before run(), so these paths stand ahead of the ones the game appends there.
    addCommonSearchPaths();
    director->setDisplayStats(false);
    initContentScaleFactor();
    cancelNotification();
    run();
    scheduleShelfStart();   // the cross-promotion shelf, once per process
    return true;
}

void ZanzoApplication::applicationDidEnterBackground() {
    engine::log("ZanzoApplication: applicationDidEnterBackground");
    Director::getInstance()->stopAnimation();
    SoundManager::pauseBackgroundMusic();
    showNotificaton();
    // Subscribers are told once the frame loop has stopped and the music is paused, so they should
    // finish their work inside the handler and not count on a later frame. The subclass hook comes
    // last.
    notifyAppEnteredBackground();
    didEnterBackground();
}

void ZanzoApplication::applicationWillClose() {
    engine::log("ZanzoApplication: applicationWillClose");
    notifyAppWillClose();
}

void ZanzoApplication::applicationScreenSizeChanged() {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) return;
    const engine::Size frame = view->getFrameSize();
    // A frame without area gives nothing to lay out for, so the resolution and the scale factor
    // keep their last good values.
    if (frame.width <= 0 || frame.height <= 0) return;
    if (!hasScreenResizeSubscriber()) {
        engine::log("ZanzoApplication: frame now %gx%g; the screen keeps its layout, scaled", frame.width, frame.height);
        return;
    }
    engine::log("ZanzoApplication: frame now %gx%g; the open screens lay themselves out again", frame.width,
                frame.height);
    // Resolution first, then the scale factor, then the subscribers, because the screens rebuild
    // inside the notification and must read the new values there.
    view->setDesignResolutionSize(frame.width, frame.height, engine::ResolutionPolicy::NO_BORDER);
    initContentScaleFactor();
    notifyScreenResized(director->getVisibleSize());
}

void ZanzoApplication::applicationWillEnterForeground() {
    engine::log("ZanzoApplication: applicationWillEnterForeground");
    Director* director = Director::getInstance();
    director->startAnimation();
    cancelNotification();
    // One pending check at most, however quickly the returns follow each other.
    engine::Scheduler* scheduler = director->getScheduler();
    // A second return within the wait restarts it: returning at 0 s and again at 1 s leaves checks
    // at 2.5 s and 4 s, and the ones from the first return are dropped.
    scheduler->unschedule(kResumeMusicKey, this);
    // Interval 1.5 s, one repeat and a first delay of 1.5 s make two checks. The second one covers
    // a host that does not yet report the foreground at the first.
    scheduler->schedule(schedulerFuncResumeBackgroundMusic, this, 1.5f, 1, 1.5f, false, kResumeMusicKey);
    willEnterForeground();
}

void ZanzoApplication::initContentScaleFactor() {
    Director* director = Director::getInstance();
    const GLView* view = director->getOpenGLView();
    const engine::Size frame = view ? view->getFrameSize() : director->getVisibleSize();
    // The shorter side makes the factor independent of orientation: 2048x1536 and 1536x2048 both
    // use 1536.
    const float shorter = frame.width > frame.height ? frame.height : frame.width;
    // Guards the division below; a zero side would make the factor infinite.
    if (shorter <= 0) {
        engine::logAt(engine::LogLevel::Error, "ZanzoApplication: frame %gx%g has no size, content scale factor left as it is",
                      frame.width, frame.height);
        return;
    }
    // A shorter side of 1548 gives 774 / 1548 = 0.5, and one of 387 gives 2. Larger frames
    // therefore get a smaller factor.
    director->setContentScaleFactor(kReferenceShorterSide / shorter);
}

float ZanzoApplication::getShelfScale() { return 0.5f; }

std::string ZanzoApplication::getApplicationLocale() {
    return UserDefault::getInstance()->getStringForKey(kApplicationLocaleKey, "en");
}

void ZanzoApplication::setApplicationLocale(const std::string& code) {
    UserDefault::getInstance()->setStringForKey(kApplicationLocaleKey, code);
}

bool ZanzoApplication::getBackgroundMusicEnabled() {
    return UserDefault::getInstance()->getBoolForKey(kBackgroundMusicEnabledKey, true);
}

void ZanzoApplication::setBackgroundMusicEnabled(bool enabled) {
    // Only stores the choice; music that is playing now is neither stopped nor started here.
    UserDefault::getInstance()->setBoolForKey(kBackgroundMusicEnabledKey, enabled);
}

int ZanzoApplication::getDeviceType() { return 4; }

void ZanzoApplication::addCommonSearchPaths() {
    // Added first, so the unpacked sounds come before the bundled sound folders in the list.
    addSearchPath(FileUtils::getInstance()->getWritablePath() + "/compressable/" + "sounds");
    for (const char* path : {"utils.bundle/sounds", "utils.bundle", "compressable", "compressable/sounds", "sd"})
        addSearchPath(path);
}

void ZanzoApplication::addSearchPath(const std::string& path) { FileUtils::getInstance()->addSearchPath(path, false); }

void ZanzoApplication::showNotificaton() { scheduleReturnReminder(); }

// Uses the same identifier for every cancel, so calling it with no reminder pending, as on a first
// launch, is part of the normal flow.
void ZanzoApplication::cancelNotification() { LocalNotification::cancel(kReturnReminderNotificationId); }

void schedulerFuncResumeBackgroundMusic(float) {
    // Asked when the check runs, not when it was scheduled, since the app may have left the
    // foreground during the wait. In that case the music stays paused, and the next return
    // schedules new checks.
    if (isForeground()) {
        engine::log("schedulerFuncResumeBackgroundMusic foreground");
        SoundManager::resumeBackgroundMusic();
    } else {
        engine::log("schedulerFuncResumeBackgroundMusic background");
    }
}
