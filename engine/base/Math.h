/*
 * Does plain arithmetic on small values: apart from the compound assignments of Vec2, operations
 * leave their operands alone and return a new value. Angles passed in are in radians and turn
 * counter-clockwise with y pointing up, which is also why the top anchors have y = 1. Rect is
 * built from a Vec2 and a Size, and AffineTransform maps both points and rectangles; transforms
 * are chained with then() and undone with inverse().
 */
#pragma once
// Value types of the engine: points and vectors, sizes, rectangles, colours and 2D affine
// transforms. Positions and sizes are in points unless a name says pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
inline float degreesToRadians(float deg) { return deg * kPi / 180.0f; }
inline float radiansToDegrees(float rad) { return rad * 180.0f / kPi; }

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison of both floats; use fuzzyEquals for results of arithmetic that may differ
    // by rounding.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    // Needs no square root, so it is the cheaper choice for comparing lengths, against a limit
    // that is squared too.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise of this vector, negative when clockwise, zero when
    // they are parallel: (1,0) cross (0,1) is 1.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    float getAngle() const { return std::atan2(y, x); }               // radians
    // A zero vector has no direction and comes back as zero, which avoids dividing by 0.
    Vec2 getNormalized() const { float l = length(); return l > 0 ? *this / l : Vec2{}; }
    Vec2 rotateByAngle(Vec2 pivot, float radians) const;                 // counter-clockwise
    // t is not clamped, so values outside 0..1 extrapolate: from (0,0) to (10,0), t = 1.5 gives
    // (15,0).
    constexpr Vec2 lerp(Vec2 to, float t) const { return *this + (to - *this) * t; }
    // Each axis is tested by itself, so the tolerance is a square around the point, not a circle;
    // a difference of exactly eps still passes.
    bool fuzzyEquals(Vec2 o, float eps) const { return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps; }

    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};
using Point = Vec2;

// Vec2 is incomplete inside its own body, so its constants are only declared there and get their
// values here. Being inline, they can sit in a header included by many sources.
inline constexpr Vec2 Vec2::ZERO{0, 0};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
inline constexpr Vec2 Vec2::ANCHOR_TOP_LEFT{0, 1};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1, 0};
inline constexpr Vec2 Vec2::ANCHOR_TOP_RIGHT{1, 1};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0};

// Moves the pivot to the origin, rotates, and moves back. (2,1) about (1,1) by a quarter turn: the
// offset (1,0) becomes (0,1), giving (1,2) up to rounding.
inline Vec2 Vec2::rotateByAngle(Vec2 pivot, float radians) const {
    const float c = std::cos(radians), s = std::sin(radians);
    const Vec2 d = *this - pivot;
    return pivot + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
}

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size&) const = default;
    static const Size ZERO;
};
inline constexpr Size Size::ZERO{0, 0};

// The origin is the corner with the smallest x and y as long as the size is not negative. Nothing
// normalises a negative size: with a negative width the maximum lies below the minimum and
// containsPoint is false for every point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    // Edges included, so a point on the border is inside (what a finger on the rim expects).
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Looks for a gap on either axis and negates the answer. The comparisons are strict, so
    // rectangles that merely touch do intersect: x ranges 0..10 and 10..20 share the edge at 10.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect unionWithRect(const Rect& r) const;
    constexpr bool equals(const Rect& r) const { return origin == r.origin && size == r.size; }
    constexpr bool operator==(const Rect&) const = default;
    static const Rect ZERO;
};
inline constexpr Rect Rect::ZERO{0, 0, 0, 0};

// An empty rectangle is not skipped; its origin still counts. Joining Rect::ZERO with {5,5,2,2}
// gives {0,0,7,7}, so start a running union from the first real rectangle.
inline Rect Rect::unionWithRect(const Rect& r) const {
    const float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
    const float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B&) const = default;
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;
};
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B&) const = default;
    static const Color4B WHITE, BLACK, TRANSPARENT_BLACK;
};
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};
inline constexpr Color4B Color4B::TRANSPARENT_BLACK{0, 0, 0, 0};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Maps 0..255 onto 0..1, so 255 becomes exactly 1 and 51 becomes 0.2. Explicit, so that the
    // change of scale is visible where it happens.
    constexpr explicit Color4F(Color4B c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    constexpr explicit Color4F(Color3B c, float a_ = 1) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(a_) {}
    constexpr bool operator==(const Color4F&) const = default;
};

// 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform rotation(float radians);      // counter-clockwise
    static constexpr AffineTransform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out tx and ty, because a direction or an offset between two points does not change
    // when everything is shifted.
    constexpr Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Rect apply(const Rect& r) const;                     // axis-aligned box of the four corners
    // (*this) then `after`: the result maps p to after.apply(this->apply(p)).
    constexpr AffineTransform then(const AffineTransform& after) const {
        // Order matters. translation(10,0).then(scale(2,2)) has tx = 10 * 2 = 20 and takes x = 1
        // to 22, while scale(2,2).then(translation(10,0)) takes it to 12.
        return {a * after.a + b * after.c,  a * after.b + b * after.d,
                c * after.a + d * after.c,  c * after.b + d * after.d,
                tx * after.a + ty * after.c + after.tx, tx * after.b + ty * after.d + after.ty};
    }
    AffineTransform inverse() const;
    constexpr bool operator==(const AffineTransform&) const = default;
};

inline AffineTransform AffineTransform::rotation(float radians) {
    const float cs = std::cos(radians), sn = std::sin(radians);
    // The first pair is where the x axis lands and the second where the y axis lands; the minus
    // sign on the second makes the turn counter-clockwise.
    return {cs, sn, -sn, cs, 0, 0};
}

inline Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed, since a rotation or a negative scale can make any of them the
    // extreme one. {0,0,2,1} turned by a quarter has corners near (0,0), (0,2), (-1,0) and (-1,2),
    // so the box is about {-1,0,1,2}.
    const Vec2 p[4] = {apply(Vec2{r.getMinX(), r.getMinY()}), apply(Vec2{r.getMaxX(), r.getMinY()}),
                       apply(Vec2{r.getMinX(), r.getMaxY()}), apply(Vec2{r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x); maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y); maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

inline AffineTransform AffineTransform::inverse() const {
    // The factor by which the transform scales areas, negative if it mirrors. Only an exact 0 is
    // treated as degenerate; a tiny value is still inverted and gives very large coefficients.
    const float det = a * d - b * c;
    if (det == 0) return identity();  // degenerate (scale 0): nothing sensible to invert
    const float id = 1.0f / det;
    // The last two terms undo the translation after it has passed through the inverted matrix. For
    // scale 2 with tx = 10, det is 4, so a becomes 2 * 0.25 = 0.5 and tx becomes -20 * 0.25 = -5;
    // x = 12 then maps back to 6 - 5 = 1.
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

}  // namespace engine
