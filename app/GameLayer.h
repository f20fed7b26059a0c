#pragma once
// GameLayer: the base of every screen of the game (the colouring page, the gate, the menus, the
// parents' area, the shelf). It owns a key listener while it is on the stage, so the back key
// reaches onNativeBackButtonPressed, which does nothing here; and a flag for whether the layer takes touches (subclasses switch their
// touch listener in setControlsEnabled).
#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/input/Event.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"

class GameLayer : public engine::Layer {
public:
    virtual void setControlsEnabled(bool enabled) { _controlsEnabled = enabled; }
    virtual bool isControlsEnabled() const { return _controlsEnabled; }
    virtual void onNativeBackButtonPressed() {}

    void onEnter() override;
    void onExit() override;

    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);
    void setNativeBackButtonEnabled(bool enabled);
    // Puts the node at the largest local depth among this layer's children (at least 0).
    void bringNodeToFront(engine::Node* node);

protected:
    GameLayer() = default;
    ~GameLayer() override;

    // Takes away the layer's touch listener, if any; when `enabled`, adds a new one that swallows
    // touches, with the callbacks `setCallbacks` sets on it, at this layer's scene-graph priority.
    void switchTouchListener(bool enabled,
                             const std::function<void(engine::EventListenerTouchOneByOne&)>& setCallbacks);

    bool _controlsEnabled = false;
    engine::RefPtr<engine::EventListenerKeyboard> _keyListener;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchListener;   // set by switchTouchListener

private:
    engine::EventListenerKeyboard* makeKeyListener();
};
