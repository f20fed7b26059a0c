// Flat images of the screens: the main menu's for-parents button, the gallery's frame, back button
// and pattern, the parental gate, the parents' area, the shelf and the loading indicators.
//
// Sizes are pixels of the menus' reference screen (774 pixels on the short side, where one image
// pixel is one screen pixel), except the parents' area and the shelf, which work at scale 1.0 and
// get their images at roughly the size a phone shows them; the shapes the game stretches (shelf
// item, shadow, pill parts) are drawn so that stretching keeps them clean.
#include <cmath>

#include "tools/assetgen/menuart/ArtJobs.h"
#include "tools/assetgen/menuart/Emoji.h"
#include "tools/assetgen/menuart/Lettering.h"
#include "tools/assetgen/menuart/Widgets.h"

namespace assetgen::menuart {

namespace {

using namespace palette;

Surface transparent(int w, int h) { return Surface::argb(w, h); }

// ---- Main menu --------------------------------------------------------------------------------

// A white tag with a sky-blue rim; the caption (a separate localised image) is tinted on it.
Surface forParentsButton() {
    const int w = 156, h = 70;
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    auto shape = [](cairo_t* c) { roundedRect(c, 6, 4, 144, 58, 29); };
    dropShadow(cr, w, h, shape, 3, 6, 0.28);
    candyFace(cr, roundedShape(29), 6, 4, 144, 60, white, false, 5);
    roundedRect(cr, 9, 7, 138, 50, 25);
    setColor(cr, rgb(0x58a5c2), 0.35);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    return s;
}

// ---- Gallery ----------------------------------------------------------------------------------

// A picture frame whose window (222 x 222, centred) shows the saved drawing or the white card:
// the gallery's previews are 232 pixels square, so the frame covers the card's edges by 5 pixels.
Surface galleryIconFrame() {
    const int w = 276, h = 276;
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    const double x = 8, y = 6, fw = 260, fh = 260, wx = 27, wy = 25, ww = 222, wh = 222;
    auto ring = [&](cairo_t* c) {
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        roundedRect(c, x, y, fw, fh, 38);
        roundedRect(c, wx, wy, ww, wh, 18);
    };
    dropShadow(cr, w, h, ring, 4, 8, 0.3);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    ring(cr);
    setVerticalGradient(cr, y, y + fh, rgb(0xffffff), rgb(0xf1eefb));
    cairo_fill(cr);
    // An inner bevel round the window and a thin outer line.
    roundedRect(cr, wx - 2, wy - 2, ww + 4, wh + 4, 20);
    setColor(cr, rgb(0xcfc8ea));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    roundedRect(cr, x + 1.5, y + 1.5, fw - 3, fh - 3, 37);
    setColor(cr, rgb(0xb9b0dd), 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Four little coloured studs in the corners.
    const Rgb studs[] = {red, yellow, green, blue};
    const double cx[] = {x + 9.5, x + fw - 9.5, x + fw - 9.5, x + 9.5};
    const double cy[] = {y + 9.5, y + 9.5, y + fh - 9.5, y + fh - 9.5};
    for (int i = 0; i < 4; ++i) {
        circle(cr, cx[i], cy[i], 6);
        setColor(cr, studs[i]);
        cairo_fill(cr);
        circle(cr, cx[i] - 1.5, cy[i] - 1.5, 2.2);
        setColor(cr, white, 0.7);
        cairo_fill(cr);
    }
    return s;
}

// Drawn at 124 pixels and scaled to 88, so that at the chooser's corner margin it stays clear of
// the top row of slots on every screen shape (the rows reach 14% of the height from the top).
Surface galleryBackButtonArt() {
    const int w = 124, h = 124;
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    dropShadow(cr, w, h, [](cairo_t* c) { circle(c, 62, 60, 54); }, 4, 7, 0.3);
    candyFace(cr, ovalShape(), 8, 6, 108, 114, white, false, 8);
    circle(cr, 62, 59, 44);
    setColor(cr, orange);
    cairo_fill(cr);
    circle(cr, 62, 59, 44);
    setColor(cr, darker(orange, 0.2));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    strokeLine(cr, {{82, 59}, {42, 59}}, 14, white);
    strokeLine(cr, {{60, 39}, {40, 59}, {60, 79}}, 14, white);
    return s;
}

Surface galleryBackButton() {
    const int size = 88;
    const Surface art = galleryBackButtonArt();
    Surface s = Surface::argb(size, size);
    Pen cr(s);
    paintImage(cr, art, 0, 0, double(size) / art.width());
    return s;
}

// A tall strip of soft white doodles over the gallery's colour; the game lays tiles side by
// side, every second one flipped, so nothing crosses the left or right edge.
Surface galleryPattern() {
    const int w = 360, h = 1800;
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    uint32_t state = 20240611u;
    auto rnd = [&state]() {
        state = state * 1664525u + 1013904223u;
        return ((state >> 8) & 0xffff) / 65535.0;
    };
    const double alpha = 0.16;
    int kind = 0;
    for (double y = 40; y < h - 40; y += 78, ++kind) {
        for (int col = 0; col < 2; ++col) {
            const double size = 26 + 22 * rnd();
            const double margin = size + 6;
            const double cx = (col == 0 ? margin + (w / 2.0 - 2 * margin) * rnd()
                                        : w / 2.0 + margin + (w / 2.0 - 2 * margin) * rnd());
            const double cy = y + 30 * rnd();
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, (rnd() - 0.5) * 1.2);
            setColor(cr, white, alpha);
            switch ((kind + col) % 5) {
            case 0: star(cr, 0, 0, size, size * 0.5, 5, 0, 0.5); cairo_fill(cr); break;
            case 1: heart(cr, 0, 0, size * 1.6); cairo_fill(cr); break;
            case 2:
                circle(cr, 0, 0, size * 0.7);
                cairo_set_line_width(cr, size * 0.3);
                cairo_stroke(cr);
                break;
            case 3:
                cairo_move_to(cr, -size, 0);
                for (int i = 0; i < 4; ++i)
                    cairo_curve_to(cr, -size + (i + 0.25) * size / 2, -size * 0.5, -size + (i + 0.75) * size / 2,
                                   size * 0.5, -size + (i + 1) * size / 2, 0);
                cairo_set_line_width(cr, size * 0.22);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
                break;
            default:
                // A crayon: body, wrapper band and a pointed tip.
                roundedRect(cr, -size, -size * 0.28, size * 1.5, size * 0.56, size * 0.12);
                cairo_fill(cr);
                cairo_move_to(cr, size * 0.5, -size * 0.28);
                cairo_line_to(cr, size * 1.05, 0);
                cairo_line_to(cr, size * 0.5, size * 0.28);
                cairo_close_path(cr);
                cairo_fill(cr);
                break;
            }
            cairo_restore(cr);
        }
    }
    return s;
}

// ---- Parental gate ----------------------------------------------------------------------------

// The panel: 860 x 660. The game places its parts at fractions of this size: the title at 0.85 of
// the height, the fields at 0.58, the pad rows at 0.347 and 0.154.
Surface gatePanel() {
    const int w = 860, h = 660;
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    const double m = 14;
    auto body = [&](cairo_t* c) { roundedRect(c, m, m, w - 2 * m, h - 2 * m, 56); };
    dropShadow(cr, w, h, body, 5, 10, 0.35);
    body(cr);
    setColor(cr, rgb(0x8e7cc3));
    cairo_fill(cr);
    roundedRect(cr, m + 12, m + 12, w - 2 * m - 24, h - 2 * m - 24, 46);
    setVerticalGradient(cr, m, h - m, rgb(0xffffff), rgb(0xf6f3ff));
    cairo_fill(cr);
    // The header band behind the question, with a soft wave at its lower edge.
    cairo_save(cr);
    roundedRect(cr, m + 12, m + 12, w - 2 * m - 24, h - 2 * m - 24, 46);
    cairo_clip(cr);
    const double bandBottom = h * 0.27;
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, bandBottom);
    for (int i = 8; i > 0; --i) {
        const double x1 = w * i / 8.0, x0 = w * (i - 1) / 8.0;
        cairo_curve_to(cr, x1 - w / 32.0, bandBottom + 12, x0 + w / 32.0, bandBottom + 12, x0, bandBottom);
    }
    cairo_close_path(cr);
    setVerticalGradient(cr, 0, bandBottom, rgb(0xe4dcff), rgb(0xefeaff));
    cairo_fill(cr);
    cairo_restore(cr);
    // Little stars in the header's corners.
    const struct { double x, y, r; Rgb c; } stars[] = {
        {70, 62, 16, yellow}, {108, 104, 9, pink}, {w - 150.0, 112, 10, teal}, {48, 134, 7, blue}};
    for (const auto& st : stars) {
        star(cr, st.x, st.y, st.r, st.r * 0.5, 5, 0, 0.6);
        setColor(cr, st.c);
        cairo_fill(cr);
    }
    return s;
}

Surface gateCloseButton() {
    const int w = 112, h = 112;
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    dropShadow(cr, w, h, [](cairo_t* c) { circle(c, 56, 54, 48); }, 4, 6, 0.32);
    candyFace(cr, ovalShape(), 8, 6, 96, 102, red, false, 7);
    strokeLine(cr, {{40, 37}, {72, 69}}, 12, white);
    strokeLine(cr, {{72, 37}, {40, 69}}, 12, white);
    return s;
}

Surface gateField() {
    const int w = 132, h = 142;
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    roundedRect(cr, 4, 4, w - 8, h - 8, 26);
    setColor(cr, rgb(0xb8acdf));
    cairo_fill(cr);
    roundedRect(cr, 8, 10, w - 16, h - 18, 22);
    setVerticalGradient(cr, 10, h - 8, rgb(0xe9e4f8), rgb(0xffffff));
    cairo_fill(cr);
    // An inset shadow along the top edge.
    cairo_save(cr);
    roundedRect(cr, 8, 10, w - 16, h - 18, 22);
    cairo_clip(cr);
    roundedRect(cr, 2, -8, w - 4, 26, 22);
    setColor(cr, rgb(0x6d5fa6), 0.16);
    cairo_fill(cr);
    cairo_restore(cr);
    return s;
}

// The backspace button: an arrow-shaped tag with a cross.
Surface gateBackButton(bool pressed) {
    const int w = 128, h = 112;
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    if (!pressed) dropShadow(cr, w, h, [](cairo_t* c) { roundedRect(c, 8, 10, 112, 92, 26); }, 4, 6, 0.3);
    candyFace(cr, roundedShape(26), 8, 8, 112, 96, orange, pressed, 8);
    const double dy = pressed ? 6 : 0;
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 50 + dy);
    cairo_line_to(cr, 48, 30 + dy);
    cairo_line_to(cr, 96, 30 + dy);
    cairo_line_to(cr, 96, 70 + dy);
    cairo_line_to(cr, 48, 70 + dy);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 8);
    setColor(cr, white);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    strokeLine(cr, {{58, 40 + dy}, {78, 60 + dy}}, 7, darker(orange, 0.08));
    strokeLine(cr, {{78, 40 + dy}, {58, 60 + dy}}, 7, darker(orange, 0.08));
    return s;
}

