/*
 * Builds menu scenes from sticker images, bones and looping key tracks. Images go in through actor
 * or prop, which create the region, bone and slot under one name, and the motion methods then look
 * up that name to write keys into the kit's single animation. Most motions assign a whole track,
 * so a second one that writes the same track of a bone replaces the first, while rise, and the
 * colour keys of twinkle, are appended. An actor has to be added before hop or bob for its shadow
 * to follow. A missing image clears the ok flag but does not stop the build.
 */
#include "tools/assetgen/menuart/SceneKit.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/menuart/Emoji.h"
#include "tools/assetgen/menuart/Widgets.h"

namespace assetgen::menuart {

namespace {

constexpr double kTau = 2 * M_PI;

// The soft dark ellipse under a standing character.
Surface groundShadow() {
    // actor() divides the wanted shadow width by this 200, so the two have to change together. The
    // ellipse's radii of 84 and 18 leave 16 pixels free at the sides and 12 above and below for
    // the blur to spread into.
    const int w = 200, h = 60;
    Surface s = Surface::a8(w, h);
    {
        Pen cr(s);
        cairo_save(cr);
        cairo_translate(cr, w / 2.0, h / 2.0);
        cairo_scale(cr, 84, 18);
        circle(cr, 0, 0, 1);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_fill(cr);
    }
    const Surface soft = blurred(s, 12);
    Surface out = Surface::argb(w, h);
    Pen cr(out);
    setColor(cr, rgb(0x1f2a44), 0.3);
    // The blurred coverage serves only as a mask for the colour, so the shadow's alpha peaks at
    // 0.3.
    cairo_mask_surface(cr, soft.get(), 0, 0);
    return out;
}

}  // namespace

// An empty image, or a ring of zero or less, comes back as a copy with no padding; otherwise the
// result is larger than the input by the padding on each side.
Surface withSticker(const Surface& image, double ring) {
    if (image.empty() || ring <= 0) return image.copy();
    // A ring of 7 gives a pad of 10, so an image 100 pixels wide becomes 120 wide.
    const int pad = static_cast<int>(std::ceil(ring)) + 3;
    const int w = image.width() + 2 * pad, h = image.height() + 2 * pad;
    Surface alpha = Surface::a8(w, h);
    {
        Pen cr(alpha);
        cairo_set_source_surface(cr, image.get(), pad, pad);
        cairo_paint(cr);
    }
    // Grow the shape: blur its coverage and take a low threshold, smoothed over a few levels.
    Surface grown = blurred(alpha, ring * 1.2);
    unsigned char* d = grown.data();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char& a = d[y * grown.stride() + x];
            // Coverage up to 18 becomes 0 and from 61 up becomes 255; the values between, such as
            // 30 giving 72, keep the outline's edge smooth.
            a = static_cast<unsigned char>(std::clamp((static_cast<int>(a) - 18) * 6, 0, 255));
        }
    }
    // Cairo has to be told about pixels written directly before it uses the surface as a mask.
    grown.markDirty();
    Surface out = Surface::argb(w, h);
    Pen cr(out);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_mask_surface(cr, grown.get(), 0, 0);
    cairo_set_source_surface(cr, image.get(), pad, pad);
    cairo_paint(cr);
    return out;
}

Surface stickerEmoji(const std::filesystem::path& artDir, const std::string& hexcode, double boxSize, double ring,
                     bool mirrored) {
    Surface e = renderEmoji(artDir, hexcode, boxSize);
    if (e.empty()) return {};
    if (mirrored) {
        Surface m = Surface::argb(e.width(), e.height());
        Pen cr(m);
        // Together these map x to width - x, so the left column lands at the right edge; the scale
        // alone would move the image off the surface.
        cairo_translate(cr, e.width(), 0);
        cairo_scale(cr, -1, 1);
        cairo_set_source_surface(cr, e.get(), 0, 0);
        cairo_paint(cr);
        e = std::move(m);
    }
    return withSticker(e, ring);
}

SceneKit::SceneKit(std::filesystem::path artDir, double loopSeconds, std::string animationName)
    : _art(std::move(artDir)), _loop(loopSeconds), _animationName(std::move(animationName)) {
    // The root has to exist first, since it is the default parent of actors and props.
    _b.bone("root", "", 0, 0);
    _b.animation(_animationName);
}

Surface SceneKit::emoji(const std::string& hexcode, double boxSize, double ring, bool mirrored) {
    Surface s = stickerEmoji(_art, hexcode, boxSize, ring, mirrored);
    // The failure is remembered and the empty image is still returned; actor and prop accept it.
    // Nothing sets the flag back to true.
    if (s.empty()) _ok = false;
    return s;
}

