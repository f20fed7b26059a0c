/*
 * Three factories build a frame: the two shorter ones pass defaults (the whole texture, no
 * rotation, no offset, untrimmed) to the five-argument one, which creates the object.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/base/Log.h"

namespace engine {

RefPtr<SpriteFrame> SpriteFrame::createWithTexture(Texture2D* texture) {
    if (texture == nullptr) {
        logAt(LogLevel::Warning, "SpriteFrame: no texture");
        return nullptr;
    }
    return createWithTexture(texture, Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
}

RefPtr<SpriteFrame> SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels) {
    return createWithTexture(texture, rectInPixels, false, Vec2::ZERO, rectInPixels.size);
}

RefPtr<SpriteFrame> SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                                   const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    if (texture == nullptr) {
        logAt(LogLevel::Warning, "SpriteFrame: no texture");
        return nullptr;
    }
    RefPtr<SpriteFrame> frame = RefPtr<SpriteFrame>::adopt(new SpriteFrame());
    frame->_texture = texture;
    frame->_rect = rectInPixels;
    frame->_rotated = rotated;
    frame->_offset = offsetInPixels;
    frame->_originalSize = originalSizeInPixels;
    return frame;
}

Rect SpriteFrame::getTrimmedRectInOriginal() const {
    const float w = _rect.size.width, h = _rect.size.height;
    // Centring gives half the margin and the offset then moves it: a 20 by 10 rectangle in a 40 by
    // 30 image with offset (5, -2) starts at (10 + 5, 10 - 2) = (15, 8).
    return {(_originalSize.width - w) * 0.5f + _offset.x, (_originalSize.height - h) * 0.5f + _offset.y, w, h};
}

}  // namespace engine
