/*
 * Sizes a row around its two nodes, pins them to the left and right edges, and on release passes
 * the event set through setEventsParams to the callback.
 */
#include "parents/widgets/ButtonWithImage.h"

#include <algorithm>
#include <cmath>

#include "app/sound/SoundManager.h"

namespace {
// A mirrored node has a negative scale, so the absolute value keeps its size positive. A null node
// takes no room.
engine::Size scaledSize(const engine::Node* node) {
    if (!node) return engine::Size::ZERO;
    const engine::Size s = node->getContentSize();
    return {s.width * std::abs(node->getScaleX()), s.height * std::abs(node->getScaleY())};
}
}  // namespace

ButtonWithImage* ButtonWithImage::createButton(const engine::Size& size, engine::Node* left, engine::Node* right,
                                               EventCallback callback) {
    auto* button = new ButtonWithImage();
    if (!button->initButton(size, left, right, std::move(callback))) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool ButtonWithImage::initButton(const engine::Size& size, engine::Node* left, engine::Node* right,
                                 EventCallback callback) {
    if (!init()) return false;
    setEventsParams("button-clicked", "");
    _callback = std::move(callback);
    const engine::Size l = scaledSize(left), r = scaledSize(right);
    // With size 0 x 20, a left node of 15 x 15 and a right one of 60 x 18, the row becomes 75 x
    // 20. Extra width ends up as a gap between the nodes.
    const engine::Size own(std::max(size.width, l.width + r.width), std::max(size.height, std::max(l.height, r.height)));
    setSize(own);
    if (left) {
        left->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        left->setIgnoreAnchorPointForPosition(false);
        left->setPosition(0, own.height / 2);
        addChild(left);
    }
    if (right) {
        right->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_RIGHT);
        right->setIgnoreAnchorPointForPosition(false);
        right->setPosition(own.width, own.height / 2);
        addChild(right);
    }
    return true;
}

void ButtonWithImage::onTouchEnded() {
    BaseButton::onTouchEnded();
    SoundManager::playButtonClick();
    // The event is read at the tap, so later setEventsParams calls count.
    if (_callback) _callback(getEventName(), getEventValue());
}