void SceneKit::actor(const std::string& name, Surface image, double x, double y, double shadow,
                     const std::string& parent) {
    if (image.empty()) {
        _ok = false;
        image = Surface::argb(4, 4);
    }
    if (shadow > 0) {
        // One shadow image is shared by the actors and sized through each shadow's bone: a width
        // of 150 gives a scale of 0.75.
        if (!_b.hasRegion("ground-shadow")) _b.region("ground-shadow", groundShadow());
        const std::string s = name + "-shadow";
        // The shadow's bone hangs from the actor's parent, not from the actor, so it stays on the
        // ground while the actor hops.
        _b.bone(s, parent, x, y + 4, 0, shadow / 200.0, shadow / 200.0);
        _b.slot(s, s, "ground-shadow");
        _b.attachment(s, "ground-shadow", "ground-shadow", 0, 0);
        _shadowOf.push_back(name);
    }
    _b.region(name, std::move(image));
    _b.bone(name, parent, x, y);
    _b.standingPart(name, name);
}

void SceneKit::prop(const std::string& name, Surface image, double x, double y, const std::string& parent) {
    if (image.empty()) {
        _ok = false;
        image = Surface::argb(4, 4);
    }
    _b.region(name, std::move(image));
    _b.bone(name, parent, x, y);
    _b.centredPart(name, name);
}

// The loop has to be a whole multiple of the period: `cycles` only sets the density of the keys
// and does not adjust the period. A loop of 4 and a period of 2 give 2 cycles and a count of 16.
std::vector<Key> SceneKit::sineKeys(double amplitude, double period, double phase, double offset) {
    const int cycles = std::max(1, static_cast<int>(std::lround(_loop / period)));
    return followKeys([=](double t) { return offset + amplitude * std::sin(kTau * (t / period + phase)); }, _loop,
                      cycles * 8);
}

void SceneKit::hop(const std::string& name, double height, double period, double phase, double squash) {
    const int cycles = std::max(1, static_cast<int>(std::lround(_loop / period)));
    // Height |sin| (a hop with a bounce at the ground); squashed when it lands, stretched in the air.
    auto lift = [=](double t) { return std::abs(std::sin(M_PI * (t / period + phase))); };
    // Moments when the lift is 0, where the curve has a sharp corner that evenly spaced keys could
    // miss. For period 1, phase 0.25 and loop 2 they are -1.25, -0.25, 0.75, 1.75 and 2.75; the
    // extra ones at both ends cover the phase shift.
    std::vector<double> ground;
    for (int k = -1; k <= cycles + 1; ++k) ground.push_back((k - phase) * period);
    auto& tl = animation().bone(name);
    tl.translate = followKeys2([](double) { return 0.0; }, [=](double t) { return height * lift(t); }, _loop,
                               cycles * 6, ground);
    // Squash at the ground: wide and low at lift 0, slim and tall in the air.
    auto sq = [=](double t) { return 1 - 2 * lift(t); };  // +1 on the ground, -1 at the top
    // With a squash of 0.08 the actor is 1.04 wide and 0.96 high on the ground, and the reverse at
    // the top.
    tl.scale = followKeys2([=](double t) { return 1 + squash * 0.5 * sq(t); },
                           [=](double t) { return 1 - squash * 0.5 * sq(t); }, _loop, cycles * 6, ground);
    if (std::find(_shadowOf.begin(), _shadowOf.end(), name) != _shadowOf.end()) {
        auto& sh = animation().bone(name + "-shadow");
        sh.scale = followKeys2([=](double t) { return 1 - 0.35 * lift(t); }, [=](double t) { return 1 - 0.35 * lift(t); },
                               _loop, cycles * 6, ground);
    }
}

void SceneKit::sway(const std::string& name, double degrees, double period, double phase) {
    animation().bone(name).rotate = sineKeys(degrees, period, phase, 0);
}

void SceneKit::bob(const std::string& name, double dy, double period, double phase) {
    const int cycles = std::max(1, static_cast<int>(std::lround(_loop / period)));
    auto f = [=](double t) { return dy * std::sin(kTau * (t / period + phase)); };
    animation().bone(name).translate = followKeys2([](double) { return 0.0; }, f, _loop, cycles * 8);
    if (std::find(_shadowOf.begin(), _shadowOf.end(), name) != _shadowOf.end()) {
        // The sign of dy makes the shadow smallest, 0.85, when the actor is highest, whichever way
        // the bob starts. The size of dy does not matter here.
        auto g = [=](double t) { return 1 - 0.15 * std::sin(kTau * (t / period + phase)) * (dy > 0 ? 1 : -1); };
        animation().bone(name + "-shadow").scale = followKeys2(g, g, _loop, cycles * 8);
    }
}

