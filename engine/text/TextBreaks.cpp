/*
 * Answers two questions about a run of code points: where a user-perceived letter starts, and
 * where a line may end. The anonymous helpers classify single code points by ranges, small sets or
 * HarfBuzz's Unicode categories, and keep no state between calls. findGraphemeStarts runs first,
 * because findLineBreaks reads its flags to refuse a break inside a letter. Both overwrite their
 * output vector, so a caller may pass one that was used before.
 */
#include "engine/text/TextBreaks.h"

#include <hb.h>

namespace engine::textbreaks {

namespace {

hb_unicode_general_category_t category(char32_t c) {
    return hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
}

bool isMark(char32_t c) {
    const auto g = category(c);
    return g == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || g == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           g == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

bool isLetter(char32_t c) {
    const auto g = category(c);
    // Relies on HarfBuzz numbering its five letter categories in a row, lowercase first and
    // uppercase last, with modifier, other and titlecase letters between.
    return g >= HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER && g <= HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER;
}

// Grapheme_Cluster_Break = Extend or SpacingMark (beyond the general categories of marks).
bool extendsGrapheme(char32_t c) {
    return isMark(c) || c == 0x200C || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0xE0020 && c <= 0xE007F) || c == 0x0E33 || c == 0x0EB3 || (c >= 0xFF9E && c <= 0xFF9F);
}

bool isPrepend(char32_t c) {
    return (c >= 0x0600 && c <= 0x0605) || c == 0x06DD || c == 0x070F || c == 0x08E2 || c == 0x110BD ||
           c == 0x110CD;
}

bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }
bool isPictographic(char32_t c) { return (c >= 0x2600 && c <= 0x27BF) || (c >= 0x1F000 && c <= 0x1FAFF); }

enum class Jamo { None, L, V, T, LV, LVT };
Jamo jamo(char32_t c) {
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0xA960 && c <= 0xA97C)) return Jamo::L;
    if ((c >= 0x1160 && c <= 0x11A7) || (c >= 0xD7B0 && c <= 0xD7C6)) return Jamo::V;
    if ((c >= 0x11A8 && c <= 0x11FF) || (c >= 0xD7CB && c <= 0xD7FB)) return Jamo::T;
    // Precomposed syllables come in blocks of 28: one without a final consonant, then 27 with one.
    // 0xAC00 gives remainder 0 (LV), 0xAC01 gives 1 (LVT), and 0xAC1C gives 0 again. The
    // difference matters because LV may take a following vowel, LVT only a final.
    if (c >= 0xAC00 && c <= 0xD7A3) return (c - 0xAC00) % 28 == 0 ? Jamo::LV : Jamo::LVT;
    return Jamo::None;
}

// Virama of the scripts whose conjuncts stay one grapheme, and the consonant ranges it joins.
struct Conjunct { char32_t virama, firstConsonant, lastConsonant; };
constexpr Conjunct kConjuncts[] = {
    {0x094D, 0x0915, 0x0939},  // Devanagari
    {0x09CD, 0x0995, 0x09B9},  // Bengali
    {0x0ACD, 0x0A95, 0x0AB9},  // Gujarati
    {0x0B4D, 0x0B15, 0x0B39},  // Oriya
    {0x0C4D, 0x0C15, 0x0C39},  // Telugu
    {0x0D4D, 0x0D15, 0x0D3A},  // Malayalam
};

const Conjunct* conjunctOfVirama(char32_t c) {
    for (const Conjunct& k : kConjuncts)
        if (k.virama == c) return &k;
    return nullptr;
}

bool isIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3001 && c <= 0x303F) || (c >= 0x3040 && c <= 0x30FF) ||
           (c >= 0x3100 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xA000 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF01 && c <= 0xFF9F) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Closing punctuation, small kana and marks that must not begin a line (kinsoku shori).
bool noBreakBefore(char32_t c) {
    static constexpr std::u32string_view kSet =
        U"!%),.:;?]}¢°’”‰′″℃、。々〆〉》」』】〕〗〙〟ゝゞァィゥェォッャュョヮヵヶぁぃぅぇぉっゃゅょゎ゛゜"
        U"ーヽヾ・！％），．：；？］｝｡｣､･ｧｨｩｪｫｬｭｮｯｰ…‥";
    return kSet.find(c) != std::u32string_view::npos;
}

