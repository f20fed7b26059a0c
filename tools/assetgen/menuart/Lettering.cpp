#include "tools/assetgen/menuart/Lettering.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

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

// cairo faces over FreeType faces opened from the files the engine's layout chose. Kept for the
// process (cairo's caches may refer to them until exit); used under textMutex only.
class CairoFaces {
public:
    cairo_font_face_t* face(const engine::FontFaceInfo& info) {
        const std::string key = info.path + "#" + std::to_string(info.index);
        if (auto it = _faces.find(key); it != _faces.end()) return it->second;
        if (!_lib && FT_Init_FreeType(&_lib) != 0) return nullptr;
        FT_Face ft = nullptr;
        if (FT_New_Face(_lib, info.path.c_str(), info.index, &ft) != 0) {
            std::fprintf(stderr, "assetgen: menuart: cannot open font %s\n", info.path.c_str());
            return _faces[key] = nullptr;
        }
        cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ft, 0);
        static cairo_user_data_key_t ownerKey;
        cairo_font_face_set_user_data(cf, &ownerKey, ft, [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
        return _faces[key] = cf;
    }

private:
    FT_Library _lib = nullptr;
    std::map<std::string, cairo_font_face_t*> _faces;
};

CairoFaces& cairoFaces() {
    static auto* faces = new CairoFaces;  // never destroyed: see above
    return *faces;
}

engine::TextStyle styleFor(const TextLook& look, double size, double wrapWidth) {
    engine::TextStyle style;
    style.font = engine::FontSpec::family(look.family, static_cast<float>(size), true);
    style.hAlign = engine::TextHAlignment::CENTER;
    style.language = look.language;
    if (wrapWidth > 0) style.dimensions = engine::Size(static_cast<float>(wrapWidth), 0);
    return style;
}

double widestLine(const engine::TextLayout& layout) {
    double w = 0;
    for (const auto& line : layout.lines()) w = std::max(w, static_cast<double>(line.width));
    return w;
}

bool isIdeographic(char32_t c) {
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
    for (double scale = 1.0; scale >= look.minScale - 1e-9; scale -= 0.04) {
        const double size = look.size * scale;
        auto fits = [&](const engine::TextLayout& l) {
            return (look.maxWidth <= 0 || widestLine(l) <= look.maxWidth) &&
                   (look.maxHeight <= 0 || l.size().height <= look.maxHeight);
        };
        last = engine::TextLayout::create(utf8, styleFor(look, size, 0));
        if (fits(last)) return last;
        if (look.maxLines > 1 && look.maxWidth > 0 && scale <= look.wrapBelowScale + 1e-9) {
            // Balanced lines first (no lone word or letter on the last line), then the full width.
            const double single = widestLine(last);
            const int lines = std::max(2, static_cast<int>(std::ceil(single / look.maxWidth)));
            for (double width : {std::min(look.maxWidth, single / lines * 1.08), std::min(look.maxWidth, single / lines * 1.2),
                                 std::min(look.maxWidth, single / lines * 1.35), look.maxWidth}) {
                engine::TextLayout l = engine::TextLayout::create(utf8, styleFor(look, size, width));
                if (!l.empty() && static_cast<int>(l.lines().size()) <= look.maxLines && fits(l) &&
                    breaksBetweenWords(utf8, l))
                    return l;
            }
        }
    }
    return last;
}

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
    // An unbounded target: glyph paths are kept whatever their position.
    cairo_surface_t* scratch = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
    cairo_t* cr = cairo_create(scratch);
    cairo_surface_destroy(scratch);  // the context keeps it alive
    struct Done {
        cairo_t* c;
        ~Done() { cairo_destroy(c); }
    } done{cr};
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    auto& lib = engine::FontLibrary::getInstance();
    for (const auto& g : layout.glyphs()) {
        cairo_font_face_t* face = cairoFaces().face(lib.info(g.face));
        if (!face) return false;
        cairo_set_font_face(cr, face);
        cairo_set_font_size(cr, layout.fontSize());
        cairo_glyph_t glyph{g.glyph, g.x + margin, g.y + margin};
        cairo_glyph_path(cr, &glyph, 1);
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
    const double margin = std::ceil(rings + 2 * look.shadowBlur + std::abs(look.shadowDy) + 4);
    Outline outline;
    if (!buildOutline(utf8, look, margin, outline)) return {};
    const int w = static_cast<int>(std::ceil(outline.width + 2 * margin));
    const int h = static_cast<int>(std::ceil(outline.height + 2 * margin));

    auto silhouette = [&](cairo_t* cr, double ring) {
        cairo_new_path(cr);
        cairo_append_path(cr, outline.path);
        if (ring > 0) {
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
        Surface shape = Surface::a8(w, h);
        {
            Pen s(shape);
            cairo_set_source_rgba(s, 0, 0, 0, 1);
            silhouette(s, rings);
        }
        paintShadow(cr, shape, 0, look.shadowDy, look.shadowBlur, look.shadowColor, look.shadowAlpha);
    }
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
        cairo_rectangle(cr, 0, line.top, w, line.baseline - line.top + line.ascent);
        cairo_clip(cr);
        setVerticalGradient(cr, line.baseline - 0.75 * line.ascent, line.baseline, look.fillTop, look.fillBottom);
        cairo_new_path(cr);
        cairo_append_path(cr, outline.path);
        cairo_fill_preserve(cr);
        if (look.gloss > 0) {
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
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    const PixelRect r = opaqueBounds(out);
    if (r.w == 0) return {};
    return crop(out, r);
}

}  // namespace assetgen::menuart
