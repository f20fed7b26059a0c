#pragma once
// The `aaa` action builders: the engine's timed actions built in one call, with an optional easing
// (Ease) around the whole action and an action tag set on the outermost action unless it is -1.
// Every animated element of the game is made of them.
//
// Durations in seconds, angles in degrees (clockwise positive), positions in the target's parent
// space (points). Every builder returns an autoreleased action (null when the engine refuses one,
// with the engine's log line); running it on a node keeps it alive.
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Math.h"

// The Penner easing wrapped around an action. Any value outside 0..12 behaves like None.
enum class Ease : int {
    None = 0,
    SineIn = 1,
    SineOut = 2,
    SineInOut = 3,
    BackIn = 4,
    BackOut = 5,
    BackInOut = 6,
    BounceIn = 7,
    BounceOut = 8,
    BounceInOut = 9,
    ElasticIn = 10,       // period 0.3
    ElasticOut = 11,      // period 0.3
    ElasticInOut = 12,    // period 0.3
};

// `action` inside the easing `ease`; `action` itself for None (and unknown values).
engine::ActionInterval* aaaEase(engine::ActionInterval* action, Ease ease);

engine::ActionInterval* aaaRotateTo(Ease ease, float duration, float angle, int tag);
engine::ActionInterval* aaaRotateTo(Ease ease, float duration, float angleX, float angleY, int tag);
engine::ActionInterval* aaaRotateBy(Ease ease, float duration, float delta, int tag);
engine::ActionInterval* aaaRotateBy(Ease ease, float duration, float deltaX, float deltaY, int tag);
engine::ActionInterval* aaaSkewTo(Ease ease, float duration, float skewX, float skewY, int tag);
engine::ActionInterval* aaaSkewBy(Ease ease, float duration, float deltaX, float deltaY, int tag);
engine::ActionInterval* aaaScaleTo(Ease ease, float duration, float scale, int tag);
engine::ActionInterval* aaaScaleTo(Ease ease, float duration, float scaleX, float scaleY, int tag);
engine::ActionInterval* aaaScaleBy(Ease ease, float duration, float factor, int tag);
engine::ActionInterval* aaaScaleBy(Ease ease, float duration, float factorX, float factorY, int tag);
engine::ActionInterval* aaaMoveTo(Ease ease, float duration, const engine::Vec2& position, int tag);
engine::ActionInterval* aaaMoveTo(Ease ease, float duration, float x, float y, int tag);
engine::ActionInterval* aaaMoveBy(Ease ease, float duration, const engine::Vec2& delta, int tag);
engine::ActionInterval* aaaMoveBy(Ease ease, float duration, float dx, float dy, int tag);
engine::ActionInterval* aaaMoveByX(Ease ease, float duration, float dx, int tag);
engine::ActionInterval* aaaMoveByY(Ease ease, float duration, float dy, int tag);

// Cubic Bézier moves; the config holds the end point and the two control points (offsets from
// the start for the "By" forms). In the four-point forms `p0` is ignored: the start is where the
// node is when the action starts.
engine::ActionInterval* aaaBezierTo(Ease ease, float duration, const engine::BezierConfig& config, int tag);
engine::ActionInterval* aaaBezierBy(Ease ease, float duration, const engine::BezierConfig& config, int tag);
engine::ActionInterval* aaaBezierTo(Ease ease, float duration, const engine::Vec2& p0, const engine::Vec2& c1,
                                    const engine::Vec2& c2, const engine::Vec2& end, int tag);
engine::ActionInterval* aaaBezierBy(Ease ease, float duration, const engine::Vec2& p0, const engine::Vec2& c1,
                                    const engine::Vec2& c2, const engine::Vec2& end, int tag);

// One jump of `height` points.
engine::ActionInterval* aaaJumpTo(Ease ease, float duration, const engine::Vec2& position, float height, int tag);
engine::ActionInterval* aaaJumpTo(Ease ease, float duration, float x, float y, float height, int tag);
engine::ActionInterval* aaaJumpBy(Ease ease, float duration, const engine::Vec2& delta, float height, int tag);
engine::ActionInterval* aaaJumpBy(Ease ease, float duration, float dx, float dy, float height, int tag);
engine::ActionInterval* aaaJumpByX(Ease ease, float duration, float dx, float height, int tag);
engine::ActionInterval* aaaJumpByY(Ease ease, float duration, float dy, float height, int tag);

engine::ActionInterval* aaaDelay(float duration, int tag);
engine::ActionInterval* aaaFadeIn(float duration, int tag);                 // to opacity 255
engine::ActionInterval* aaaFadeOut(float duration, int tag);                // to opacity 0
engine::ActionInterval* aaaFadeTo(float duration, int opacity, int tag);    // low 8 bits of opacity
engine::ActionInterval* aaaTintTo(float duration, const engine::Color3B& colour, int tag);
engine::ActionInterval* aaaTintTo(float duration, uint8_t r, uint8_t g, uint8_t b, int tag);
engine::FiniteTimeAction* aaaHide(int tag);
engine::FiniteTimeAction* aaaShow(int tag);

engine::ActionInterval* aaaSpawn(const std::vector<engine::FiniteTimeAction*>& actions, int tag);     // together
engine::ActionInterval* aaaSequence(const std::vector<engine::FiniteTimeAction*>& actions, int tag);  // in turn
engine::ActionInterval* aaaRepeateForever(engine::ActionInterval* action, int tag);
engine::ActionInterval* aaaRepeate(engine::FiniteTimeAction* action, unsigned times, int tag);

// An instant action that plays SoundManager::playEffect(name, volume, loop) each time it runs.
engine::FiniteTimeAction* aaaSoundEffect(const std::string& name, float volume, bool loop);

// The wobble of a wrong answer: rotate to -10° in 0.15 s, to +10° in 0.3 s, to 0° in 0.15 s.
engine::ActionInterval* aaaWrong(int tag);
// The pop of a picked-up item: rotate to 0° in 0.2 s while scaling to 1.05 in 0.1 s (sine in)
// and back to 1.0 in 0.1 s (sine out).
engine::ActionInterval* aaaStartDrag(int tag);
// Move to and scale to (and rotate to) together, with the same easing and duration.
engine::ActionInterval* aaaMoveWithScale(Ease ease, float duration, const engine::Vec2& position, float scale, int tag);
engine::ActionInterval* aaaMoveWithScaleAndRotation(Ease ease, float duration, const engine::Vec2& position,
                                                    float scale, float angle, int tag);
