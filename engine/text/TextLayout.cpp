/*
 * Turns UTF-8 text and a style into lines of positioned glyphs. TextLayout::create makes a
 * short-lived builder whose build() normalises the text into paragraphs, lays out each one, then
 * stacks and aligns the lines. Within a paragraph the order is levels, scripts, fonts, shaping,
 * line breaking and finally emitLine, which puts runs in visual order. Indices count code points
 * inside the paragraph until emitLine maps them back to byte offsets of the input. Lines wait in
 * _lines with positions relative to themselves, because alignment needs the widest line and the
 * total height.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <fribidi.h>
#include <hb.h>

#include "engine/base/Log.h"
#include "engine/text/FontInternal.h"
#include "engine/text/TextBreaks.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

constexpr size_t kMaxCodePoints = 65536;  // longer texts are cut (no label shows that much)
constexpr float kMaxFontSize = 4096;      // pixels
constexpr float kMaxBoxSide = 1.0e6f;     // pixels; the rasteriser has its own, smaller limit
// Starting value of the counter whose address goes to fallbackFor; the paragraphs of one layout
// share it.
constexpr int kFallbackQueriesPerLayout = 16;

// Invisible characters that covers() skips, so that a font without a glyph for a joiner or
// variation selector is not rejected.
bool isDefaultIgnorable(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x180B && c <= 0x180F) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || (c >= 0xE0000 && c <= 0xE0FFF);
}

bool isNeutralScript(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// NaN, infinity, zero and negative values become 0, which build() reads as "no limit on this
// side".
float sanitized(float v, float max) { return std::isfinite(v) && v > 0 ? std::min(v, max) : 0.0f; }

CjkVariant cjkVariantFor(const std::string& language, std::u32string_view text) {
    std::string lang;
    // Brings tags to one form before the prefix tests: "zh_TW" becomes "zh-tw". The cast to
    // unsigned char is needed because tolower is undefined for negative values.
    for (char c : language) lang.push_back(c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    auto starts = [&](const char* prefix) { return lang.rfind(prefix, 0) == 0; };
    if (starts("ja")) return CjkVariant::Japanese;
    if (starts("ko")) return CjkVariant::Korean;
    if (lang == "zh" || starts("zh-hant") || starts("zh-tw") || starts("zh-hk") || starts("zh-mo"))
        return CjkVariant::TraditionalChinese;  // the game's "zh" is traditional Chinese
    if (starts("zh")) return CjkVariant::SimplifiedChinese;
    // No Chinese, Japanese or Korean language was given, so the text decides: the first kana or
    // Hangul found wins. Han characters alone do not tell, and end in the simplified default.
    for (char32_t c : text) {
        if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9D))
            return CjkVariant::Japanese;
        if ((c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F))
            return CjkVariant::Korean;
    }
    return CjkVariant::SimplifiedChinese;
}

}  // namespace

// Builds one TextLayout; holds the per-call state so the steps read as plain functions.
class TextLayoutBuilder {
public:
    // Keeps a reference to the style, which must outlive the builder. A builder serves one build()
    // call, since the text and line vectors are not cleared between calls.
    explicit TextLayoutBuilder(const TextStyle& style) : _style(style), _lib(FontLibrary::getInstance().impl()) {}
    ~TextLayoutBuilder() { if (_buffer) hb_buffer_destroy(_buffer); }

    TextLayout build(std::string_view utf8);

private:
    // A stretch of the paragraph with one level, script and font. Both ranges are half open; the
    // glyph range indexes _shaped.
    struct Run {
        uint32_t start, end;      // code points of the paragraph
        FriBidiLevel level;
        hb_script_t script;
        FontFaceId face;
        uint32_t glyphBegin, glyphEnd;
    };
    struct Glyph {
        uint32_t id, cluster;     // cluster: first code point of the paragraph it shows
        int32_t advance, dx, dy;  // 26.6
    };
    // The part of one run that falls on one line. It is the unit that visual reordering moves.
    struct Fragment { uint32_t run, glyphBegin, glyphEnd; FriBidiLevel level; };
    struct PendingLine {
        TextLine line;
        std::vector<PositionedGlyph> glyphs;  // x from the line's start, y relative to the baseline
        float baselineInLine = 0;
    };

    void normalize(std::string_view utf8);
    void layoutParagraph(uint32_t begin, uint32_t end);
    FontFaceId faceForGrapheme(std::u32string_view g);
    bool covers(FontFaceId face, std::u32string_view g) const;
    void emitLine(std::u32string_view p, uint32_t paraBegin, uint32_t start, uint32_t visibleEnd, uint32_t end,
                  bool rtl);

    const TextStyle& _style;
    FontLibrary::Impl& _lib;
    FontFaceId _primary = kNoFontFace;
    int _weight = kWeightRegular;
    int _size26 = 0;
    const std::vector<FontFaceId>* _chain = nullptr;
    int _queryBudget = kFallbackQueriesPerLayout;
    hb_language_t _language = HB_LANGUAGE_INVALID;
    hb_buffer_t* _buffer = nullptr;
    float _wrapWidth = 0;

    std::u32string _text;            // normalised code points, paragraphs back to back
    std::vector<uint32_t> _offsets;  // byte offset of each code point in the input (+ the end)
    // Kept apart from _offsets because the next kept code point may lie further on, when line ends
    // or dropped controls come between.
    std::vector<uint32_t> _ends;     // byte offset just after each code point
    std::vector<std::pair<uint32_t, uint32_t>> _paragraphs;

    // Per-paragraph scratch.
    std::vector<Run> _runs;
    std::vector<Glyph> _shaped;
    // Has n + 1 entries, so the width of [s, e) is _prefix[e] - _prefix[s] without a loop.
    std::vector<int64_t> _prefix;    // advance sum of the code points before i (26.6)
    std::vector<PendingLine> _lines;
};

// Fills _text, _offsets, _ends and _paragraphs. Line ends are not stored in _text, so "a\r\nb"
// gives the text "ab" with paragraphs (0, 1) and (1, 2).
void TextLayoutBuilder::normalize(std::string_view utf8) {
    std::u32string decoded;
    std::vector<uint32_t> offsets;
    decodeUtf8(utf8, decoded, &offsets);
    if (decoded.size() > kMaxCodePoints) {
        logAt(LogLevel::Warning, "Font: text of %zu characters cut to %zu", decoded.size(), kMaxCodePoints);
        // Only the code points are cut. The offsets keep their full length, so the last kept one
        // still finds its end in offsets[i + 1].
        decoded.resize(kMaxCodePoints);
    }
    _text.reserve(decoded.size());
    _offsets.reserve(decoded.size());
    uint32_t paraStart = 0;
    for (size_t i = 0; i < decoded.size(); ++i) {
        char32_t c = decoded[i];
        if (c == '\r' || c == '\n' || c == 0x2028 || c == 0x2029 || c == 0x85) {
            // Takes "\r\n" as one line end; without the skip it would add an empty paragraph.
            if (c == '\r' && i + 1 < decoded.size() && decoded[i + 1] == '\n') ++i;
            _paragraphs.emplace_back(paraStart, static_cast<uint32_t>(_text.size()));
            paraStart = static_cast<uint32_t>(_text.size());
            continue;
        }
        if (c == '\t' || c == '\v' || c == '\f') c = ' ';
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;
        _text.push_back(c);
        _offsets.push_back(offsets[i]);
        _ends.push_back(i + 1 < offsets.size() ? offsets[i + 1] : static_cast<uint32_t>(utf8.size()));
    }
    // The last paragraph has no line end to close it. Empty input thus yields one empty paragraph,
    // and "a\n" yields two, the second empty.
    _paragraphs.emplace_back(paraStart, static_cast<uint32_t>(_text.size()));
    _offsets.push_back(static_cast<uint32_t>(utf8.size()));  // the end, for byte ranges
}

// A grapheme made only of ignorable characters counts as covered by whichever face is asked.
bool TextLayoutBuilder::covers(FontFaceId face, std::u32string_view g) const {
    for (char32_t c : g)
        if (!isDefaultIgnorable(c) && !_lib.hasGlyph(face, c)) return false;
    return true;
}

// Tries full coverage first, from the primary font and then the chain, so that a letter and its
// marks come from one font. Only then does it settle for the base letter alone, and last of all it
// calls fallbackFor, which draws on the query budget.
FontFaceId TextLayoutBuilder::faceForGrapheme(std::u32string_view g) {
    if (covers(_primary, g)) return _primary;
    for (FontFaceId f : *_chain)
        if (covers(f, g)) return f;
    // No font has every mark: take one that has the base letter.
    const char32_t base = g.front();
    for (FontFaceId f : *_chain)
        if (_lib.hasGlyph(f, base)) return f;
    if (const FontFaceId f = _lib.fallbackFor(base, _weight, &_queryBudget); f != kNoFontFace) return f;
    return _primary;  // shows the primary font's .notdef
}

// Lays out [begin, end) of _text and appends one or more lines to _lines. The scratch vectors are
// refilled for each paragraph that has text, and emitLine reads _runs and _shaped from them.
void TextLayoutBuilder::layoutParagraph(uint32_t begin, uint32_t end) {
    const std::u32string_view p(_text.data() + begin, end - begin);
    const auto n = static_cast<uint32_t>(p.size());
    if (n == 0) {
        // An empty paragraph still takes a line, so blank lines keep their height. _runs may hold
        // the previous paragraph here, but the range [0, 0) makes emitLine skip each run.
        emitLine(p, begin, 0, 0, 0, _style.direction == TextDirection::RTL);
        return;
    }

    // Bidirectional levels.
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n, 0);
    const auto* fp = reinterpret_cast<const FriBidiChar*>(p.data());
    fribidi_get_bidi_types(fp, static_cast<FriBidiStrIndex>(n), types.data());
    fribidi_get_bracket_types(fp, static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
    // With no direction in the style, FriBidi finds one from the text. dir is both input and
    // output: the call below replaces it with the resolved direction.
    FriBidiParType dir = _style.direction == TextDirection::LTR   ? FRIBIDI_PAR_LTR
                         : _style.direction == TextDirection::RTL ? FRIBIDI_PAR_RTL
                                                                  : FRIBIDI_PAR_ON;
    // The result is the highest level plus one, so 0 can only mean failure.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n), &dir,
                                            levels.data()) == 0) {
        logAt(LogLevel::Warning, "Font: bidirectional analysis failed; text shown left to right");
        std::fill(levels.begin(), levels.end(), 0);
        dir = FRIBIDI_PAR_LTR;
    }
    const bool rtl = FRIBIDI_IS_RTL(dir);

    // Scripts: neutral characters (spaces, digits, marks) take the script around them.
    hb_unicode_funcs_t* ucd = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> rawScripts(n), scripts(n);
    hb_script_t last = HB_SCRIPT_INVALID;
    for (uint32_t i = 0; i < n; ++i) {
        rawScripts[i] = hb_unicode_script(ucd, p[i]);
        if (!isNeutralScript(rawScripts[i])) last = rawScripts[i];
        scripts[i] = last;
    }
    hb_script_t first = HB_SCRIPT_COMMON;
    // Neutrals before the first real script have nothing to inherit, so they take the script that
    // follows: in "12 abc" the digits become Latin. A paragraph of neutrals alone stays
    // HB_SCRIPT_COMMON.
    for (hb_script_t s : scripts)
        if (s != HB_SCRIPT_INVALID) { first = s; break; }
    for (uint32_t i = 0; i < n && scripts[i] == HB_SCRIPT_INVALID; ++i) scripts[i] = first;

    // Fonts per grapheme; neutral graphemes stay in the font before them when it has them.
    std::vector<uint8_t> graphemeStarts;
    textbreaks::findGraphemeStarts(p, graphemeStarts);
    std::vector<FontFaceId> faces(n, _primary);
    FontFaceId previous = kNoFontFace;
    for (uint32_t g = 0; g < n;) {
        uint32_t ge = g + 1;
        while (ge < n && !graphemeStarts[ge]) ++ge;
        const std::u32string_view grapheme = p.substr(g, ge - g);
        FontFaceId face;
        // Without this, a space or digit between two words in a fallback font would return to the
        // primary font and cut the run, and with it the shaping context.
        if (previous != kNoFontFace && isNeutralScript(rawScripts[g]) && covers(previous, grapheme))
            face = previous;
        else
            face = faceForGrapheme(grapheme);
        std::fill(faces.begin() + g, faces.begin() + ge, face);
        previous = face;
        g = ge;
    }

    // Runs of one level, script and font, each shaped in logical order with its context.
    _runs.clear();
    _shaped.clear();
    for (uint32_t i = 0; i < n;) {
        uint32_t j = i + 1;
        while (j < n && levels[j] == levels[i] && scripts[j] == scripts[i] && faces[j] == faces[i]) ++j;
        Run run{i, j, levels[i], scripts[i], faces[i], static_cast<uint32_t>(_shaped.size()), 0};
        // A run without a font gets no glyphs and no width, but is still recorded, so that the
        // runs cover the paragraph without gaps.
        if (hb_font_t* font = _lib.hbFont(run.face, _size26)) {
            hb_buffer_clear_contents(_buffer);
            // The whole paragraph is passed with the run as a window, which lets letters at a
            // run's edge join with neighbours outside it. It also makes cluster values indices
            // into the paragraph, which the code below uses directly.
            hb_buffer_add_utf32(_buffer, reinterpret_cast<const uint32_t*>(p.data()), static_cast<int>(n), i,
                                static_cast<int>(j - i));
            hb_buffer_set_direction(_buffer, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
            hb_buffer_set_script(_buffer, run.script);
            hb_buffer_set_language(_buffer, _language);
            // Clusters stay in order and do not split a grapheme. emitLine depends on the order
            // when it describes a line's share of a run as one glyph range.
            hb_buffer_set_cluster_level(_buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
            hb_buffer_set_flags(_buffer, static_cast<hb_buffer_flags_t>((i == 0 ? HB_BUFFER_FLAG_BOT : 0) |
                                                                        (j == n ? HB_BUFFER_FLAG_EOT : 0)));
            hb_shape(font, _buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(_buffer, &count);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(_buffer, nullptr);
            // After shaping, codepoint holds a glyph index. The values are copied out because the
            // next run reuses the buffer.
            for (unsigned k = 0; k < count; ++k)
                _shaped.push_back({info[k].codepoint, info[k].cluster, pos[k].x_advance, pos[k].x_offset, pos[k].y_offset});
        }
        run.glyphEnd = static_cast<uint32_t>(_shaped.size());
        _runs.push_back(run);
        i = j;
    }

    // Advances per cluster and the places a line may end.
    std::vector<int64_t> advance(n, 0);
    std::vector<uint8_t> clusterStart(n, 0);
    // Marks run starts even where no glyph was produced, so that a line can still be cut there.
    for (const Run& r : _runs) clusterStart[r.start] = 1;
    for (const Glyph& g : _shaped) {
        if (g.cluster >= n) continue;
        // A cluster's whole advance sits on its first code point. A two-letter ligature 10 px wide
        // gives 640 and 0, so a cut between the letters would measure wrongly; splittable()
        // forbids it.
        advance[g.cluster] += g.advance;
        clusterStart[g.cluster] = 1;
    }
    _prefix.assign(n + 1, 0);
    for (uint32_t i = 0; i < n; ++i) _prefix[i + 1] = _prefix[i] + advance[i];
    // trimmed[e]: e without the breaking spaces just before it.
    std::vector<uint32_t> trimmed(n + 1, 0);
    // For "ab  " the values at 1 to 4 are 1, 2, 2, 2: both spaces fall back to the end of the
    // word.
    for (uint32_t e = 1; e <= n; ++e) trimmed[e] = textbreaks::isBreakingSpace(p[e - 1]) ? trimmed[e - 1] : e;

    if (_wrapWidth <= 0) {
        // Without a wrap width, trailing spaces count as visible and add to the line's width.
        emitLine(p, begin, 0, n, n, rtl);
        return;
    }
    std::vector<uint8_t> allowed;
    textbreaks::findLineBreaks(p, graphemeStarts, allowed);
    // The test for n comes first because graphemeStarts and clusterStart have no entry there.
    auto splittable = [&](uint32_t e) { return e == n || (graphemeStarts[e] && clusterStart[e]); };
    const auto limit = static_cast<int64_t>(std::floor(_wrapWidth * 64.0f)) + 1;  // 1/64 px tolerance
    // A line may begin with spaces after a forced cut, and then trimmed[e] can lie before s. The
    // max makes such a range 0 wide instead of negative.
    auto width = [&](uint32_t s, uint32_t e) { return _prefix[std::max(trimmed[e], s)] - _prefix[s]; };
    for (uint32_t s = 0; s < n;) {
        uint32_t fit = 0;
        // Greedy: keeps the last allowed break that fits. With "aa bb cc", 10 px per character and
        // 55 px of room, the limit is 3521. Breaks at 3 and 6 measure 1280 and 3200 without their
        // spaces, the end at 8 measures 5120, so the line is [0, 6).
        for (uint32_t e = s + 1; e <= n; ++e) {
            if (!(e == n || (allowed[e] && splittable(e)))) continue;
            if (width(s, e) > limit) break;
            fit = e;
        }
        if (fit == 0) {
            // A word longer than the line: cut it after the last grapheme that fits (at least one).
            for (uint32_t e = s + 1; e <= n; ++e) {
                if (!splittable(e)) continue;
                if (width(s, e) > limit && fit != 0) break;
                // The first possible cut is taken even when it is too wide. This keeps fit above
                // s, so the outer loop moves forward in a box narrower than one letter.
                fit = e;
                if (width(s, e) > limit) break;
            }
        }
        emitLine(p, begin, s, std::max(trimmed[fit], s), fit, rtl);
        s = fit;
    }
}

// Appends one line. [start, visibleEnd) supplies the glyphs, while end also takes in the spaces
// hanging past the line, which count only for the byte range. These three are relative to the
// paragraph; paraBegin leads to _offsets and _ends.
void TextLayoutBuilder::emitLine(std::u32string_view p, uint32_t paraBegin, uint32_t start, uint32_t visibleEnd,
                                 uint32_t end, bool rtl) {
    // Fragments of runs inside [start, visibleEnd), in logical order.
    std::vector<Fragment> fragments;
    for (uint32_t r = 0; r < _runs.size(); ++r) {
        const Run& run = _runs[r];
        if (run.end <= start || run.start >= visibleEnd) continue;
        // Starts as an inverted range, so a run with no glyph on the line fails the gb < ge test.
        // Clusters descend in right-to-left runs, hence min and max over the whole run.
        uint32_t gb = run.glyphEnd, ge = run.glyphBegin;
        for (uint32_t k = run.glyphBegin; k < run.glyphEnd; ++k) {
            const uint32_t c = _shaped[k].cluster;
            if (c >= start && c < visibleEnd) { gb = std::min(gb, k); ge = std::max(ge, k + 1); }
        }
        if (gb < ge) fragments.push_back({r, gb, ge, run.level});
    }
    // Visual order (rule L2): from the highest level down to the lowest odd one, reverse every
    // stretch of fragments at that level or above. Glyphs inside a fragment are already visual.
    int maxLevel = 0, minLevel = 1000;
    for (const Fragment& f : fragments) {
        maxLevel = std::max(maxLevel, static_cast<int>(f.level));
        minLevel = std::min(minLevel, static_cast<int>(f.level));
    }
    // Fragments A, B, C, D with levels 0, 1, 2, 1: level 2 reverses C alone, level 1 reverses B C
    // D, giving A D C B. With no fragments the lowest odd level is 1001 and the loop does not run.
    const int lowestOdd = (minLevel & 1) ? minLevel : minLevel + 1;
    for (int level = maxLevel; level >= lowestOdd; --level) {
        for (size_t i = 0; i < fragments.size();) {
            if (fragments[i].level < level) { ++i; continue; }
            size_t j = i;
            while (j < fragments.size() && fragments[j].level >= level) ++j;
            std::reverse(fragments.begin() + i, fragments.begin() + j);
            i = j;
        }
    }

    PendingLine out;
    FaceMetrics m = _lib.metrics(_primary, _size26);
    bool first = true;
    int32_t pen = 0;
    for (const Fragment& f : fragments) {
        const Run& run = _runs[f.run];
        const FaceMetrics fm = _lib.metrics(run.face, _size26);
        // The primary font's metrics serve only lines without glyphs. On other lines the first
        // fragment replaces them, so an unused primary font does not make the line taller.
        if (first) { m = fm; first = false; }
        m.ascent = std::max(m.ascent, fm.ascent);
        m.descent = std::max(m.descent, fm.descent);
        m.lineGap = std::max(m.lineGap, fm.lineGap);
        for (uint32_t k = f.glyphBegin; k < f.glyphEnd; ++k) {
            const Glyph& g = _shaped[k];
            // HarfBuzz offsets grow upwards and the layout's y grows downwards, hence the minus
            // sign. Positions turn from 26.6 into pixels here, while pen stays an integer and
            // gathers no rounding error.
            out.glyphs.push_back({run.face, g.id, (pen + g.dx) / 64.0f, -g.dy / 64.0f,
                                  _offsets[paraBegin + std::min<uint32_t>(g.cluster, static_cast<uint32_t>(p.size()))]});
            pen += g.advance;
        }
    }
    TextLine& line = out.line;
    line.width = std::max(0.0f, pen / 64.0f);
    line.ascent = m.ascent;
    line.descent = m.descent;
    line.rightToLeft = rtl;
    line.textBegin = _offsets[paraBegin + start];
    line.textEnd = end > start ? _ends[paraBegin + end - 1] : line.textBegin;
    if (_style.lineHeight > 0) {
        line.height = _style.lineHeight;
        // Splits the spare height evenly above and below the text. Height 30, ascent 16 and
        // descent 4 leave 10, so the baseline is at 5 + 16 = 21. A height smaller than the text
        // makes the spare part negative, and lines overlap.
        out.baselineInLine = (line.height - (m.ascent + m.descent)) / 2 + m.ascent;
    } else {
        line.height = m.lineHeight();
        out.baselineInLine = m.lineGap / 2 + m.ascent;
    }
    _lines.push_back(std::move(out));
}

// The order matters: the size and primary face come before metrics are asked for, and normalize()
// before the fallback chain, whose variant may depend on the text. Early returns give a layout
// with no lines and zero size.
TextLayout TextLayoutBuilder::build(std::string_view utf8) {
    TextLayout layout;
    const float size = _style.font.size;
    // Written as negated comparisons so that NaN is rejected too.
    if (!(size > 0) || !(size <= kMaxFontSize)) {
        logAt(LogLevel::Error, "Font: font size %g px is out of range", static_cast<double>(size));
        return layout;
    }
    // The size in 1/64 px, at least 1: a size of 0.001 would otherwise round to zero.
    _size26 = std::max(1, static_cast<int>(std::lround(size * 64.0f)));
    _primary = _lib.primaryFace(_style.font, &_weight);
    if (_primary == kNoFontFace) return layout;  // the library logged why

    normalize(utf8);
    _chain = &_lib.fallbackChain(_weight, cjkVariantFor(_style.language, _text));
    if (!_style.language.empty()) _language = hb_language_from_string(_style.language.c_str(), -1);
    _buffer = hb_buffer_create();
    const float boxWidth = sanitized(_style.dimensions.width, kMaxBoxSide);
    const float boxHeight = sanitized(_style.dimensions.height, kMaxBoxSide);
    _wrapWidth = boxWidth;

    layout._fontSize = _size26 / 64.0f;
    layout._fontLineHeight = _lib.metrics(_primary, _size26).lineHeight();
    // Only wholly empty text gives no lines. A lone "\n" makes two empty paragraphs and so two
    // blank lines.
    const bool hasText = !(_paragraphs.size() == 1 && _paragraphs[0].first == _paragraphs[0].second);
    if (hasText)
        for (const auto& [b, e] : _paragraphs) layoutParagraph(b, e);

    float textHeight = 0, textWidth = 0;
    for (PendingLine& l : _lines) {
        l.line.top = textHeight;
        textHeight += l.line.height;
        textWidth = std::max(textWidth, l.line.width);
    }
    // The small subtraction keeps float noise from adding a pixel: 100.0004 gives 100, while 100.2
    // still gives 101.
    const float w = std::ceil((boxWidth > 0 ? boxWidth : textWidth) - 1e-3f);
    const float h = std::ceil((boxHeight > 0 ? boxHeight : textHeight) - 1e-3f);
    layout._size = Size(std::max(0.0f, w), std::max(0.0f, h));
    // Text taller than the box makes the offset negative when centred or bottom-aligned: with h 50
    // and text 80, centring starts at -15, above the box.
    const float yOffset = _style.vAlign == TextVAlignment::TOP      ? 0.0f
                          : _style.vAlign == TextVAlignment::CENTER ? (h - textHeight) / 2
                                                                    : h - textHeight;
    const FaceMetrics um = _lib.metrics(_primary, _size26);
    for (PendingLine& l : _lines) {
        TextLine line = l.line;
        line.top += yOffset;
        // Whole-pixel baselines give the glyphs of a line one common pixel row to stand on.
        // line.top keeps its fraction.
        line.baseline = std::round(line.top + l.baselineInLine);
        line.left = _style.hAlign == TextHAlignment::LEFT     ? 0.0f
                    : _style.hAlign == TextHAlignment::CENTER ? (w - line.width) / 2
                                                              : w - line.width;
        line.firstGlyph = static_cast<uint32_t>(layout._glyphs.size());
        line.glyphCount = static_cast<uint32_t>(l.glyphs.size());
        for (PositionedGlyph g : l.glyphs) {
            g.x += line.left;
            g.y += line.baseline;
            layout._glyphs.push_back(g);
        }
        if (_style.underline && line.width > 0) {
            // The rectangle is centred on the offset below the baseline: baseline 20, offset 2 and
            // thickness 1 give a top of 21.5. The metrics are the primary font's, so fallback
            // fonts on a line do not change its underline.
            layout._underlines.emplace_back(line.left, line.baseline + um.underlineOffset - um.underlineThickness / 2,
                                            line.width, um.underlineThickness);
        }
        layout._lines.push_back(line);
    }
    return layout;
}

TextLayout TextLayout::create(std::string_view utf8, const TextStyle& style) {
    return TextLayoutBuilder(style).build(utf8);
}

}  // namespace engine
