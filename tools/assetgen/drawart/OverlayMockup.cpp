/*
 * Reads the finished overlay atlases back from the output folder and paints sample screens from
 * them, so the pictures show the frames as they were really packed. FrameBank finds frames by
 * name, and Stage gives cairo a y-up space with nested nodes, in which the layout numbers can be
 * used as they stand. A MockState picks the tool, palette positions and open popup. From it,
 * overlay() paints back to front: page, popup, panel, buttons. Two boards without a screen layout
 * show tool views and raw frames. The atlases must be on disk before any of this runs.
 */
#include "tools/assetgen/drawart/OverlayMockup.h"

#include "drawing/overlay/OverlayLayout.h"
#include "tools/assetgen/drawart/AtlasReader.h"
#include "tools/assetgen/drawart/Colours.h"
#include "tools/assetgen/drawart/OverlayArt.h"
#include "tools/assetgen/drawart/Patterns.h"
#include "tools/assetgen/drawart/Shapes.h"
#include "tools/assetgen/drawart/Shines.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace assetgen::drawart {

namespace {

using namespace overlay_layout;

// The frames of every overlay atlas, looked up by name.
class FrameBank {
public:
    // Opens the atlases in recipe order, which is also the search order of get().
    explicit FrameBank(const fs::path& outDir) {
        for (const auto& recipe : overlayAtlases()) _atlases.push_back(std::make_unique<AtlasReader>(outDir / recipe.plist));
    }
    // The first readable atlas holding the name wins, and atlases that failed to load are passed
    // over. A missing frame is reported on stderr and replaced by a 2 × 2 surface, so the rest of
    // the picture is still drawn.
    Surface get(const std::string& name) const {
        for (const auto& a : _atlases)
            if (a->ok() && a->frames().count(name)) return a->image(name);
        std::fprintf(stderr, "assetgen: drawing art: the mock-up misses the frame %s\n", name.c_str());
        return Surface(2, 2);
    }

private:
    std::vector<std::unique_ptr<AtlasReader>> _atlases;
};

// A white / grey image multiplied by a colour, as a sprite's tint does.
Surface tinted(const Surface& src, Rgb c) {
    Surface out(src.width(), src.height());
    for (int y = 0; y < src.height(); ++y) {
        const uint32_t* s = src.row(y);
        uint32_t* d = out.row(y);
        for (int x = 0; x < src.width(); ++x) {
            const uint32_t p = s[x];
            // Each channel is scaled by tint / 255 and rounded down: 200 under a tint of 128 gives
            // 25600 / 255 = 100. Alpha is kept. As the factor is at most 1, a premultiplied
            // channel cannot grow past its alpha.
            const uint32_t r = ((p >> 16) & 0xff) * c.r / 255, g = ((p >> 8) & 0xff) * c.g / 255, b = (p & 0xff) * c.b / 255;
            d[x] = (p & 0xff000000u) | (r << 16) | (g << 8) | b;
        }
    }
    // The pixels were written directly, not through cairo, so the surface has to be marked before
    // cairo reads it.
    out.markDirty();
    return out;
}

// Draws nodes the way the engine places them: positions in the parent's space with y up,
// sprites around their anchor.
class Stage {
public:
    // Moves the origin to the bottom left and turns y upwards: on a 1080 high stage, y = 0 is the
    // bottom edge and y = 1000 lies 80 pixels below the top. _cr comes from _s, so _s must stay
    // declared first.
    Stage(int w, int h) : _s(w, h), _cr(_s.cr()) {
        cairo_translate(_cr, 0, h);
        cairo_scale(_cr, 1, -1);
    }
    Surface& surface() { return _s; }
    cairo_t* cr() { return _cr; }

    // Enters a child node at (x, y), scaled, whose content size w × h is anchored at (ax, ay).
    void enter(double x, double y, double scale = 1, double ax = 0, double ay = 0, double w = 0, double h = 0) {
        // The order matters: move to the position, scale around it, then step back by the anchor
        // in scaled units. A 200 × 100 node anchored at (1, 0.5) with scale 0.5 gets its origin
        // 100 left of and 25 below (x, y). The saved state stays in force until the matching
        // leave().
        cairo_save(_cr);
        cairo_translate(_cr, x, y);
        cairo_scale(_cr, scale, scale);
        cairo_translate(_cr, -ax * w, -ay * h);
    }
    // Must pair with one enter(); otherwise later nodes are placed in the wrong space.
    void leave() { cairo_restore(_cr); }

