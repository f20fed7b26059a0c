/*
 * Turns a string into a trimmed picture. renderText has buildOutline lay out the words and collect
 * their glyphs into one cairo path, then paints shadow, outer ring, inner ring and fill from that
 * path, back to front. Work on the engine's layout and on FreeType happens inside buildOutline
 * under textMutex; afterwards only the copied path and line metrics are used, so threads can paint
 * side by side. The path and the line positions already include the margin that leaves room for
 * rings and shadow.
 */
#include "tools/assetgen/menuart/Lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace assetgen::menuart {

namespace {

std::mutex& textMutex() {
    static std::mutex m;
    return m;
}

// FreeType faces opened from the files the engine's layout chose, kept for the process and used
// under textMutex only. Glyph outlines go straight into cairo paths, so no cairo font state is
// made (cairo's font caches would outlive the faces at exit).
class GlyphOutlines {
public:
    FT_Face face(const engine::FontFaceInfo& info) {
        // One font file can hold several faces, so the index is part of the key.
        const std::string key = info.path + "#" + std::to_string(info.index);
        if (auto it = _faces.find(key); it != _faces.end()) return it->second;
        // A failed library start is not remembered, so the next glyph tries again.
        if (!_lib && FT_Init_FreeType(&_lib) != 0) return nullptr;
        FT_Face ft = nullptr;
        if (FT_New_Face(_lib, info.path.c_str(), info.index, &ft) != 0) {
            std::fprintf(stderr, "assetgen: menuart: cannot open font %s\n", info.path.c_str());
            ft = nullptr;
        }
        // A null face is stored too, so a font that cannot be opened is reported once and later
        // lookups return null at once.
        return _faces[key] = ft;
    }

    // Appends the glyph's outline at pen position (x, y) (y down) and em size `size` pixels.
    bool append(cairo_t* cr, FT_Face face, uint32_t glyph, double x, double y, double size) {
        // Without scaling the outline stays in font units, so one face serves all text sizes and
        // Sink does the scaling.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
        if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return true;  // nothing to draw
        // At size 96 with 2048 units per em the scale is 0.046875, so a point 1024 units above the
        // baseline lands 48 pixels above y.
        Sink sink{cr, x, y, size / face->units_per_EM, 0, 0};
        FT_Outline_Funcs funcs{};
        funcs.move_to = [](const FT_Vector* to, void* u) {
            auto* k = static_cast<Sink*>(u);
            // FreeType does not announce the end of a contour, so the previous one is closed when
            // the next begins, and the last after the decomposition. Open contours would get line
            // caps instead of joins in the ring strokes.
            cairo_close_path(k->cr);
            cairo_move_to(k->cr, k->px(to), k->py(to));
            k->lastX = to->x, k->lastY = to->y;
            return 0;
        };
        funcs.line_to = [](const FT_Vector* to, void* u) {
            auto* k = static_cast<Sink*>(u);
            cairo_line_to(k->cr, k->px(to), k->py(to));
            k->lastX = to->x, k->lastY = to->y;
            return 0;
        };
        funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* u) {
            // The quadratic curve as a cubic: control points two thirds of the way to c.
            auto* k = static_cast<Sink*>(u);
            // The callback is not given the curve's start, hence lastX and lastY. A curve from 0
            // over 300 to 600 gets its control points at 200 and 400.
            const double x0 = k->lastX, y0 = k->lastY;
            const FT_Vector c1{static_cast<FT_Pos>(x0 + 2.0 / 3 * (c->x - x0)), static_cast<FT_Pos>(y0 + 2.0 / 3 * (c->y - y0))};
            const FT_Vector c2{static_cast<FT_Pos>(to->x + 2.0 / 3 * (c->x - to->x)),
                               static_cast<FT_Pos>(to->y + 2.0 / 3 * (c->y - to->y))};
            cairo_curve_to(k->cr, k->px(&c1), k->py(&c1), k->px(&c2), k->py(&c2), k->px(to), k->py(to));
            k->lastX = to->x, k->lastY = to->y;
            return 0;
        };
        funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* u) {
            auto* k = static_cast<Sink*>(u);
            cairo_curve_to(k->cr, k->px(c1), k->py(c1), k->px(c2), k->py(c2), k->px(to), k->py(to));
            k->lastX = to->x, k->lastY = to->y;
            return 0;
        };
        const bool ok = FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink) == 0;
        cairo_close_path(cr);
        return ok;
    }

private:
    // Reaches the callbacks through FreeType's user pointer, because they must be plain function
    // pointers and so cannot capture anything.
    struct Sink {
        cairo_t* cr;
        double x, y, scale;
        double lastX, lastY;  // font units
        double px(const FT_Vector* v) const { return x + v->x * scale; }
        // Font units grow upwards and cairo's y grows downwards, hence the minus.
        double py(const FT_Vector* v) const { return y - v->y * scale; }
    };
    FT_Library _lib = nullptr;
    std::map<std::string, FT_Face> _faces;
};

