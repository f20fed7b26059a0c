#pragma once
// SpriteSwapper: shows one sprite-frame image and cross-fades to another when the image changes
// (the pattern or shine on a tool and on the palette button).
//
// The image is a sprite at the swapper's origin (anchor middle) at depth 10000. An animated change
// fades the old sprite out over 0.3 s (it then removes itself) while the new one fades in over
// 0.3 s; an unanimated one replaces every child at once. Cascading opacity is on, so fading the
// swapper fades its images. Frames come from the overlay's frames (a missing one gets a stand-in).
// A swapper made with create() shows nothing until its first setSprite.
#include <string>

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class SpriteSwapper : public engine::Node {
public:
    static SpriteSwapper* create();   // autoreleased, or null
    static SpriteSwapper* createSwapper(const std::string& frameName);
    bool init() override;

    void setSprite(const std::string& frameName, bool animated);
    void setSprite(engine::SpriteFrame* frame, bool animated);   // a null frame shows an empty sprite
    // Removes every image (the swapper then shows nothing and holds no texture).
    void clear();
    // The shown sprite's bounding box contains the world point (false without a sprite, or while
    // the swapper is scaled to nothing).
    bool isTouched(const engine::Vec2& worldPoint) const;
    engine::Sprite* getSprite() const { return _sprite.get(); }

    static constexpr int kSpriteDepth = 10000;
    static constexpr float kFadeSeconds = 0.3f;

protected:
    SpriteSwapper() = default;

private:
    engine::RefPtr<engine::Sprite> _sprite;
};
