// The nine pack items of the main menu: a round scene of the pack's theme with three characters
// in front that move in an "idle" loop of four seconds, and small things that fly, float, rise or
// twinkle around them.
//
// Layout in skeleton units (the game shows them at 0.72 points each on the reference screen, the
// skeleton's origin at 0.43 of the screen's height): the scene's bubble is centred 46 units above
// the origin with an inner radius of 280; the characters stand on a line about 260 units below the
// origin, over the bubble's lower rim. Everything stays within about 330 units of the origin
// sideways and between -310 and 350 upwards, clear of the title above.
#include <cmath>

#include "tools/assetgen/menuart/ArtJobs.h"
#include "tools/assetgen/menuart/Emoji.h"
#include "tools/assetgen/menuart/Lettering.h"
#include "tools/assetgen/menuart/PackScenes.h"
#include "tools/assetgen/menuart/PackThemes.h"
#include "tools/assetgen/menuart/SceneKit.h"
#include "tools/assetgen/menuart/Widgets.h"

namespace assetgen::menuart {

namespace {

using namespace palette;

// The periods given to the movements below, such as 4, 2, 1, 0.5 and 0.25 seconds, go into this a
// whole number of times, so the end of the loop meets its start. Keep that when changing one.
constexpr double kLoop = 4.0;
constexpr double kBubble = 280;
constexpr double kStageY = 40;

// ---- Scenery helpers (image pixels, y down) ---------------------------------------------------

void hill(cairo_t* cr, double cx, double cy, double r, double top, double bend, Rgb a, Rgb b) {
    // top counts down from the centre, so a negative value lifts the hill above it, and bend sets
    // the height of the wave. With top 14 and bend 40 the ridge starts at cy + 54 on the left and
    // ends at cy - 2 on the right. The shape runs 10 pixels past the radius at the sides and
    // bottom so that no gap shows at the rim.
    cairo_move_to(cr, cx - r - 10, cy + top + bend);
    cairo_curve_to(cr, cx - r * 0.4, cy + top - bend, cx + r * 0.3, cy + top + bend * 0.6, cx + r + 10, cy + top - bend * 0.4);
    cairo_line_to(cr, cx + r + 10, cy + r + 10);
    cairo_line_to(cr, cx - r - 10, cy + r + 10);
    cairo_close_path(cr);
    setVerticalGradient(cr, cy + top - bend, cy + r, a, b);
    cairo_fill(cr);
}

void softCloud(cairo_t* cr, double x, double y, double w, double h, uint32_t seed, double alpha = 0.9) {
    cloud(cr, x, y, w, h, 4, seed);
    // The shading is tied to y and h, so a cloud is white at its upper edge and pale blue at its
    // lower one wherever it stands.
    setVerticalGradient(cr, y, y + h, rgb(0xffffff), rgb(0xe4f3fb), alpha);
    cairo_fill(cr);
}

void sparkleDots(cairo_t* cr, double cx, double cy, double r, int count, uint32_t seed, Rgb c, double alpha,
                 double size) {
    // A small generator of its own, started from the caller's seed, gives the same dots on each
    // run, so an unchanged scene does not produce new picture bytes.
    uint32_t state = seed;
    auto rnd = [&state]() {
        state = state * 1664525u + 1013904223u;
        // Takes 16 of the higher bits, because the lowest bits of such a generator repeat after a
        // few steps. The result runs from 0 to 1, both included.
        return ((state >> 8) & 0xffff) / 65535.0;
    };
    for (int i = 0; i < count; ++i) {
        // The square root spreads the dots evenly over the area instead of crowding them at the
        // centre: a draw of 0.25 lands at half the reach. The abs() below folds the lower half
        // upwards, so the dots stay at or above cy.
        const double a = rnd() * 2 * M_PI, d = std::sqrt(rnd()) * r * 0.85;
        const double x = cx + d * std::cos(a), y = cy - std::abs(d * std::sin(a)) * 0.9;
        star(cr, x, y, size * (0.5 + rnd()), size * 0.25 * (0.5 + rnd()), 4, rnd() * 45, 0.3);
        setColor(cr, c, alpha);
        cairo_fill(cr);
    }
}

Surface drawnPart(int w, int h, const std::function<void(cairo_t*)>& draw, double ring = 0) {
    Surface s = Surface::argb(w, h);
    {
        Pen cr(s);
        draw(cr);
    }
    // The Pen has ended before the picture is read or handed on. A conditional expression does not
    // move a local by itself, so without std::move the surface would be copied.
    return ring > 0 ? withSticker(s, ring) : std::move(s);
}

Surface heartPart(Rgb c, double size) {
    // The canvas is 1.3 times the heart, for example 52 pixels for a size of 40, which leaves room
    // for the dark outline.
    const int n = static_cast<int>(size * 1.3);
    return drawnPart(n, n, [&](cairo_t* cr) {
        heart(cr, n / 2.0, n / 2.0, size);
        setVerticalGradient(cr, 0, n, lighter(c, 0.3), c);
        cairo_fill_preserve(cr);
        setColor(cr, darker(c, 0.35));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        circle(cr, n * 0.36, n * 0.36, size * 0.09);
        setColor(cr, white, 0.8);
        cairo_fill(cr);
    }, 3);
}

Surface puffPart(double size, Rgb c, double alpha) {
    const int n = static_cast<int>(size * 1.5);
    return drawnPart(n, n, [&](cairo_t* cr) {
        // The four circles form one path that is filled once. Filled one by one, a translucent
        // colour would grow denser where they overlap.
        circle(cr, n * 0.5, n * 0.55, size * 0.42);
        circle(cr, n * 0.33, n * 0.6, size * 0.3);
        circle(cr, n * 0.68, n * 0.6, size * 0.32);
        circle(cr, n * 0.5, n * 0.4, size * 0.33);
        setColor(cr, c, alpha);
        cairo_fill(cr);
    });
}

Surface letterBlock(const std::string& letter, Rgb c) {
    const int n = 96;
    Surface s = Surface::argb(n, n);
    {
        Pen cr(s);
        candyFace(cr, roundedShape(16), 6, 6, 84, 84, c, false, 8);
        TextLook look;
        // No width or height limit is set, so fittedLayout takes the first size and the letter
        // stays at 54.
        look.size = 54;
        look.fillTop = look.fillBottom = white;
        look.innerRing = 3;
        look.innerRingColor = darker(c, 0.35);
        const Surface t = renderText(letter, look);
        if (t.empty()) return {};
        // Centred in the upper 88 of the 96 pixels, so the letter sits 4 pixels above the middle
        // of the block.
        paintImage(cr, t, (n - t.width()) / 2.0, (n - 8 - t.height()) / 2.0);
    }
    return withSticker(s, 4);
}

// A round, smiling pumpkin with rosy cheeks (friendlier than a carved lantern), outlined like
// the emoji art around it.
Surface friendlyPumpkin() {
    const int w = 300, h = 270;
    const double line = 7;
    return drawnPart(w, h, [&](cairo_t* cr) {
        const double cx = w / 2.0, cy = 160;
        // Leaves an ellipse as the current path: a unit circle drawn under a scaled matrix. The
        // matrix is restored before the caller strokes, otherwise the outline would be stretched
        // along with the shape and differ in width between sides and top.
        auto rib = [&](double x, double rx, double ry) {
            cairo_save(cr);
            cairo_translate(cr, x, cy);
            cairo_scale(cr, rx, ry);
            circle(cr, 0, 0, 1);
            cairo_restore(cr);
        };
        // Painted back to front: the outer pair, the inner pair, then the middle rib over both.
        // The outer ones reach 140 pixels from the centre, 143.5 with half the outline, which
        // stays inside the half width of 150.
        const double ribs[][3] = {{cx - 78, 62, 92}, {cx + 78, 62, 92}, {cx - 40, 70, 100}, {cx + 40, 70, 100}, {cx, 72, 104}};
        for (const auto& r : ribs) {
            rib(r[0], r[1], r[2]);
            setVerticalGradient(cr, cy - 100, cy + 100, rgb(0xffb347), rgb(0xf57c00));
            cairo_fill_preserve(cr);
            setColor(cr, rgb(0x000000));
            cairo_set_line_width(cr, line);
            cairo_stroke(cr);
        }
        // Stem and a curly leaf.
        cairo_move_to(cr, cx - 12, cy - 96);
        cairo_curve_to(cr, cx - 14, cy - 120, cx - 4, cy - 140, cx + 14, cy - 146);
        cairo_line_to(cr, cx + 20, cy - 132);
        cairo_curve_to(cr, cx + 8, cy - 124, cx + 10, cy - 110, cx + 12, cy - 96);
        cairo_close_path(cr);
        setColor(cr, rgb(0x6d8b3a));
        cairo_fill_preserve(cr);
        setColor(cr, rgb(0x000000));
        // The line width is still the one set in the rib loop, and the leaf uses it too; only the
        // smile changes it.
        cairo_stroke(cr);
        cairo_move_to(cr, cx + 14, cy - 112);
        cairo_curve_to(cr, cx + 50, cy - 150, cx + 90, cy - 120, cx + 70, cy - 100);
        cairo_curve_to(cr, cx + 56, cy - 92, cx + 40, cy - 108, cx + 14, cy - 112);
        cairo_close_path(cr);
        setColor(cr, rgb(0x8bc34a));
        cairo_fill_preserve(cr);
        setColor(cr, rgb(0x000000));
        cairo_stroke(cr);
        // Eyes with highlights, a wide smile and cheeks.
        for (int side = -1; side <= 1; side += 2) {
            circle(cr, cx + side * 38, cy - 18, 15);
            setColor(cr, rgb(0x3b2314));
            cairo_fill(cr);
            // The shift of -5 is not multiplied by side, so both eyes catch the light on the same
            // side while the eyes and cheeks themselves are mirrored.
            circle(cr, cx + side * 38 - 5, cy - 24, 5);
            setColor(cr, white);
            cairo_fill(cr);
            circle(cr, cx + side * 66, cy + 16, 14);
            setColor(cr, rgb(0xff6f61), 0.55);
            cairo_fill(cr);
        }
        cairo_move_to(cr, cx - 44, cy + 18);
        cairo_curve_to(cr, cx - 30, cy + 56, cx + 30, cy + 56, cx + 44, cy + 18);
        // The upper lip runs back along a shallower curve than the lower one, which leaves a
        // crescent, and the tongue drawn later sits inside it.
        cairo_curve_to(cr, cx + 20, cy + 30, cx - 20, cy + 30, cx - 44, cy + 18);
        cairo_close_path(cr);
        setColor(cr, rgb(0x3b2314));
        cairo_fill_preserve(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - 16, cy + 38);
        cairo_curve_to(cr, cx - 6, cy + 30, cx + 6, cy + 30, cx + 16, cy + 38);
        cairo_curve_to(cr, cx + 6, cy + 44, cx - 6, cy + 44, cx - 16, cy + 38);
        setColor(cr, rgb(0xff8a80));
        cairo_fill(cr);
    }, 7);
}

// ---- The packs --------------------------------------------------------------------------------

void zoo(SceneKit& k, const PackTheme& th) {
    // The scenes share one plan. The still background is painted back to front into a single
    // bubble picture, the parts are then added under names, and the movements at the end find the
    // parts by those names, so a renamed part has to be renamed in both places. Inside the bubble
    // y grows downwards in pixels; part positions are skeleton units with y upwards.
    auto& art = k.artDir();
    Surface bubble = sceneBubble(kBubble, th.skyTop, th.skyBottom, [&](cairo_t* cr, double cx, double cy, double r) {
        softCloud(cr, cx - r * 0.75, cy - r * 0.62, 150, 70, 3);
        hill(cr, cx, cy, r, r * 0.05, 40, rgb(0xb7ec86), rgb(0x84cf5c));
        drawEmoji(cr, art, "1F333", cx - r * 0.95, cy - r * 0.55, 230);
        drawEmoji(cr, art, "1F334", cx + r * 0.35, cy - r * 0.6, 220);
        // A wooden fence along the hill.
        for (int i = -6; i <= 6; ++i) {
            // Posts 44 pixels apart reach 264 to either side, just inside the radius of 280. They
            // share one fill, and the two rails are painted over them afterwards.
            const double x = cx + i * 44;
            roundedRect(cr, x - 7, cy + r * 0.12, 14, 56, 5);
        }
        setColor(cr, rgb(0xc98b4e));
        cairo_fill(cr);
        cairo_rectangle(cr, cx - r, cy + r * 0.12 + 14, 2 * r, 10);
        cairo_rectangle(cr, cx - r, cy + r * 0.12 + 36, 2 * r, 10);
        setColor(cr, rgb(0xb07438));
        cairo_fill(cr);
        hill(cr, cx, cy, r, r * 0.38, 20, th.groundTop, th.groundBottom);
    });
    k.prop("stage", std::move(bubble), 0, kStageY);
    k.prop("sun", k.emoji("2600", 140, 0), 150, 245);
    k.sway("sun", 8, 4, 0);
    k.breathe("sun", 0.04, 2, 0);
    k.actor("giraffe", k.emoji("1F992", 300), -175, -245, 150);
    k.actor("elephant", k.emoji("1F418", 250, 7, true), 178, -258, 170);
    k.actor("lion", k.emoji("1F981", 270), 0, -292, 180);
    k.prop("butterfly", k.emoji("1F98B", 120, 5), -40, 150);
    k.sway("giraffe", 3.5, 4, 0);
    // The bob takes 2 seconds and the sway 4, so the combined movement repeats once per loop and
    // looks less mechanical than either alone.
    k.bob("elephant", 7, 2, 0.25);
    k.sway("elephant", 2, 4, 0.5);
    k.hop("lion", 26, 2, 0, 0.1);
    k.drift("butterfly", 120, 40, 4, 0);
    // Sixteen wing beats fit into the loop while the butterfly drifts along its path once.
    k.flap("butterfly", 0.55, 0.25, false);
}

void dolls(SceneKit& k, const PackTheme& th) {
    Surface bubble = sceneBubble(kBubble, th.skyTop, th.skyBottom, [&](cairo_t* cr, double cx, double cy, double r) {
        softCloud(cr, cx + r * 0.25, cy - r * 0.7, 160, 72, 5);
        // A toy house: pink walls, a purple roof with a heart window.
        const double hx = cx - 120, hy = cy - r * 0.42, hw = 240, hh = 190;
        // With a radius of 280 the walls end about 142 pixels below the centre, while the front
        // hill starts around 105 below it. The hill is painted later and so hides the foot of the
        // house.
        roundedRect(cr, hx, hy + 70, hw, hh, 16);
        setVerticalGradient(cr, hy + 70, hy + 70 + hh, rgb(0xffe3f2), rgb(0xffc2e0));
        cairo_fill_preserve(cr);
        setColor(cr, rgb(0xd86aa8));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_move_to(cr, hx - 24, hy + 84);
        cairo_line_to(cr, hx + hw / 2, hy - 20);
        cairo_line_to(cr, hx + hw + 24, hy + 84);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setVerticalGradient(cr, hy - 20, hy + 84, rgb(0xb48cff), rgb(0x8e5cf7));
        cairo_fill_preserve(cr);
        setColor(cr, rgb(0x6a3fc4));
        cairo_stroke(cr);
        heart(cr, hx + hw / 2, hy + 42, 44);
        setColor(cr, rgb(0xffd6ec));
        cairo_fill(cr);
        for (int i = 0; i < 2; ++i) {
            // The step of 130 puts the second window 160 from the left wall, which leaves 30
            // pixels outside both windows.
            roundedRect(cr, hx + 30 + i * 130, hy + 110, 50, 50, 10);
            setColor(cr, rgb(0xfff8c4));
            cairo_fill_preserve(cr);
            setColor(cr, rgb(0xd86aa8));
            cairo_stroke(cr);
        }
        hill(cr, cx, cy, r, r * 0.38, 22, th.groundTop, th.groundBottom);
        // Painted last, but the dots only spread upwards from a point above the centre, so they
        // sparkle over the sky and the house and leave the ground clear.
        sparkleDots(cr, cx, cy - r * 0.1, r, 10, 11, white, 0.9, 12);
    });
    k.prop("stage", std::move(bubble), 0, kStageY);
    k.prop("balloon", k.emoji("1F388", 150, 5), -190, 190);
    k.prop("ribbon", k.emoji("1F380", 90, 4), 185, 210);
    k.actor("doll", k.emoji("1FA86", 250), -178, -255, 150);
    k.actor("small-doll", k.emoji("1FA86", 170, 6, true), 190, -262, 110);
    k.actor("teddy", k.emoji("1F9F8", 290), 0, -292, 190);
    for (int i = 0; i < 3; ++i) {
        const std::string n = "heart" + std::to_string(i + 1);
        const Rgb colours[] = {pink, red, purple};
        // The hearts are 40, 46 and 52 in size and start at x -110, 0 and 110, the middle one 30
        // units higher than the others.
        k.prop(n, heartPart(colours[i], 40 + 6 * i), -110.0 + 110 * i, -40.0 + 30 * (i % 2));
        // The sideways values are 20, 0 and -20, so the outer hearts lean towards the middle as
        // they rise. Starts at 0, a third and two thirds of the 2-second period keep them from
        // moving as a row.
        k.rise(n, 20.0 - 20 * i, 230, 2, i / 3.0);
    }
    k.sway("doll", 7, 2, 0);
    k.sway("small-doll", 9, 1, 0.25);
    k.breathe("teddy", 0.035, 2, 0);
    k.sway("teddy", 2.5, 4, 0.25);
    k.bob("balloon", 14, 4, 0);
    k.sway("balloon", 5, 4, 0.25);
    k.sway("ribbon", 8, 2, 0);
}

void school(SceneKit& k, const PackTheme& th) {
    auto& art = k.artDir();
    Surface bubble = sceneBubble(kBubble, th.skyTop, th.skyBottom, [&](cairo_t* cr, double cx, double cy, double r) {
        softCloud(cr, cx - r * 0.85, cy - r * 0.55, 140, 64, 7);
        softCloud(cr, cx + r * 0.4, cy - r * 0.75, 120, 56, 8);
        hill(cr, cx, cy, r, r * 0.1, 26, rgb(0xc3ee95), rgb(0x93d66a));
        // Starting 150 left of the centre with a size of 300 puts the school in the middle; the
        // tree beside it is painted later and may overlap it.
        drawEmoji(cr, art, "1F3EB", cx - 150, cy - r * 0.62, 300);
        drawEmoji(cr, art, "1F333", cx + r * 0.55, cy - r * 0.25, 150);
        hill(cr, cx, cy, r, r * 0.42, 16, th.groundTop, th.groundBottom);
    });
    k.prop("stage", std::move(bubble), 0, kStageY);
    k.prop("star1", k.emoji("2B50", 70, 3), -200, 250);
    k.prop("star2", k.emoji("2B50", 56, 3), 215, 180);
    k.actor("books", k.emoji("1F4DA", 230), -185, -250, 160);
    // The last argument hangs the apple on the books, so its 0, 190 counts from their position and
    // it follows their sway. It is added after the books for that reason.
    k.prop("apple", k.emoji("1F34E", 90, 5), 0, 190, "books");
    k.actor("pencil", k.emoji("270F", 230, 7, true), 185, -252, 110);
    k.actor("backpack", k.emoji("1F392", 270), 0, -292, 180);
    k.prop("block-a", letterBlock("A", red), -295, -60);
    k.prop("block-b", letterBlock("B", blue), 288, -40);
    k.sway("books", 3, 2, 0);
    k.bob("apple", 6, 1, 0);
    k.sway("pencil", 9, 1, 0);
    k.hop("backpack", 24, 2, 0.5, 0.1);
    k.twinkle("star1", 2, 0);
    // Half a period behind star1, so the two stars take turns.
    k.twinkle("star2", 2, 0.5);
    k.bob("block-a", 10, 2, 0);
    k.sway("block-a", 6, 4, 0);
    // Block B repeats the movements of block A half a period later, so one goes up while the other
    // comes down.
    k.bob("block-b", 10, 2, 0.5);
    k.sway("block-b", 6, 4, 0.5);
}

void music(SceneKit& k, const PackTheme& th) {
    Surface bubble = sceneBubble(kBubble, th.skyTop, th.skyBottom, [&](cairo_t* cr, double cx, double cy, double r) {
        // Spotlight beams, curtains and a wooden stage.
        for (int i = -1; i <= 1; ++i) {
            // A beam is 40 pixels wide at the top and 180 at the stage, and its centre moves
            // inwards from 150 to 90. The beams are filled one at a time, so their faint light
            // adds up where they cross.
            cairo_move_to(cr, cx + i * 150 - 20, cy - r);
            cairo_line_to(cr, cx + i * 150 + 20, cy - r);
            cairo_line_to(cr, cx + i * 90 + 90, cy + r * 0.35);
            cairo_line_to(cr, cx + i * 90 - 90, cy + r * 0.35);
            cairo_close_path(cr);
            setVerticalGradient(cr, cy - r, cy + r * 0.35, rgb(0xfff6c2), rgb(0xfff6c2), 0.22);
            cairo_fill(cr);
        }
        for (int side = -1; side <= 1; side += 2) {
            const double x0 = cx + side * r;
            cairo_move_to(cr, x0, cy - r);
            // The inward offsets are multiplied by side, which mirrors the curtain: the left one
            // bulges to the right and the right one to the left, both starting at the rim.
            cairo_curve_to(cr, x0 - side * 150, cy - r * 0.4, x0 - side * 60, cy, x0 - side * 110, cy + r * 0.4);
            cairo_line_to(cr, x0, cy + r * 0.4);
            cairo_close_path(cr);
            setVerticalGradient(cr, cy - r, cy + r * 0.4, rgb(0xff5a7a), rgb(0xc2185b));
            cairo_fill(cr);
        }
        cairo_rectangle(cr, cx - r, cy - r, 2 * r, 46);
        setColor(cr, rgb(0xc2185b));
        cairo_fill(cr);
        for (int i = -6; i <= 6; ++i) {
            // Circles of radius 23 placed 46 apart just touch, which gives the scalloped lower
            // edge of the valance above.
            circle(cr, cx + i * 46, cy - r + 46, 23);
        }
        setColor(cr, rgb(0xc2185b));
        cairo_fill(cr);
        cairo_rectangle(cr, cx - r, cy + r * 0.35, 2 * r, r);
        setVerticalGradient(cr, cy + r * 0.35, cy + r, rgb(0xd29a5b), rgb(0x9c6a35));
        cairo_fill(cr);
        for (int i = -6; i <= 6; ++i) {
            // The board lines are 30 pixels apart at the back and 90 at the front, and this fan
            // makes the floor look deep.
            cairo_move_to(cr, cx + i * 30, cy + r * 0.35);
            cairo_line_to(cr, cx + i * 90, cy + r);
        }
        setColor(cr, rgb(0x7a4f24), 0.4);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        sparkleDots(cr, cx, cy - r * 0.2, r * 0.8, 12, 17, rgb(0xfff3a0), 0.85, 12);
    });
    k.prop("stage", std::move(bubble), 0, kStageY);
    k.actor("guitar", k.emoji("1F3B8", 270), -175, -255, 120);
    k.actor("trumpet", k.emoji("1F3BA", 230, 7, true), 185, -238, 120);
    k.actor("drum", k.emoji("1FA98", 270), 0, -292, 150);
    k.prop("maracas", k.emoji("1FA87", 120, 5), -210, 150);
    const char* notes[] = {"1F3B5", "1F3B6", "1F3B5", "1F3B6"};
    const double nx[] = {-170, -40, 60, 180};
    for (int i = 0; i < 4; ++i) {
        const std::string n = "note" + std::to_string(i + 1);
        k.prop(n, k.emoji(notes[i], 90, 4), nx[i], -40.0 + 25 * (i % 2));
        // Even notes drift to the left and odd ones to the right while rising. Their starts lie a
        // quarter of the 2-second period apart, so a new note sets off every half second.
        k.rise(n, i % 2 ? 40 : -40, 250, 2, i / 4.0, 0.4);
    }
    k.sway("guitar", 7, 1, 0);
    k.sway("trumpet", 8, 2, 0);
    // The drum and the maracas share a half-second beat, the guitar takes two of those beats and
    // the trumpet four. Keep to such multiples, or the band falls out of time.
    k.breathe("drum", 0.05, 0.5, 0);
    k.sway("maracas", 12, 0.5, 0);
}

void cars(SceneKit& k, const PackTheme& th) {
    auto& art = k.artDir();
    Surface bubble = sceneBubble(kBubble, th.skyTop, th.skyBottom, [&](cairo_t* cr, double cx, double cy, double r) {
        softCloud(cr, cx - r * 0.8, cy - r * 0.66, 150, 66, 9);
        softCloud(cr, cx + r * 0.3, cy - r * 0.82, 130, 60, 10);
        hill(cr, cx, cy, r, -r * 0.05, 40, rgb(0xc0ee8c), rgb(0x8bd160));
        drawEmoji(cr, art, "1F333", cx - r * 0.98, cy - r * 0.4, 170);
        drawEmoji(cr, art, "1F6A6", cx + r * 0.5, cy - r * 0.52, 170);
        // The road with its dashed middle line.
        cairo_rectangle(cr, cx - r, cy + r * 0.22, 2 * r, r);
        setVerticalGradient(cr, cy + r * 0.22, cy + r, rgb(0x8a93a6), rgb(0x5f6779));
        cairo_fill(cr);
        // A light line along the far edge of the road, painted over the road just filled.
        cairo_rectangle(cr, cx - r, cy + r * 0.22, 2 * r, 8);
        setColor(cr, rgb(0xf2f4f7));
        cairo_fill(cr);
        // Dashes 44 pixels long repeat every 70, leaving gaps of 26. The outermost are centred 350
        // from the middle, past the radius of 280, so the line does not stop short of the rim.
        for (int i = -5; i <= 5; ++i) roundedRect(cr, cx + i * 70 - 22, cy + r * 0.5, 44, 10, 5);
        setColor(cr, rgb(0xffe066));
        cairo_fill(cr);
    });
    k.prop("stage", std::move(bubble), 0, kStageY);
    k.prop("flag", k.emoji("1F3C1", 110, 5), -190, 220);
    // The two rear vehicles stand over 100 units higher than the taxi, which makes them look
    // further away on the road.
    k.actor("suv", k.emoji("1F699", 270), -160, -180, 200);
    k.actor("tractor", k.emoji("1F69C", 250), 165, -170, 180);
    k.actor("taxi", k.emoji("1F695", 370), 0, -292, 270);
    k.prop("puff1", puffPart(50, white, 0.9), -20, -150);
    k.prop("puff3", puffPart(56, white, 0.9), 175, -265);
    // The puffs climb only about 20 units in a second, and the second one starts a quarter of a
    // period later, so they do not appear together.
    k.rise("puff1", 50, 25, 1, 0, 0.8);
    k.rise("puff3", 60, 20, 1, 0.25, 0.8);
    // The bob is twice as fast as the sway here and for the tractor, so the vehicles shake quickly
    // while rocking more slowly.
    k.bob("suv", 4, 0.5, 0);
    k.sway("suv", 1.5, 1, 0);
    k.bob("tractor", 5, 0.5, 0.25);
    k.sway("tractor", 2, 1, 0.5);
    k.hop("taxi", 12, 1, 0, 0.06);
    k.sway("flag", 10, 1, 0);
}

void food(SceneKit& k, const PackTheme& th) {
    auto& art = k.artDir();
    Surface bubble = sceneBubble(kBubble, th.skyTop, th.skyBottom, [&](cairo_t* cr, double cx, double cy, double r) {
        softCloud(cr, cx - r * 0.7, cy - r * 0.7, 150, 66, 12);
        drawEmoji(cr, art, "2600", cx + r * 0.35, cy - r * 0.85, 150);
        hill(cr, cx, cy, r, 0, 24, th.groundTop, th.groundBottom);
        // A red and white picnic blanket seen in perspective.
        const double top = cy + r * 0.1, bottom = cy + r;
        cairo_save(cr);
        cairo_move_to(cr, cx - r * 0.55, top);
        cairo_line_to(cr, cx + r * 0.55, top);
        cairo_line_to(cr, cx + r * 1.1, bottom);
        cairo_line_to(cr, cx - r * 1.1, bottom);
        cairo_close_path(cr);
        // The path is kept so that the white fill below can use it again, while the clip holds the
        // stripes and bands inside the blanket.
        cairo_clip_preserve(cr);
        setColor(cr, white);
        cairo_fill(cr);
        // A stripe is one eighth of the half width at both ends, 0.55r at the top and 1.1r at the
        // bottom, so the stripes spread exactly as the sides do. The last one starts on the right
        // edge and is clipped away.
        for (int i = -8; i <= 8; i += 2) {
            cairo_move_to(cr, cx + i * r * 0.55 / 8, top);
            cairo_line_to(cr, cx + (i + 1) * r * 0.55 / 8, top);
            cairo_line_to(cr, cx + (i + 1) * r * 1.1 / 8, bottom);
            cairo_line_to(cr, cx + i * r * 1.1 / 8, bottom);
            cairo_close_path(cr);
        }
        setColor(cr, rgb(0xff6b6b), 0.75);
        cairo_fill(cr);
        for (int j = 0; j < 6; j += 2) {
            // The exponent makes the bands deeper towards the viewer. With a radius of 280 the
            // first is about 25 pixels deep and the last about 50.
            const double y0 = top + (bottom - top) * std::pow(j / 6.0, 1.3);
            const double y1 = top + (bottom - top) * std::pow((j + 1) / 6.0, 1.3);
            cairo_rectangle(cr, cx - r * 1.2, y0, r * 2.4, y1 - y0);
        }
        // Translucent like the stripes, so the red is deeper where the two cross, as in woven
        // cloth.
        setColor(cr, rgb(0xff6b6b), 0.55);
        cairo_fill(cr);
        // Lifts the blanket's clip. The fruit is partly beside the blanket and would otherwise be
        // cut off at its edge.
        cairo_restore(cr);
        drawEmoji(cr, art, "1F349", cx - r * 0.75, cy - r * 0.05, 120);
        drawEmoji(cr, art, "1F34E", cx + r * 0.45, cy - r * 0.02, 100);
    });
    k.prop("stage", std::move(bubble), 0, kStageY);
    k.prop("strawberry", k.emoji("1F353", 100, 5), -210, 150);
    k.prop("sparkle", k.emoji("2728", 80, 0), 200, 170);
    k.actor("pizza", k.emoji("1F355", 240), -182, -252, 150);
    k.actor("cupcake", k.emoji("1F9C1", 230), 184, -256, 150);
    k.actor("burger", k.emoji("1F354", 270), 0, -292, 200);
    k.sway("pizza", 6, 2, 0);
    k.hop("cupcake", 18, 2, 0.5, 0.08);
    k.hop("burger", 22, 1, 0, 0.12);
    k.bob("strawberry", 12, 2, 0.25);
    k.sway("strawberry", 10, 4, 0);
    k.twinkle("sparkle", 1, 0);
}

void halloween(SceneKit& k, const PackTheme& th) {
    Surface bubble = sceneBubble(kBubble, th.skyTop, th.skyBottom, [&](cairo_t* cr, double cx, double cy, double r) {
        // A big friendly moon, a sprinkle of stars and purple hills.
        setRadialGradient(cr, cx - r * 0.35, cy - r * 0.45, 140, rgb(0xfff5c8), rgb(0xffe08a));
        // The gradient is set up for a radius of 140 but the moon has 100, so its rim reaches only
        // about 70 percent of the way to the darker yellow.
        circle(cr, cx - r * 0.35, cy - r * 0.45, 100);
        cairo_fill(cr);
        setColor(cr, rgb(0xf2cf72));
        // The craters share one fill in a slightly darker yellow and lie within the moon's disc.
        circle(cr, cx - r * 0.45, cy - r * 0.52, 18);
        circle(cr, cx - r * 0.22, cy - r * 0.35, 12);
        circle(cr, cx - r * 0.3, cy - r * 0.6, 9);
        cairo_fill(cr);
        sparkleDots(cr, cx + r * 0.3, cy - r * 0.3, r * 0.7, 14, 23, rgb(0xfff3b0), 0.9, 10);
        hill(cr, cx, cy, r, r * 0.05, 40, rgb(0x8a63b8), rgb(0x6a4a94));
        // A curly fence.
        for (int i = -6; i <= 6; ++i) {
            const double x = cx + i * 42;
            // Each post is an open line with a small hook to the left at its top. The posts and
            // the rail below collect in one path, and the single stroke after them draws the whole
            // fence.
            cairo_move_to(cr, x, cy + r * 0.32);
            cairo_line_to(cr, x, cy + r * 0.08);
            cairo_line_to(cr, x - 8, cy + r * 0.08 - 6);
        }
        cairo_move_to(cr, cx - r, cy + r * 0.2);
        cairo_line_to(cr, cx + r, cy + r * 0.2);
        setColor(cr, rgb(0x3f2a60));
        cairo_set_line_width(cr, 7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        hill(cr, cx, cy, r, r * 0.36, 18, th.groundTop, th.groundBottom);
    });
    k.prop("stage", std::move(bubble), 0, kStageY);
    k.prop("bat", k.emoji("1F987", 130, 5), 120, 200);
    k.actor("ghost", k.emoji("1F47B", 230), -180, -200, 130);
    k.actor("lollipop", k.emoji("1F36D", 200, 7, true), 190, -258, 100);
    k.actor("pumpkin", friendlyPumpkin(), 0, -292, 200);
    k.prop("candy", k.emoji("1F36C", 110, 5), 122, -258);
    k.prop("star1", k.emoji("2B50", 60, 3), 250, 120);
    k.prop("star2", k.emoji("2B50", 46, 3), -90, 300);
    k.bob("ghost", 18, 2, 0);
    k.sway("ghost", 5, 4, 0);
    k.sway("lollipop", 8, 1, 0);
    k.hop("pumpkin", 22, 2, 0, 0.1);
    k.sway("candy", 10, 2, 0.5);
    k.drift("bat", 90, 30, 4, 0.25);
    // A third of a second goes into the loop twelve times; it is written with enough digits for
    // the wings to end where they began.
    k.flap("bat", 0.5, 0.3333333333, true);
    k.twinkle("star1", 2, 0);
    k.twinkle("star2", 1, 0.5);
}

void christmas(SceneKit& k, const PackTheme& th) {
    Surface bubble = sceneBubble(kBubble, th.skyTop, th.skyBottom, [&](cairo_t* cr, double cx, double cy, double r) {
        sparkleDots(cr, cx, cy - r * 0.35, r, 16, 29, white, 0.9, 9);
        hill(cr, cx, cy, r, -r * 0.02, 44, rgb(0xeaf4fd), rgb(0xcfe5f7));
        // Snowy pine trees on the hill.
        const double px[] = {-0.8, -0.55, 0.55, 0.8};
        for (double p : px) {
            // Trees further out are shorter: at 0.8 of the radius the height is 98, at 0.55 it is
            // 108. That suits the slope and makes them look more distant.
            const double x = cx + p * r, base = cy + r * 0.12, h = 130 - std::abs(p) * 40;
            for (int t = 0; t < 3; ++t) {
                // The tiers are 58, 44 and 30 pixels wide to either side and rise by 0.27 of the
                // height. A tier is 0.55 of the height tall, so it overlaps the next by about half
                // and no gap opens between them.
                const double w = (58 - t * 14), top = base - h * (0.45 + 0.27 * t);
                cairo_move_to(cr, x, top - h * 0.3);
                cairo_line_to(cr, x + w, top + h * 0.25);
                cairo_line_to(cr, x - w, top + h * 0.25);
                cairo_close_path(cr);
            }
            setColor(cr, rgb(0x2e8b57));
            cairo_fill(cr);
        }
        // A little house with warm windows.
        const double hx = cx - 60, hy = cy - r * 0.12;
        cairo_rectangle(cr, hx, hy, 120, 90);
        setColor(cr, rgb(0xc0704a));
        cairo_fill(cr);
        // The roof stands out 16 pixels beyond the walls on both sides and starts 6 below their
        // upper edge, so no background shows between them.
        cairo_move_to(cr, hx - 16, hy + 6);
        cairo_line_to(cr, hx + 60, hy - 56);
        cairo_line_to(cr, hx + 136, hy + 6);
        cairo_close_path(cr);
        setColor(cr, white);
        cairo_fill(cr);
        roundedRect(cr, hx + 18, hy + 24, 32, 32, 6);
        roundedRect(cr, hx + 70, hy + 24, 32, 32, 6);
        setColor(cr, rgb(0xffd75e));
        cairo_fill(cr);
        hill(cr, cx, cy, r, r * 0.32, 20, th.groundTop, th.groundBottom);
    });
    k.prop("stage", std::move(bubble), 0, kStageY);
    k.actor("tree", k.emoji("1F384", 300), -172, -250, 170);
    // Hung on the tree, so 0, 300 is measured from the tree's position and the star leans with it.
    k.prop("tree-star", k.emoji("2B50", 64, 3), 0, 300, "tree");
    k.actor("snowman", k.emoji("2603", 260), 178, -258, 160);
    k.actor("gift", k.emoji("1F381", 190), 10, -294, 150);
    const double fx[] = {-170, -90, -10, 70, 130, 170};
    for (int i = 0; i < 6; ++i) {
        const std::string n = "flake" + std::to_string(i + 1);
        // Sizes run through 46, 54 and 62 and the start height alternates between 270 and 250, so
        // the six flakes do not look like copies in a row.
        k.prop(n, k.emoji("2744", 46.0 + 8 * (i % 3), 3), fx[i], 270.0 - 20 * (i % 2));
        // The negative distance makes the flakes fall instead of rise. Their starts are a sixth of
        // the 4-second loop apart, so one sets off about every 0.67 seconds, drifting left and
        // right in turn.
        k.rise(n, i % 2 ? 30 : -30, -300, 4, i / 6.0, 0.2);
    }
    k.sway("tree", 2.5, 4, 0);
    k.twinkle("tree-star", 1, 0);
    k.bob("snowman", 6, 2, 0);
    k.sway("snowman", 3, 4, 0.25);
    k.hop("gift", 20, 1, 0, 0.12);
}

void dinosaurs(SceneKit& k, const PackTheme& th) {
    auto& art = k.artDir();
    Surface bubble = sceneBubble(kBubble, th.skyTop, th.skyBottom, [&](cairo_t* cr, double cx, double cy, double r) {
        softCloud(cr, cx + r * 0.35, cy - r * 0.8, 130, 60, 14);
        // The volcano is 340 in size and starts 170 left of the centre, so its crater is in the
        // middle, where the smoke parts at x 0 begin.
        drawEmoji(cr, art, "1F30B", cx - 170, cy - r * 0.72, 340);
        hill(cr, cx, cy, r, r * 0.08, 30, rgb(0xa6e07e), rgb(0x74bf55));
        drawEmoji(cr, art, "1F334", cx - r * 1.0, cy - r * 0.45, 220);
        drawEmoji(cr, art, "1F334", cx + r * 0.5, cy - r * 0.4, 200);
        hill(cr, cx, cy, r, r * 0.4, 18, th.groundTop, th.groundBottom);
    });
    k.prop("stage", std::move(bubble), 0, kStageY);
    for (int i = 0; i < 3; ++i) {
        const std::string n = "smoke" + std::to_string(i + 1);
        k.prop(n, puffPart(64, rgb(0xf2eee8), 0.95), 0, 190);
        // The three puffs start at the same spot and fan out by -30, 0 and 30 units. With starts a
        // third of the loop apart, a new one leaves about every 1.3 seconds and the smoke looks
        // continuous.
        k.rise(n, 30.0 * (i - 1), 90, 4, i / 3.0, 1.0);
    }
    k.actor("sauropod", k.emoji("1F995", 320), -150, -248, 200);
    k.actor("trex", k.emoji("1F996", 310, 7, true), 178, -262, 180);
    k.actor("egg", k.emoji("1F95A", 120), 20, -300, 100);
    k.sway("sauropod", 3, 4, 0);
    // The hop repeats every second and the sway every two, so the dinosaur leans a different way
    // on successive hops.
    k.hop("trex", 10, 1, 0, 0.06);
    k.sway("trex", 3, 2, 0);
    k.sway("egg", 12, 1, 0);
}

using SceneFn = void (*)(SceneKit&, const PackTheme&);
// The position in this list is the pack id. buildPackSkeleton uses the same id for packThemes(),
// so both lists need the same order and length; otherwise a scene is drawn in another pack's
// colours and saved under its name.
constexpr SceneFn kScenes[] = {zoo, dolls, school, music, cars, food, halloween, christmas, dinosaurs};

}  // namespace

std::optional<SkeletonFiles> buildPackSkeleton(const std::filesystem::path& artDir, int packId) {
    // at() throws for an id outside the themes, negative ones included since they become very
    // large. It comes before the plain index into kScenes, which has no check of its own.
    const auto& theme = packThemes().at(static_cast<size_t>(packId));
    SceneKit kit(artDir, kLoop);
    kScenes[packId](kit, theme);
    // The scene functions return nothing, so problems met while adding parts are asked for once
    // here, before a skeleton is built.
    if (!kit.ok()) return std::nullopt;
    kit.builder().setSize(700, 700);
    return kit.builder().build(theme.name);
}

}  // namespace assetgen::menuart