Surface gateNumberButton(bool pressed) {
    const int w = 128, h = 128;
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    if (!pressed) dropShadow(cr, w, h, [](cairo_t* c) { circle(c, 64, 64, 54); }, 4, 6, 0.3);
    candyFace(cr, ovalShape(), 10, 8, 108, 116, blue, pressed, 9);
    return s;
}

Surface gateDigit(char digit, bool white) {
    TextLook look;
    look.family = "Inter-Black";
    if (white) {
        look.size = 74;
        look.fillTop = look.fillBottom = palette::white;
        look.shadowDy = 3, look.shadowBlur = 3, look.shadowAlpha = 0.35, look.shadowColor = rgb(0x123a7a);
    } else {
        look.size = 84;
        look.fillTop = rgb(0x5a4f8f), look.fillBottom = ink;
    }
    return renderText(std::string(1, digit), look);
}

// ---- Parents' area (shown at scale 1.0; tinted by the game, so drawn white) ---------------------

Surface parentsIcon(const std::string& kind) {
    const int n = 96;
    Surface s = Surface::argb(n, n);
    Pen cr(s);
    const double t = 13;  // stroke width
    if (kind == "arrow-back") strokeLine(cr, {{60, 18}, {30, 48}, {60, 78}}, t, white);
    else if (kind == "arrow-right") strokeLine(cr, {{36, 18}, {66, 48}, {36, 78}}, t, white);
    else if (kind == "arrow-down") strokeLine(cr, {{18, 34}, {48, 64}, {78, 34}}, t, white);
    else if (kind == "arrow-up") strokeLine(cr, {{18, 62}, {48, 32}, {78, 62}}, t, white);
    else if (kind == "check") strokeLine(cr, {{16, 50}, {38, 72}, {80, 26}}, t, white);
    else if (kind == "save") {
        // An arrow down into a tray.
        strokeLine(cr, {{48, 12}, {48, 60}}, t, white);
        strokeLine(cr, {{28, 42}, {48, 62}, {68, 42}}, t, white);
        strokeLine(cr, {{14, 62}, {14, 82}, {82, 82}, {82, 62}}, t, white);
    }
    return s;
}

