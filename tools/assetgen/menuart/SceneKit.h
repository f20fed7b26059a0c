#pragma once
// Building blocks of the animated menu skeletons: emoji characters with a white sticker outline,
// a round scene bubble, ground shadows, and the looping motions (hop, sway, bob, float, flap,
// rising and fading particles) written as keys of one animation.
//
// Skeleton units are pixels of the art; y up; the loop of every motion divides the animation's
// duration, so the loop joins without a jump.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/menuart/Paint.h"
#include "tools/assetgen/menuart/SkeletonBuilder.h"

namespace assetgen::menuart {

// The emoji, trimmed, with a white outline `ring` pixels wide around its shape (0: none).
// Empty (with a message) when the emoji cannot be drawn.
Surface stickerEmoji(const std::filesystem::path& artDir, const std::string& hexcode, double boxSize,
                     double ring = 7, bool mirrored = false);
// A white outline around any image (the same look for drawn parts).
Surface withSticker(const Surface& image, double ring);

class SceneKit {
public:
    SceneKit(std::filesystem::path artDir, double loopSeconds, std::string animationName = "idle");

    SkeletonBuilder& builder() { return _b; }
    Animation& animation() { return _b.animation(_animationName); }
    double loop() const { return _loop; }
    const std::filesystem::path& artDir() const { return _art; }
    bool ok() const { return _ok; }
    void fail() { _ok = false; }

    Surface emoji(const std::string& hexcode, double boxSize, double ring = 7, bool mirrored = false);

    // A standing character: a bone at its feet (x, y) under `parent`, a ground shadow slot drawn
    // before it (unless `shadow` is 0, else the shadow's width in units), and its slot.
    void actor(const std::string& name, Surface image, double x, double y, double shadow,
               const std::string& parent = "root");
    // A part centred on its bone at (x, y).
    void prop(const std::string& name, Surface image, double x, double y, const std::string& parent = "root");

    // Motions (period in seconds, phase as a fraction of the period).
    void hop(const std::string& name, double height, double period, double phase, double squash = 0.08);
    void sway(const std::string& name, double degrees, double period, double phase);
    void bob(const std::string& name, double dy, double period, double phase);
    void drift(const std::string& name, double dx, double dy, double period, double phase);  // an oval path
    void breathe(const std::string& name, double amount, double period, double phase);
    void flap(const std::string& name, double amount, double period, bool vertical);
    // A particle that rises by (dx, dy) over its period while it fades in, then out, growing a little.
    void rise(const std::string& name, double dx, double dy, double period, double phase, double grow = 0.3);
    // A twinkle: scale and alpha pulse.
    void twinkle(const std::string& name, double period, double phase);

private:
    std::vector<Key> sineKeys(double amplitude, double period, double phase, double offset);
    std::filesystem::path _art;
    double _loop;
    std::string _animationName;
    SkeletonBuilder _b;
    std::vector<std::string> _shadowOf;  // actors that have a ground shadow
    bool _ok = true;
};

// The round scene behind a pack's characters: a bubble of `radius` pixels (inner) with a white rim
// and a soft shadow; `scenery` draws inside it (clipped), given the bubble's centre and radius.
using SceneryFn = std::function<void(cairo_t*, double cx, double cy, double r)>;
Surface sceneBubble(double radius, Rgb skyTop, Rgb skyBottom, const SceneryFn& scenery);

}  // namespace assetgen::menuart
