/*
 * Draws the seven drawing tools as vector art, either upright in a tall frame or tilted inside a
 * round icon. The first five tools are split into layers: renderToolPart() passes a callback to
 * renderLook(), which sets up the frame and transform, and the callback picks the tool's function
 * from kTools to paint one ToolPart. Their Color and Outline layers use only white and greys,
 * while Base carries fixed colours. The wand and the roller are painted by renderFancyTool() in
 * one go, since their surface is a glitter or pattern tile chosen by number. Layers line up only
 * when they are rendered with the same tool and look.
 */
#include "tools/assetgen/drawart/ToolArt.h"

#include "drawing/overlay/OverlayLayout.h"
#include "tools/assetgen/drawart/Colours.h"
#include "tools/assetgen/drawart/Patterns.h"
#include "tools/assetgen/drawart/Shapes.h"
#include "tools/assetgen/drawart/Shines.h"

#include <cmath>
#include <functional>

namespace assetgen::drawart {

namespace {

// Tool space: the tool stands upright, x from -50 to 50 around its axis, y from 0 (top) to 300
// (its foot), y down. Every layer of every tool is drawn in this space.
using Path = std::function<void()>;

constexpr double kLine = 5.0;  // contour width in tool space
const Rgb kMetal = hex(0xD9DEE6), kMetalLine = hex(0x8C94A3), kMetalDark = hex(0xAEB6C3);
const Rgb kWood = hex(0xF6D5A8), kWoodLine = hex(0xB98A5A);

// What a tool function needs for one call: where to draw and which single layer to paint. The path
// lambdas copy `cr` out of it.
struct ToolCtx {
    cairo_t* cr;
    ToolPart part;
};

void fillPath(cairo_t* cr, const Path& p, Rgb c, double alpha = 1.0) {
    // Drops any path left over from earlier drawing, so a Path only has to trace its own outline.
    // Sub-paths that overlap and run in the same direction fill as one shape.
    cairo_new_path(cr);
    p();
    setSource(cr, c, alpha);
    cairo_fill(cr);
}

void strokePath(cairo_t* cr, const Path& p, Rgb c, double width, double alpha = 1.0) {
    // The line is centred on the path, so half its width lies outside the shape. The width follows
    // the current scale: a contour of 5 comes out 4.1 pixels wide in an icon drawn at 0.82.
    cairo_new_path(cr);
    p();
    setSource(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Fills `shade` only inside `clip` (shading bands, highlights that follow a shape).
void fillInside(cairo_t* cr, const Path& clip, const Path& shade, Rgb c, double alpha = 1.0) {
    // A cairo clip can only shrink, so save and restore are the way to get the previous one back.
    // The new clip is intersected with the one in force, which keeps the icon's round edge intact.
    cairo_save(cr);
    cairo_new_path(cr);
    clip();
    cairo_clip(cr);
    fillPath(cr, shade, c, alpha);
    cairo_restore(cr);
}

const Rgb kWhite{255, 255, 255};

// ---- marker -----------------------------------------------------------------------------------

void marker(const ToolCtx& t) {
    // The lambdas only trace; the layers below decide which of them to fill or stroke. The shapes
    // overlap on purpose: the tip ends at y 66 inside the collar (62 to 86), and the barrel starts
    // at 84, so no gap shows between stacked layers.
    cairo_t* cr = t.cr;
    const Path tip = [cr] {
        cairo_move_to(cr, -17, 66);
        cairo_curve_to(cr, -15, 42, -10, 20, -5, 11);
        cairo_curve_to(cr, -2, 6, 2, 6, 5, 11);
        cairo_curve_to(cr, 10, 20, 15, 42, 17, 66);
        cairo_close_path(cr);
    };
    const Path collar = [cr] { roundedRect(cr, -23, 62, 46, 24, 5); };
    const Path body = [cr] { roundedRect(cr, -28, 84, 56, 212, 16); };
    switch (t.part) {
        case ToolPart::Base:
            fillPath(cr, collar, kMetal);
            // The two grooves sit between the end of the tip at 66 and the start of the barrel at
            // 84, where neither covers them.
            strokePath(cr, [cr] { cairo_move_to(cr, -20, 72); cairo_line_to(cr, 20, 72); cairo_move_to(cr, -20, 78); cairo_line_to(cr, 20, 78); }, kMetalDark, 2.5);
            strokePath(cr, collar, kMetalLine, 4);
            break;
        case ToolPart::Color:
            fillPath(cr, tip, kWhite);
            fillPath(cr, body, kWhite);
            // The cap's ring, a shade darker than the barrel.
            fillInside(cr, body, [cr] { cairo_rectangle(cr, -30, 230, 60, 12); }, hex(0xDDDDDD));
            break;
        case ToolPart::Outline:
            // Shading lies in the same layer as the contour, so a tint applied to this layer
            // colours both. It comes before the strokes, which then cover its edge. The rectangle
            // reaches x 32 and the clip cuts it at the barrel's side, x 28.
            fillInside(cr, body, [cr] { cairo_rectangle(cr, 12, 80, 20, 220); }, kWhite, 0.85);
            fillInside(cr, tip, [cr] { polygon(cr, {{3, 0}, {20, 0}, {20, 70}, {6, 70}}); }, kWhite, 0.85);
            strokePath(cr, tip, kWhite, kLine);
            strokePath(cr, body, kWhite, kLine);
            // These lines border the ring that the Color layer fills from y 230 to 242; move both
            // together.
            strokePath(cr, [cr] { cairo_move_to(cr, -28, 230); cairo_line_to(cr, 28, 230); cairo_move_to(cr, -28, 242); cairo_line_to(cr, 28, 242); }, kWhite, 3);
            break;
        case ToolPart::Gloss:
            fillPath(cr, [cr] { roundedRect(cr, -20, 98, 8, 124, 4); }, kWhite, 0.55);
            fillPath(cr, [cr] { roundedRect(cr, -20, 252, 8, 30, 4); }, kWhite, 0.45);
            fillPath(cr, [cr] { ellipse(cr, -7, 42, 3, 13, 0.15); }, kWhite, 0.6);
            break;
    }
}

// ---- pencil -----------------------------------------------------------------------------------

// The sharpened edge: three scallops from (-26, 96) to (26, 96), bulging down.
void scallops(cairo_t* cr, bool forward) {
    // Adds curves only, so the caller must already stand on the starting corner, (-26, 96) when
    // going forward. Each scallop is 17.33 wide, giving joints at x -8.67 and 8.67. With control
    // points at y 106 the curve itself dips to 103.5, three quarters of the way.
    const double w = 52.0 / 3;
    for (int i = 0; i < 3; ++i) {
        const int k = forward ? i : 2 - i;
        const double x0 = -26 + k * w, x1 = x0 + w;
        if (forward) cairo_curve_to(cr, x0 + 2, 106, x1 - 2, 106, x1, 96);
        else cairo_curve_to(cr, x1 - 2, 106, x0 + 2, 106, x0, 96);
    }
}

void pencil(const ToolCtx& t) {
    cairo_t* cr = t.cr;
    // The wooden cone's lower edge uses the same scallops as the barrel's upper edge, so the Base
    // and Color layers meet along one curve and the barrel's contour covers the seam.
    const Path wood = [cr] {
        cairo_move_to(cr, -7.5, 40);
        cairo_line_to(cr, -26, 96);
        scallops(cr, true);
        cairo_line_to(cr, 7.5, 40);
        cairo_close_path(cr);
    };
    // The lead runs down past the top of the wood at y 40, to about 44 in the middle, so the two
    // overlap instead of leaving a slit.
    const Path lead = [cr] {
        cairo_move_to(cr, -8, 42);
        cairo_line_to(cr, -2.5, 12);
        cairo_curve_to(cr, -1, 7, 1, 7, 2.5, 12);
        cairo_line_to(cr, 8, 42);
        cairo_curve_to(cr, 3, 45, -3, 45, -8, 42);
        cairo_close_path(cr);
    };
    const Path body = [cr] {
        cairo_move_to(cr, -26, 96);
        scallops(cr, true);
        cairo_line_to(cr, 26, 250);
        cairo_line_to(cr, -26, 250);
        cairo_close_path(cr);
    };
    const Path ferrule = [cr] { cairo_rectangle(cr, -27, 248, 54, 24); };
    const Path eraser = [cr] {
        cairo_move_to(cr, -25, 270);
        cairo_line_to(cr, 25, 270);
        cairo_line_to(cr, 25, 284);
        cairo_curve_to(cr, 25, 294, 20, 298, 12, 298);
        cairo_line_to(cr, -12, 298);
        cairo_curve_to(cr, -20, 298, -25, 294, -25, 284);
        cairo_close_path(cr);
    };
    switch (t.part) {
        case ToolPart::Base:
            fillPath(cr, wood, kWood);
            strokePath(cr, [cr] { cairo_move_to(cr, -9, 92); cairo_line_to(cr, -4, 60); cairo_move_to(cr, 9, 92); cairo_line_to(cr, 4, 60); }, hex(0xE4B884), 2.5);
            strokePath(cr, wood, kWoodLine, 4);
            // The eraser goes before the ferrule, whose lower end at y 272 then hides the eraser's
            // top edge at 270.
            fillPath(cr, eraser, hex(0xF6A5C0));
            strokePath(cr, eraser, hex(0xC46A8C), 4);
            fillPath(cr, ferrule, kMetal);
            // Grooves at 256 and 264 split the band from 248 to 272 into three equal parts.
            strokePath(cr, [cr] { for (int y : {256, 264}) { cairo_move_to(cr, -25, y); cairo_line_to(cr, 25, y); } }, kMetalDark, 2.5);
            strokePath(cr, ferrule, kMetalLine, 4);
            break;
        case ToolPart::Color:
            fillPath(cr, lead, kWhite);
            fillPath(cr, body, kWhite);
            break;
        case ToolPart::Outline:
            fillInside(cr, body, [cr] { cairo_rectangle(cr, 9, 90, 20, 170); }, kWhite, 0.85);
            strokePath(cr, lead, kWhite, 4);
            strokePath(cr, body, kWhite, kLine);
            // The barrel's two inner edges, close to the scallop joints at plus and minus 8.67.
            // The right one is also where the shading above begins.
            strokePath(cr, [cr] { cairo_move_to(cr, -9, 104); cairo_line_to(cr, -9, 248); cairo_move_to(cr, 9, 104); cairo_line_to(cr, 9, 248); }, kWhite, 3);
            break;
        case ToolPart::Gloss:
            fillPath(cr, [cr] { roundedRect(cr, -21, 110, 7, 128, 3.5); }, kWhite, 0.5);
            fillPath(cr, [cr] { ellipse(cr, -2.5, 30, 1.8, 7, 0.25); }, kWhite, 0.6);
            fillPath(cr, [cr] { roundedRect(cr, -20, 274, 6, 16, 3); }, kWhite, 0.5);
            break;
    }
}

// ---- brush ------------------------------------------------------------------------------------

void brush(const ToolCtx& t) {
    cairo_t* cr = t.cr;
    // The head ends at y 120 and the handle starts at 158, both inside the ferrule (112 to 162),
    // which hides the joints.
    const Path bristles = [cr] {
        cairo_move_to(cr, 0, 6);
        cairo_curve_to(cr, 14, 30, 24, 70, 22, 98);
        cairo_curve_to(cr, 20, 112, 12, 120, 0, 120);
        cairo_curve_to(cr, -12, 120, -20, 112, -22, 98);
        cairo_curve_to(cr, -24, 70, -14, 30, 0, 6);
        cairo_close_path(cr);
    };
    // The wet part of the bristles: everything above a wavy line.
    const Path wetArea = [cr] {
        // The sides at x -40 and 40 lie well outside the bristles, so this area is meant for
        // clipping or for filling inside them, not for drawing alone.
        cairo_move_to(cr, -40, 0);
        cairo_line_to(cr, 40, 0);
        cairo_line_to(cr, 40, 62);
        cairo_curve_to(cr, 24, 74, 14, 52, 2, 66);
        cairo_curve_to(cr, -8, 78, -18, 56, -40, 70);
        cairo_close_path(cr);
    };
    // The same two curves as in wetArea, left open so that stroking draws just the wavy line
    // without the box around it. Change both together.
    const Path wetEdge = [cr] {
        cairo_move_to(cr, 40, 62);
        cairo_curve_to(cr, 24, 74, 14, 52, 2, 66);
        cairo_curve_to(cr, -8, 78, -18, 56, -40, 70);
    };
    const Path ferrule = [cr] { roundedRect(cr, -20, 112, 40, 50, 6); };
    const Path handle = [cr] {
        cairo_move_to(cr, -15, 158);
        cairo_line_to(cr, 15, 158);
        cairo_curve_to(cr, 12, 200, 9, 228, 11, 258);
        cairo_curve_to(cr, 13, 288, 8, 298, 0, 298);
        cairo_curve_to(cr, -8, 298, -13, 288, -11, 258);
        cairo_curve_to(cr, -9, 228, -12, 200, -15, 158);
        cairo_close_path(cr);
    };
    switch (t.part) {
        case ToolPart::Base:
            fillPath(cr, bristles, hex(0xF3E3C3));
            strokePath(cr, [cr] {
                // Each hair starts at 0.9 of its x and spreads on its way down: the outer one runs
                // from 10.8 to 12.
                for (int x : {-12, -4, 4, 12}) { cairo_move_to(cr, x * 0.9, 70); cairo_line_to(cr, x, 114); }
            }, hex(0xD9C49C), 2);
            strokePath(cr, bristles, hex(0xA88B5C), 4);
            fillPath(cr, ferrule, kMetal);
            strokePath(cr, [cr] { for (int y : {128, 140}) { cairo_move_to(cr, -18, y); cairo_line_to(cr, 18, y); } }, kMetalDark, 3);
            strokePath(cr, ferrule, kMetalLine, 4);
            break;
        case ToolPart::Color:
            // Only the wet part is white here; the dry bristles below the wavy line are left to
            // the Base layer.
            fillInside(cr, bristles, wetArea, kWhite);
            fillPath(cr, handle, kWhite);
            break;
        case ToolPart::Outline:
            fillInside(cr, handle, [cr] { cairo_rectangle(cr, 3, 150, 20, 160); }, kWhite, 0.85);
            // One clip serves both the shading and the wavy edge, whose ends at x -40 and 40 would
            // otherwise stick out of the bristles.
            cairo_save(cr);
            cairo_new_path(cr);
            bristles();
            cairo_clip(cr);
            fillPath(cr, [cr] { polygon(cr, {{4, 0}, {30, 0}, {30, 80}, {10, 80}}); }, kWhite, 0.7);
            strokePath(cr, wetEdge, kWhite, 4);
            cairo_restore(cr);
            // The first clip has to be gone by now, or it would cut off the outer half of this
            // contour. Clipping to the wet area stops the line at the wavy edge, so below it the
            // brown contour of the Base layer can show.
            cairo_save(cr);
            cairo_new_path(cr);
            wetArea();
            cairo_clip(cr);
            strokePath(cr, bristles, kWhite, kLine);
            cairo_restore(cr);
            strokePath(cr, handle, kWhite, kLine);
            break;
        case ToolPart::Gloss:
            fillPath(cr, [cr] { roundedRect(cr, -9, 172, 6, 90, 3); }, kWhite, 0.55);
            fillPath(cr, [cr] { roundedRect(cr, -15, 118, 6, 38, 3); }, kWhite, 0.6);
            fillPath(cr, [cr] { ellipse(cr, -8, 40, 3, 12, 0.35); }, kWhite, 0.55);
            break;
    }
}

// ---- spray can --------------------------------------------------------------------------------

void spray(const ToolCtx& t) {
    cairo_t* cr = t.cr;
    // From top to bottom the parts overlap: the nozzle ends at 56 under the cap that starts at 52,
    // and the ring from 92 to 104 bridges the cap's end at 96 and the can's start at 100.
    const Path nozzle = [cr] { roundedRect(cr, -9, 38, 18, 18, 4); };
    const Path cap = [cr] {
        cairo_move_to(cr, -26, 96);
        cairo_line_to(cr, -26, 72);
        cairo_curve_to(cr, -26, 58, -14, 52, 0, 52);
        cairo_curve_to(cr, 14, 52, 26, 58, 26, 72);
        cairo_line_to(cr, 26, 96);
        cairo_close_path(cr);
    };
    const Path ring = [cr] { roundedRect(cr, -33, 92, 66, 12, 5); };
    const Path body = [cr] { roundedRect(cr, -34, 100, 68, 196, 14); };
    const Path label = [cr] { cairo_rectangle(cr, -34, 150, 68, 62); };
    // Separate puffs of paint beside the nozzle. The outermost reach x -45 and y 3.8, just inside
    // tool space.
    const Path puffs = [cr] {
        circle(cr, -32, 34, 6.5);
        circle(cr, -24, 20, 4.5);
        circle(cr, -41, 20, 4);
        circle(cr, -35, 7, 3.2);
    };
    switch (t.part) {
        case ToolPart::Base:
            fillPath(cr, nozzle, hex(0x5B6270));
            fillPath(cr, [cr] { circle(cr, -4, 47, 2.5); }, hex(0x2E323B));
            fillPath(cr, ring, kMetal);
            strokePath(cr, ring, kMetalLine, 4);
            // The label and its small pictures belong to Base, so they keep their own colours
            // whatever tint the Color layer gets.
            fillInside(cr, body, label, kWhite);
            fillPath(cr, [cr] { star(cr, -14, 170, 8, 3.5, 5, 0.1, 0.3); }, hex(0xFFCA28));
            fillPath(cr, [cr] { circle(cr, 10, 192, 6); }, hex(0x4FC3F7));
            fillPath(cr, [cr] { heart(cr, 14, 166, 12); }, hex(0xF06292));
            break;
        case ToolPart::Color:
            fillPath(cr, cap, kWhite);
            // The rectangles below are wider than the can and run past its foot, so the clip gives
            // them its sides and rounded corners. They leave out y 150 to 212, where the label of
            // the Base layer must stay visible.
            cairo_save(cr);
            cairo_new_path(cr);
            body();
            cairo_clip(cr);
            fillPath(cr, [cr] { cairo_rectangle(cr, -40, 96, 80, 54); cairo_rectangle(cr, -40, 212, 80, 100); }, kWhite);
            cairo_restore(cr);
            fillPath(cr, puffs, kWhite);
            break;
        case ToolPart::Outline:
            cairo_save(cr);
            cairo_new_path(cr);
            body();
            cairo_clip(cr);
            fillPath(cr, [cr] { cairo_rectangle(cr, 17, 96, 20, 54); cairo_rectangle(cr, 17, 212, 20, 100); }, kWhite, 0.85);
            // The label gets a much weaker shade than the 0.85 on the paint, so it stays pale on
            // its right side too.
            fillPath(cr, [cr] { cairo_rectangle(cr, 17, 150, 20, 62); }, kWhite, 0.3);
            cairo_restore(cr);
            fillInside(cr, cap, [cr] { cairo_rectangle(cr, 12, 40, 20, 60); }, kWhite, 0.85);
            strokePath(cr, cap, kWhite, kLine);
            strokePath(cr, body, kWhite, kLine);
            // The label's borders, at the same heights as the gap in the Color layer.
            strokePath(cr, [cr] { cairo_move_to(cr, -34, 150); cairo_line_to(cr, 34, 150); cairo_move_to(cr, -34, 212); cairo_line_to(cr, 34, 212); }, kWhite, 4);
            strokePath(cr, nozzle, kWhite, 3.5);
            break;
        case ToolPart::Gloss:
            fillPath(cr, [cr] { roundedRect(cr, -25, 112, 8, 32, 4); roundedRect(cr, -25, 220, 8, 62, 4); }, kWhite, 0.55);
            fillPath(cr, [cr] { ellipse(cr, -12, 64, 6, 3.5, -0.5); }, kWhite, 0.6);
            break;
    }
}

// ---- paint can (fill) -------------------------------------------------------------------------

void fill(const ToolCtx& t) {
    cairo_t* cr = t.cr;
    const Path can = [cr] { roundedRect(cr, -42, 118, 84, 178, 12); };
    const Path handle = [cr] {
        // Starts a fresh sub-path, so no line is drawn to the arc from an earlier point. With y
        // pointing down, the angles from pi to 2 pi give the upper half circle, its top at y 86.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 124, 38, kPi, 2 * kPi);
    };
    // The paint: a full rim of it at the top, running down the front in three drips.
    const Path paint = [cr] {
        // The rim is 3 units wider than the can on each side. The drips start at y 118, inside the
        // rim (110 to 136), so rim and drips fill as one shape; they end at 184, 164 and 198.
        roundedRect(cr, -45, 110, 90, 26, 12);
        roundedRect(cr, -32, 118, 15, 66, 7.5);
        roundedRect(cr, -2, 118, 13, 46, 6.5);
        roundedRect(cr, 20, 118, 13, 80, 6.5);
    };
    const Path surface = [cr] { ellipse(cr, 0, 118, 36, 7); };
    switch (t.part) {
        case ToolPart::Base:
            // The handle comes first because its ends at y 124 lie inside the can, which then
            // covers them.
            strokePath(cr, handle, hex(0x6B7280), 6);
            fillPath(cr, can, kMetal);
            fillInside(cr, can, [cr] { cairo_rectangle(cr, 22, 110, 30, 200); }, kMetalDark, 0.6);
            strokePath(cr, [cr] { cairo_move_to(cr, -42, 262); cairo_line_to(cr, 42, 262); cairo_move_to(cr, -42, 272); cairo_line_to(cr, 42, 272); }, kMetalDark, 3);
            strokePath(cr, can, kMetalLine, 4);
            break;
        case ToolPart::Color:
            fillPath(cr, paint, kWhite);
            // The grey makes the paint inside the opening darker than the rim once a tint is
            // multiplied over the layer.
            fillPath(cr, surface, hex(0xD0D0D0));
            break;
        case ToolPart::Outline:
            // One rectangle for each drip's right side; the first also shades the right end of the
            // rim.
            fillInside(cr, paint, [cr] { cairo_rectangle(cr, 28, 100, 30, 120); cairo_rectangle(cr, 4, 128, 8, 40); cairo_rectangle(cr, -22, 128, 6, 60); }, kWhite, 0.8);
            strokePath(cr, paint, kWhite, kLine);
            break;
        case ToolPart::Gloss:
            // Starts at y 204, below the left drip's end at 184, so this highlight lies on bare
            // metal.
            fillPath(cr, [cr] { roundedRect(cr, -36, 204, 8, 52, 4); }, kWhite, 0.6);
            fillPath(cr, [cr] { ellipse(cr, -27, 160, 2.5, 9); ellipse(cr, 24, 170, 2.5, 10); ellipse(cr, -20, 114, 9, 2.5); }, kWhite, 0.65);
            break;
    }
}

// ---- wand (shine) and roller (pattern) --------------------------------------------------------

// A repeating source of the tile, its origin at (x, y) of the current user space, scaled by s.
cairo_pattern_t* tileSource(const Surface& tile, double x, double y, double s) {
    cairo_pattern_t* p = cairo_pattern_create_for_surface(tile.surface());
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(p, CAIRO_FILTER_GOOD);
    // A pattern matrix maps user space to tile pixels, the reverse of placing the tile, hence the
    // inverted scale and negated offset. The translation applies first, giving (u - x) / s: with x
    // = -64 and s = 1, user x -64 reads tile pixel 0 and user x 0 reads pixel 64.
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, 1 / s, 1 / s);
    cairo_matrix_translate(&m, -x, -y);
    cairo_pattern_set_matrix(p, &m);
    // The caller owns the pattern and must destroy it; cairo_set_source takes a reference of its
    // own.
    return p;
}

// A white star at 0.55 of the radius sits on the gold one, so r = 10 leaves gold around a core of
// radius 5.5.
void sparkle(cairo_t* cr, double x, double y, double r) {
    fillPath(cr, [&] { star(cr, x, y, r, r * 0.3, 4, 0, 0.2); }, hex(0xFFC83D));
    fillPath(cr, [&] { star(cr, x, y, r * 0.55, r * 0.16, 4, 0); }, kWhite);
}

void wand(cairo_t* cr, int number) {
    // Everything is painted from back to front into a single image, so the order of the calls
    // decides what covers what.
    const Path stick = [cr] { roundedRect(cr, -8, 108, 16, 190, 8); };
    const Path starPath = [cr] { star(cr, 0, 66, 52, 24, 5, 0, 0.35); };
    fillPath(cr, stick, hex(0x3D4463));
    fillInside(cr, stick, [cr] { cairo_rectangle(cr, -10, 262, 20, 40); }, kWhite);
    fillInside(cr, stick, [cr] { cairo_rectangle(cr, 2, 100, 10, 160); }, hex(0x262B40), 0.7);
    strokePath(cr, stick, hex(0x262B40), 4);
    fillPath(cr, [cr] { roundedRect(cr, -5, 120, 3.5, 120, 1.75); }, kWhite, 0.4);

    const Surface tile = renderShineTile(number, kShineTile);
    cairo_save(cr);
    cairo_new_path(cr);
    starPath();
    // Centres the 128-pixel tile on the star at (0, 66): it spans x -64 to 64 and y 2 to 130. The
    // star's radius of 52 fits inside one copy, so no repeat is needed.
    cairo_pattern_t* src = tileSource(tile, -64, 2, 1.0);
    cairo_set_source(cr, src);
    cairo_fill(cr);
    cairo_pattern_destroy(src);
    cairo_restore(cr);
    // The glitter takes its colour from this same palette position, so the contour matches the
    // tile.
    const int position = shinePosition(number);
    // A faint dark veil over roughly the right half gives the flat star some depth. It must follow
    // the tile fill, which would otherwise hide it.
    fillInside(cr, starPath, [cr] { polygon(cr, {{6, 0}, {60, 0}, {60, 130}, {0, 130}}); }, Rgb{0, 0, 0}, 0.12);
    strokePath(cr, starPath, outlineColours()[position], kLine);
    fillPath(cr, [cr] { ellipse(cr, -14, 50, 4, 11, 0.6); }, kWhite, 0.6);
    sparkle(cr, -38, 14, 10);
    sparkle(cr, 40, 22, 8);
    sparkle(cr, 36, 118, 7);
    sparkle(cr, -36, 112, 6);
}

void roller(cairo_t* cr, int number) {
    // The rod spans y 106 to 210 and is drawn first, so the drum (ending at 110) and the grip
    // (starting at 204) cover its two ends.
    const Path grip = [cr] { roundedRect(cr, -15, 204, 30, 94, 15); };
    const Path rod = [cr] { roundedRect(cr, -4.5, 106, 9, 104, 4.5); };
    const Path drum = [cr] { roundedRect(cr, -46, 24, 92, 86, 18); };
    fillPath(cr, rod, hex(0xC3CAD5));
    strokePath(cr, rod, kMetalLine, 3.5);
    fillPath(cr, grip, hex(0xFFB74D));
    fillInside(cr, grip, [cr] { cairo_rectangle(cr, 4, 200, 20, 100); }, hex(0xF08C00), 0.7);
    strokePath(cr, [cr] { for (int y : {226, 244, 262}) { cairo_move_to(cr, -13, y); cairo_line_to(cr, 13, y); } }, hex(0xF08C00), 3);
    strokePath(cr, grip, hex(0xC46A00), 4);
    fillPath(cr, [cr] { roundedRect(cr, -10, 216, 5, 70, 2.5); }, kWhite, 0.5);

    const Surface tile = renderPatternTile(number, patternTileSize(0.5));
    cairo_save(cr);
    cairo_new_path(cr);
    drum();
    // The source repeats, so the drum is covered completely whatever size the tile has.
    cairo_pattern_t* src = tileSource(tile, -32, 35, 1.0);
    cairo_set_source(cr, src);
    cairo_fill(cr);
    cairo_pattern_destroy(src);
    cairo_restore(cr);
    // Round it: a darker band below, a light band on top.
    fillInside(cr, drum, [cr] { cairo_rectangle(cr, -50, 88, 100, 30); }, Rgb{0, 0, 0}, 0.16);
    fillInside(cr, drum, [cr] { cairo_rectangle(cr, -50, 32, 100, 10); }, kWhite, 0.35);
    // `number` indexes the colour table directly, so it must be a valid pattern number.
    strokePath(cr, drum, darker(patternParticleColours()[number], 0.35), kLine);
}

using ToolFn = void (*)(const ToolCtx&);
// The order must match the first five names in toolName(). The wand and the roller are absent
// because they take a number instead of a layer.
constexpr ToolFn kTools[5] = {marker, pencil, brush, spray, fill};

// Where the icon look centres each tool (its "face", in tool space y), so the interesting end
// fills the button while the rest runs out under the ring.
constexpr double kIconFocus[kToolCount] = {118, 112, 112, 128, 176, 96, 110};

template <typename F>
Surface renderLook(int tool, bool iconLook, F draw) {
    if (!iconLook) {
        Surface s(overlay_layout::kToolFrameW, overlay_layout::kToolFrameH);
        cairo_t* cr = s.cr();
        // Puts the tool's axis, x = 0, in the middle of the frame. Nothing is scaled, so one unit
        // of tool space is one pixel.
        cairo_translate(cr, overlay_layout::kToolFrameW / 2.0, 0);
        draw(cr);
        return s;
    }
    Surface s(overlay_layout::kIconFrame, overlay_layout::kIconFrame);
    cairo_t* cr = s.cr();
    const double c = overlay_layout::kIconFrame / 2.0;
    // The clip is set while units are still pixels; after the transforms below, the circle would
    // be moved and scaled with the tool.
    circle(cr, c, c, overlay_layout::kIconRadius);
    cairo_clip(cr);
    cairo_new_path(cr);
    // The transforms act on a point in reverse order: the focus height moves to the origin, then
    // comes the scaling, the turn, and the shift to the icon's centre. The negative angle leans
    // the top to the left. For the marker, the tip at y 6 is 112 above the focus at 118, which
    // puts it about 59 pixels left of and 70 above the centre.
    cairo_translate(cr, c, c);
    cairo_rotate(cr, -40 * kPi / 180);
    // Tool 4, the paint can, is drawn slightly larger than the others.
    const double scale = (tool == 4) ? 0.86 : 0.82;
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, 0, -kIconFocus[tool]);
    draw(cr);
    return s;
}

}  // namespace

const char* toolName(int tool) {
    static const char* names[kToolCount] = {"marker", "pencil", "brush", "spray", "fill", "shine", "pattern"};
    // An index out of range falls back to "marker". The strings are literals, so the pointer stays
    // valid and must not be freed.
    return names[(tool >= 0 && tool < kToolCount) ? tool : 0];
}

const char* partName(ToolPart part) {
    switch (part) {
        case ToolPart::Base: return "base";
        case ToolPart::Color: return "color";
        case ToolPart::Outline: return "outline";
        case ToolPart::Gloss: return "gloss";
    }
    // Reached only for a value outside the four parts.
    return "base";
}

Surface renderToolPart(int tool, ToolPart part, bool iconLook) {
    // Corrected before the lambda captures it, so the table lookup stays within its five entries.
    // The wand and roller indices also end up as the marker here.
    if (tool < 0 || tool > 4) tool = 0;
    return renderLook(tool, iconLook, [&](cairo_t* cr) { kTools[tool]({cr, part}); });
}

Surface renderFancyTool(int tool, int number, bool iconLook) {
    return renderLook(tool, iconLook, [&](cairo_t* cr) {
        // Any index but 5 gives the roller. In the icon look `tool` also selects the focus height,
        // so it must be a valid tool index.
        if (tool == 5) wand(cr, number); else roller(cr, number);
    });
}

}  // namespace assetgen::drawart