Surface parentsMenuButton() {
    const int n = 128;
    Surface s = Surface::argb(n, n);
    Pen cr(s);
    dropShadow(cr, n, n, [](cairo_t* c) { roundedRect(c, 10, 10, 108, 108, 30); }, 3, 6, 0.25);
    roundedRect(cr, 10, 10, 108, 108, 30);
    setColor(cr, rgb(0x3b3750));
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) strokeLine(cr, {{38, 42.0 + 22 * i}, {90, 42.0 + 22 * i}}, 10, white);
    return s;
}

// The about-us video's preview: a bright little scene with a big play button.
Surface videoPreview(const std::filesystem::path& art) {
    const int w = 640, h = 360;
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    cairo_save(cr);
    roundedRect(cr, 0, 0, w, h, 32);
    cairo_clip(cr);
    setVerticalGradient(cr, 0, h, rgb(0x7fd3f7), rgb(0xc9f0ff));
    cairo_paint(cr);
    // Hills.
    cairo_move_to(cr, 0, h * 0.72);
    cairo_curve_to(cr, w * 0.25, h * 0.52, w * 0.45, h * 0.62, w * 0.62, h * 0.7);
    cairo_curve_to(cr, w * 0.8, h * 0.58, w * 0.92, h * 0.6, w, h * 0.66);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    setVerticalGradient(cr, h * 0.55, h, rgb(0x8ee06a), rgb(0x4fb342));
    cairo_fill(cr);
    drawEmoji(cr, art, "1F308", 20, 6, 200);     // rainbow
    drawEmoji(cr, art, "2600", w - 150.0, 8, 130);  // sun
    drawEmoji(cr, art, "1F3A8", 40, 200, 150);   // palette
    drawEmoji(cr, art, "1F58D", w - 190.0, 190, 160);  // crayon
    drawEmoji(cr, art, "1F98B", 430, 90, 90);    // butterfly
    cairo_restore(cr);
    // The play button.
    dropShadow(cr, w, h, [&](cairo_t* c) { circle(c, w / 2.0, h / 2.0, 66); }, 5, 10, 0.35);
    circle(cr, w / 2.0, h / 2.0, 66);
    setColor(cr, white, 0.95);
    cairo_fill(cr);
    cairo_move_to(cr, w / 2.0 - 20, h / 2.0 - 34);
    cairo_line_to(cr, w / 2.0 + 34, h / 2.0);
    cairo_line_to(cr, w / 2.0 - 20, h / 2.0 + 34);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 10);
    setColor(cr, accent);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    return s;
}

