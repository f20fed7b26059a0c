#include "engine/core/Director.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/GLView.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TransitionScene.h"
#include "engine/input/EventDispatcher.h"
#include "engine/net/MainThread.h"
#include "engine/render/DriverReferences.h"
#include "engine/render/ImageSaver.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
Director* s_instance = nullptr;
// Starts true: the first frame of a run always draws.
std::atomic<bool> s_redrawRequested{true};
// Sounds end inside a frame (their finish callbacks run from update); a sleeping loop looks in this often.
constexpr float kAudioWait = 0.1f;
// From this much deleted texture storage in a frame on (1 MB, a 512×512 texture), the driver is
// asked to let go of it.
constexpr size_t kDriverReleaseBytes = size_t(512) * 512 * 4;
}  // namespace

Director* Director::getInstance() {
    if (!s_instance) s_instance = new Director();
    return s_instance;
}

void Director::reset() {
    if (!s_instance) return;
    Director* director = s_instance;
    director->teardown();
    s_instance = nullptr;
    delete director;
}

Director::Director()
    : _scheduler(makeRef<Scheduler>()),
      _actionManager(makeRef<ActionManager>()),
      _eventDispatcher(makeRef<EventDispatcher>()) {
    ActionManager* actions = _actionManager;
    _scheduler->scheduleUpdate(actions, Scheduler::kPrioritySystem, false, [actions](float dt) { actions->update(dt); });
    // Sound time follows the director's clock, so headless runs and tests stay deterministic.
    _scheduler->scheduleUpdate(&_audioClockKey, Scheduler::kPrioritySystem, false,
                               [](float dt) { AudioEngine::update(dt); });
    // HTTP and download completions arrive through the run-on-main-thread queue.
    Scheduler* scheduler = _scheduler;
    net::setMainThreadPoster(
        [scheduler](std::function<void()> fn) { scheduler->performFunctionInMainThread(std::move(fn)); });
    requestRedraw();   // a fresh director draws its first frame
}

Director::~Director() = default;

void Director::teardown() {
    ImageSaver::getInstance().waitUntilIdle();   // files being saved are complete before anything goes
    net::setMainThreadPoster(nullptr);  // the scheduler goes with this director
    _nextScene = nullptr;
    exitAndCleanUpScenes();
    _eventDispatcher->removeAllEventListeners();
    _eventDispatcher->setEnabled(true);
    _actionManager->removeAllActions();
    _scheduler->removeEverything();
    _purgeHooks.clear();
    _view = nullptr;
    AutoreleasePool::current().clear();
}

void Director::exitAndCleanUpScenes() {
    RefPtr<Scene> running = std::move(_runningScene);
    _runningScene = nullptr;
    if (running) {
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
    }
    auto stack = std::move(_scenesStack);
    _scenesStack.clear();
    for (auto& scene : stack)
        if (scene != running) scene->cleanup();
}

// --- scenes ------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logAt(LogLevel::Error, "Director: runWithScene with a null scene ignored");
        return;
    }
    if (_runningScene || !_scenesStack.empty()) {
        logAt(LogLevel::Warning, "Director: runWithScene while a scene runs; replacing it");
        replaceScene(scene);
        return;
    }
    _ended = false;
    _endRequested = false;
    pushScene(scene);
    startAnimation();
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        logAt(LogLevel::Error, "Director: pushScene with a null scene ignored");
        return;
    }
    _sendCleanupToScene = false;
    _scenesStack.emplace_back(scene);
    _nextScene = scene;
}

void Director::popScene() {
    if (_scenesStack.empty()) {
        logAt(LogLevel::Warning, "Director: popScene with no scene ignored");
        return;
    }
    _scenesStack.pop_back();
    if (_scenesStack.empty()) {
        end();
        return;
    }
    _sendCleanupToScene = true;
    _nextScene = _scenesStack.back();
}

void Director::popToRootScene() {
    if (_scenesStack.size() <= 1) return;
    while (_scenesStack.size() > 1) {
        RefPtr<Scene> top = std::move(_scenesStack.back());
        _scenesStack.pop_back();
        // The running one exits and is cleaned up at the switch; the others are not running.
        if (top != _runningScene) top->cleanup();
    }
    _sendCleanupToScene = true;
    _nextScene = _scenesStack.back();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logAt(LogLevel::Error, "Director: replaceScene with a null scene ignored");
        return;
    }
    if (_scenesStack.empty()) {
        runWithScene(scene);
        return;
    }
    _sendCleanupToScene = true;
    _scenesStack.back() = scene;
    _nextScene = scene;
}

void Director::end() { _endRequested = true; }

