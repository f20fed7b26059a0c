/*
 * Keeps the current image in _sprite and replaces it at each setSprite. During animated changes
 * the outgoing sprites stay among the children until their fades end, so several can be present
 * while _sprite names the newest, the one isTouched tests.
 */
#include "drawing/views/SpriteSwapper.h"

#include "app/actions/ActionHelpers.h"
#include "drawing/overlay/OverlayFrames.h"
#include "drawing/views/HitTest.h"
#include "engine/actions/InstantActions.h"

SpriteSwapper* SpriteSwapper::create() {
    auto* swapper = new SpriteSwapper();
    if (swapper->init()) {
        swapper->autorelease();
        return swapper;
    }
    swapper->release();
    return nullptr;
}

SpriteSwapper* SpriteSwapper::createSwapper(const std::string& frameName) {
    SpriteSwapper* swapper = create();
    if (swapper) swapper->setSprite(frameName, false);
    return swapper;
}

bool SpriteSwapper::init() {
    if (!Node::init()) return false;
    setCascadeOpacityEnabled(true);
    return true;
}

void SpriteSwapper::setSprite(const std::string& frameName, bool animated) {
    setSprite(overlay_frames::frame(frameName), animated);
}

void SpriteSwapper::setSprite(engine::SpriteFrame* frame, bool animated) {
    engine::Sprite* sprite = frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
    if (animated) {
        if (_sprite) {
            _sprite->stopAllActions();
            // Puts the old sprite behind the new one. The first to leave gets depth 1; a change
            // during its fade finds two children and gives the next depth 2, above the earlier
            // one.
            _sprite->setLocalZOrder(static_cast<int>(getChildrenCount()));
            _sprite->runAction(aaaSequence({aaaFadeOut(kFadeSeconds, -1), engine::RemoveSelf::create()}, -1));
        }
        addChild(sprite, kSpriteDepth);
        _sprite = sprite;
        sprite->setOpacity(0);
        sprite->runAction(aaaFadeIn(kFadeSeconds, -1));
    } else {
        // Also drops sprites still fading out from earlier animated changes.
        removeAllChildren();
        addChild(sprite, kSpriteDepth);
        _sprite = sprite;
    }
    setCascadeOpacityEnabled(true);
}

void SpriteSwapper::clear() {
    removeAllChildren();
    // _sprite holds a reference of its own, which would otherwise keep the sprite and its texture
    // alive.
    _sprite = nullptr;
}

bool SpriteSwapper::isTouched(const engine::Vec2& worldPoint) const {
    return _sprite && isShownNodeBBContainPoint(_sprite.get(), worldPoint);
}