// ---- Shelf ------------------------------------------------------------------------------------

constexpr Rgb shelfBlue = rgb(0x1a7fd6);
constexpr Rgb shelfGreen = rgb(0x5db225);
constexpr Rgb shelfYellow = rgb(0xffc83d);

// Joins the banner (left, shows through) to the white area (right): slanted coloured bands and
// then white up to the right edge, which is white from top to bottom.
Surface shelfStripesVertical() {
    const int w = 420, h = 720;
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    const double lean = 150;  // how far an edge leans right from bottom to top
    auto band = [&](double x0, double x1, Rgb c) {
        cairo_move_to(cr, x0, h);
        cairo_line_to(cr, x0 + lean, 0);
        cairo_line_to(cr, x1 + lean, 0);
        cairo_line_to(cr, x1, h);
        cairo_close_path(cr);
        setColor(cr, c);
        cairo_fill(cr);
    };
    band(10, 58, shelfYellow);
    band(74, 112, shelfGreen);
    band(128, 166, shelfBlue);
    band(182, w + 10.0, white);
    cairo_rectangle(cr, w - 40, 0, 40, h);
    setColor(cr, white);
    cairo_fill(cr);
    return s;
}

// The same join turned for the banners that sit above the white area: the bottom rows are white.
Surface shelfStripesHorizontal() {
    const int w = 900, h = 300;
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    const double rise = 110;  // the edges rise from left to right
    auto band = [&](double y0, double y1, Rgb c) {
        cairo_move_to(cr, 0, y0);
        cairo_line_to(cr, w, y0 - rise);
        cairo_line_to(cr, w, y1 - rise);
        cairo_line_to(cr, 0, y1);
        cairo_close_path(cr);
        setColor(cr, c);
        cairo_fill(cr);
    };
    band(150, 178, shelfYellow);
    band(190, 214, shelfGreen);
    band(226, 250, shelfBlue);
    band(262, h + rise, white);
    cairo_rectangle(cr, 0, h - 45, w, 45);
    setColor(cr, white);
    cairo_fill(cr);
    return s;
}

