/*
 * Builds actions in up to three steps: the engine's create call makes the bare action, aaaEase may
 * wrap it in a curve, and tagged marks whichever object ends up outermost. The motion builders go
 * through eased for the last two steps, while fades, tints, delays and composites skip the easing.
 * Position overloads with separate coordinates pack them into a Vec2 and call the form that does
 * the work. The ready-made composites at the end give their parts tag -1 and put the caller's tag
 * on the whole.
 */
#include "app/actions/ActionHelpers.h"

#include "app/sound/SoundManager.h"

using namespace engine;

namespace {

// Keeps the static type of its argument, so interval and instant actions share one helper. Null
// passes straight through, which lets a refused create call reach the caller as null.
template <typename A>
A* tagged(A* action, int tag) {
    if (action && tag != -1) action->setTag(tag);
    return action;
}

// The easing comes first, so the tag lands on the wrapper and not on the action inside it; with
// Ease::None there is no wrapper and the action itself is tagged.
ActionInterval* eased(ActionInterval* action, Ease ease, int tag) { return tagged(aaaEase(action, ease), tag); }

}  // namespace

ActionInterval* aaaEase(ActionInterval* action, Ease ease) {
    switch (ease) {
        case Ease::None: return action;
        case Ease::SineIn: return EaseSineIn::create(action);
        case Ease::SineOut: return EaseSineOut::create(action);
        case Ease::SineInOut: return EaseSineInOut::create(action);
        case Ease::BackIn: return EaseBackIn::create(action);
        case Ease::BackOut: return EaseBackOut::create(action);
        case Ease::BackInOut: return EaseBackInOut::create(action);
        case Ease::BounceIn: return EaseBounceIn::create(action);
        case Ease::BounceOut: return EaseBounceOut::create(action);
        case Ease::BounceInOut: return EaseBounceInOut::create(action);
        case Ease::ElasticIn: return EaseElasticIn::create(action, 0.3f);
        case Ease::ElasticOut: return EaseElasticOut::create(action, 0.3f);
        case Ease::ElasticInOut: return EaseElasticInOut::create(action, 0.3f);
    }
    // Ease has a fixed underlying int, so static_cast<Ease>(13) is a valid value that matches no
    // case above; the action then runs without a curve.
    return action;   // a value outside the enumeration
}

ActionInterval* aaaRotateTo(Ease ease, float duration, float angle, int tag) {
    return eased(RotateTo::create(duration, angle), ease, tag);
}
// The tag must be passed: with four arguments the single-angle form is chosen instead, and angleY
// is converted to int and becomes the tag. The two-value forms of aaaRotateBy, aaaScaleTo and
// aaaScaleBy behave the same way.
ActionInterval* aaaRotateTo(Ease ease, float duration, float angleX, float angleY, int tag) {
    return eased(RotateTo::create(duration, angleX, angleY), ease, tag);
}
ActionInterval* aaaRotateBy(Ease ease, float duration, float delta, int tag) {
    return eased(RotateBy::create(duration, delta), ease, tag);
}
ActionInterval* aaaRotateBy(Ease ease, float duration, float deltaX, float deltaY, int tag) {
    return eased(RotateBy::create(duration, deltaX, deltaY), ease, tag);
}
ActionInterval* aaaSkewTo(Ease ease, float duration, float skewX, float skewY, int tag) {
    return eased(SkewTo::create(duration, skewX, skewY), ease, tag);
}
ActionInterval* aaaSkewBy(Ease ease, float duration, float deltaX, float deltaY, int tag) {
    return eased(SkewBy::create(duration, deltaX, deltaY), ease, tag);
}
ActionInterval* aaaScaleTo(Ease ease, float duration, float scale, int tag) {
    return eased(ScaleTo::create(duration, scale), ease, tag);
}
ActionInterval* aaaScaleTo(Ease ease, float duration, float scaleX, float scaleY, int tag) {
    return eased(ScaleTo::create(duration, scaleX, scaleY), ease, tag);
}
ActionInterval* aaaScaleBy(Ease ease, float duration, float factor, int tag) {
    return eased(ScaleBy::create(duration, factor), ease, tag);
}
ActionInterval* aaaScaleBy(Ease ease, float duration, float factorX, float factorY, int tag) {
    return eased(ScaleBy::create(duration, factorX, factorY), ease, tag);
}
ActionInterval* aaaMoveTo(Ease ease, float duration, const Vec2& position, int tag) {
    return eased(MoveTo::create(duration, position), ease, tag);
}
ActionInterval* aaaMoveTo(Ease ease, float duration, float x, float y, int tag) {
    return aaaMoveTo(ease, duration, Vec2{x, y}, tag);
}
ActionInterval* aaaMoveBy(Ease ease, float duration, const Vec2& delta, int tag) {
    return eased(MoveBy::create(duration, delta), ease, tag);
}
ActionInterval* aaaMoveBy(Ease ease, float duration, float dx, float dy, int tag) {
    return aaaMoveBy(ease, duration, Vec2{dx, dy}, tag);
}
ActionInterval* aaaMoveByX(Ease ease, float duration, float dx, int tag) { return aaaMoveBy(ease, duration, dx, 0, tag); }
ActionInterval* aaaMoveByY(Ease ease, float duration, float dy, int tag) { return aaaMoveBy(ease, duration, 0, dy, tag); }