// The vertical wave runs twice as fast as the horizontal one, so the path is a figure of eight
// that passes through the rest position twice a period. At phase 0 it starts at (dx, 0).
void SceneKit::drift(const std::string& name, double dx, double dy, double period, double phase) {
    const int cycles = std::max(1, static_cast<int>(std::lround(_loop / period)));
    animation().bone(name).translate =
        followKeys2([=](double t) { return dx * std::cos(kTau * (t / period + phase)); },
                    [=](double t) { return dy * std::sin(2 * kTau * (t / period + phase)); }, _loop, cycles * 24);
}

// Width and height move in opposite directions, so the volume seems to stay the same: an amount of
// 0.05 gives 1.05 by 0.95 at the peak.
void SceneKit::breathe(const std::string& name, double amount, double period, double phase) {
    const int cycles = std::max(1, static_cast<int>(std::lround(_loop / period)));
    auto f = [=](double t) { return 1 + amount * std::sin(kTau * (t / period + phase)); };
    auto g = [=](double t) { return 1 - amount * std::sin(kTau * (t / period + phase)); };
    animation().bone(name).scale = followKeys2(f, g, _loop, cycles * 8);
}

void SceneKit::flap(const std::string& name, double amount, double period, bool vertical) {
    const int cycles = std::max(1, static_cast<int>(std::lround(_loop / period)));
    // Starts at full size, shrinks to 1 - amount at half the period and returns. There is no
    // phase, so wings with equal periods beat together.
    auto wing = [=](double t) { return 1 - amount * 0.5 * (1 - std::cos(kTau * t / period)); };
    auto one = [](double) { return 1.0; };
    animation().bone(name).scale =
        vertical ? followKeys2(one, wing, _loop, cycles * 4) : followKeys2(wing, one, _loop, cycles * 4);
}

void SceneKit::rise(const std::string& name, double dx, double dy, double period, double phase, double grow) {
    const int cycles = std::max(1, static_cast<int>(std::lround(_loop / period)));
    auto& tl = animation().bone(name);
    auto& st = animation().slot(name);
    // Within each cycle: move from 0 to (dx, dy), fade in over the first fifth, out over the last
    // third; the jump back to the start happens while it is invisible.
    const double start = -phase * period;
    // The first cycle may begin before time 0 and the last may run past the loop. With loop 4,
    // period 2 and phase 0.25 they begin at -0.5, 1.5 and 3.5; the first is a quarter done at time
    // 0 and the last a quarter done at time 4, so the ends match. A negative phase would leave the
    // loop's start without a cycle.
    for (int k = 0; k <= cycles + 1; ++k) {
        const double t0 = start + k * period, t1 = t0 + period;
        auto clampT = [&](double t) { return std::clamp(t, 0.0, _loop); };
        auto at = [&](double t) { return std::clamp((t - t0) / period, 0.0, 1.0); };
        if (t1 <= 0 || t0 >= _loop) continue;
        // Position keys at the cycle's start and end (cut at the loop's ends).
        const double a = clampT(t0), b = clampT(t1);
        tl.translate.push_back({a, dx * at(a), dy * at(a), Curve::linear()});
        tl.translate.push_back({b, dx * at(b), dy * at(b), Curve::linear()});
        // The growth is centred on 1: a value of 0.3 runs from 0.85 to 1.15.
        const double sa = 1 - grow / 2 + grow * at(a), sb = 1 - grow / 2 + grow * at(b);
        tl.scale.push_back({a, sa, sa, Curve::linear()});
        tl.scale.push_back({b, sb, sb, Curve::linear()});
        auto alphaAt = [&](double t) {
            const double u = at(t);
            // Half alpha is reached at u = 0.1 on the way in and at u = 0.835 on the way out.
            const double v = u < 0.2 ? u / 0.2 : (u > 0.67 ? (1 - u) / 0.33 : 1.0);
            return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
        };
        for (double u : {0.0, 0.2, 0.67, 1.0}) {
            const double t = t0 + u * period;
            if (t < 0 || t > _loop) continue;
            st.color.push_back({t, 0xffffff00u | alphaAt(t), Curve::linear()});
        }
        // A cycle cut by the loop's start or end has no corner key there, so the alpha at the cut
        // is added. The strict comparison leaves out cycles that begin or end exactly on the edge,
        // which the corner keys already cover.
        for (double edge : {0.0, _loop}) {
            if (edge > t0 && edge < t1) st.color.push_back({edge, 0xffffff00u | alphaAt(edge), Curve::linear()});
        }
    }
    auto byTime = [](const auto& x, const auto& y) { return x.time < y.time; };
    // The sort has to be stable: at a seam the old cycle's end and the new one's start share a
    // time, and swapping them would turn the jump around.
    std::stable_sort(tl.translate.begin(), tl.translate.end(), byTime);
    std::stable_sort(tl.scale.begin(), tl.scale.end(), byTime);
    std::stable_sort(st.color.begin(), st.color.end(), byTime);
    // Drop repeated keys at one time with one value (the seams between cycles keep their jump).
    auto dedupe = [](auto& keys, auto same) {
        std::vector<std::decay_t<decltype(keys[0])>> out;
        for (const auto& k : keys)
            if (out.empty() || k.time != out.back().time || !same(k, out.back())) out.push_back(k);
        keys = out;
    };
    // A seam keeps both (dx, dy) and (0, 0), while its two colour keys, both with alpha 0, merge
    // into one.
    dedupe(tl.translate, [](const Key& p, const Key& q) { return p.x == q.x && p.y == q.y; });
    dedupe(tl.scale, [](const Key& p, const Key& q) { return p.x == q.x && p.y == q.y; });
    dedupe(st.color, [](const ColorKey& p, const ColorKey& q) { return p.rgba == q.rgba; });
}