Surface shelfCloseButton(bool pressed) {
    const int n = 100;
    Surface s = Surface::argb(n, n);
    Pen cr(s);
    if (!pressed) dropShadow(cr, n, n, [](cairo_t* c) { circle(c, 50, 49, 42); }, 3, 6, 0.28);
    candyFace(cr, ovalShape(), 8, 6, 84, 90, pressed ? rgb(0xdfe8ec) : white, pressed, 6);
    const double dy = pressed ? 4 : 0;
    strokeLine(cr, {{36, 34 + dy}, {64, 62 + dy}}, 9, rgb(0x4f5b66));
    strokeLine(cr, {{64, 34 + dy}, {36, 62 + dy}}, 9, rgb(0x4f5b66));
    return s;
}

Surface shelfButton(int w, int h, Rgb base, bool pressed) {
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    const double m = 6;
    if (!pressed)
        dropShadow(cr, w, h, [&](cairo_t* c) { capsule(c, m, m, w - 2 * m, h - 2 * m - 2); }, 3, 5, 0.25);
    const double lip = h * 0.08;
    candyFace(cr, [](cairo_t* c, double x, double y, double bw, double bh) { capsule(c, x, y, bw, bh); }, m, m - 2,
              w - 2 * m, h - 2 * m, base, pressed, lip);
    return s;
}

Surface shelfArrow() {
    const int n = 60;
    Surface s = Surface::argb(n, n);
    Pen cr(s);
    strokeLine(cr, {{10, 30}, {48, 30}}, 9, white);
    strokeLine(cr, {{32, 14}, {48, 30}, {32, 46}}, 9, white);
    return s;
}

