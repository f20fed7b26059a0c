/*
 * Draws preview pictures of the art and writes them as PNG files. writeContactSheet first gathers
 * named surfaces in a vector: the overlay mockups, two tile grids, the stamp board and a board of
 * single images. Then overview stacks them all at half size into one sheet. The parallel part
 * starts only after that and does nothing but encode and write, each job reading a different
 * finished surface.
 */
#include "tools/assetgen/drawart/ContactSheet.h"

#include "tools/assetgen/Parallel.h"
#include "tools/assetgen/drawart/Colours.h"
#include "tools/assetgen/drawart/OverlayArt.h"
#include "tools/assetgen/drawart/OverlayMockup.h"
#include "tools/assetgen/drawart/Patterns.h"
#include "tools/assetgen/drawart/PermissionPopup.h"
#include "tools/assetgen/drawart/Rng.h"
#include "tools/assetgen/drawart/Shapes.h"
#include "tools/assetgen/drawart/Shines.h"
#include "tools/assetgen/drawart/Stamps.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace assetgen::drawart {

namespace {

// A 3 × 5 pixel font for the numbers and letters of the labels (no font files involved, so the
// sheet is the same on every machine).
const char* glyph(char c) {
    // Each string holds exactly fifteen cells, which label reads without checking the length. A
    // character with no case of its own gets the default box, so the result is never null.
    switch (c) {
        case '0': return "111101101101111";
        case '1': return "010110010010111";
        case '2': return "111001111100111";
        case '3': return "111001111001111";
        case '4': return "101101111001001";
        case '5': return "111100111001111";
        case '6': return "111100111101111";
        case '7': return "111001010010010";
        case '8': return "111101111101111";
        case '9': return "111101111001111";
        case '.': return "000000000000010";
        case '-': return "000000111000000";
        case ' ': return "000000000000000";
        default: return "111101101101111";
    }
}

void label(cairo_t* cr, const std::string& text, double x, double y, double px, Rgb c) {
    setSource(cr, c);
    for (size_t i = 0; i < text.size(); ++i) {
        const char* g = glyph(text[i]);
        // Cell j sits in column j % 3 and row j / 3, so j = 7 is column 1 of row 2, the middle.
        // Characters advance by four cells, three for the glyph and one for the gap.
        for (int j = 0; j < 15; ++j)
            if (g[j] == '1') cairo_rectangle(cr, x + (i * 4 + j % 3) * px, y + (j / 3) * px, px, px);
    }
    // The cells of the whole text form one path, so a single fill paints them all.
    cairo_fill(cr);
}

Surface tileGrid(int count, int tile, const std::function<Surface(int)>& make) {
    // A grid cell holds the tile 2 × 2, which makes a bad seam visible, plus 24 pixels for the
    // number and the gap. The row count rounds up: 49 tiles give 55 / 7 = 7 rows, 50 would give 8.
    const int cell = 2 * tile + 24, cols = 7, rows = (count + cols - 1) / cols;
    Surface s(cols * cell + 24, rows * cell + 24);
    cairo_t* cr = s.cr();
    setSource(cr, hex(0xF4F1EC));
    cairo_paint(cr);
    for (int n = 0; n < count; ++n) {
        const Surface t = make(n);
        const double x = 24 + (n % cols) * cell, y = 24 + (n / cols) * cell;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) paintSurface(cr, t, x + i * tile, y + j * tile);
        // make gets the number from 0, the label shows it from 1, as in the file names.
        label(cr, std::to_string(n + 1), x, y + 2 * tile + 4, 3, hex(0x333333));
    }
    return s;
}