void Director::setNextScene() {
    RefPtr<Scene> next = std::move(_nextScene);
    _nextScene = nullptr;
    if (next == _runningScene) return;
    // A transition exits the outgoing scene itself, over its duration.
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(next.get()) != nullptr;
    RefPtr<Scene> previous = _runningScene;
    if (previous && !nextIsTransition) {
        if (previous->isRunning()) {
            previous->onExitTransitionDidStart();
            previous->onExit();
        }
        if (_sendCleanupToScene) previous->cleanup();
    }
    _runningScene = next;
    // A popped scene goes before the next one enters, so that the two never hold their textures
    // at the same time (one held elsewhere, on the stack or by a transition, stays). What was
    // autoreleased since the last frame goes first: a sprite made once to draw the leaving scene's
    // canvas (the page's icon, as the page is left) would keep that canvas until the frame's end.
    AutoreleasePool::current().clear();
    previous = nullptr;
    // And the driver lets go of them before the next scene loads its own, not after its frame.
    letDriverGoOfDeletedTextures();
    requestRedraw();
    // A scene coming out of a transition has entered already.
    if (next && !next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::finishRun() {
    _endRequested = false;
    _ended = true;
    _nextScene = nullptr;
    exitAndCleanUpScenes();
    stopAnimation();
    if (_view) _view->end();
}

// --- frame loop --------------------------------------------------------------------------------

void Director::mainLoop(float dt) {
    _scheduler->runFunctionsToBePerformedInMainThread();
    if (_endRequested) finishRun();
    if (_animating && !_ended) {
        _deltaTime = std::isfinite(dt) ? std::max(0.0f, dt) : 0.0f;
        ++_totalFrames;
        _scheduler->update(_deltaTime);
        if (_nextScene) setNextScene();
        // Cleared after drawing: what the draw itself changes (a label's texture) is on screen already.
        _lastFrameDrew = s_redrawRequested.load(std::memory_order_relaxed);
        if (_lastFrameDrew) {
            drawScene();
            if (_view) _view->swapBuffers();
            ++_drawnFrames;
            s_redrawRequested.store(false, std::memory_order_relaxed);
        }
    }
    AutoreleasePool::current().clear();
    // One release a frame at most (each costs a few milliseconds): what went after the scene
    // switch's release is let go at the end of the next frame.
    if (!_driverReleasedThisFrame) letDriverGoOfDeletedTextures();
    _driverReleasedThisFrame = false;
}

void Director::letDriverGoOfDeletedTextures() {
    // After a screen's canvases or an atlas went, the driver must not keep them for later.
    if (Texture2D::takeReleasedBytes() >= kDriverReleaseBytes) {
        if (Renderer* renderer = getRenderer()) {
            releaseDriverReferences(*renderer);
            _driverReleasedThisFrame = true;
        }
    }
}

Renderer* Director::getRenderer() const { return _view ? _view->getRenderer() : nullptr; }

void Director::drawScene() {
    Renderer* renderer = getRenderer();
    if (renderer == nullptr) return;
    renderer->clear(Color4F(0, 0, 0, 1));
    if (_runningScene) _runningScene->visit(*renderer, AffineTransform::identity(), 0);
    renderer->flush();
    renderer->endFrame();
}

void Director::requestRedraw() { s_redrawRequested.store(true, std::memory_order_relaxed); }

bool Director::isRedrawRequested() { return s_redrawRequested.load(std::memory_order_relaxed); }

float Director::getIdleWait() const {
    if (!_animating || _ended) return kWaitForever;
    if (_endRequested || _nextScene || isRedrawRequested() || _lastFrameDrew) return 0.0f;
    float wait = float(std::min<double>(_scheduler->getTimeToNextTimer(), kWaitForever));
    if (AudioEngine::getPlayingAudioCount() > 0) wait = std::min(wait, kAudioWait);
    return wait;
}

void Director::startAnimation() {
    _animating = true;
    requestRedraw();
}

void Director::stopAnimation() { _animating = false; }

void Director::setAnimationInterval(float seconds) {
    if (!(seconds > 0)) {
        logAt(LogLevel::Error, "Director: animation interval %g is not positive; ignored", seconds);
        return;
    }
    _animationInterval = seconds;
}

// --- display -----------------------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) { _view = view; }

void Director::setContentScaleFactor(float factor) {
    if (!(factor > 0) || !std::isfinite(factor)) {
        logAt(LogLevel::Error, "Director: content scale factor %g is not positive; ignored", factor);
        return;
    }
    _contentScaleFactor = factor;
}

Size Director::getWinSize() const { return _view ? _view->getDesignResolutionSize() : _sizeWithoutView; }

Size Director::getWinSizeInPixels() const { return getWinSize() * _contentScaleFactor; }

Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : _sizeWithoutView; }

Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2::ZERO; }

// --- services ----------------------------------------------------------------------------------

void Director::addPurgeCacheHook(std::function<void()> hook) {
    if (hook) _purgeHooks.push_back(std::move(hook));
}

void Director::purgeCachedData() {
    const auto hooks = _purgeHooks;  // a hook may register another
    for (const auto& hook : hooks) hook();
}

}  // namespace engine