ActionInterval* aaaBezierTo(Ease ease, float duration, const BezierConfig& config, int tag) {
    return eased(BezierTo::create(duration, config), ease, tag);
}
ActionInterval* aaaBezierBy(Ease ease, float duration, const BezierConfig& config, int tag) {
    return eased(BezierBy::create(duration, config), ease, tag);
}
ActionInterval* aaaBezierTo(Ease ease, float duration, const Vec2&, const Vec2& c1, const Vec2& c2, const Vec2& end,
                            int tag) {
    // BezierConfig is filled by position with the end point first, so the arguments change order
    // here. Passed on in call order, c1 would become the end point.
    return aaaBezierTo(ease, duration, BezierConfig{end, c1, c2}, tag);
}
ActionInterval* aaaBezierBy(Ease ease, float duration, const Vec2&, const Vec2& c1, const Vec2& c2, const Vec2& end,
                            int tag) {
    return aaaBezierBy(ease, duration, BezierConfig{end, c1, c2}, tag);
}

ActionInterval* aaaJumpTo(Ease ease, float duration, const Vec2& position, float height, int tag) {
    return eased(JumpTo::create(duration, position, height, 1), ease, tag);
}
ActionInterval* aaaJumpTo(Ease ease, float duration, float x, float y, float height, int tag) {
    return aaaJumpTo(ease, duration, Vec2{x, y}, height, tag);
}
ActionInterval* aaaJumpBy(Ease ease, float duration, const Vec2& delta, float height, int tag) {
    return eased(JumpBy::create(duration, delta, height, 1), ease, tag);
}
ActionInterval* aaaJumpBy(Ease ease, float duration, float dx, float dy, float height, int tag) {
    return aaaJumpBy(ease, duration, Vec2{dx, dy}, height, tag);
}
ActionInterval* aaaJumpByX(Ease ease, float duration, float dx, float height, int tag) {
    return aaaJumpBy(ease, duration, dx, 0, height, tag);
}
ActionInterval* aaaJumpByY(Ease ease, float duration, float dy, float height, int tag) {
    return aaaJumpBy(ease, duration, 0, dy, height, tag);
}

