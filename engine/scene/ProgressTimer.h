#pragma once
// ProgressTimer: shows part of a sprite as a progress bar.
//
// The bar is the rectangle of the sprite (in fractions of its drawn quad) of size
//   (1 − rate.x + rate.x · p,  1 − rate.y + rate.y · p),  p = percentage / 100,
// centred on the midpoint and shifted back inside the sprite where it would stick out. With
// midpoint (0, 0.5) and rate (1, 0) the bar grows from the left edge; with (0.5, 0.5) and (1, 1) it
// grows from the centre in both directions. The sprite is not a child: the timer draws it with its
// own transform, and its content size is the sprite's. Colour and opacity: the timer's displayed
// values multiply the sprite's own. Only the bar type exists; a radial timer is refused with a log.
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);   // autoreleased; null for a null sprite
    bool initWithSprite(Sprite* sprite);

    void setType(Type type);
    Type getType() const { return Type::BAR; }
    void setMidpoint(const Vec2& midpoint);             // fractions, clamped to 0..1
    const Vec2& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& rate);            // per axis, 0 (full) .. 1 (grows)
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    void setPercentage(float percentage);               // clamped to 0..100
    float getPercentage() const { return _percentage; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite.get(); }

    // The shown part in fractions of the sprite's quad: origin and size.
    Rect getBarRect() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint32_t flags) override;

protected:
    ProgressTimer();

private:
    RefPtr<Sprite> _sprite;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1, 1};
    float _percentage = 0;
};

}  // namespace engine
