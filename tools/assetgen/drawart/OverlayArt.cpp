/*
 * Paints the images of the tools overlay with cairo and says which atlas holds which. Each painter
 * returns a surface of its own, mostly built up as shadow, filled shapes, then rims and
 * highlights. The functions returning AtlasFrame lists pair these surfaces with frame names, and
 * overlayAtlases ties those functions to plist paths, so nothing is painted until a caller runs a
 * recipe. Sizes and positions are shared with the overlay through overlay_layout; its vertical
 * positions go through imageY before they are used for drawing.
 */
#include "tools/assetgen/drawart/OverlayArt.h"

#include "drawing/overlay/OverlayLayout.h"
#include "tools/assetgen/drawart/Colours.h"
#include "tools/assetgen/drawart/Patterns.h"
#include "tools/assetgen/drawart/Shapes.h"
#include "tools/assetgen/drawart/Shines.h"
#include "tools/assetgen/drawart/ToolArt.h"
#include "tools/assetgen/drawart/UiPainter.h"

#include <cmath>
#include <string>
#include <tuple>

namespace assetgen::drawart {

namespace {

using namespace overlay_layout;

const Rgb kWhite{255, 255, 255};
const Rgb kShadow = hex(0x28406A);
const Rgb kBorder = hex(0xD3E2F6);
const Rgb kCardTop = hex(0xFFFFFF), kCardBottom = hex(0xF1F6FF);
const Rgb kWellEdge = hex(0xE9EFF8);

// ---- panel and popups -------------------------------------------------------------------------

// A white card with a soft shadow and a pale border: the panel and both popups.
void card(Surface& s, double x, double y, double w, double h, double r) {
    // The shadow has to come first, as the card's fill then covers the part that lies under it.
    ui::shadow(s, [&](cairo_t* cr) { roundedRect(cr, x, y, w, h, r); }, 0, 7, 14, kShadow, 0.28);
    cairo_t* cr = s.cr();
    cairo_new_path(cr);
    roundedRect(cr, x, y, w, h, r);
    ui::verticalGradient(cr, y, y + h, kCardTop, kCardBottom);
    // Keeping the path lets the border follow the same outline. A 4 px stroke is centred on it, so
    // 2 px reach outside the given rectangle and the frame needs room for them.
    cairo_fill_preserve(cr);
    setSource(cr, kBorder);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The inset of 6 is also taken off the radius, which keeps the two corners concentric: 44
    // becomes 38. The radius passed in must therefore be larger than 6.
    roundedRect(cr, x + 6, y + 6, w - 12, h - 12, r - 6);
    setSource(cr, kWhite, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

Surface panel() {
    Surface s(kPanelW, kPanelH);
    card(s, kPanelBodyX, kPanelBodyTop, kPanelBodyW, kPanelBodyH, kPanelRadius);
    cairo_t* cr = s.cr();
    // Sockets under the big buttons, so they sit in the panel rather than on it.
    for (const auto& b : kBigButton) {
        const double cx = b.x, cy = imageY(b.y, kPanelH);
        cairo_new_path(cr);
        circle(cr, cx, cy + 3, kBigRingOuter + 9);
        // The colour is full up to 4 px inside the ring's outer radius and reaches zero exactly at
        // the edge of the filled circle, so the socket fades out with no visible rim.
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy + 3, kBigRingOuter - 4, cx, cy + 3, kBigRingOuter + 9);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.80, 0.86, 0.95, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.80, 0.86, 0.95, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        // The context keeps its own reference to the source, so ours can be dropped here.
        cairo_pattern_destroy(g);
    }
    // A dotted seam between the small buttons and the big ones.
    const double seamY = imageY(kSmallButton[2].y, kPanelH) + kSmallButtonFace / 2.0 + 20;
    for (int i = 0; i < 9; ++i) {
        // Nine dots with i / 8.0 running from 0 to 1: the first is pure blue, the fifth halfway (4
        // / 8 = 0.5), the last pure pink.
        const Rgb dot = mix(hex(0xBFD3EE), hex(0xF7C6D9), i / 8.0);
        cairo_new_path(cr);
        circle(cr, 52 + i * 20, seamY, 3.5);
        setSource(cr, dot);
        cairo_fill(cr);
    }
    return s;
}

Surface toolsPopup() {
    Surface s(kToolsPopupW, kToolsPopupH);
    card(s, 8, 6, 804, 390, 44);
    cairo_t* cr = s.cr();
    // The back and floor of the tray the tools stand in.
    cairo_new_path(cr);
    roundedRect(cr, 24, 226, 748, 154, 28);
    // The gradient ends at 380 because the tray starts at 226 and is 154 high; these numbers
    // change together, here and in the outline below.
    ui::verticalGradient(cr, 226, 380, hex(0xA9DFD7), hex(0xCDEFEA));
    cairo_fill(cr);
    cairo_new_path(cr);
    roundedRect(cr, 24, 226, 748, 154, 28);
    setSource(cr, hex(0x8FCFC5));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return s;
}

Surface toolsFront() {
    Surface s(kToolsFrontW, kToolsFrontH);
    const double x = 6, y = 14, w = 768, h = 96;
    ui::shadow(s, [&](cairo_t* cr) { roundedRect(cr, x, y, w, h, 26); }, 0, -3, 8, hex(0x2B6F66), 0.3);
    cairo_t* cr = s.cr();
    cairo_new_path(cr);
    roundedRect(cr, x, y, w, h, 26);
    ui::verticalGradient(cr, y, y + h, hex(0x86DCCF), hex(0x4FBFB0));
    cairo_fill_preserve(cr);
    setSource(cr, hex(0x3AA597));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Lip highlight and a stitched seam.
    cairo_new_path(cr);
    roundedRect(cr, x + 8, y + 6, w - 16, 14, 7);
    setSource(cr, kWhite, 0.4);
    cairo_fill(cr);
    cairo_save(cr);
    // Round caps add half the line width at both ends, so with a 4 px line a dash of 14 looks 18
    // long and the gap of 12 looks 8. The save and restore keep the dashes out of later strokes.
    const double dash[2] = {14, 12};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_new_path(cr);
    cairo_move_to(cr, x + 30, y + 40);
    cairo_line_to(cr, x + w - 30, y + 40);
    setSource(cr, kWhite, 0.75);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Seven little paint dots, one under each tool.
    const Rgb dots[7] = {hex(0xF2545B), hex(0xFFA94D), hex(0xFFD43B), hex(0x69DB7C), hex(0x4DABF7), hex(0x9775FA), hex(0xF783AC)};
    for (int i = 0; i < 7; ++i) {
        // Slots are given in the popup's coordinates, so the left edge of this frame is taken off.
        // If the front were 780 wide with its centre at 410, its edge would be at 20 and a slot at
        // 100 would land at 80.
        const double cx = kToolSlot(i).x - (kToolsFrontPos.x - kToolsFrontW / 2.0);
        cairo_new_path(cr);
        circle(cr, cx, y + 68, 9);
        setSource(cr, dots[i]);
        cairo_fill(cr);
        cairo_new_path(cr);
        circle(cr, cx - 3, y + 65, 3);
        setSource(cr, kWhite, 0.6);
        cairo_fill(cr);
    }
    return s;
}

Surface palettePopup() {
    Surface s(kPalettePopupW, kPalettePopupH);
    card(s, 8, 6, 804, 770, 44);
    cairo_t* cr = s.cr();
    for (int i = 0; i < kPaletteSize; ++i) {
        const P c = kSwatch(i);
        cairo_new_path(cr);
        // The well is 5 px larger than a swatch, which leaves a pale edge showing round a swatch
        // set on the same centre.
        circle(cr, c.x, imageY(c.y, kPalettePopupH), kSwatchRadius + 5);
        setSource(cr, kWellEdge);
        cairo_fill(cr);
    }
    return s;
}

// ---- swatches ---------------------------------------------------------------------------------

Surface disc(int frame, double r) {
    // The frame must be at least twice the radius, or the disc is cut off at the edges. Being pure
    // white, the shape takes on exactly the colour it is multiplied with.
    Surface s(frame, frame);
    cairo_t* cr = s.cr();
    circle(cr, frame / 2.0, frame / 2.0, r);
    setSource(cr, kWhite);
    cairo_fill(cr);
    return s;
}

Surface ring(int frame, double r, double width) {
    Surface s(frame, frame);
    cairo_t* cr = s.cr();
    // With the even-odd rule the inner circle becomes a hole. Under the winding rule two circles
    // running the same way would fill as one disc.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    circle(cr, frame / 2.0, frame / 2.0, r);
    circle(cr, frame / 2.0, frame / 2.0, r - width);
    setSource(cr, kWhite);
    cairo_fill(cr);
    return s;
}

// The chosen swatch wears a sunny ring (the yellow of the pressed big buttons) with a white gap
// round the swatch, so the choice is seen at a glance on every colour, pattern and shine.
Surface colorPicker() {
    Surface s(kPickerFrame, kPickerFrame);
    const double c = kPickerFrame / 2.0;
    // The outer radius of 56 needs a frame of at least 112 px, and more if the shadow is to fit.
    const double inner = kSwatchRadius + 2, outer = kSwatchRadius + 14;   // 44 .. 56
    auto ringPath = [&](cairo_t* cr, double r0, double r1) {
        // The fill rule is set together with the path, so it holds on whichever context the shadow
        // hands to the callback.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        circle(cr, c, c, r1);
        circle(cr, c, c, r0);
    };
    ui::shadow(s, [&](cairo_t* cr) { ringPath(cr, inner, outer); }, 0, 3, 5, kShadow, 0.35);
    cairo_t* cr = s.cr();
    cairo_new_path(cr);
    ringPath(cr, inner, outer);
    setSource(cr, hex(0xE8A200));
    cairo_fill(cr);
    cairo_new_path(cr);
    // The amber ring spans 44 to 56. This gradient covers 48 to 54.5 and the white below covers
    // 44.5 to 48, so amber is left as a 1.5 px outline outside and a hairline inside.
    ringPath(cr, inner + 4, outer - 1.5);
    ui::verticalGradient(cr, c - outer, c + outer, hex(0xFFE066), hex(0xFFB81C));
    cairo_fill(cr);
    cairo_new_path(cr);
    ringPath(cr, inner + 0.5, inner + 4);
    setSource(cr, kWhite);
    cairo_fill(cr);
    // A glint on the upper left.
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Angles grow clockwise on the image because y points down. This arc runs from about 194 to
    // 256 degrees, from the left side up towards the top.
    cairo_arc(cr, c, c, outer - 5, kPi * 1.08, kPi * 1.42);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    return s;
}

// A swatch-shaped image filled with a tile: the pattern and shine images of the palette and of
// the palette button.
Surface tileSwatch(int frame, double r, double rimWidth, const Surface& tile, Rgb rim) {
    Surface s(frame, frame);
    cairo_t* cr = s.cr();
    const double c = frame / 2.0;
    cairo_new_path(cr);
    circle(cr, c, c, r);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(tile.surface());
    // Repeating lets a tile smaller than the disc still fill it.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    // A pattern matrix maps from the image to the tile, so the shift is tile centre minus frame
    // centre. With a 96 px frame and a 128 px tile it is 64 - 48 = 16: point 48 reads the tile at
    // 64, centre on centre.
    cairo_matrix_init_translate(&m, tile.width() / 2.0 - c, tile.height() / 2.0 - c);
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    circle(cr, c, c, r);
    // The rim lies inside the radius, covering the outermost part of the tile, so the swatch stays
    // as large as a plain disc of the same radius.
    circle(cr, c, c, r - rimWidth);
    setSource(cr, rim);
    cairo_fill(cr);
    return s;
}

// ---- buttons ----------------------------------------------------------------------------------

struct SmallButton {
    // Also the stem of the frame names: "btn_ok" becomes "buttons small/btn_ok.png" and "buttons
    // small/btn_ok_pressed.png".
    const char* name;
    Rgb colour;
    // Draws round the origin in the source colour the caller has set. The caller gives it a fresh
    // layer, which the cut-outs rely on.
    void (*icon)(cairo_t*);
};

void iconOk(cairo_t* cr) {
    cairo_move_to(cr, -21, 1);
    cairo_line_to(cr, -6, 16);
    cairo_line_to(cr, 22, -14);
    cairo_set_line_width(cr, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void iconCamera(cairo_t* cr) {
    // Body and viewfinder overlap and are filled in one go, so they come out as a single
    // silhouette.
    roundedRect(cr, -28, -14, 56, 38, 9);
    roundedRect(cr, -11, -23, 22, 14, 5);
    cairo_fill(cr);
    cairo_save(cr);
    // This operator erases what is already on the layer. The lens is cleared to radius 12.5 and,
    // after the restore, filled again to 7, which leaves a clear ring 5.5 px wide.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    circle(cr, 0, 5, 12.5);
    cairo_fill(cr);
    circle(cr, 18, -6, 3);
    cairo_fill(cr);
    cairo_restore(cr);
    circle(cr, 0, 5, 7);
    cairo_fill(cr);
}

void iconUndo(cairo_t* cr) {
    cairo_move_to(cr, -12, -8);
    cairo_line_to(cr, 5, -8);
    // The half circle round (5, 5) starts at (5, -8), where the line above ends, and finishes at
    // (5, 18), from where the lower line runs left. Moving one of these points means moving the
    // others.
    cairo_arc(cr, 5, 5, 13, -kPi / 2, kPi / 2);
    cairo_line_to(cr, -10, 18);
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, -27, -8);
    cairo_line_to(cr, -11, -23);
    cairo_line_to(cr, -11, 7);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 4);
    // The thin stroke over the filled arrowhead rounds its corners, using the round joins set for
    // the shaft.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void iconTrash(cairo_t* cr) {
    roundedRect(cr, -24, -20, 48, 8, 4);
    cairo_fill(cr);
    cairo_new_path(cr);
    roundedRect(cr, -9, -27, 18, 10, 4);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, -19, -8);
    cairo_line_to(cr, 19, -8);
    cairo_line_to(cr, 15, 22);
    cairo_curve_to(cr, 14.5, 25, 12, 27, 9, 27);
    cairo_line_to(cr, -9, 27);
    cairo_curve_to(cr, -12, 27, -14.5, 25, -15, 22);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The slots lean inwards with the sides of the bin: the right one goes from x = 6.65 at the
    // top to 5.95 at the bottom. They are collected in one path and erased by a single stroke.
    for (int x : {-7, 0, 7}) {
        cairo_move_to(cr, x * 0.95, -1);
        cairo_line_to(cr, x * 0.85, 19);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

const SmallButton kSmallButtons[4] = {
    {"btn_ok", hex(0x5CC46A), iconOk},
    {"btn_screenshot", hex(0x43A7F2), iconCamera},
    {"btn_undo", hex(0xFFA93A), iconUndo},
    {"btn_delete", hex(0xF0595F), iconTrash},
};

Surface smallButton(const SmallButton& b, bool pressed) {
    Surface s(kSmallButtonFrame, kSmallButtonFrame);
    // The visible side shrinks from 8 to 2 when pressed while the face drops by 6, from 4 to 10.
    // The lower edge so stays in place (4 + 8 = 10 + 2), and the button seems pushed in rather
    // than moved.
    const double x = (kSmallButtonFrame - kSmallButtonFace) / 2.0, side = pressed ? 2 : 8;
    const double faceTop = 4 + (pressed ? 6 : 0), faceH = kSmallButtonFace - 8.0;
    const Rgb base = pressed ? darker(b.colour, 0.06) : b.colour;
    // Taken from the plain colour and not from the pressed one, so the side looks the same in both
    // states.
    const Rgb edge = darker(b.colour, 0.28);
    if (!pressed) ui::shadow(s, [&](cairo_t* cr) { roundedRect(cr, x, faceTop, kSmallButtonFace, faceH + side, 28); }, 0, 3, 6, kShadow, 0.3);
    cairo_t* cr = s.cr();
    cairo_new_path(cr);
    // The side is the face's shape moved down. The face painted next covers all of it but a strip
    // at the bottom.
    roundedRect(cr, x, faceTop + side, kSmallButtonFace, faceH, 28);
    setSource(cr, edge);
    cairo_fill(cr);
    cairo_new_path(cr);
    roundedRect(cr, x, faceTop, kSmallButtonFace, faceH, 28);
    ui::verticalGradient(cr, faceTop, faceTop + faceH, lighter(base, 0.22), base);
    cairo_fill(cr);
    cairo_new_path(cr);
    roundedRect(cr, x + 10, faceTop + 6, kSmallButtonFace - 20, 22, 11);
    setSource(cr, kWhite, 0.25);
    cairo_fill(cr);
    // The pictogram, white, with a soft darker copy under it. It is drawn on a layer of its own,
    // because its cut-outs (the camera's lens) must cut the pictogram, not the button under it.
    const double cx = kSmallButtonFrame / 2.0, cy = faceTop + faceH / 2.0 + 1;
    Surface icon(kSmallButtonFrame, kSmallButtonFrame);
    cairo_t* ic = icon.cr();
    cairo_translate(ic, cx, cy);
    cairo_set_source_rgb(ic, 1, 1, 1);
    b.icon(ic);
    // Painted before the icon itself, so only the part that sticks out below remains visible.
    paintShadow(cr, icon, 0, 0, 0, 3, 3, darker(b.colour, 0.45).r / 255.0, darker(b.colour, 0.45).g / 255.0,
                darker(b.colour, 0.45).b / 255.0, 0.45);
    paintSurface(cr, icon, 0, 0);
    return s;
}

// Hue wheel colours for the palette button's ring (pastel, bright).
Rgb hue(double h) {
    // Only the fraction of h counts, so -0.25 is the same as 0.75. Times six, its whole part picks
    // a sector and the rest is the place within it: h = 0.5 gives sector 3 with f = 0, which is
    // cyan.
    const double k = [](double v) { return v - std::floor(v); }(h) * 6;
    const int i = static_cast<int>(k);
    const double f = k - i;
    double r = 0, g = 0, b = 0;
    // A tiny negative h can round to a fraction of exactly 1, giving sector 6; the remainder
    // brings that back to 0, red.
    switch (i % 6) {
        case 0: r = 1; g = f; break;
        case 1: r = 1 - f; g = 1; break;
        case 2: g = 1; b = f; break;
        case 3: g = 1 - f; b = 1; break;
        case 4: r = f; b = 1; break;
        default: r = 1; b = 1 - f; break;
    }
    const Rgb pure{static_cast<uint8_t>(r * 255), static_cast<uint8_t>(g * 255), static_cast<uint8_t>(b * 255)};
    // A quarter of white softens the colour, so a channel at 0 becomes 64 and one at 255 stays.
    return mix(pure, kWhite, 0.25);
}

enum class RingStyle { Tools, Palette, Eraser };

void paintRing(cairo_t* cr, double c, RingStyle style, bool pressed) {
    auto ringPath = [&] {
        cairo_new_path(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        circle(cr, c, c, kBigRingOuter);
        circle(cr, c, c, kBigRingInner);
    };
    if (style == RingStyle::Palette) {
        for (int i = 0; i < 48; ++i) {
            // Forty-eight wedges of 7.5 degrees, starting at the top. Each reaches 2 % of a step
            // into the next one, because edges that merely touch would let a thin line of
            // background through.
            const double a0 = 2 * kPi * i / 48 - kPi / 2, a1 = 2 * kPi * (i + 1.02) / 48 - kPi / 2;
            cairo_new_path(cr);
            cairo_arc(cr, c, c, kBigRingOuter, a0, a1);
            // Going back along the inner radius in the opposite direction closes the wedge to a
            // piece of the ring rather than a slice of pie.
            cairo_arc_negative(cr, c, c, kBigRingInner, a1, a0);
            cairo_close_path(cr);
            setSource(cr, pressed ? darker(hue(i / 48.0), 0.1) : hue(i / 48.0));
            cairo_fill(cr);
        }
    } else {
        const Rgb base = style == RingStyle::Tools ? hex(0xFFA726) : hex(0x9C7BE3);
        ringPath();
        // When pressed, the light end of the gradient is nearly lost and the dark end deepens, so
        // the ring looks turned away from the light.
        ui::verticalGradient(cr, c - kBigRingOuter, c + kBigRingOuter, lighter(base, pressed ? 0.05 : 0.3), darker(base, pressed ? 0.2 : 0.05));
        cairo_fill(cr);
    }
    // Edges: a darker rim outside and inside, a light arc along the top.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    // Half of the 2 px line is taken off the radius, so the rim ends exactly at the ring's outer
    // edge.
    circle(cr, c, c, kBigRingOuter - 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.16);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_new_path(cr);
    circle(cr, c, c, kBigRingInner + 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // From 207 to 333 degrees, which is symmetrical about the top, along the middle of the ring.
    cairo_arc(cr, c, c, (kBigRingOuter + kBigRingInner) / 2.0, kPi * 1.15, kPi * 1.85);
    cairo_set_source_rgba(cr, 1, 1, 1, pressed ? 0.3 : 0.6);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void paintWell(cairo_t* cr, double c) {
    cairo_new_path(cr);
    circle(cr, c, c, kWellRadius);
    // The inner circle sits 20 px above the centre, so the brightest spot lies high and the
    // shading gathers at the bottom.
    cairo_pattern_t* g = cairo_pattern_create_radial(c, c - 20, 10, c, c, kWellRadius);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 0.75, 0.985, 0.99, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, kWellEdge.r / 255.0, kWellEdge.g / 255.0, kWellEdge.b / 255.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The pressed look's inner vignette (over the icon) and outer glow.
void pressedExtras(Surface& s, double c) {
    cairo_t* cr = s.cr();
    cairo_new_path(cr);
    circle(cr, c, c, kBigRingInner);
    // Clear up to 16 px from the ring, then darkening towards it. Only the inner shade is painted
    // here; the yellow glow is laid down by bigLook before anything else.
    cairo_pattern_t* g = cairo_pattern_create_radial(c, c + 6, kBigRingInner - 16, c, c, kBigRingInner);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.1, 0.15, 0.3, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.15, 0.3, 0.28);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void eraserPictogram(cairo_t* cr, double c) {
    cairo_save(cr);
    cairo_translate(cr, c + 2, c - 4);
    // Crumbs of rubbing under the eraser.
    for (auto [x, y, r] : {std::tuple{-30.0, 44.0, 5.0}, {-14.0, 50.0, 4.0}, {4.0, 47.0, 3.0}}) {
        cairo_new_path(cr);
        circle(cr, x, y, r);
        setSource(cr, hex(0xF8BBD0));
        cairo_fill(cr);
    }
    // Turned only after the crumbs are drawn, so these stay level while the block tilts about 29
    // degrees anticlockwise.
    cairo_rotate(cr, -0.5);
    const auto block = [cr] { roundedRect(cr, -48, -26, 96, 52, 13); };
    cairo_new_path(cr);
    block();
    setSource(cr, hex(0xF48FB1));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    block();
    // The blue part reaches to x = 58, past the block's end at 48; the clip trims it and the shade
    // to the rounded corners. The restore below lifts the clip again, so the outline is drawn at
    // full width.
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 8, -30, 50, 60);
    setSource(cr, hex(0x64B5F6));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, -50, 12, 110, 20);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    // The line between the two colours joins the outline's path, and one stroke draws both in the
    // same width.
    cairo_move_to(cr, 8, -26);
    cairo_line_to(cr, 8, 26);
    block();
    setSource(cr, hex(0x5B4B6B));
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    roundedRect(cr, -38, -18, 38, 8, 4);
    setSource(cr, kWhite, 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
}

void palettePictogram(cairo_t* cr, double c) {
    cairo_save(cr);
    cairo_translate(cr, c, c + 2);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_move_to(cr, 0, -48);
    cairo_curve_to(cr, 34, -48, 56, -24, 54, 4);
    cairo_curve_to(cr, 52, 26, 36, 30, 24, 26);
    cairo_curve_to(cr, 12, 22, 6, 30, 10, 40);
    cairo_curve_to(cr, 14, 50, 4, 54, -6, 52);
    cairo_curve_to(cr, -36, 48, -56, 26, -54, -2);
    cairo_curve_to(cr, -52, -30, -30, -48, 0, -48);
    cairo_close_path(cr);
    // Under the even-odd rule this circle is a hole through which the well shows, and the stroke
    // that follows outlines it too.
    circle(cr, 26, 6, 9);
    setSource(cr, hex(0xF3D7A7));
    cairo_fill_preserve(cr);
    setSource(cr, hex(0xB98A5A));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The paints are plain discs, so the rule goes back to normal before they are drawn.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    const std::tuple<double, double, uint32_t> paints[5] = {{-28, -16, 0xF2545B}, {-6, -30, 0xFFD43B}, {20, -24, 0x4DABF7}, {-34, 12, 0x69DB7C}, {-12, 30, 0x9775FA}};
    for (auto [x, y, col] : paints) {
        cairo_new_path(cr);
        circle(cr, x, y, 10);
        setSource(cr, hex(col));
        cairo_fill(cr);
        cairo_new_path(cr);
        circle(cr, x - 3, y - 3, 3);
        setSource(cr, kWhite, 0.6);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

Surface bigLook(RingStyle style, bool pressed, bool withWell, void (*pictogram)(cairo_t*, double)) {
    Surface s(kBigLookFrame, kBigLookFrame);
    const double c = kBigLookFrame / 2.0;
    if (pressed) {
        ui::shadow(s, [&](cairo_t* cr) {
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            // The glow is a band from 6 px inside the ring's edge to 9 px outside it. The ring
            // painted last hides the inner part, so the light appears only around it.
            circle(cr, c, c, kBigRingOuter + 9);
            circle(cr, c, c, kBigRingOuter - 6);
        }, 0, 0, 9, hex(0xFFD43B), 1.0);
    } else {
        ui::shadow(s, [&](cairo_t* cr) {
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            circle(cr, c, c, kBigRingOuter);
            // With a well the button is solid and a full disc casts the shadow. Without one the
            // middle has to stay open, or the shadow would darken whatever is shown through the
            // ring.
            circle(cr, c, c, withWell ? 0 : kBigRingInner);
        }, 0, 5, 8, kShadow, 0.32);
    }
    cairo_t* cr = s.cr();
    if (withWell) {
        paintWell(cr, c);
        // A pictogram is drawn only on a well; the looks without one leave the middle free.
        if (pictogram) pictogram(cr, c);
    }
    // The order matters: the shade must lie over the well and the pictogram, and the ring comes
    // last to cover their edges. On a look without a well the shade falls on the transparent
    // middle.
    if (pressed) pressedExtras(s, c);
    paintRing(cr, c, style, pressed);
    return s;
}

Surface well() {
    Surface s(kWellFrame, kWellFrame);
    paintWell(s.cr(), kWellFrame / 2.0);
    return s;
}

// ---- atlases ----------------------------------------------------------------------------------

std::vector<AtlasFrame> toolsLayerFrames() {
    std::vector<AtlasFrame> f;
    f.push_back({"panel/panel.png", panel()});
    for (const auto& b : kSmallButtons) {
        f.push_back({std::string("buttons small/") + b.name + ".png", smallButton(b, false)});
        f.push_back({std::string("buttons small/") + b.name + "_pressed.png", smallButton(b, true)});
    }
    f.push_back({"buttons big/button_tools.png", bigLook(RingStyle::Tools, false, false, nullptr)});
    f.push_back({"buttons big/button_tools_pressed.png", bigLook(RingStyle::Tools, true, false, nullptr)});
    f.push_back({"buttons big/button_palette.png", bigLook(RingStyle::Palette, false, true, palettePictogram)});
    f.push_back({"buttons big/button_palette_pressed.png", bigLook(RingStyle::Palette, true, true, palettePictogram)});
    f.push_back({"buttons big/button_palette_top.png", bigLook(RingStyle::Palette, false, false, nullptr)});
    f.push_back({"buttons big/button_palette_top_pressed.png", bigLook(RingStyle::Palette, true, false, nullptr)});
    f.push_back({"buttons big/button_eraser.png", bigLook(RingStyle::Eraser, false, true, eraserPictogram)});
    f.push_back({"buttons big/button_eraser_pressed.png", bigLook(RingStyle::Eraser, true, true, eraserPictogram)});
    f.push_back({"buttons big/button_well.png", well()});
    f.push_back({"palette/swatch.png", disc(kSwatchFrame, kSwatchRadius)});
    f.push_back({"palette/swatch_rim.png", ring(kSwatchFrame, kSwatchRadius, kRimWidth)});
    f.push_back({"palette/swatch_big.png", disc(kBigSwatchFrame, kBigSwatchRadius)});
    f.push_back({"palette/swatch_big_rim.png", ring(kBigSwatchFrame, kBigSwatchRadius, kBigRimWidth)});
    f.push_back({"palette/color_picker.png", colorPicker()});
    // Five tools, four parts and two looks make 40 frames. Tools 5 and 6 are missing here because
    // toolFrames paints them for each shine and pattern.
    for (int tool = 0; tool <= 4; ++tool)
        for (ToolPart part : {ToolPart::Base, ToolPart::Color, ToolPart::Outline, ToolPart::Gloss})
            for (bool icon : {false, true})
                f.push_back({toolPartFrameName(tool, part, icon), renderToolPart(tool, part, icon)});
    return f;
}

// The popups' cards, the largest frames of the overlay, shown only while their popup is open: an
// atlas for each popup, loaded when it opens.
std::vector<AtlasFrame> toolsPopupFrames() {
    std::vector<AtlasFrame> f;
    f.push_back({"popups/popup_tools.png", toolsPopup()});
    f.push_back({"popups/popup_tools_front.png", toolsFront()});
    return f;
}
std::vector<AtlasFrame> palettePopupFrames() {
    std::vector<AtlasFrame> f;
    f.push_back({"popups/popup_palette.png", palettePopup()});
    return f;
}

// kind "pattern" (tool 6) or "shine" (tool 5); N = image number + 1, as the game names them.
std::string kindFrame(const char* fmt, const std::string& kind, int n) {
    std::string out;
    // Unlike printf, every %s inserts the same kind and %i the number: "%ss/palette_%s%i.png" with
    // "pattern" and 3 gives "patterns/palette_pattern3.png". Any other character, a lone %
    // included, is copied as it is.
    for (const char* p = fmt; *p; ++p) {
        if (*p == '%' && p[1] == 's') { out += kind; ++p; }
        else if (*p == '%' && p[1] == 'i') { out += std::to_string(n); ++p; }
        else out += *p;
    }
    return out;
}

Rgb patternRim(int number) { return darker(patternParticleColours()[number], 0.3); }
// Outline colours are stored by palette position and not by image number, so the shine's position
// is looked up first. The particle colours used for patterns are already stored by number.
Rgb shineRim(int number) { return outlineColours()[shinePosition(number)]; }

std::vector<AtlasFrame> swatchFrames(bool pattern) {
    std::vector<AtlasFrame> f;
    const std::string kind = pattern ? "pattern" : "shine";
    for (int n = 0; n < kPaletteSize; ++n) {
        const Surface small = pattern ? renderPatternTile(n, patternTileSize(0.5)) : renderShineTile(n, kShineTile);
        // Patterns are rendered again at a larger tile size for the big swatch, so their motif
        // grows with it. Shines use the same tile size in both.
        const Surface big = pattern ? renderPatternTile(n, patternTileSize(0.75)) : renderShineTile(n, kShineTile);
        const Rgb rim = pattern ? patternRim(n) : shineRim(n);
        f.push_back({kindFrame("%ss/palette_%s%i.png", kind, n + 1), tileSwatch(kSwatchFrame, kSwatchRadius, kRimWidth, small, rim)});
        f.push_back({kindFrame("%ss/button_palette_%s%i.png", kind, n + 1), tileSwatch(kBigSwatchFrame, kBigSwatchRadius, kBigRimWidth, big, rim)});
    }
    return f;
}

// The tools popup's image and the tools button's icon of one pattern or shine (number n from 0).
std::vector<AtlasFrame> toolFrames(bool pattern, int n) {
    const std::string kind = pattern ? "pattern" : "shine";
    const int tool = pattern ? 6 : 5;
    std::vector<AtlasFrame> f;
    // For pattern 0 the two names are "tool_pattern/tool_pattern1.png" and
    // "tools/pattern/icon_pattern1.png".
    f.push_back({kindFrame("tool_%s/tool_%s%i.png", kind, n + 1), renderFancyTool(tool, n, false)});
    f.push_back({kindFrame("tools/%s/icon_%s%i.png", kind, n + 1), renderFancyTool(tool, n, true)});
    return f;
}

}  // namespace

std::string toolPartFrameName(int tool, ToolPart part, bool iconLook) {
    // The look chooses the folder, so a popup part and an icon part can share their file name.
    return std::string("tool parts/") + (iconLook ? "icon/" : "popup/") + toolName(tool) + "_" + partName(part) + ".png";
}

// The number counts from 1 here, so callers with an image number pass n + 1: true and 1 give
// "drawing/patterns-tools-1.plist".
std::string toolsAtlasPlist(bool pattern, int number) {
    return std::string("drawing/") + (pattern ? "patterns" : "shines") + "-tools-" + std::to_string(number) + ".plist";
}

const std::vector<AtlasRecipe>& overlayAtlases() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. The list holds functions and no surfaces, which keeps it cheap to walk just for
    // the paths.
    static const std::vector<AtlasRecipe> atlases = [] {
        std::vector<AtlasRecipe> all = {
            {"drawing/tools-layer.plist", toolsLayerFrames},
            {"drawing/popup-tools.plist", toolsPopupFrames},
            {"drawing/popup-palette.plist", palettePopupFrames},
            {"drawing/patterns-ui.plist", [] { return swatchFrames(true); }},
            {"drawing/shines-ui.plist", [] { return swatchFrames(false); }},
        };
        // One small atlas of two frames for each pattern and each shine: 2 × 49 on top of the five
        // above makes 103 recipes.
        for (bool pattern : {true, false})
            for (int n = 0; n < kPaletteSize; ++n)
                all.push_back({toolsAtlasPlist(pattern, n + 1), [pattern, n] { return toolFrames(pattern, n); }});
        return all;
    }();
    return atlases;
}

}  // namespace assetgen::drawart
