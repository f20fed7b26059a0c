// The intro's logo animation "intro" on the white stage (1438 x 1076 units, origin in the middle):
// a splash of colour pops up, the letters of "Zanzo" drop in one by one and bounce, "Drawing"
// swooshes in, a crayon draws a rainbow line under it, a top hat flies onto the last letter and
// pops a burst of confetti, the logo gives a happy squash, and the "end" event closes it.
// Every sound is a "sound" event whose string names a file of the intro's sound list (played as
// "intro/" + the string; names without an extension are the ".wav" ones).
#include <cmath>
#include <vector>

#include "tools/assetgen/menuart/Emoji.h"
#include "tools/assetgen/menuart/Lettering.h"
#include "tools/assetgen/menuart/PackScenes.h"
#include "tools/assetgen/menuart/SceneKit.h"
#include "tools/assetgen/menuart/Widgets.h"

namespace assetgen::menuart {

namespace {

using namespace palette;

// Must stay behind the last key of the animation, which is the third sparkle's at 3.9 + 1.0 = 4.9.
constexpr double kEnd = 5.0;  // the "end" event, and the animation's duration

// The squashed star is only a path when the matrix is restored. Cairo keeps the path's points but
// not the scale, so the gradient set afterwards is a true circle around the middle and not an
// ellipse.
Surface splash() {
    const int w = 1060, h = 700;
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    auto blob = [&](cairo_t* c) {
        cairo_save(c);
        cairo_translate(c, w / 2.0, h / 2.0);
        cairo_scale(c, 1.0, 0.62);
        star(c, 0, 0, 470, 400, 11, 8, 1.0);
        cairo_restore(c);
    };
    blob(cr);
    setRadialGradient(cr, w / 2.0, h / 2.0, 480, rgb(0xfffbe6), rgb(0xffe58a));
    cairo_fill(cr);
    // Drops of paint around the splash.
    const struct { double x, y, r; Rgb c; } drops[] = {
        {70, 150, 26, pink}, {990, 170, 22, teal}, {120, 560, 18, orange}, {950, 540, 28, purple},
        {520, 40, 16, green}, {560, 668, 14, blue}, {40, 380, 12, yellow}, {1020, 360, 14, red}};
    for (const auto& d : drops) {
        circle(cr, d.x, d.y, d.r);
        setColor(cr, d.c, 0.85);
        cairo_fill(cr);
    }
    return s;
}

// Six curves of (660 - 40) / 6 = 103.3 units run from x = 20 to 640. Each bends up by its first
// control point and down by its second, and leaves in nearly the direction the next one starts, so
// the wave has no visible corners. The 20 units at the ends make room for the round caps, which
// reach 11 past the line.
Surface underline() {
    const int w = 660, h = 70;
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    cairo_move_to(cr, 20, h / 2.0);
    for (int i = 0; i < 6; ++i) {
        const double x0 = 20 + i * (w - 40) / 6.0, x1 = x0 + (w - 40) / 6.0;
        cairo_curve_to(cr, x0 + (x1 - x0) * 0.33, h / 2.0 - 16, x0 + (x1 - x0) * 0.66, h / 2.0 + 16, x1, h / 2.0);
    }
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    const Rgb stops[] = {red, orange, yellow, green, teal, blue, purple};
    for (int i = 0; i < 7; ++i) cairo_pattern_add_color_stop_rgb(p, i / 6.0, stops[i].r, stops[i].g, stops[i].b);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so ours can be dropped before the
    // stroke.
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 22);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    return s;
}

// Each shape is centred in the 44-pixel square, because the bits are attached at offset (0, 0) and
// should spin about their own middle.
Surface confettiPiece(int kind, Rgb c) {
    const int n = 44;
    Surface s = Surface::argb(n, n);
    Pen cr(s);
    switch (kind) {
    case 0: roundedRect(cr, 8, 15, 28, 14, 4); break;
    case 1: circle(cr, n / 2.0, n / 2.0, 11); break;
    default: star(cr, n / 2.0, n / 2.0, 17, 8, 5, 0, 0.4); break;
    }
    setColor(cr, c);
    cairo_fill(cr);
    return s;
}

// The five letters and the word below them share this look and differ only in colour and size; the
// rings and the shadow keep their widths whatever the size.
TextLook logoLook(Rgb c, double size) {
    TextLook look;
    look.family = "Inter-Black";
    look.size = size;
    look.fillTop = lighter(c, 0.25);
    look.fillBottom = c;
    look.innerRing = 7;
    look.innerRingColor = darker(c, 0.35);
    look.outerRing = 13;
    look.outerRingColor = white;
    look.shadowDy = 10, look.shadowBlur = 10, look.shadowAlpha = 0.3, look.shadowColor = rgb(0x3b2f6b);
    look.gloss = 0.35;
    return look;
}

void sound(Animation& a, double t, const std::string& name) { a.events.push_back({t, "sound", name}); }

// Hidden until `t`, then shown (a stepped colour key).
void appearAt(Animation& a, const std::string& slot, double t) {
    auto& c = a.slot(slot).color;
    // The last byte of the colour is alpha. The stepped key holds it at 0 right up to `t` instead
    // of fading in, and `t` has to be later than 0 to keep the keys in order.
    c.push_back({0, 0xffffff00, Curve::stepped()});
    c.push_back({t, 0xffffffff, Curve::linear()});
}

}  // namespace