void SceneKit::twinkle(const std::string& name, double period, double phase) {
    const int cycles = std::max(1, static_cast<int>(std::lround(_loop / period)));
    // The scale runs from 0.55 to 1.05 and the alpha below from 0.4 to 1 in the same phase, so the
    // part is largest when it is brightest.
    auto f = [=](double t) { return 0.8 + 0.25 * std::sin(kTau * (t / period + phase)); };
    animation().bone(name).scale = followKeys2(f, f, _loop, cycles * 8);
    auto& st = animation().slot(name);
    // The count includes the loop's end, so the last key repeats the first one's value and the
    // loop joins.
    for (int i = 0; i <= cycles * 8; ++i) {
        const double t = _loop * i / (cycles * 8);
        const double v = 0.7 + 0.3 * std::sin(kTau * (t / period + phase));
        st.color.push_back({t, 0xffffff00u | static_cast<uint32_t>(std::lround(v * 255)), Curve::linear()});
    }
}

Surface sceneBubble(double radius, Rgb skyTop, Rgb skyBottom, const SceneryFn& scenery) {
    const double rim = 16, pad = 26;
    const int side = static_cast<int>(std::ceil(2 * (radius + rim + pad)));
    // The disc sits 6 pixels above the middle. A radius of 200 gives a side of 484, with 20 pixels
    // free above the rim and 32 below.
    const double c = side / 2.0, cy = c - 6;
    Surface s = Surface::argb(side, side);
    Pen cr(s);
    dropShadow(cr, side, side, [&](cairo_t* p) { circle(p, c, cy, radius + rim); }, 8, 12, 0.3, rgb(0x1c3c5a));
    // The rim: white with a faint lower shade, and a thin darker line inside.
    circle(cr, c, cy, radius + rim);
    setVerticalGradient(cr, cy - radius, cy + radius, rgb(0xffffff), rgb(0xe9eef8));
    cairo_fill(cr);
    cairo_save(cr);
    circle(cr, c, cy, radius);
    cairo_clip(cr);
    setVerticalGradient(cr, cy - radius, cy + radius, skyTop, skyBottom);
    cairo_paint(cr);
    // The callback runs inside the clip and has to balance its own saves and restores. Cairo does
    // not save the current path with the state, so it should not leave one pending either.
    scenery(cr, c, cy, radius);
    // An inner shade at the edge makes the bubble look round.
    cairo_pattern_t* p = cairo_pattern_create_radial(c, cy - radius * 0.2, radius * 0.7, c, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.1, 0.25, 0.16);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so it can be released before painting.
    cairo_pattern_destroy(p);
    cairo_paint(cr);
    cairo_restore(cr);
    // At 3 pixels wide, this line covers the seam between the clipped scene and the rim.
    circle(cr, c, cy, radius + 1);
    setColor(cr, rgb(0x1c3c5a), 0.18);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // A glint on the rim, upper left.
    cairo_new_path(cr);
    // Angles grow clockwise here because y points down: this runs from about 194 to 238 degrees,
    // where 180 is left and 270 is up. The radius is the middle of the rim.
    cairo_arc(cr, c, cy, radius + rim * 0.5, M_PI * 1.08, M_PI * 1.32);
    cairo_set_line_width(cr, rim * 0.38);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, rgb(0xffffff), 0.9);
    cairo_stroke(cr);
    return s;
}

}  // namespace assetgen::menuart
