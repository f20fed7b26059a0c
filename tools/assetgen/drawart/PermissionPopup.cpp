#include "tools/assetgen/drawart/PermissionPopup.h"

#include "tools/assetgen/drawart/Colours.h"
#include "tools/assetgen/drawart/Shapes.h"
#include "tools/assetgen/drawart/UiPainter.h"

#include <cmath>

namespace assetgen::drawart {

namespace {

// The hint reads from left to right, for a parent who may not share the app's language: the
// photo album is locked -> open the settings -> switch the photos on.
constexpr double kMidY = 186;

void photo(cairo_t* cr, double cx, double cy) {
    const double w = 210, h = 176, x = cx - w / 2, y = cy - h / 2;
    cairo_new_path(cr);
    roundedRect(cr, x, y, w, h, 30);
    setSource(cr, hex(0xFFFFFF));
    cairo_fill_preserve(cr);
    setSource(cr, hex(0x9FB8D8));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // The picture inside: sky, sun and two hills.
    cairo_save(cr);
    cairo_new_path(cr);
    roundedRect(cr, x + 18, y + 18, w - 36, h - 36, 16);
    cairo_clip(cr);
    ui::verticalGradient(cr, y + 18, y + h - 18, hex(0xBFE6FF), hex(0xE4F5FF));
    cairo_paint(cr);
    cairo_new_path(cr);
    circle(cr, x + 62, y + 60, 22);
    setSource(cr, hex(0xFFD43B));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + h);
    cairo_curve_to(cr, x + 50, y + 90, x + 110, y + 90, x + 150, y + h);
    cairo_close_path(cr);
    setSource(cr, hex(0x8CD867));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x + 70, y + h);
    cairo_curve_to(cr, x + 120, y + 70, x + 190, y + 70, x + w + 20, y + h);
    cairo_close_path(cr);
    setSource(cr, hex(0x5CC46A));
    cairo_fill(cr);
    cairo_restore(cr);
}

// A red badge with a white padlock: "not allowed".
void lockBadge(Surface& s, double cx, double cy) {
    ui::shadow(s, [&](cairo_t* cr) { circle(cr, cx, cy, 50); }, 0, 4, 6, hex(0x7A1F2B), 0.3);
    cairo_t* cr = s.cr();
    cairo_new_path(cr);
    circle(cr, cx, cy, 50);
    ui::verticalGradient(cr, cy - 50, cy + 50, hex(0xFF7B7B), hex(0xE8434B));
    cairo_fill_preserve(cr);
    setSource(cr, hex(0xFFFFFF));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - 8, 15, kPi, 2 * kPi);
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_new_path(cr);
    roundedRect(cr, cx - 24, cy - 8, 48, 36, 8);
    cairo_fill(cr);
    cairo_new_path(cr);
    circle(cr, cx, cy + 8, 5);
    setSource(cr, hex(0xE8434B));
    cairo_fill(cr);
}