GlyphOutlines& glyphOutlines() {
    static auto* outlines = new GlyphOutlines;  // kept for the process, like the engine's fonts
    return *outlines;
}

engine::TextStyle styleFor(const TextLook& look, double size, double wrapWidth) {
    engine::TextStyle style;
    style.font = engine::FontSpec::family(look.family, static_cast<float>(size), true);
    style.hAlign = engine::TextHAlignment::CENTER;
    style.language = look.language;
    // The height stays 0 because fittedLayout checks the height limit itself. A wrapWidth of 0
    // sets no dimensions at all, which is the single-line trial.
    if (wrapWidth > 0) style.dimensions = engine::Size(static_cast<float>(wrapWidth), 0);
    return style;
}

double widestLine(const engine::TextLayout& layout) {
    double w = 0;
    for (const auto& line : layout.lines()) w = std::max(w, static_cast<double>(line.width));
    return w;
}

bool isIdeographic(char32_t c) {
    // Kana, ideographs, CJK punctuation and full-width forms. Hangul lies outside these ranges, so
    // a Korean line has to end after a space or hyphen.
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

// True when every line ends where the words allow it (after a space or a hyphen, or between
// ideographs), not in the middle of a word that was too long for the line.
bool breaksBetweenWords(const std::string& utf8, const engine::TextLayout& layout) {
    std::u32string cps;
    std::vector<uint32_t> offsets;
    engine::decodeUtf8(utf8, cps, &offsets);
    const auto& lines = layout.lines();
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        // textEnd is compared with byte offsets, so it is turned into a code point index first. In
        // "ab cd" an end of 3 gives k = 3 and the space before it allows the break; "abcd" with an
        // end of 2 splits b from c and is refused.
        const uint32_t end = lines[i].textEnd;
        size_t k = 0;
        while (k < offsets.size() && offsets[k] < end) ++k;  // k: the first code point after the break
        if (k == 0 || k >= cps.size()) continue;
        const char32_t before = cps[k - 1], after = cps[k];
        if (before == U' ' || before == U'-' || before == 0x3000) continue;
        if (isIdeographic(before) && isIdeographic(after)) continue;
        return false;
    }
    return true;
}

// The layout that fits the look's limits (see TextLook), or the smallest one tried.
engine::TextLayout fittedLayout(const std::string& utf8, const TextLook& look) {
    engine::TextLayout last;
    // The tolerance keeps rounding in the repeated subtraction from losing the last step. A
    // minScale of 0.4 gives sixteen sizes down to 0.40; the default 0.35 ends at 0.36.
    for (double scale = 1.0; scale >= look.minScale - 1e-9; scale -= 0.04) {
        const double size = look.size * scale;
        auto fits = [&](const engine::TextLayout& l) {
            return (look.maxWidth <= 0 || widestLine(l) <= look.maxWidth) &&
                   (look.maxHeight <= 0 || l.size().height <= look.maxHeight);
        };
        last = engine::TextLayout::create(utf8, styleFor(look, size, 0));
        // One line is tried before wrapping at each size. If nothing fits, the result is this
        // single line at the smallest size.
        if (fits(last)) return last;
        if (look.maxLines > 1 && look.maxWidth > 0 && scale <= look.wrapBelowScale + 1e-9) {
            // Balanced lines first (no lone word or letter on the last line), then the full width.
            const double single = widestLine(last);
            const int lines = std::max(2, static_cast<int>(std::ceil(single / look.maxWidth)));
            for (double width : {std::min(look.maxWidth, single / lines * 1.08), std::min(look.maxWidth, single / lines * 1.2),
                                 std::min(look.maxWidth, single / lines * 1.35), look.maxWidth}) {
                engine::TextLayout l = engine::TextLayout::create(utf8, styleFor(look, size, width));
                // A refused width leads to the next wider one and then to a smaller size, so an
                // overlong word shrinks the text instead of being cut.
                if (!l.empty() && static_cast<int>(l.lines().size()) <= look.maxLines && fits(l) &&
                    breaksBetweenWords(utf8, l))
                    return l;
            }
        }
    }
    return last;
}

// Owns its path and frees it in the destructor, so pass it by reference and do not copy it. width
// and height are without the margin.
struct Outline {
    cairo_path_t* path = nullptr;
    double width = 0, height = 0;
    struct Line {
        double top, baseline, ascent;
    };
    std::vector<Line> lines;
    ~Outline() {
        if (path) cairo_path_destroy(path);
    }
};