ActionInterval* aaaDelay(float duration, int tag) { return tagged(DelayTime::create(duration), tag); }
ActionInterval* aaaFadeIn(float duration, int tag) { return tagged(FadeIn::create(duration), tag); }
ActionInterval* aaaFadeOut(float duration, int tag) { return tagged(FadeOut::create(duration), tag); }
// Only the low byte survives, so values outside 0..255 wrap instead of being clamped: 256 becomes
// 0, 300 becomes 44 and -1 becomes 255.
ActionInterval* aaaFadeTo(float duration, int opacity, int tag) {
    return tagged(FadeTo::create(duration, static_cast<uint8_t>(opacity & 0xFF)), tag);
}
ActionInterval* aaaTintTo(float duration, const Color3B& colour, int tag) {
    return tagged(TintTo::create(duration, colour), tag);
}
ActionInterval* aaaTintTo(float duration, uint8_t r, uint8_t g, uint8_t b, int tag) {
    return tagged(TintTo::create(duration, r, g, b), tag);
}
// Hide and Show come back as FiniteTimeAction, which aaaSequence, aaaSpawn and aaaRepeate accept;
// aaaEase and aaaRepeateForever take only an ActionInterval.
FiniteTimeAction* aaaHide(int tag) { return tagged(Hide::create(), tag); }
FiniteTimeAction* aaaShow(int tag) { return tagged(Show::create(), tag); }

ActionInterval* aaaSpawn(const std::vector<FiniteTimeAction*>& actions, int tag) {
    return tagged(Spawn::create(actions), tag);
}
ActionInterval* aaaSequence(const std::vector<FiniteTimeAction*>& actions, int tag) {
    return tagged(Sequence::create(actions), tag);
}
ActionInterval* aaaRepeateForever(ActionInterval* action, int tag) { return tagged(RepeatForever::create(action), tag); }
ActionInterval* aaaRepeate(FiniteTimeAction* action, unsigned times, int tag) {
    return tagged(Repeat::create(action, times), tag);
}

// The lambda captures copies because it runs after this call has returned, when the caller's
// string may be gone. There is no tag parameter, so a tag has to go on an enclosing action.
FiniteTimeAction* aaaSoundEffect(const std::string& name, float volume, bool loop) {
    return CallFunc::create([name, volume, loop] { SoundManager::playEffect(name, volume, loop); });
}

// The times match the angles: from rest at 0° the turns cover 10°, 20° and 10° in 0.15, 0.3 and
// 0.15 s, a steady 67° per second over 0.6 s. The targets are absolute, so a node that was tilted
// beforehand still ends at 0°.
ActionInterval* aaaWrong(int tag) {
    return aaaSequence({aaaRotateTo(Ease::None, 0.15f, -10, -1), aaaRotateTo(Ease::None, 0.3f, 10, -1),
                        aaaRotateTo(Ease::None, 0.15f, 0, -1)},
                       tag);
}

// Both branches last 0.2 s, because the two 0.1 s scale steps run in turn inside their own
// sequence; placed directly in the spawn they would both drive the scale at once. The targets are
// absolute, so a node shown at scale 0.8 finishes at 1.0.
ActionInterval* aaaStartDrag(int tag) {
    return aaaSpawn({aaaRotateTo(Ease::None, 0.2f, 0, -1),
                     aaaSequence({aaaScaleTo(Ease::SineIn, 0.1f, 1.05f, -1), aaaScaleTo(Ease::SineOut, 0.1f, 1.0f, -1)},
                                 -1)},
                    tag);
}

// Each part gets its own easing wrapper. Equal duration and curve keep the parts at the same
// progress throughout, so they also finish together.
ActionInterval* aaaMoveWithScale(Ease ease, float duration, const Vec2& position, float scale, int tag) {
    return aaaSpawn({aaaMoveTo(ease, duration, position, -1), aaaScaleTo(ease, duration, scale, -1)}, tag);
}

ActionInterval* aaaMoveWithScaleAndRotation(Ease ease, float duration, const Vec2& position, float scale, float angle,
                                            int tag) {
    return aaaSpawn({aaaMoveTo(ease, duration, position, -1), aaaScaleTo(ease, duration, scale, -1),
                     aaaRotateTo(ease, duration, angle, -1)},
                    tag);
}