// Stretched to the band's width and a sliver of height: dark at the band's edge (top), fading.
Surface shelfShadow() {
    const int w = 16, h = 40;
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.05, 0.16, 0.2, 0.28);
    cairo_pattern_add_color_stop_rgba(p, 0.45, 0.05, 0.16, 0.2, 0.1);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.16, 0.2, 0);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_paint(cr);
    return s;
}

Surface shelfItemRect() {
    const int w = 600, h = 240;
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    dropShadow(cr, w, h, [&](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 10, 26); }, 3, 4, 0.18);
    roundedRect(cr, 4, 4, w - 8, h - 10, 26);
    setColor(cr, white);
    cairo_fill_preserve(cr);
    setColor(cr, rgb(0xcfe3e8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return s;
}

constexpr Rgb pillColor = rgb(0xe4f5d6);
Surface pillCap(bool left) {
    const int w = 36, h = 72;
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    cairo_new_sub_path(cr);
    if (left) cairo_arc(cr, w, h / 2.0, h / 2.0, M_PI / 2, 3 * M_PI / 2);
    else cairo_arc(cr, 0, h / 2.0, h / 2.0, -M_PI / 2, M_PI / 2);
    cairo_close_path(cr);
    setColor(cr, pillColor);
    cairo_fill(cr);
    return s;
}
Surface pillCentre() {
    Surface s = Surface::argb(8, 72);
    Pen cr(s);
    setColor(cr, pillColor);
    cairo_paint(cr);
    return s;
}

// ---- Loading ----------------------------------------------------------------------------------

// The progress bar's three layers share one centre: track (below), fill (a bar timer), frame.
Surface loadingTrack() {
    Surface s = Surface::argb(556, 62);
    Pen cr(s);
    capsule(cr, 2, 2, 552, 58);
    setVerticalGradient(cr, 2, 60, rgb(0xd9d3ee), rgb(0xeeebf8));
    cairo_fill(cr);
    return s;
}

Surface loadingFill() {
    const int w = 540, h = 46;
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    capsule(cr, 0, 0, w, h);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    const Rgb stops[] = {red, orange, yellow, green, teal, blue, purple};
    for (int i = 0; i < 7; ++i) cairo_pattern_add_color_stop_rgb(p, i / 6.0, stops[i].r, stops[i].g, stops[i].b);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    for (double x = -40; x < w + 40; x += 36) {  // soft diagonal stripes
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + 18, h);
        cairo_line_to(cr, x + 18 + 24, 0);
        cairo_line_to(cr, x + 24, 0);
        cairo_close_path(cr);
    }
    setColor(cr, white, 0.18);
    cairo_fill(cr);
    capsule(cr, 10, 5, w - 20, h * 0.38);
    setColor(cr, white, 0.35);
    cairo_fill(cr);
    return s;
}

Surface loadingWrapper() {
    const int w = 576, h = 82;
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    auto ring = [&](cairo_t* c) {
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        capsule(c, 4, 4, w - 8, h - 10);
        capsule(c, 18, 18, w - 36, h - 38);
    };
    dropShadow(cr, w, h, ring, 3, 4, 0.25);
    ring(cr);
    setVerticalGradient(cr, 4, h - 6, rgb(0xffffff), rgb(0xe9e4f8));
    cairo_fill(cr);
    capsule(cr, 5, 5, w - 10, h - 12);
    setColor(cr, rgb(0x8e7cc3));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return s;
}

Surface softDot(int size, double shadow) {
    Surface s = Surface::argb(size, size);
    Pen cr(s);
    const double r = size / 2.0 - 3;
    if (shadow > 0) dropShadow(cr, size, size, [&](cairo_t* c) { circle(c, size / 2.0, size / 2.0, r - 1); }, 1.5, 2, shadow);
    circle(cr, size / 2.0, size / 2.0, r);
    setColor(cr, white);
    cairo_fill(cr);
    return s;
}

}  // namespace

