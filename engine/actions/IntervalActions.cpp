/*
 * Animates node properties by blending between a start and an end value. `create` stores only the
 * settings, `startWithTarget` samples the node and works out what depends on it, and `update`
 * writes the blended value for the given progress, so a start must come before the updates.
 * Because sampling happens at the start, one action can run again from wherever the node then is.
 * Clones are rebuilt from the settings and carry no sampled values. Progress may leave [0, 1]
 * under an easing wrapper, in which case the blends extrapolate.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// a·(1 − t) + b·t is exactly a at t = 0 and exactly b at t = 1, unlike a + (b − a)·t.
float mix(float a, float b, float t) { return a * (1.0f - t) + b * t; }
Vec2 mix(Vec2 a, Vec2 b, float t) { return {mix(a.x, b.x, t), mix(a.y, b.y, t)}; }

// Clamping comes before the conversion because extrapolated progress can leave the byte range: 0
// to 255 at t = 1.1 gives 280.5, which must become 255 and not wrap. Halves round away from zero,
// so 127.5 becomes 128.
uint8_t mixByte(uint8_t a, uint8_t b, float t) {
    const float v = mix(static_cast<float>(a), static_cast<float>(b), t);
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

// Start angle normalised into [-180, 180); end = dst + k·360 nearest to it.
void shortestTurn(float current, float dst, float& start, float& end) {
    // `fmod` keeps the sign of its input and yields a value in (−360, 360), so one correction by
    // 360 is enough to reach the range.
    float s = std::fmod(current, 360.0f);
    if (s >= 180.0f) s -= 360.0f;
    if (s < -180.0f) s += 360.0f;
    // Rounds the distance to whole turns. From 170 to −170: 340/360 + 0.5 = 1.44, so k = 1, the
    // end is 190 and the node turns 20° instead of 340°. An exact half turn goes in the positive
    // direction.
    const float k = std::floor((s - dst) / 360.0f + 0.5f);
    start = s;
    end = dst + k * 360.0f;
}

// Shared construction for the `create` functions. The returned action is already autoreleased, so
// they go on to fill in its fields but must not release it; a caller who wants to keep it has to
// retain it.
template <typename T, typename... Args>
T* make(float duration, Args&&... args) {
    auto* action = new T(std::forward<Args>(args)...);
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

// Cubic Bézier polynomial in one coordinate; exact at t = 0 and t = 1.
float bezier(float a, float b, float c, float d, float t) {
    // The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. The curve is
    // therefore pulled towards b and c without generally passing through them.
    const float u = 1.0f - t;
    return u * u * u * a + 3.0f * u * u * t * b + 3.0f * u * t * t * c + t * t * t * d;
}

}  // namespace

// --- MoveTo / MoveBy ---------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = make<MoveTo>(duration);
    a->_end = position;
    return a;
}
MoveTo* MoveTo::clone() const { return create(_duration, _end); }
void MoveTo::startWithTarget(Node* target) {
    // The base class gets the target first, then the start is sampled. `target` is dereferenced
    // right after, so it must not be null.
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}
void MoveTo::update(float t) {
    // Without a target the step is skipped.
    if (_target) _target->setPosition(mix(_start, _end, t));
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = make<MoveBy>(duration);
    a->_delta = delta;
    return a;
}
MoveBy* MoveBy::clone() const { return create(_duration, _delta); }
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
    // The end is fixed here, not in `create`, so a second run moves on by another delta: from x =
    // 10 with delta 5 the first run ends at 15, the next at 20.
    _end = _start + _delta;
}
void MoveBy::update(float t) {
    if (_target) _target->setPosition(mix(_start, _end, t));
}

// --- ScaleTo / ScaleBy -------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = make<ScaleTo>(duration);
    a->_endX = scaleX;
    a->_endY = scaleY;
    return a;
}
ScaleTo* ScaleTo::clone() const { return create(_duration, _endX, _endY); }
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The axes are sampled separately, so a node with unequal scales reaches both end values at
    // the same moment.
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (!_target) return;
    _target->setScaleX(mix(_startX, _endX, t));
    _target->setScaleY(mix(_startY, _endY, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }
ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* a = make<ScaleBy>(duration);
    a->_factorX = factorX;
    a->_factorY = factorY;
    return a;
}
ScaleBy* ScaleBy::clone() const { return create(_duration, _factorX, _factorY); }
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    // The factor applies to the scale found at the start: 2 with factor 0.5 ends at 1. A start
    // scale of 0 stays 0 whatever the factor.
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
}
void ScaleBy::update(float t) {
    if (!_target) return;
    _target->setScaleX(mix(_startX, _endX, t));
    _target->setScaleY(mix(_startY, _endY, t));
}

// --- RotateTo / RotateBy -----------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float angle) { return create(duration, angle, angle); }
RotateTo* RotateTo::create(float duration, float angleX, float angleY) {
    auto* a = make<RotateTo>(duration);
    a->_dstX = angleX;
    a->_dstY = angleY;
    return a;
}
// Passes on the requested angles, not `_endX` and `_endY`, which may include an extra full turn
// chosen for one particular start.
RotateTo* RotateTo::clone() const { return create(_duration, _dstX, _dstY); }
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Each axis picks its own short way, so the two can turn in opposite directions when their
    // start angles differ. `update` writes from the normalised start: a node at 350 continues from
    // −10, which looks the same.
    shortestTurn(target->getRotationSkewX(), _dstX, _startX, _endX);
    shortestTurn(target->getRotationSkewY(), _dstY, _startY, _endY);
}
void RotateTo::update(float t) {
    if (!_target) return;
    _target->setRotationSkewX(mix(_startX, _endX, t));
    _target->setRotationSkewY(mix(_startY, _endY, t));
}

RotateBy* RotateBy::create(float duration, float delta) { return create(duration, delta, delta); }
RotateBy* RotateBy::create(float duration, float deltaX, float deltaY) {
    auto* a = make<RotateBy>(duration);
    a->_deltaX = deltaX;
    a->_deltaY = deltaY;
    return a;
}
RotateBy* RotateBy::clone() const { return create(_duration, _deltaX, _deltaY); }
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getRotationSkewX();
    _startY = target->getRotationSkewY();
    // No normalising here: the full delta is travelled, so 720 makes two complete turns and the
    // node's angle keeps growing over repeated runs.
    _endX = _startX + _deltaX;
    _endY = _startY + _deltaY;
}
void RotateBy::update(float t) {
    if (!_target) return;
    _target->setRotationSkewX(mix(_startX, _endX, t));
    _target->setRotationSkewY(mix(_startY, _endY, t));
}

// --- SkewTo / SkewBy ---------------------------------------------------------------------------

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    auto* a = make<SkewTo>(duration);
    a->_endX = skewX;
    a->_endY = skewY;
    return a;
}
SkewTo* SkewTo::clone() const { return create(_duration, _endX, _endY); }
void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Skew is blended as a plain number, without the search for a shorter way that `RotateTo`
    // makes.
    _startX = target->getSkewX();
    _startY = target->getSkewY();
}
void SkewTo::update(float t) {
    if (!_target) return;
    _target->setSkewX(mix(_startX, _endX, t));
    _target->setSkewY(mix(_startY, _endY, t));
}

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
    auto* a = make<SkewBy>(duration);
    a->_deltaX = deltaX;
    a->_deltaY = deltaY;
    return a;
}
SkewBy* SkewBy::clone() const { return create(_duration, _deltaX, _deltaY); }
void SkewBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getSkewX();
    _startY = target->getSkewY();
    // As the end depends on the sampled skew, repeated runs add up.
    _endX = _startX + _deltaX;
    _endY = _startY + _deltaY;
}
void SkewBy::update(float t) {
    if (!_target) return;
    _target->setSkewX(mix(_startX, _endX, t));
    _target->setSkewY(mix(_startY, _endY, t));
}

// --- BezierBy / BezierTo -----------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* a = make<BezierBy>(duration);
    // The whole config is copied, so the caller's struct may change or go away afterwards.
    a->_config = config;
    return a;
}
BezierBy* BezierBy::clone() const { return create(_duration, _config); }
void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}
void BezierBy::update(float t) {
    if (!_target) return;
    const BezierConfig& c = _config;
    if (t == 1.0f) {  // the end is defined as start + end offset, whatever the polynomial rounds to
        _target->setPosition(_start + c.endPosition);
        return;
    }
    // The first point is 0 because the curve is computed as an offset and the start is added
    // afterwards. With x offsets 0, 100 and 100 for the two control points and the end, t = 0.5
    // gives 37.5 + 12.5 = 50.
    const Vec2 offset{bezier(0, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t),
                      bezier(0, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t)};
    _target->setPosition(_start + offset);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* a = make<BezierTo>(duration);
    a->_config = config;
    return a;
}
BezierTo* BezierTo::clone() const { return create(_duration, _config); }
void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}
void BezierTo::update(float t) {
    if (!_target) return;
    const BezierConfig& c = _config;
    // Here the sampled start is itself the first curve point. The other three points stay fixed,
    // so a different start changes the shape of the path but not where it ends.
    _target->setPosition({bezier(_start.x, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t),
                          bezier(_start.y, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t)});
}

// --- JumpBy / JumpTo ---------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = make<JumpBy>(duration);
    a->_delta = delta;
    a->_height = height;
    // Negative counts become 0, which leaves just the straight move.
    a->_jumps = std::max(0, jumps);
    return a;
}
JumpBy* JumpBy::clone() const { return create(_duration, _delta, _height, _jumps); }
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
    _end = _start + _delta;
}
void JumpBy::update(float t) {
    if (!_target) return;
    Vec2 p = mix(_start, _end, t);
    // The arc is added only strictly inside the run, so the ends lie exactly on the straight line.
    // Progress pushed outside [0, 1] by easing follows that line too; for negative t, `fmod` would
    // give a negative share and a dip instead of a lift.
    if (_jumps > 0 && t > 0.0f && t < 1.0f) {
        // Each jump is a parabola 4·h·f·(1 − f) over its share f ∈ [0, 1) of the time.
        const float f = std::fmod(t * static_cast<float>(_jumps), 1.0f);
        // Peaks at `_height` when f = 0.5 and touches the line between jumps. With 2 jumps, t =
        // 0.25 gives f = 0.5 and the full height, while t = 0.5 gives f = 0 and no lift.
        p.y += _height * 4.0f * f * (1.0f - f);
    }
    _target->setPosition(p);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* a = make<JumpTo>(duration);
    a->_position = position;
    a->_height = height;
    a->_jumps = std::max(0, jumps);
    return a;
}
JumpTo* JumpTo::clone() const { return create(_duration, _position, _height, _jumps); }
void JumpTo::startWithTarget(Node* target) {
    // The base call must come first: it samples `_start`, which the new delta needs. The `_end` it
    // derives from the old `_delta` is replaced on the next line, and the inherited `update` then
    // blends towards the fixed position.
    JumpBy::startWithTarget(target);
    _end = _position;
    _delta = _position - _start;
}

// --- FadeTo / FadeIn / FadeOut -----------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = make<FadeTo>(duration);
    a->_to = opacity;
    return a;
}
FadeTo* FadeTo::clone() const { return create(_duration, _to); }
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The fade starts from the opacity the node has now, which `FadeIn` and `FadeOut` inherit.
    _from = target->getOpacity();
}
void FadeTo::update(float t) {
    if (_target) _target->setOpacity(mixByte(_from, _to, t));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = make<FadeIn>(duration);
    // Only the end is set. A node that is already at 255 shows no change; to appear from nothing
    // it must have opacity 0 before the action starts.
    a->_to = 255;
    return a;
}
FadeIn* FadeIn::clone() const { return create(_duration); }

FadeOut* FadeOut::create(float duration) {
    auto* a = make<FadeOut>(duration);
    // A half-transparent node fades from its current value over the full duration, so it changes
    // more slowly than an opaque one.
    a->_to = 0;
    return a;
}
FadeOut* FadeOut::clone() const { return create(_duration); }

// --- TintTo ------------------------------------------------------------------------------------

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = make<TintTo>(duration);
    a->_to = color;
    return a;
}
TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    // Wrapping the channels in a `Color3B` selects the other overload, which does the work.
    return create(duration, Color3B{red, green, blue});
}
TintTo* TintTo::clone() const { return create(_duration, _to); }
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}
void TintTo::update(float t) {
    if (!_target) return;
    // The channels are blended and rounded independently. From (0, 255, 100) to (255, 255, 0), t =
    // 0.5 gives (128, 255, 50).
    _target->setColor({mixByte(_from.r, _to.r, t), mixByte(_from.g, _to.g, t), mixByte(_from.b, _to.b, t)});
}

// --- DelayTime ---------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return make<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return create(_duration); }

}  // namespace engine
