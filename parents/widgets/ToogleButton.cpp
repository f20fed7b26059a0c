/*
 * Switches between two ready-made looks of which one is visible at a time. Pressing previews the
 * selected look without changing the stored state, so a cancelled touch can return to the normal
 * look; a completed touch makes the selection final. Nothing here deselects a button on a second
 * tap.
 */
#include "parents/widgets/ToogleButton.h"

#include <algorithm>
#include <cmath>

#include "app/sound/SoundManager.h"

ToogleButton* ToogleButton::createButton(const std::string& name, const engine::Size& size,
                                         engine::Node* selectedLook, engine::Node* normalLook,
                                         EventCallback callback) {
    auto* button = new ToogleButton();
    if (!button->initButton(name, size, selectedLook, normalLook, std::move(callback))) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool ToogleButton::initButton(const std::string& name, const engine::Size& size, engine::Node* selectedLook,
                              engine::Node* normalLook, EventCallback callback) {
    if (!init()) return false;
    setName(name);
    _callback = std::move(callback);
    // A missing look is an empty node, so the button still has both states.
    _selectedLook = selectedLook ? selectedLook : engine::Node::create();
    _normalLook = normalLook ? normalLook : engine::Node::create();
    engine::Size own = size;
    // Scaled sizes count, so for a requested 0 × 40 and unscaled looks of 90 × 20 and 84 × 20 the
    // button becomes 90 × 40, with both looks at y = 20.
    for (engine::Node* look : {_selectedLook.get(), _normalLook.get()}) {
        const engine::Size s = look->getContentSize();
        own.width = std::max(own.width, s.width * std::abs(look->getScaleX()));
        own.height = std::max(own.height, s.height * std::abs(look->getScaleY()));
    }
    setSize(own);
    // Both looks start at the left edge: a bold and a regular text differ in width, and centred
    // they would shift sideways whenever the selection moves.
    for (engine::Node* look : {_selectedLook.get(), _normalLook.get()}) {
        look->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        look->setIgnoreAnchorPointForPosition(false);
        look->setPosition(0, own.height / 2);
        addChild(look);
    }
    // Until this call neither look has been hidden, so they would be drawn over each other.
    setSelected(false);
    return true;
}

void ToogleButton::showLook(bool selectedLook) {
    _selectedLook->setVisible(selectedLook);
    _normalLook->setVisible(!selectedLook);
}

void ToogleButton::setSelected(bool selected) {
    _selected = selected;
    showLook(selected);
}

void ToogleButton::onTouchBegan() {
    if (!_selected) showLook(true);
}

void ToogleButton::onTouchEnded() {
    // Has to precede setSelected(true), after which the test would fail and the click would never
    // sound.
    if (!_selected) SoundManager::playButtonClick();
    setSelected(true);
    // Runs after the state is set, so the receiver sees this button as selected and can deselect
    // the others.
    if (_callback) _callback(getEventName(), getEventValue());
}

void ToogleButton::onTouchCanceled() {
    // A selected button skips this and keeps its selected look when the touch is cancelled.
    if (!_selected) showLook(false);
}
