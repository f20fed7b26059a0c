#pragma once
// What a sprite frame draws: the frame, untransformed, into a canvas of its untrimmed size, read
// back. Needs a current GL context (a scene harness).
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace testing_support {

inline engine::Image drawnFrame(engine::SpriteFrame* frame) {
    const engine::Size size = frame->getOriginalSizeInPixels();
    engine::RefPtr<engine::RenderTexture> canvas =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
    if (!canvas || !sprite) return {};
    sprite->setPosition(size.width / 2, size.height / 2);
    canvas->begin();
    sprite->visit();
    canvas->end();
    return canvas->newImage();
}

}  // namespace testing_support
