/*
 * Holds an outgoing and an incoming scene, draws both and passes the running state from one to the
 * other. onEnter starts the effect, and either finish or an early onExit ends it; _started,
 * _finished and _outSceneLeft make sure that each step happens once, whichever way it ends.
 */
#include "engine/core/TransitionScene.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"

namespace engine {
namespace {
// startTransition and finish must use the same key, so that an early finish cancels the timer.
const char* const kFinishKey = "TransitionScene.finish";
}  // namespace

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    auto* transition = new TransitionScene();
    if (!transition->initWithDuration(duration, scene)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene) {
        logAt(LogLevel::Error, "TransitionScene: null incoming scene");
        return false;
    }
    if (!Scene::init()) return false;
    _duration = std::max(0.0f, duration);
    _inScene = scene;
    _outScene = Director::getInstance()->getRunningScene();
    // An empty scene stands in when nothing is running, which spares the later steps a null check.
    if (!_outScene) _outScene = Scene::create();
    // One scene in both roles would be exited and entered by the same transition.
    if (_outScene == _inScene) {
        logAt(LogLevel::Error, "TransitionScene: incoming and outgoing scene are the same");
        return false;
    }
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (_started) return;
    _started = true;
    // Captured now: the director's flag describes the change that made this transition run.
    _cleanupOutScene = Director::getInstance()->isSendCleanupToScene();
    // Must be paired with setEnabled(true), which both finish and the early path of onExit call.
    _eventDispatcher->setEnabled(false);
    _outScene->onExitTransitionDidStart();
    if (!switchesAtMidpoint()) _inScene->onEnter();
    startTransition();
}

void TransitionScene::startTransition() {
    scheduleOnce([this](float) { finish(); }, _duration, kFinishKey);
}

void TransitionScene::hideOutShowIn() {
    _inScene->setVisible(true);
    _outScene->setVisible(false);
    // Skips the switch when the transition is not under way or the incoming scene already runs, so
    // a repeated call changes visibility only.
    if (_started && !_finished && switchesAtMidpoint() && !_inScene->isRunning()) {
        leaveOutScene();
        Director::getInstance()->letDriverGoOfDeletedTextures();
        _inScene->onEnter();
    }
}

void TransitionScene::leaveOutScene() {
    if (_outSceneLeft) return;
    _outSceneLeft = true;
    if (_outScene->isRunning()) _outScene->onExit();
    if (_cleanupOutScene) _outScene->cleanup();
}

void TransitionScene::finish() {
    if (!_started || _finished) return;
    // Set before the scenes change hands, so that this transition's own onExit leaves the incoming
    // scene running.
    _finished = true;
    // The callbacks and replaceScene below may drop other references; this one keeps the members
    // valid to the end.
    RefPtr<TransitionScene> keep(this);
    unschedule(kFinishKey);
    _inScene->setVisible(true);
    // Undoes hideOutShowIn, as the outgoing scene may be shown again later.
    _outScene->setVisible(true);
    leaveOutScene();
    if (!_inScene->isRunning()) _inScene->onEnter();   // a switch at the midpoint that did not come
    _inScene->onEnterTransitionDidFinish();
    _eventDispatcher->setEnabled(true);
    Director::getInstance()->replaceScene(_inScene);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (!_started || _finished) return;
    // Left before it finished (replaced, or the director was torn down): undo what onEnter began.
    _finished = true;
    leaveOutScene();
    if (_inScene->isRunning()) {
        _inScene->onExitTransitionDidStart();
        _inScene->onExit();
    }
    // Runs even if the incoming scene never entered, as under a fade left before its midpoint.
    _inScene->cleanup();
    _eventDispatcher->setEnabled(true);
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint32_t parentFlags) {
    if (!isVisible()) return;
    // What is drawn later covers what came before, so the scene on top is visited second.
    Scene* first = isInSceneOnTop() ? _outScene.get() : _inScene.get();
    Scene* second = isInSceneOnTop() ? _inScene.get() : _outScene.get();
    first->visit(renderer, parentToWorld, parentFlags);
    second->visit(renderer, parentToWorld, parentFlags);
    Scene::visit(renderer, parentToWorld, parentFlags);  // the transition's own children, over both
}

}  // namespace engine
