#pragma once
// The director: the scene stack, the frame loop and the engine-wide services (scheduler, action
// manager, event dispatcher, GL view, content scale factor).
//
// Frame (`mainLoop(dt)`, dt in seconds since the previous frame, given by the host):
//   1. the scheduler's run-on-main-thread queue is drained;
//   2. the scheduler runs (per-frame updates by priority, the ActionManager first, then keyed entries);
//   3. a pending scene change takes effect: the outgoing scene exits, the autorelease pool is
//      drained and the scene released (a popped one is gone, its textures let go of by the driver)
//      before the incoming one enters;
//   4. when a redraw was requested, the running scene is drawn and the view's buffers swapped;
//   5. the autorelease pool is drained; when 1 MB or more of textures went in this frame, the
//      driver is made to let go of them (releaseDriverReferences).
// Frames on demand: a frame is drawn only when something shown may have changed. Nodes (geometry,
// tree, colour, visibility, their own looks), textures, render targets, running actions, animating
// skeletons and particle systems, scene changes and input call requestRedraw() themselves; a still
// scene draws nothing and getIdleWait() tells the host how long it may sleep.
// While the animation is stopped (the app is in the background) a frame does only steps 1 and 5: no
// time passes for actions and scheduled callbacks, nothing is drawn, scene changes wait.
//
// Scene changes (runWithScene, push, pop, popToRoot, replace) take effect in step 3 of the next frame
// (of the current one when called from a scheduled callback or an action). The outgoing scene gets
// onExitTransitionDidStart and onExit, and cleanup unless it stays on the stack (push); then the
// incoming scene gets onEnter and onEnterTransitionDidFinish. A TransitionScene calls those of its
// two scenes itself. Popping the last scene ends the run: at the next frame the scene exits and is
// cleaned up, the animation stops and the view's end() is called (hasEnded() is then true).
// Main thread only; the one exception is that workers may reach the scheduler of an existing director
// for performFunctionInMainThread (getInstance() itself creates the director lazily, so the main
// thread must have made it first, as application start-up does).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;

class Director {
public:
    enum class Projection { _2D, DEFAULT = _2D };

    static Director* getInstance();
    // Tears the director down (saves still being written finished first, scenes exited and cleaned
    // up, listeners removed, everything unscheduled, the pool drained); the next getInstance() makes
    // a fresh one. For tests and shutdown.
    static void reset();
    static void purgeDirector() { reset(); }

    // --- scenes ---
    void runWithScene(Scene* scene);  // the first scene; later calls act as replaceScene
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }
    size_t getSceneCount() const { return _scenesStack.size(); }
    // Whether the scene switch now pending cleans up the outgoing scene (false for a push).
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }
    void end();                    // ends the run at the next frame (as popping the last scene does)
    bool hasEnded() const { return _ended; }

    // --- frame loop ---
    void mainLoop(float dt);
    void startAnimation();
    void stopAnimation();
    bool isAnimationRunning() const { return _animating; }
    void setAnimationInterval(float seconds);  // frame interval the host aims for (default 1/60)
    float getAnimationInterval() const { return _animationInterval; }
    uint64_t getTotalFrames() const { return _totalFrames; }  // frames that ran (not in the background)
    uint64_t getDrawnFrames() const { return _drawnFrames; }  // frames of those that drew and swapped

    // --- frames on demand ---
    // Something shown may have changed: the next frame draws. Any thread; cheap (one atomic store).
    static void requestRedraw();
    static bool isRedrawRequested();
    // Seconds the host may wait for input before the next mainLoop: 0 when the next frame should
    // follow at the animation interval (a redraw is pending, the last frame drew, an action runs),
    // else the time until the next scheduled timer, capped while sounds play (their finish callbacks
    // run from a frame), or kWaitForever when only input or a worker's result can change anything.
    static constexpr float kWaitForever = 1e9f;
    float getIdleWait() const;
    float getDeltaTime() const { return _deltaTime; }         // dt of the last frame that ran
    // Once 1 MB of textures went since the last time, the driver lets go of them (at most once a
    // frame; the frame's end takes what is left): a scene switch calls it between the scene that
    // went and the one that comes, and so does a transition that switches at its midpoint.
    void letDriverGoOfDeletedTextures();

    // --- display ---
    void setOpenGLView(GLView* view);  // retained; null detaches
    GLView* getOpenGLView() const { return _view; }
    Renderer* getRenderer() const;  // the view's renderer; null without a view or GL context
    // Texture pixels per point (see docs/engine-overview.md). Non-positive values are refused.
    void setContentScaleFactor(float factor);
    float getContentScaleFactor() const { return _contentScaleFactor; }
    Size getWinSize() const;         // the view's design resolution, in points
    Size getWinSizeInPixels() const; // win size × content scale factor
    Size getVisibleSize() const;     // the view's visible size, in points
    Vec2 getVisibleOrigin() const;
    // Without a view (tests), the size that getWinSize and getVisibleSize report.
    void setWinSizeWithoutView(const Size& size) { _sizeWithoutView = size; }
    void setProjection(Projection projection) { _projection = projection; }
    Projection getProjection() const { return _projection; }
    void setDisplayStats(bool display) { _displayStats = display; }
    bool isDisplayStats() const { return _displayStats; }

    // --- services ---
    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    // Caches (textures, sprite frames, ...) register a purge function; purgeCachedData runs them all.
    void addPurgeCacheHook(std::function<void()> hook);
    void purgeCachedData();

private:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    void setNextScene();
    void finishRun();
    void exitAndCleanUpScenes();
    void teardown();
    // Clears the default target to opaque black, visits the running scene into the renderer with the
    // identity transform and flushes; the renderer's frame counters end with it.
    void drawScene();

    RefPtr<Scheduler> _scheduler;
    RefPtr<ActionManager> _actionManager;
    RefPtr<EventDispatcher> _eventDispatcher;
    RefPtr<GLView> _view;

    std::vector<RefPtr<Scene>> _scenesStack;
    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    bool _sendCleanupToScene = false;
    bool _driverReleasedThisFrame = false;   // by a scene switch: the frame's end leaves the rest to the next
    bool _endRequested = false;
    bool _ended = false;

    bool _animating = true;
    float _animationInterval = 1.0f / 60.0f;
    uint64_t _totalFrames = 0;
    uint64_t _drawnFrames = 0;
    bool _lastFrameDrew = false;
    float _deltaTime = 0;

    float _contentScaleFactor = 1.0f;
    Size _sizeWithoutView;
    Projection _projection = Projection::DEFAULT;
    bool _displayStats = false;

    std::vector<std::function<void()>> _purgeHooks;
    char _audioClockKey = 0;  // scheduler target of the audio clock update
};

}  // namespace engine