// Stamps of every folder on a dark board, then sample strokes drawn the way the page draws them
// (same spacing rules, tinted, on white).
Surface stampsSection() {
    const auto& folders = brushFolders();
    const int colW = 140, rowH = 130;
    const int boardH = static_cast<int>(folders.size()) * rowH / 3 + 40;
    // Three folder blocks of five 140 px columns stand side by side, 2140 px with the margins. The
    // extra 700 px below the board take the five sample strokes.
    Surface s(5 * colW * 3 + 40, boardH + 700);
    cairo_t* cr = s.cr();
    setSource(cr, hex(0x2E3440));
    cairo_rectangle(cr, 0, 0, s.width(), boardH);
    cairo_fill(cr);
    for (size_t f = 0; f < folders.size(); ++f) {
        const double scale = brushFolderScale(folders[f]);
        // Folder 4, for example, lands in block 1 of row 1, at x = 20 + 700 = 720 and y = 20 + 130
        // = 150.
        const double bx = 20 + (f % 3) * 5 * colW, by = 20 + (f / 3) * rowH;
        label(cr, folders[f], bx, by, 3, hex(0xD8DEE9));
        int k = 0;
        for (const auto& info : stampKinds()) {
            const Surface st = renderStamp(info.kind, scale);
            paintSurface(cr, st, bx + 20 + k * colW * 0.95, by + 22);
            ++k;
        }
    }
    // Sample strokes at scale 1.0.
    setSource(cr, Rgb{255, 255, 255});
    cairo_rectangle(cr, 0, boardH, s.width(), 700);
    cairo_fill(cr);
    const Rgb colours[5] = {paletteColours()[0], paletteColours()[3], paletteColours()[5], paletteColours()[9], paletteColours()[28]};
    Rng rng(5);
    for (int k = 0; k < 5; ++k) {
        // Takes the first five kinds, so stampKinds() must hold at least five entries.
        const auto& info = stampKinds()[k];
        const Surface st = renderStamp(info.kind, 1.0);
        const double w = st.width();
        const double y0 = boardH + 70 + k * 125;
        // A starting point this far away lets the first sample pass the spacing test, so every
        // stroke begins with a stamp.
        double lastX = -1e9, lastY = -1e9;
        // The least distance between two stamps, in pixels: a 50 px wide brush stamps about every
        // 10 px, a spray of that width every 25 px, the other kinds every 2 px.
        const double spacing = (info.kind == Stamp::Brush) ? 0.2 * w : (info.kind == Stamp::Spray) ? 0.5 * w : 2.0;
        // One step moves x by about 1 px (2020 × 0.0005), finer than the smallest spacing of 2 px.
        // Coarser steps would stretch the gaps between stamps.
        for (double t = 0; t <= 1.0; t += 0.0005) {
            const double x = 60 + t * (s.width() - 120), y = y0 + 35 * std::sin(t * 9);
            if (std::hypot(x - lastX, y - lastY) < spacing) continue;
            lastX = x;
            lastY = y;
            const Rgb c = info.kind == Stamp::Pattern ? Rgb{40, 40, 40} : colours[k];
            auto stamp = [&](double px, double py, double sc, double opacity) {
                cairo_save(cr);
                cairo_translate(cr, px, py);
                cairo_scale(cr, sc, sc);
                setSource(cr, c, opacity);
                // Only the stamp's alpha is used, the colour comes from the source set before it.
                // Half the width is taken off both ways, so the stamp must be square to sit
                // centred on the point.
                cairo_mask_surface(cr, st.surface(), -w / 2, -w / 2);
                cairo_restore(cr);
            };
            if (info.kind == Stamp::Spray) {
                const int dots = 1 + static_cast<int>(rng.next() & 1);
                for (int d = 0; d < dots; ++d) {
                    // With w = 40 the dots fall 18 to 60 px from the stroke. The order of the
                    // draws (distance, angle, scale) is part of the picture: swapping them changes
                    // the scatter.
                    const double R = 1.5 * w, r = rng.range(0.3 * R, R), a = rng.range(0, 2 * kPi);
                    const double sc = rng.range(0.3, 1.2);
                    // Small dots are the denser ones: scale 0.3 gives 50 / 255, 0.75 gives 27.5
                    // cut to 27 / 255, and 1.2 gives 5 / 255.
                    const double op = std::clamp(std::trunc(((sc - 0.3) / (0.3 - 1.2) + 1) * 45 + 5), 5.0, 50.0) / 255.0;
                    stamp(x - std::sin(a) * r, y + std::cos(a) * r, sc, op);
                }
            } else {
                stamp(x, y, 1.0, 1.0);
            }
        }
    }
    return s;
}