// Opening punctuation that must not end a line.
bool noBreakAfter(char32_t c) {
    static constexpr std::u32string_view kSet = U"([{£¥‘“〈《「『【〔〖〘〝（［｛｢￡￥＄";
    return kSet.find(c) != std::u32string_view::npos;
}

bool isGlue(char32_t c) { return c == 0x00A0 || c == 0x202F || c == 0x2060 || c == 0xFEFF || c == 0x2007; }

}  // namespace

bool isBreakingSpace(char32_t c) {
    // 0x2007 is left out of the range since isGlue claims it. 0x200B has no width but still offers
    // a place to break.
    return c == 0x20 || c == 0x1680 || (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200B) ||
           c == 0x205F || c == 0x3000;
}

void findGraphemeStarts(std::u32string_view t, std::vector<uint8_t>& starts) {
    starts.assign(t.size(), 1);
    int regionalRun = 0;            // regional indicators in a row before i
    const Conjunct* pendingConjunct = nullptr;  // a consonant + virama is waiting for a consonant
    bool consonantSeen = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const char32_t c = t[i];
        if (i > 0) {
            const char32_t p = t[i - 1];
            const Jamo jp = jamo(p), jc = jamo(c);
            bool join = extendsGrapheme(c) || isPrepend(p);
            join = join || (p == 0x200D && isPictographic(c));
            // Indicators pair up from the start of their run. With four in a row the counts before
            // each are 0, 1, 2 and 3, so the second joins the first, the third starts anew and the
            // fourth joins it.
            join = join || (isRegionalIndicator(c) && regionalRun % 2 == 1);
            join = join || (jp == Jamo::L && (jc == Jamo::L || jc == Jamo::V || jc == Jamo::LV || jc == Jamo::LVT));
            join = join || ((jp == Jamo::LV || jp == Jamo::V) && (jc == Jamo::V || jc == Jamo::T));
            join = join || ((jp == Jamo::LVT || jp == Jamo::T) && jc == Jamo::T);
            join = join || (pendingConjunct && c >= pendingConjunct->firstConsonant && c <= pendingConjunct->lastConsonant);
            starts[i] = join ? 0 : 1;
        }
        regionalRun = isRegionalIndicator(c) ? regionalRun + 1 : 0;
        // Track "consonant (marks)* virama (marks)*" for the conjunct rule; marks keep the state.
        if (const Conjunct* k = conjunctOfVirama(c); k && consonantSeen) {
            pendingConjunct = k;
        } else if (!extendsGrapheme(c)) {
            pendingConjunct = nullptr;
            consonantSeen = false;
            for (const Conjunct& k : kConjuncts)
                if (c >= k.firstConsonant && c <= k.lastConsonant) consonantSeen = true;
        }
    }
}

void findLineBreaks(std::u32string_view t, const std::vector<uint8_t>& graphemeStarts,
                    std::vector<uint8_t>& allowed) {
    allowed.assign(t.size(), 0);
    if (!t.empty()) allowed[0] = 1;
    for (size_t i = 1; i < t.size(); ++i) {
        if (!graphemeStarts[i]) continue;
        const char32_t c = t[i], p = t[i - 1];
        // No break before a space keeps a whole run of spaces on the line it ends: in "a  b" only
        // the boundary before b is open. Glue forbids a break on both of its sides.
        if (isBreakingSpace(c) || isGlue(c) || isGlue(p)) continue;
        bool ok = isBreakingSpace(p);
        ok = ok || ((isIdeographic(p) || isIdeographic(c)) && !noBreakBefore(c) && !noBreakAfter(p));
        // Letters are required on both sides, so "well-known" may split after the hyphen while
        // "3-4" and a leading "-x" stay whole. The i >= 2 test guards the read of t[i - 2].
        ok = ok || ((p == U'-' || p == 0x2010) && i >= 2 && isLetter(t[i - 2]) && isLetter(c));
        allowed[i] = ok ? 1 : 0;
    }
}

}  // namespace engine::textbreaks
