/*
 * Draws a cut-out part of a sprite's quad under the timer's own transform. The setters keep the
 * inputs in range and ask for a redraw; nothing is cached, so draw works out the bar from them
 * each time through getBarRect. It then samples the sprite's local quad at the bar's four corners,
 * which crops the image instead of squeezing it.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
Vec2 clamp01(Vec2 v) { return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)}; }
// Rounds to nearest, and 255 is neutral: 255 and 200 give (51000 + 127) / 255 = 200. The product
// is computed as int, so it cannot overflow a byte.
uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }
}  // namespace

ProgressTimer::ProgressTimer() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    if (!timer->initWithSprite(sprite)) {
        timer->release();
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (sprite == nullptr) {
        logAt(LogLevel::Warning, "ProgressTimer: no sprite");
        return false;
    }
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setType(Type type) {
    if (type != Type::BAR) logAt(LogLevel::Warning, "ProgressTimer: only the bar type is drawn; staying a bar");
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    _midpoint = clamp01(midpoint);
    Director::requestRedraw();
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    _barChangeRate = clamp01(rate);
    Director::requestRedraw();
}

void ProgressTimer::setPercentage(float percentage) {
    const float clamped = std::clamp(percentage, 0.0f, 100.0f);
    if (clamped != _percentage) Director::requestRedraw();
    _percentage = clamped;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // The timer retains the sprite and takes its content size here, so call this again after that
    // size changes.
    _sprite = sprite;
    Director::requestRedraw();
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

// Clamped inputs keep each side within 0..1, so one shift per axis is enough. With midpoint (0,
// 0.5), rate (1, 0) and 25 percent, x starts as −0.125..0.125 and shifts to 0..0.25, while y stays
// 0..1.
Rect ProgressTimer::getBarRect() const {
    const float p = _percentage / 100.0f;
    const Vec2 size{1 - _barChangeRate.x + _barChangeRate.x * p, 1 - _barChangeRate.y + _barChangeRate.y * p};
    Vec2 min = _midpoint - size * 0.5f, max = _midpoint + size * 0.5f;
    // The far edge moves first, while min.x still holds the overshoot.
    if (min.x < 0) { max.x -= min.x; min.x = 0; }
    if (max.x > 1) { min.x -= max.x - 1; max.x = 1; }
    if (min.y < 0) { max.y -= min.y; min.y = 0; }
    if (max.y > 1) { min.y -= max.y - 1; max.y = 1; }
    return {min, Size(max.x - min.x, max.y - min.y)};
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint32_t flags) {
    if (!_sprite || !_sprite->getTexture()) return;
    const Rect bar = getBarRect();
    if (bar.size.width <= 0 || bar.size.height <= 0) return;
    const Sprite::LocalQuad& q = _sprite->getLocalQuad();
    // Bilinear over the quad: corners 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right.
    auto at = [](const Vec2 (&c)[4], float s, float t) {
        const Vec2 bottom = c[0].lerp(c[1], s), top = c[2].lerp(c[3], s);
        return bottom.lerp(top, t);
    };
    const Color3B& sc = _sprite->getColor();
    const Color3B tint{multiply(sc.r, _displayedColor.r), multiply(sc.g, _displayedColor.g),
                       multiply(sc.b, _displayedColor.b)};
    const Color4B color = premultipliedColor(tint, multiply(_sprite->getOpacity(), _displayedOpacity));
    const float s[4] = {bar.getMinX(), bar.getMaxX(), bar.getMinX(), bar.getMaxX()};
    const float t[4] = {bar.getMinY(), bar.getMinY(), bar.getMaxY(), bar.getMaxY()};
    RenderVertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = nodeToWorld.apply(at(q.position, s[i], t[i]));
        // The same fractions index positions and texture coordinates, so flipped and rotated
        // sprites need no special case.
        const Vec2 uv = at(q.texCoord, s[i], t[i]);
        v[i] = {p.x, p.y, uv.x, uv.y, color};
    }
    renderer.addQuad(_sprite->getTexture(), v, _sprite->getBlendFunc());
}

}  // namespace engine