    void sprite(const Surface& img, double x, double y, double ax = 0.5, double ay = 0.5, double scale = 1, double alpha = 1) {
        // The anchor works on the image's own size. Images are stored top row first, so y is
        // flipped a second time inside the node; without that they would appear upside down.
        enter(x, y, scale, ax, ay, img.width(), img.height());
        cairo_save(_cr);
        cairo_translate(_cr, 0, img.height());
        cairo_scale(_cr, 1, -1);
        paintSurface(_cr, img, 0, 0, alpha);
        cairo_restore(_cr);
        leave();
    }

private:
    Surface _s;
    cairo_t* _cr;
};

enum class Popup { None, Tools, Palette };

// What one mock-up screen shows. positions holds a zero-based palette position per tool: an index
// into the colours for tools 0 to 4, into the shine order for 5 and the pattern order for 6.
struct MockState {
    int tool = 0;
    int positions[kToolCount] = {0, 3, 4, 5, 1, 0, 0};
    Popup popup = Popup::None;
    bool eraser = false;
};

// Meaningful for tools 5 and 6 alone; callers sort out the colour tools first.
std::string kindName(int tool) { return tool == 6 ? "pattern" : "shine"; }
// The order lists hold zero-based numbers while frame names count from 1, so an entry of 11 gives
// image 12. The position is not checked against the list's length.
int imageNumber(int tool, int position) { return (tool == 6 ? patternOrder() : shineOrder())[position] + 1; }

// The colouring page behind the overlay: a big flower outline with some painting in it.
void page(Stage& st, int w, int h) {
    cairo_t* cr = st.cr();
    cairo_save(cr);
    // Drops the stage's y-up transform, so the page is drawn in plain pixels with y down; the
    // restore at the end brings the transform back for the overlay.
    cairo_identity_matrix(cr);
    setSource(cr, Rgb{255, 255, 255});
    cairo_paint(cr);
    // The flower sits left of the middle by a tenth of the height, away from the panel on the
    // right: at 1920 × 1080, cx = 960 − 108 = 852.
    const double cx = std::ceil(0.5 * w - 0.1 * h), cy = h / 2.0;
    auto petals = [&](double ox) {
        for (int i = 0; i < 6; ++i) {
            const double a = i * kPi / 3;
            circle(cr, cx + ox + std::cos(a) * 230, cy + std::sin(a) * 230, 150);
        }
    };
    // Petals filled with a pattern and a shine, the middle with a colour, as a child would.
    const Surface pattern = renderPatternTile(patternOrder()[0], 128);
    // The tile renderers take the zero-based entry itself, without the 1 that imageNumber() adds
    // for frame names.
    const Surface shine = renderShineTile(shineOrder()[26], 128);
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        const double a = i * kPi / 3;
        circle(cr, cx + std::cos(a) * 230, cy + std::sin(a) * 230, 150);
        // Odd petals get the shine, even ones the pattern. The tile repeats from the page's
        // origin, not from each petal, so it runs on across petals. The context keeps its own
        // reference, so the pattern can be destroyed after the fill.
        cairo_pattern_t* p = cairo_pattern_create_for_surface((i % 2 ? shine : pattern).surface());
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_new_path(cr);
    circle(cr, cx, cy, 150);
    setSource(cr, paletteColours()[30]);
    cairo_fill(cr);
    // The outlines come last, over the fills, because neighbouring circles overlap and a later
    // fill would cover an earlier line.
    cairo_new_path(cr);
    petals(0);
    circle(cr, cx, cy, 150);
    setSource(cr, Rgb{20, 20, 20});
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Draws one tool around the current origin. In the popup look the parts sit at kToolPartPos and
// the whole is scaled; in the icon look they sit at the origin and scale is ignored, so callers
// scale through enter().
void toolView(Stage& st, const FrameBank& bank, int tool, int position, bool popupLook, double scale) {
    const P part = popupLook ? kToolPartPos : P{0, 0};
    if (popupLook) st.enter(0, 0, scale);
    if (tool >= 5) {
        // Pattern and shine tools are one ready image, not tinted layers: number 12 is
        // tool_pattern/tool_pattern12.png in the popup and tools/pattern/icon_pattern12.png as an
        // icon.
        const std::string kind = kindName(tool), n = std::to_string(imageNumber(tool, position));
        st.sprite(bank.get(popupLook ? "tool_" + kind + "/tool_" + kind + n + ".png" : "tools/" + kind + "/icon_" + kind + n + ".png"), part.x, part.y);
    } else {
        // Four layers from bottom to top. Colour and outline are tinted from two lists sharing one
        // position, so those lists must stay in step.
        st.sprite(bank.get(toolPartFrameName(tool, ToolPart::Base, !popupLook)), part.x, part.y);
        st.sprite(tinted(bank.get(toolPartFrameName(tool, ToolPart::Color, !popupLook)), paletteColours()[position]), part.x, part.y);
        st.sprite(tinted(bank.get(toolPartFrameName(tool, ToolPart::Outline, !popupLook)), outlineColours()[position]), part.x, part.y);
        st.sprite(bank.get(toolPartFrameName(tool, ToolPart::Gloss, !popupLook)), part.x, part.y);
    }
    if (popupLook) st.leave();
}

Surface overlay(const FrameBank& bank, const MockState& m, int w, int h) {
    Stage st(w, h);
    page(st, w, h);
    // The panel fills the height less 3 % at both ends: at 1080 the margin is 32.4 and the panel
    // is 1015.2 pixels high, whatever the width.
    const double margin = 0.03 * h, k = (h - 2 * margin) / kPanelH;
    st.enter(w - margin, h / 2.0, k, 1.0, 0.5, kPanelW, kPanelH);  // the panel's space
    const int pos = m.positions[m.tool];

    // Popups first: they sit behind the panel (negative depth).
    if (m.popup == Popup::Tools) {
        const Surface popup = bank.get("popups/popup_tools.png");
        st.sprite(popup, kToolsPopupPos.x, kToolsPopupPos.y, 1.0, 0.5);
        // Repeats the anchor used for the card, so the children count from its bottom left corner.
        // This lines up as long as the card image has the size kToolsPopupW × kToolsPopupH.
        st.enter(kToolsPopupPos.x, kToolsPopupPos.y, 1, 1.0, 0.5, kToolsPopupW, kToolsPopupH);
        for (int t = 0; t < kToolCount; ++t) {
            st.enter(kToolSlot(t).x, kToolSlot(t).y);
            // The chosen tool is drawn larger than the others.
            toolView(st, bank, t, m.positions[t], true, t == m.tool ? 1.05 : 0.9);
            st.leave();
        }
        // Drawn after the tools, so that it covers part of the card's content.
        st.sprite(bank.get("popups/popup_tools_front.png"), kToolsFrontPos.x, kToolsFrontPos.y);
        st.leave();
    }
    if (m.popup == Popup::Palette) {
        st.sprite(bank.get("popups/popup_palette.png"), kPalettePopupPos.x, kPalettePopupPos.y, 1.0, 0.5);
        st.enter(kPalettePopupPos.x, kPalettePopupPos.y, 1, 1.0, 0.5, kPalettePopupW, kPalettePopupH);
        const Surface swatch = bank.get("palette/swatch.png"), rim = bank.get("palette/swatch_rim.png");
        for (int i = 0; i < kPaletteSize; ++i) {
            const P c = kSwatch(i);
            // Patterns and shines have a finished image per position; colours share one swatch and
            // one rim, tinted anew each time.
            if (m.tool >= 5) {
                const std::string kind = kindName(m.tool);
                st.sprite(bank.get(kind + "s/palette_" + kind + std::to_string(imageNumber(m.tool, i)) + ".png"), c.x, c.y);
            } else {
                st.sprite(tinted(swatch, paletteColours()[i]), c.x, c.y);
                st.sprite(tinted(rim, outlineColours()[i]), c.x, c.y);
            }
        }
        // Comes after the whole grid, so no neighbouring swatch can cover the picker.
        st.sprite(bank.get("palette/color_picker.png"), kSwatch(pos).x, kSwatch(pos).y);
        st.leave();
    }

    // Anchored at its bottom left, the origin of the panel's space, and painted over the popup.
    st.sprite(bank.get("panel/panel.png"), 0, 0, 0, 0);
    const char* small[4] = {"btn_ok", "btn_screenshot", "btn_undo", "btn_delete"};
    // The last two, undo and delete, are drawn at 150 / 255, about 59 % opacity.
    for (int i = 0; i < 4; ++i)
        st.sprite(bank.get(std::string("buttons small/") + small[i] + ".png"), kSmallButton[i].x, kSmallButton[i].y, 0.5, 0.5, 1,
                  i >= 2 ? 150 / 255.0 : 1.0);

    // Tools button: well, the current tool's icon, the look on top.
    const bool toolsPressed = m.popup == Popup::Tools, palettePressed = m.popup == Popup::Palette;
    st.enter(kBigButton[0].x, kBigButton[0].y, 1, 0.5, 0.5, kBigButtonSize, kBigButtonSize);
    st.sprite(bank.get("buttons big/button_well.png"), kBigCentre.x, kBigCentre.y);
    st.enter(kBigCentre.x, kBigCentre.y);
    toolView(st, bank, m.tool, pos, false, 1);
    st.leave();
    st.sprite(bank.get(toolsPressed ? "buttons big/button_tools_pressed.png" : "buttons big/button_tools.png"), kBigCentre.x, kBigCentre.y);
    st.leave();

    // Palette button: well, the swatch with its rim or the pattern / shine image, the top look.
    st.enter(kBigButton[1].x, kBigButton[1].y, 1, 0.5, 0.5, kBigButtonSize, kBigButtonSize);
    st.sprite(bank.get("buttons big/button_well.png"), kBigCentre.x, kBigCentre.y);
    if (m.tool >= 5) {
        const std::string kind = kindName(m.tool);
        st.sprite(bank.get(kind + "s/button_palette_" + kind + std::to_string(imageNumber(m.tool, pos)) + ".png"), kBigCentre.x, kBigCentre.y);
    } else {
        st.sprite(tinted(bank.get("palette/swatch_big.png"), paletteColours()[pos]), kBigCentre.x, kBigCentre.y);
        st.sprite(tinted(bank.get("palette/swatch_big_rim.png"), outlineColours()[pos]), kBigCentre.x, kBigCentre.y);
    }
    st.sprite(bank.get(palettePressed ? "buttons big/button_palette_top_pressed.png" : "buttons big/button_palette_top.png"), kBigCentre.x, kBigCentre.y);
    st.leave();

    st.enter(kBigButton[2].x, kBigButton[2].y, 1, 0.5, 0.5, kBigButtonSize, kBigButtonSize);
    st.sprite(bank.get(m.eraser ? "buttons big/button_eraser_pressed.png" : "buttons big/button_eraser.png"), kBigCentre.x, kBigCentre.y);
    st.leave();
    // Closes the panel's space opened at the top.
    st.leave();
    // surface() returns a reference to the stage's member, so the image is moved out; nothing may
    // be drawn through st afterwards.
    return std::move(st.surface());
}

// Every frame of the overlay's own atlases (tools layer and the popups' cards) on a soft checkerboard, so
// transparent edges show.
Surface frameBoard(const fs::path& outDir) {
    const int w = 2400;
    int x = 20, y = 20, rowH = 0;
    std::vector<std::pair<Surface, std::pair<int, int>>> placed;
    // Reads the atlases itself because it has to list their frames, while FrameBank only answers
    // for a known name.
    for (const char* plist : {"drawing/tools-layer.plist", "drawing/popup-tools.plist", "drawing/popup-palette.plist"}) {
        const AtlasReader atlas(outDir / plist);
        for (const auto& [name, f] : atlas.frames()) {
            Surface img = atlas.image(name);
            if (!img.valid()) continue;
            // Frames fill rows from the left with gaps of 20. At x = 2000 a frame 400 wide would
            // reach 2400, past the limit of 2380, so it starts a new row below the tallest frame
            // of the current one.
            if (x + img.width() > w - 20) { x = 20; y += rowH + 20; rowH = 0; }
            placed.emplace_back(std::move(img), std::make_pair(x, y));
            x += f.sourceW + 20;
            rowH = std::max(rowH, f.sourceH);
        }
    }
    // The height is known only once everything is placed, which is why the images are collected
    // first and painted later.
    Surface s(w, y + rowH + 20);
    cairo_t* cr = s.cr();
    for (int j = 0; j < s.height(); j += 16)
        for (int i = 0; i < w; i += 16) {
            setSource(cr, ((i + j) / 16) % 2 ? hex(0xE8E4F0) : hex(0xF6F4FA));
            cairo_rectangle(cr, i, j, 16, 16);
            cairo_fill(cr);
        }
    for (const auto& [img, at] : placed) paintSurface(cr, img, at.first, at.second);
    return s;
}

// Some pattern and shine images of every kind, and the tool views of every tool in a few colours.
Surface toolsBoard(const FrameBank& bank) {
    Stage st(2400, 1000);
    cairo_t* cr = st.cr();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    setSource(cr, hex(0xF3F7FF));
    cairo_paint(cr);
    cairo_restore(cr);
    // Positions go up to 48, so the colour, outline, pattern and shine lists each need at least 49
    // entries.
    const int positions[6] = {0, 9, 23, 31, 40, 48};
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 6; ++i)
            for (int t = 0; t < kToolCount; ++t) {
                const int pos = positions[i];
                // Seven tools per position, 55 apart: the last one, i = 5 and t = 6, stands at 70
                // + 41 × 55 = 2325, inside the 2400 wide stage.
                const double x = 70 + (i * 7 + t) * 55.0, y = row ? 80 : 560;
                if (row == 0) {
                    st.enter(x * 1.0, y - 340, 0.52);
                    toolView(st, bank, t, pos, true, 1.0);
                    st.leave();
                } else {
                    st.enter(x, y + 150, 0.3);
                    toolView(st, bank, t, pos, false, 1.0);
                    st.leave();
                }
            }
    // The palette images of the first positions, both kinds, at full size.
    for (int i = 0; i < 12; ++i) {
        for (int kind = 0; kind < 2; ++kind) {
            // Kind 0 is the pattern tool and kind 1 the shine tool, whose images stand higher
            // because y points up.
            const int tool = kind ? 5 : 6;
            const std::string name = kindName(tool);
            st.sprite(bank.get(name + "s/palette_" + name + std::to_string(imageNumber(tool, i)) + ".png"), 80 + i * 100, 460 + kind * 100);
            st.sprite(bank.get(name + "s/button_palette_" + name + std::to_string(imageNumber(tool, i)) + ".png"), 1300 + i * 90, 460 + kind * 150, 0.5, 0.5, 0.62);
        }
    }
    return std::move(st.surface());
}

}  // namespace