// Two dots and a chevron, about 102 pixels from the first dot to the chevron's tip.
void arrow(cairo_t* cr, double cx, double cy) {
    const Rgb c = hex(0xA7BEDD);
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        circle(cr, cx - 44 + i * 22, cy, 8 + i * 1.5);
        setSource(cr, c);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx + 4, cy - 32);
    cairo_line_to(cr, cx + 40, cy);
    cairo_line_to(cr, cx + 4, cy + 32);
    setSource(cr, c);
    cairo_set_line_width(cr, 18);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void gear(Surface& s, double cx, double cy) {
    auto body = [&](cairo_t* cr) {
        const int teeth = 8;
        const double rOut = 84, rIn = 64;
        cairo_new_sub_path(cr);
        for (int i = 0; i < teeth; ++i) {
            const double a = 2 * kPi * i / teeth;
            const double half = kPi / teeth * 0.55;
            cairo_arc(cr, cx, cy, rIn, a - kPi / teeth + 0.02, a - half);
            cairo_line_to(cr, cx + rOut * std::cos(a - half * 0.7), cy + rOut * std::sin(a - half * 0.7));
            cairo_arc(cr, cx, cy, rOut, a - half * 0.7, a + half * 0.7);
            cairo_line_to(cr, cx + rIn * std::cos(a + half), cy + rIn * std::sin(a + half));
        }
        cairo_close_path(cr);
    };
    ui::shadow(s, body, 0, 5, 7, hex(0x28406A), 0.25);
    cairo_t* cr = s.cr();
    cairo_new_path(cr);
    body(cr);
    ui::verticalGradient(cr, cy - 84, cy + 84, hex(0x8FA4C8), hex(0x6D82A8));
    cairo_fill(cr);
    cairo_new_path(cr);
    circle(cr, cx, cy, 30);
    setSource(cr, hex(0xFFFFFF));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 50, kPi * 1.1, kPi * 1.6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// A switch turned on, with a little green tick.
void toggleOn(Surface& s, double cx, double cy) {
    const double w = 236, h = 120, x = cx - w / 2, y = cy - h / 2;
    ui::shadow(s, [&](cairo_t* cr) { roundedRect(cr, x, y, w, h, h / 2); }, 0, 5, 7, hex(0x1F6B3A), 0.25);
    cairo_t* cr = s.cr();
    cairo_new_path(cr);
    roundedRect(cr, x, y, w, h, h / 2);
    ui::verticalGradient(cr, y, y + h, hex(0x7EDC8A), hex(0x48B45A));
    cairo_fill(cr);
    cairo_new_path(cr);
    roundedRect(cr, x + 22, y + 12, w - 130, 20, 10);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    const double kx = x + w - h / 2;
    ui::shadow(s, [&](cairo_t* c) { circle(c, kx, cy, h / 2 - 12); }, 0, 3, 5, hex(0x1F6B3A), 0.35);
    cairo_new_path(cr);
    circle(cr, kx, cy, h / 2 - 12);
    ui::verticalGradient(cr, cy - h / 2, cy + h / 2, hex(0xFFFFFF), hex(0xEAF1F7));
    cairo_fill(cr);
    // The tick on the green side.
    cairo_new_path(cr);
    cairo_move_to(cr, x + 40, cy + 2);
    cairo_line_to(cr, x + 62, cy + 24);
    cairo_line_to(cr, x + 100, cy - 20);
    setSource(cr, hex(0xFFFFFF));
    cairo_set_line_width(cr, 14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

}  // namespace

Surface renderPermissionPopup() {
    // The row of pictures, drawn at full size on its own surface and then scaled into the card:
    // from the photo's left edge (its middle less 105) to the switch's right edge (its middle plus
    // 118) it is 941 pixels wide, with gaps of about 22 pixels between the pictures.
    constexpr int kRowW = 1100, kRowH = 372;
    constexpr double kRowLeft = 130;   // the photo's middle
    Surface row(kRowW, kRowH);
    cairo_t* rc = row.cr();
    photo(rc, kRowLeft, kMidY);
    lockBadge(row, kRowLeft + 90, kMidY + 72);
    arrow(rc, kRowLeft + 215, kMidY);
    gear(row, kRowLeft + 370, kMidY);
    arrow(rc, kRowLeft + 529, kMidY);
    toggleOn(row, kRowLeft + 718, kMidY);
    const double rowMiddleX = kRowLeft + (-105 + 836) / 2.0;
    const double rowMiddleY = kMidY + (-88 + 122) / 2.0;   // the photo's top to the badge's bottom

    Surface s(kPermissionPopupWidth, kPermissionPopupHeight);
    const double w = kPermissionCardWidth, h = kPermissionCardHeight, r = 50;
    const double x = (kPermissionPopupWidth - w) / 2, y = 8;
    ui::shadow(s, [&](cairo_t* cr) { roundedRect(cr, x, y, w, h, r); }, 0, 8, 14, hex(0x28406A), 0.3);
    cairo_t* cr = s.cr();
    cairo_new_path(cr);
    roundedRect(cr, x, y, w, h, r);
    ui::verticalGradient(cr, y, y + h, hex(0xFFFFFF), hex(0xF1F6FF));
    cairo_fill_preserve(cr);
    setSource(cr, hex(0xD3E2F6));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);

    const double k = 0.565;   // the row leaves about 34 pixels of card on either side
    cairo_save(cr);
    cairo_translate(cr, kPermissionPopupWidth / 2.0, y + h / 2);
    cairo_scale(cr, k, k);
    cairo_translate(cr, -rowMiddleX, -rowMiddleY);
    cairo_set_source_surface(cr, row.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
    return s;
}

}  // namespace assetgen::drawart