ArtJob imageJob(const std::string& path, std::function<Surface()> draw, std::vector<std::filesystem::path> inputs) {
    ArtJob job;
    job.name = path;
    job.outputs = {path};
    job.inputs = std::move(inputs);
    job.make = [path, draw = std::move(draw)]() -> std::optional<ArtFiles> {
        Surface s = draw();
        if (s.empty()) return std::nullopt;
        return ArtFiles{{path, encodeSurfacePng(s)}};
    };
    return job;
}

std::vector<ArtJob> screenArtJobs(const BuildContext& ctx) {
    const auto art = ctx.artDir;
    std::vector<ArtJob> jobs;
    auto add = [&](const std::string& path, std::function<Surface()> draw, std::vector<std::filesystem::path> in = {}) {
        jobs.push_back(imageJob(path, std::move(draw), std::move(in)));
    };
    add("for_parents.png", forParentsButton);
    add("gallery_icon_frame.png", galleryIconFrame);
    add("gallery-back-button.png", galleryBackButton);
    add("gallery_pattern.png", galleryPattern);

    add("parental-gate/empty-button.png", [] { return transparent(8, 8); });
    add("parental-gate/bg.png", gatePanel);
    add("parental-gate/close_button.png", gateCloseButton);
    add("parental-gate/field.png", gateField);
    add("parental-gate/back_button_normal.png", [] { return gateBackButton(false); });
    add("parental-gate/back_button_press.png", [] { return gateBackButton(true); });
    add("parental-gate/number_button_normal.png", [] { return gateNumberButton(false); });
    add("parental-gate/number_button_press.png", [] { return gateNumberButton(true); });
    for (char d = '0'; d <= '9'; ++d) {
        add(std::string("parental-gate/") + d + "_w.png", [d] { return gateDigit(d, true); });
        add(std::string("parental-gate/") + d + "_b.png", [d] { return gateDigit(d, false); });
    }

    for (const char* icon : {"arrow-back", "arrow-down", "arrow-up", "arrow-right", "check", "save"}) {
        const std::string kind = icon;
        add("parents-page/" + kind + ".png", [kind] { return parentsIcon(kind); });
    }
    add("parents-page/btn-menu.png", parentsMenuButton);
    const std::vector<std::filesystem::path> previewArt = {
        emojiFile(art, "1F308"), emojiFile(art, "2600"), emojiFile(art, "1F3A8"), emojiFile(art, "1F58D"),
        emojiFile(art, "1F98B")};
    add("parents-page/video-preview-1.png", [art] { return videoPreview(art); }, previewArt);

    add("shelf/Stripes_1.png", shelfStripesVertical);
    add("shelf/Stripes_3.png", shelfStripesHorizontal);
    add("shelf/button_close.png", [] { return shelfCloseButton(false); });
    add("shelf/button_close_pressed.png", [] { return shelfCloseButton(true); });
    add("shelf/shelf-button-big-normal.png", [] { return shelfButton(440, 124, shelfGreen, false); });
    add("shelf/shelf-button-big-pressed.png", [] { return shelfButton(440, 124, shelfGreen, true); });
    add("shelf/shelf-button-small-normal.png", [] { return shelfButton(280, 84, shelfBlue, false); });
    add("shelf/shelf-button-small-pressed.png", [] { return shelfButton(280, 84, shelfBlue, true); });
    add("shelf/arrow.png", shelfArrow);
    add("shelf/Shadow.png", shelfShadow);
    add("shelf/item_rect.png", shelfItemRect);
    add("shelf/label_left.png", [] { return pillCap(true); });
    add("shelf/label_center.png", pillCentre);
    add("shelf/label_right.png", [] { return pillCap(false); });

    add("universal/loading.png", loadingTrack);
    add("universal/loading-fill.png", loadingFill);
    add("universal/loading-wrapper.png", loadingWrapper);
    add("loading_layer/empty.png", [] { return transparent(8, 8); });
    add("loading_layer/loading_layer_dot.png", [] { return softDot(40, 0); });
    add("activity-indicator-dot.png", [] { return softDot(30, 0.3); });
    return jobs;
}

}  // namespace assetgen::menuart