Surface miscSection() {
    Surface s(kPermissionPopupWidth + 80, kPermissionPopupHeight + 420);
    cairo_t* cr = s.cr();
    setSource(cr, hex(0x8FB8DE));
    cairo_paint(cr);
    const Surface popup = renderPermissionPopup();
    paintSurface(cr, popup, 40, 40);
    setSource(cr, hex(0x2E3440));
    cairo_rectangle(cr, 40, kPermissionPopupHeight + 80, 700, 300);
    cairo_fill(cr);
    const Surface circleImg = renderWhiteCircle();
    paintSurface(cr, circleImg, 60, kPermissionPopupHeight + 102);
    const Surface starImg = renderParticleStar();
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 380 + i * 110, kPermissionPopupHeight + 200);
        cairo_scale(cr, 1.2, 1.2);
        setSource(cr, patternParticleColours()[i * 7 + 3]);
        // The offset of -32 centres a 64 px star on the translated origin. As a mask it takes the
        // particle colours of patterns 3, 10 and 17; the copy painted after the loop shows its own
        // pixels.
        cairo_mask_surface(cr, starImg.surface(), -32, -32);
        cairo_restore(cr);
    }
    paintSurface(cr, starImg, 420, kPermissionPopupHeight + 280);
    return s;
}

// The sections one under another at half size: everything at a glance.
Surface overview(const std::vector<std::pair<std::string, Surface>>& sections) {
    int w = 0, h = 0;
    for (const auto& [name, p] : sections) {
        // Odd sizes round up, so 701 px become 351 and no edge is cut. The height added here must
        // match the step of y in the drawing loop below.
        w = std::max(w, (p.width() + 1) / 2);
        h += (p.height() + 1) / 2 + 8;
    }
    Surface s(w, h);
    cairo_t* cr = s.cr();
    setSource(cr, hex(0xFFFFFF));
    cairo_paint(cr);
    int y = 0;
    for (const auto& [name, p] : sections) {
        cairo_save(cr);
        cairo_translate(cr, 0, y);
        cairo_scale(cr, 0.5, 0.5);
        // Cairo ties a source to the transformation in force when it is set, so this has to follow
        // the translate and scale. The filter belongs to this new source and therefore comes after
        // it.
        cairo_set_source_surface(cr, p.surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        y += (p.height() + 1) / 2 + 8;
    }
    return s;
}

// The sheet is for people, not for the game: a quick, light compression keeps it cheap to write
// (the tree's own files use the tool's fixed, strongest settings).
std::string previewPng(const Surface& s) {
    const auto rgba = s.straightRgba();
    return encodePng(rgba.data(), s.width(), s.height(), 2);
}

}  // namespace

bool writeContactSheet(const BuildContext& ctx, const fs::path& path) {
    std::vector<std::pair<std::string, Surface>> sections;
    for (auto& [name, surface] : overlayMockupSections(ctx)) sections.emplace_back(name, std::move(surface));
    sections.emplace_back("patterns", tileGrid(kPatternCount, kPatternBaseTile, [](int n) { return renderPatternTile(n, kPatternBaseTile); }));
    sections.emplace_back("shines", tileGrid(kShineCount, kShineTile, [](int n) { return renderShineTile(n, kShineTile); }));
    sections.emplace_back("stamps", stampsSection());
    sections.emplace_back("misc", miscSection());
    const Surface all = overview(sections);
    // Encoding is most of the cost; each image is its own surface, so they encode side by side.
    const fs::path partsDir = path.parent_path() / path.stem();
    // One job more than there are sections: with 12 sections, jobs 0 to 11 write those and job 12
    // writes the sheet.
    const int count = static_cast<int>(sections.size()) + 1;
    return parallelFor(count, ctx.jobs, [&](int i) {
        if (i == count - 1) return writeFileIfChanged(path, previewPng(all));
        // The folder is the sheet's path without its extension, so "drawing-art.png" puts its
        // sections into "drawing-art/" beside it.
        return writeFileIfChanged(partsDir / (sections[i].first + ".png"), previewPng(sections[i].second));
    });
}

}  // namespace assetgen::drawart
