/*
 * Gives the screens built on it their key and touch listeners. Both kinds are attached to the
 * layer at scene-graph priority, and a released back key travels through onKeyReleased to the
 * virtual onNativeBackButtonPressed. The switching methods keep the listener they added in a
 * member, so that the next call can remove exactly that one.
 */
#include "app/GameLayer.h"

#include <algorithm>

#include "app/host/HostCalls.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"

GameLayer::~GameLayer() = default;

// The callback captures the bare layer pointer, so the listener must be out of the dispatcher
// before the layer is destroyed.
engine::EventListenerKeyboard* GameLayer::makeKeyListener() {
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    return listener;
}

void GameLayer::onEnter() {
    engine::Layer::onEnter();
    if (!isFireTV()) {
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            makeKeyListener(), this);
    }
}

void GameLayer::onExit() {
    if (!isFireTV()) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
        _keyListener = nullptr;
    }
    engine::Layer::onExit();
}

void GameLayer::onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* /*event*/) {
    if (keyCode == engine::EventKeyboard::KeyCode::KEY_BACK) onNativeBackButtonPressed();
}

void GameLayer::setNativeBackButtonEnabled(bool enabled) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Removing the kept listener first means that enabling twice in a row does not stack two of
    // them.
    if (_keyListener) {
        dispatcher->removeEventListener(_keyListener.get());
        _keyListener = nullptr;
    }
    if (enabled) {
        _keyListener = makeKeyListener();
        dispatcher->addEventListenerWithSceneGraphPriority(_keyListener.get(), this);
    }
}

void GameLayer::switchTouchListener(
    bool enabled, const std::function<void(engine::EventListenerTouchOneByOne&)>& setCallbacks) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (_touchListener) {
        dispatcher->removeEventListener(_touchListener.get());
        _touchListener = nullptr;
    }
    if (!enabled) return;
    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    // The callbacks are in place before the dispatcher learns of the listener. setCallbacks may be
    // empty only when disabling, because calling an empty std::function throws.
    setCallbacks(*_touchListener);
    dispatcher->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
}

void GameLayer::bringNodeToFront(engine::Node* node) {
    if (!node) return;
    // Starting from 0 sets the floor: children at -5 and -2 give 0, children at 0, 3 and 7 give 7.
    // The node then shares the top depth with the child already there instead of exceeding it.
    int front = 0;
    for (engine::Node* child : getChildren()) front = std::max(front, child->getLocalZOrder());
    node->setLocalZOrder(front);
}
