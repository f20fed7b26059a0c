#pragma once
// Interval actions that change one property of their target over a duration (seconds).
//
// "To" actions capture the target's value when they start and end exactly at the given value.
// "By" actions end at start + delta (start × factor for scales). Moves are absolute, not stacked:
// each step sets the position from the action's own start, so two moves on one node do not add up.
// Rotations are in degrees, clockwise positive. RotateTo takes the short way round: it first
// normalises the start angle into [-180, 180) (no visible jump) and ends at the given angle plus a
// multiple of 360, within 180° of that start; for a target in [-180, 180) seen from a normalised
// start that is usually the target itself, and RotateTo(0) always ends at exactly 0.
// Every `create` returns an autoreleased action.
#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Math.h"

namespace engine {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _start, _end;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _delta, _start, _end;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _endX = 1, _endY = 1, _startX = 1, _startY = 1;
};

class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _factorX = 1, _factorY = 1, _startX = 1, _startY = 1, _endX = 1, _endY = 1;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);  // both rotation axes
    static RotateTo* create(float duration, float angleX, float angleY);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _dstX = 0, _dstY = 0, _startX = 0, _startY = 0, _endX = 0, _endY = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float delta);
    static RotateBy* create(float duration, float deltaX, float deltaY);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _deltaX = 0, _deltaY = 0, _startX = 0, _startY = 0, _endX = 0, _endY = 0;
};

// Skew angles in degrees (see Node::setSkewX/Y).
class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float duration, float skewX, float skewY);
    SkewTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _endX = 0, _endY = 0, _startX = 0, _startY = 0;
};

class SkewBy : public ActionInterval {
public:
    static SkewBy* create(float duration, float deltaX, float deltaY);
    SkewBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _deltaX = 0, _deltaY = 0, _startX = 0, _startY = 0, _endX = 0, _endY = 0;
};

// A cubic Bézier curve from the start position through two control points to the end.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

// Points of the config are offsets from the start position.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig _config;
    Vec2 _start;
};

// Points of the config are positions in the parent's space.
class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig _config;
    Vec2 _start;
};

// Moves in a straight line while `jumps` arcs of `height` points lift the node (0 jumps: no arcs).
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _delta, _start, _end;
    float _height = 0;
    int _jumps = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    Vec2 _position;
};

// Opacity 0 (transparent) to 255 (opaque); intermediate values are rounded.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t _to = 255, _from = 255;
};

class FadeIn : public FadeTo {  // to 255
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
};

class FadeOut : public FadeTo {  // to 0
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
};

// Changes the node's own colour (Node::setColor); channels are rounded.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B _to, _from;
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    void update(float) override {}
};

}  // namespace engine