// Lays the text out and turns its glyphs into one path with the box's top-left at (margin, margin).
bool buildOutline(const std::string& utf8, const TextLook& look, double margin, Outline& out) {
    std::lock_guard<std::mutex> lock(textMutex());
    const engine::TextLayout layout = fittedLayout(utf8, look);
    if (layout.empty()) {
        std::fprintf(stderr, "assetgen: menuart: no glyphs for \"%s\" in %s\n", utf8.c_str(), look.family.c_str());
        return false;
    }
    // An unbounded target: paths are kept whatever their position.
    cairo_surface_t* scratch = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
    cairo_t* cr = cairo_create(scratch);
    cairo_surface_destroy(scratch);  // the context keeps it alive
    // Frees the context on the early return as well, and with it the scratch surface.
    struct Done {
        cairo_t* c;
        ~Done() { cairo_destroy(c); }
    } done{cr};
    auto& lib = engine::FontLibrary::getInstance();
    for (const auto& g : layout.glyphs()) {
        FT_Face face = glyphOutlines().face(lib.info(g.face));
        // One face that cannot be opened or one glyph that fails to load rejects the whole text.
        // The size comes from the layout, since fitting may have made it smaller than look.size.
        if (!face || !glyphOutlines().append(cr, face, g.glyph, g.x + margin, g.y + margin, layout.fontSize())) {
            std::fprintf(stderr, "assetgen: menuart: cannot outline a glyph of \"%s\"\n", utf8.c_str());
            return false;
        }
    }
    out.path = cairo_copy_path(cr);
    out.width = layout.size().width;
    out.height = layout.size().height;
    for (const auto& line : layout.lines())
        out.lines.push_back({line.top + margin, line.baseline + margin, line.ascent});
    return true;
}

}  // namespace

Surface renderText(const std::string& utf8, const TextLook& look) {
    const double rings = look.innerRing + look.outerRing;
    // For the pack titles this is 13 for the rings, 12 for the blur, 6 for the offset and 4 spare,
    // so 35 pixels a side; the unused part is cropped at the end.
    const double margin = std::ceil(rings + 2 * look.shadowBlur + std::abs(look.shadowDy) + 4);
    Outline outline;
    if (!buildOutline(utf8, look, margin, outline)) return {};
    const int w = static_cast<int>(std::ceil(outline.width + 2 * margin));
    const int h = static_cast<int>(std::ceil(outline.height + 2 * margin));

    auto silhouette = [&](cairo_t* cr, double ring) {
        cairo_new_path(cr);
        cairo_append_path(cr, outline.path);
        if (ring > 0) {
            // A stroke is centred on the path, so twice the ring width reaches ring pixels beyond
            // the letters. The fill that follows covers the middle of strokes thicker than the
            // ring.
            cairo_set_line_width(cr, 2 * ring);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    };

    Surface out = Surface::argb(w, h);
    Pen cr(out);
    if (look.shadowAlpha > 0) {
        // The shadow is cast by the letters with both rings. The inner block ends the Pen before
        // paintShadow reads the shape.
        Surface shape = Surface::a8(w, h);
        {
            Pen s(shape);
            cairo_set_source_rgba(s, 0, 0, 0, 1);
            silhouette(s, rings);
        }
        paintShadow(cr, shape, 0, look.shadowDy, look.shadowBlur, look.shadowColor, look.shadowAlpha);
    }
    // Drawn at the full width of both rings; the inner ring then covers its middle. With 4 and 9
    // the outer one is 13 wide and 9 stay visible.
    if (look.outerRing > 0) {
        setColor(cr, look.outerRingColor);
        silhouette(cr, rings);
    }
    if (look.innerRing > 0) {
        setColor(cr, look.innerRingColor);
        silhouette(cr, look.innerRing);
    }
    // The fill: a gradient per line from the letters' top to the baseline.
    for (const auto& line : outline.lines) {
        cairo_save(cr);
        // The whole path is filled once per line but clipped to that line's band, so the gradient
        // starts afresh. The band reaches one ascent below the baseline to take in descenders.
        cairo_rectangle(cr, 0, line.top, w, line.baseline - line.top + line.ascent);
        cairo_clip(cr);
        setVerticalGradient(cr, line.baseline - 0.75 * line.ascent, line.baseline, look.fillTop, look.fillBottom);
        cairo_new_path(cr);
        cairo_append_path(cr, outline.path);
        cairo_fill_preserve(cr);
        if (look.gloss > 0) {
            // Clipping to the letters keeps the light inside them. With an ascent of 100 it starts
            // 80 above the baseline and has faded out 35 above it.
            cairo_clip(cr);
            const double top = line.baseline - 0.8 * line.ascent;
            cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, line.baseline - 0.35 * line.ascent);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, look.gloss);
            cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 1, 1, look.gloss * 0.6);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
            cairo_set_source(cr, p);
            cairo_pattern_destroy(p);
            cairo_paint(cr);
        }
        // cairo_restore does not bring back or drop a path, so the one kept by the fill is cleared
        // here before the next line's rectangle.
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    const PixelRect r = opaqueBounds(out);
    if (r.w == 0) return {};
    return crop(out, r);
}

}  // namespace assetgen::menuart