// Builds each picture, hangs it on a bone and keys it in the one animation. Everything except the
// splash is under "logo", so moving that bone moves the whole composition; y points up. If a
// letter, the word or an emoji cannot be rendered the result is nullopt, never a skeleton with a
// part left out.
std::optional<SkeletonFiles> buildIntroSkeleton(const std::filesystem::path& artDir) {
    SkeletonBuilder b;
    b.event("sound");
    b.event("end");
    Animation& a = b.animation("intro");
    b.bone("root", "", 0, 0);
    b.bone("logo", "root", 0, 10);

    // The splash behind the logo pops up.
    b.region("splash", splash());
    b.bone("splash", "root", 0, -10);
    b.centredPart("splash", "splash");
    // The small swell from 3.6 to 4.4 accompanies the letters' squash.
    a.bone("splash").scale = {{0, 0, 0, Curve::backOut(1.5)}, {0.55, 1, 1, Curve::easeInOut()},
                              {3.6, 1, 1, Curve::easeInOut()}, {4.0, 1.05, 1.05, Curve::easeInOut()},
                              {4.4, 1, 1, Curve::linear()}};
    sound(a, 0.0, "appear");

    // The letters of "Zanzo", standing on one baseline, a little overlapped so their rims join.
    const char letters[] = {'Z', 'a', 'n', 'z', 'o'};
    const Rgb colours[] = {red, orange, green, blue, purple};
    std::vector<Surface> images;
    double total = 0;
    for (int i = 0; i < 5; ++i) {
        images.push_back(renderText(std::string(1, letters[i]), logoLook(colours[i], 270)));
        if (images.back().empty()) return std::nullopt;
        total += images.back().width() - 16;
    }
    // Five letters have only four overlaps, so one 16 goes back. With letters 200 wide: 5 * 184 +
    // 16 = 936, and the row starts at x = -468, which centres it on the logo bone.
    total += 16;
    double x = -total / 2;
    const double baseline = -70;
    std::vector<double> letterX;
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::string("letter-") + static_cast<char>('1' + i);
        // The width is read before the surface is moved into the builder.
        const double w = images[i].width();
        b.region(n, std::move(images[i]));
        b.bone(n, "logo", x + w / 2, baseline);
        b.standingPart(n, n);
        letterX.push_back(x + w / 2);
        x += w - 16;
        // Drop from above, land with a squash, settle with a little bounce.
        const double t0 = 0.35 + 0.14 * i, land = t0 + 0.34;
        appearAt(a, n, t0);
        // The translation is relative to the bone's place on the baseline: 900 above it, down to
        // 0, up 36 and back to 0.
        a.bone(n).translate = {{t0, 0, 900, Curve::easeIn()}, {land, 0, 0, Curve::easeOut()},
                               {land + 0.12, 0, 36, Curve::easeIn()}, {land + 0.24, 0, 0, Curve::linear()}};
        a.bone(n).scale = {{land - 0.02, 0.92, 1.12, Curve::linear()}, {land + 0.04, 1.22, 0.78, Curve::easeOut()},
                           {land + 0.2, 0.96, 1.05, Curve::easeInOut()}, {land + 0.34, 1, 1, Curve::linear()},
                           // The happy squash near the end, one letter after the other.
                           {3.9 + 0.05 * i, 1, 1, Curve::easeOut()}, {4.05 + 0.05 * i, 1.08, 0.9, Curve::easeInOut()},
                           {4.3 + 0.05 * i, 1, 1, Curve::linear()}};
        sound(a, land, i % 2 == 0 ? "jump1.mp3" : "jump2.mp3");
    }
    sound(a, 0.35, "zanzo_logo");

    // "Drawing" swooshes in from the right.
    Surface word = renderText("Drawing", logoLook(rgb(0x7b4cf0), 150));
    if (word.empty()) return std::nullopt;
    b.region("drawing", std::move(word));
    b.bone("drawing", "logo", 30, -180);
    b.centredPart("drawing", "drawing");
    appearAt(a, "drawing", 1.2);
    // The word starts with its middle at x = 30 + 1100 = 1130, outside the stage's right edge at
    // 719.
    a.bone("drawing").translate = {{1.2, 1100, 0, Curve::backOut(1.3)}, {1.7, 0, 0, Curve::linear()}};
    a.bone("drawing").rotate = {{1.2, -8, 0, Curve::easeOut()}, {1.75, 0, 0, Curve::linear()}};
    sound(a, 1.2, "swoosh");

    // A crayon draws a rainbow line under the word.
    b.region("underline", underline());
    const double lineW = b.regionSize("underline").first;
    // The bone is at the line's left end and the picture is attached half its width to the right.
    // Scaling the bone in x therefore grows the line rightwards instead of from its middle.
    const double lineLeft = 30 - lineW / 2;
    b.bone("underline", "logo", lineLeft, -305);
    b.slot("underline", "underline", "underline");
    b.attachment("underline", "underline", "underline", lineW / 2, 0);
    appearAt(a, "underline", 1.75);
    // Same times and same curve as the crayon's run from 0 to lineW below, so the tip stays at the
    // growing end. Change both together.
    a.bone("underline").scale = {{1.75, 0.02, 1, Curve::easeInOut()}, {2.45, 1, 1, Curve::linear()}};
    b.region("crayon", stickerEmoji(artDir, "1F58D", 190, 6));
    // A sticker that could not be drawn shows up as a region of width 0.
    if (b.regionSize("crayon").first == 0) return std::nullopt;
    b.bone("crayon", "logo", lineLeft, -305);
    b.slot("crayon", "crayon", "crayon");
    b.attachment("crayon", "crayon", "crayon", 40, 55);  // its tip on the bone
    // Keyed by hand and not with appearAt, since the crayon fades in before it draws and fades out
    // as it flies off.
    auto& crayonColor = a.slot("crayon").color;
    crayonColor = {{0, 0xffffff00, Curve::stepped()}, {1.6, 0xffffff00, Curve::linear()},
                   {1.75, 0xffffffff, Curve::linear()}, {2.55, 0xffffffff, Curve::linear()},
                   {2.85, 0xffffff00, Curve::linear()}};
    a.bone("crayon").translate = {{1.6, -60, 120, Curve::easeOut()}, {1.75, 0, 0, Curve::easeInOut()},
                                  {2.45, lineW, 0, Curve::easeOut()}, {2.85, lineW + 300, 260, Curve::linear()}};
    // The bone is at the tip, so these swings wag the crayon's body while the tip stays on the
    // line.
    a.bone("crayon").rotate = {{1.75, 0, 0, Curve::linear()}, {1.93, 8, 0, Curve::linear()}, {2.1, -6, 0, Curve::linear()},
                               {2.28, 8, 0, Curve::linear()}, {2.45, 0, 0, Curve::easeIn()}, {2.85, -40, 0, Curve::linear()}};
    sound(a, 1.75, "colors.mp3");
    sound(a, 2.5, "item_swoosh.mp3");

    // A top hat flies onto the "o", then pops up with a burst of confetti.
    b.region("hat", stickerEmoji(artDir, "1F3A9", 220, 7));
    if (b.regionSize("hat").first == 0) return std::nullopt;
    // The x is that of the last letter's bone, so the hat follows if the letters change width.
    const double hatX = letterX[4], hatY = baseline + 150;
    b.bone("hat", "logo", hatX, hatY);
    b.standingPart("hat", "hat");
    appearAt(a, "hat", 2.65);
    // In from the upper right, at rest on the letter from 3.1 to 3.45, up by 150 and down again at
    // 3.85. The scale keys below flatten the hat at both landings, 3.1 and 3.85.
    a.bone("hat").translate = {{2.65, 520, 560, Curve::easeOut()}, {3.1, 0, 0, Curve::linear()},
                               {3.45, 0, 0, Curve::easeOut()}, {3.65, 0, 150, Curve::easeIn()},
                               {3.85, 0, 0, Curve::linear()}};
    a.bone("hat").rotate = {{2.65, 60, 0, Curve::easeOut()}, {3.1, -14, 0, Curve::easeInOut()},
                            {3.25, 0, 0, Curve::linear()}, {3.45, 0, 0, Curve::easeOut()},
                            {3.65, 18, 0, Curve::easeInOut()}, {3.85, -12, 0, Curve::easeInOut()},
                            {4.05, 0, 0, Curve::linear()}};
    a.bone("hat").scale = {{3.1, 1.15, 0.85, Curve::easeOut()}, {3.25, 1, 1, Curve::linear()},
                           {3.85, 1.12, 0.88, Curve::easeOut()}, {4.0, 1, 1, Curve::linear()}};
    sound(a, 2.65, "hat_swoosh");
    sound(a, 3.1, "hat");
    sound(a, 3.5, "hat_pop");
    sound(a, 3.5, "confetti.mp3");

    const Rgb confettiColours[] = {red, yellow, teal, pink, green, blue, orange, purple};
    // Three shapes in four colours each, as confetti-0 to confetti-11. Stepping the colour by 3
    // per shape gives each a different set: the second takes indices 3 to 6, the third 6, 7, 0 and
    // 1.
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 4; ++c)
            b.region("confetti-" + std::to_string(i * 4 + c), confettiPiece(i, confettiColours[(i * 3 + c) % 8]));
    for (int i = 0; i < 16; ++i) {
        const std::string n = "bit" + std::to_string(i + 1);
        // Spreads the 16 bits over an upward fan, from 0.08 pi (about 14 degrees) to 0.92 pi
        // (about 166).
        const double angle = M_PI * (0.08 + 0.84 * i / 15.0);
        // Neighbours fly unequal distances, so the burst is no neat arc: 260, 440, 620, 350, 530,
        // then again from 260.
        const double reach = 260 + 90 * ((i * 7) % 5);
        b.bone(n, "logo", hatX, hatY + 150);
        // Twelve pictures serve sixteen bits; the last four reuse confetti-0 to confetti-3.
        b.slot(n, n, "confetti-" + std::to_string(i % 12));
        b.attachment(n, "confetti-" + std::to_string(i % 12), "confetti-" + std::to_string(i % 12), 0, 0);
        const double ex = std::cos(angle) * reach, ey = std::sin(angle) * reach * 0.9;
        // Thrown out quickly until 3.95, then falling 420 while drifting a quarter further
        // sideways.
        a.bone(n).translate = {{3.5, 0, 0, Curve::easeOut()}, {3.95, ex, ey, Curve::easeIn()},
                               {4.7, ex * 1.25, ey - 420, Curve::linear()}};
        // Odd and even bits turn opposite ways, from 300 degrees for the first to 900 for the
        // last.
        a.bone(n).rotate = {{3.5, 0, 0, Curve::linear()}, {4.7, (i % 2 ? 1 : -1) * (300.0 + 40 * i), 0, Curve::linear()}};
        a.slot(n).color = {{0, 0xffffff00, Curve::stepped()}, {3.5, 0xffffffff, Curve::linear()},
                           {4.3, 0xffffffff, Curve::linear()}, {4.7, 0xffffff00, Curve::linear()}};
    }

    // Sparkles round the logo while it squashes.
    b.region("sparkle", stickerEmoji(artDir, "2728", 120, 0));
    if (b.regionSize("sparkle").first == 0) return std::nullopt;
    // The outer two are placed from the letters' total width, so they stay just beyond the row's
    // ends.
    const double sx[] = {-total / 2 - 40, total / 2 + 30, -120};
    const double sy[] = {150, -60, 260};
    for (int i = 0; i < 3; ++i) {
        const std::string n = "sparkle" + std::to_string(i + 1);
        b.bone(n, "logo", sx[i], sy[i]);
        b.slot(n, n, "sparkle");
        b.attachment(n, "sparkle", "sparkle", 0, 0);
        const double t0 = 3.6 + 0.15 * i;
        a.bone(n).scale = {{t0, 0, 0, Curve::backOut()}, {t0 + 0.3, 1, 1, Curve::easeInOut()},
                           {t0 + 0.7, 0.8, 0.8, Curve::easeIn()}, {t0 + 1.0, 0, 0, Curve::linear()}};
        a.bone(n).rotate = {{t0, -30, 0, Curve::linear()}, {t0 + 1.0, 30, 0, Curve::linear()}};
        // Needed because the scale keys begin only at t0; the slot stays hidden until then. At the
        // end the scale of 0 hides it, without a fade.
        a.slot(n).color = {{0, 0xffffff00, Curve::stepped()}, {t0, 0xffffffff, Curve::linear()}};
    }
    sound(a, 3.95, "zanzo");
    // Here "end" is a sound's name. The event named "end" is the next one, which carries no
    // string.
    sound(a, 4.6, "end");
    a.events.push_back({kEnd, "end", std::nullopt});
    b.setSize(1438, 1076);
    return b.build("intro");
}

}  // namespace assetgen::menuart