std::vector<std::pair<std::string, Surface>> overlayMockupSections(const BuildContext& ctx) {
    // One bank serves all the screens, so its atlases are opened once.
    const FrameBank bank(ctx.outDir);
    std::vector<std::pair<std::string, Surface>> out;
    MockState tools;
    tools.tool = 2;
    tools.popup = Popup::Tools;
    out.emplace_back("overlay-tools", overlay(bank, tools, 1920, 1080));
    MockState palette;
    palette.tool = 0;
    palette.positions[0] = 11;
    palette.popup = Popup::Palette;
    out.emplace_back("overlay-palette", overlay(bank, palette, 1920, 1080));
    MockState patterns;
    patterns.tool = 6;
    patterns.positions[6] = 17;
    patterns.popup = Popup::Palette;
    out.emplace_back("overlay-patterns", overlay(bank, patterns, 1920, 1080));
    MockState shines;
    shines.tool = 5;
    shines.positions[5] = 26;
    shines.popup = Popup::Palette;
    // A 4:3 screen. The panel keeps its size, which follows the height, and takes up a larger
    // share of the width.
    out.emplace_back("overlay-shines", overlay(bank, shines, 1440, 1080));
    MockState eraser;
    eraser.tool = 6;
    eraser.positions[6] = 3;
    eraser.eraser = true;
    // A wide 20:9 screen with no popup, showing the pressed eraser beside both unpressed big
    // buttons.
    out.emplace_back("overlay-eraser", overlay(bank, eraser, 2400, 1080));
    out.emplace_back("tools", toolsBoard(bank));
    out.emplace_back("frames", frameBoard(ctx.outDir));
    return out;
}

}  // namespace assetgen::drawart
