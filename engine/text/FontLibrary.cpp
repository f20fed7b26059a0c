/*
 * Finds, opens and caches font faces, and hands out FreeType and HarfBuzz objects set to a
 * requested size. A family name is split into family and style, matched to a file by fontconfig,
 * and opened through loadFile and addFace. addFace appends to _faces, and the position there is
 * the face's id; faces stay until the Impl is destroyed, so an id remains valid. Maps in front of
 * the searches remember their results, including families and code points for which nothing was
 * found. The public FontLibrary methods forward to the Impl.
 */
#include "engine/text/FontLibrary.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <fontconfig/fontconfig.h>
#include <freetype/tttables.h>
#include <hb-ot.h>

#include "engine/base/Log.h"
#include "engine/text/FontInternal.h"

namespace engine {

namespace {

// Families tried, in this order, for letters the primary face lacks. Latin, Greek and Cyrillic
// first, then the scripts by region; the CJK slot is filled per variant. Families that are not
// installed are skipped.
const char* const kChainFamilies[] = {
    "Noto Sans",            "Noto Sans Arabic",    "Noto Sans Hebrew",   "Noto Sans Devanagari",
    "Noto Sans Bengali",    "Noto Sans Gurmukhi",  "Noto Sans Gujarati", "Noto Sans Oriya",
    "Noto Sans Tamil",      "Noto Sans Telugu",    "Noto Sans Kannada",  "Noto Sans Malayalam",
    "Noto Sans Sinhala",    "Noto Sans Thai",      "Noto Sans Lao",      "Noto Sans Khmer",
    "Noto Sans Myanmar",    "Noto Sans Georgian",  "Noto Sans Armenian", "Noto Sans Ethiopic",
    nullptr /* CJK */,      "Noto Sans Symbols",   "Noto Sans Symbols 2", "Noto Sans Math",
};

const char* cjkFamily(CjkVariant v) {
    switch (v) {
        case CjkVariant::TraditionalChinese: return "Noto Sans CJK TC";
        case CjkVariant::Japanese: return "Noto Sans CJK JP";
        case CjkVariant::Korean: return "Noto Sans CJK KR";
        // Simplified Chinese leaves the switch, so the final return also covers a value outside
        // the enum.
        case CjkVariant::SimplifiedChinese: break;
    }
    return "Noto Sans CJK SC";
}

// Lower case without blanks, hyphens and underscores: "Helvetica Neue" == "HelveticaNeue".
std::string normalizedFamily(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == ' ' || c == '-' || c == '_') continue;
        // The cast matters for UTF-8 names: tolower is undefined for the negative values that
        // bytes above 127 have where char is signed.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

struct ParsedName {
    std::string family;
    int weight = kWeightRegular;
    bool italic = false;
    // Tells findFamily that a dash word was taken as a style, so it can retry with the whole name.
    bool hadSuffix = false;
};

// Splits a PostScript-style name ("HelveticaNeue-BoldItalic") into family and style.
ParsedName parseFamilyName(const std::string& name) {
    ParsedName out;
    out.family = name;
    // The last dash counts, so "Noto-Sans-Bold" gives "Noto-Sans" and "bold". A dash at the very
    // start would leave an empty family, so such a name stays whole.
    const size_t dash = name.rfind('-');
    if (dash == std::string::npos || dash == 0) return out;
    std::string style;
    for (char c : name.substr(dash + 1)) style.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    bool italic = false;
    // The slant ends the style word, so it is cut off before the weight is looked up: "bolditalic"
    // sets italic and leaves "bold", which is weight 200.
    for (const char* slant : {"italic", "oblique"}) {
        const std::string s = slant;
        if (style.size() >= s.size() && style.compare(style.size() - s.size(), s.size(), s) == 0) {
            italic = true;
            style.erase(style.size() - s.size());
            break;
        }
    }
    static const std::pair<const char*, int> kWeights[] = {
        {"thin", FC_WEIGHT_THIN},           {"hairline", FC_WEIGHT_THIN},
        {"extralight", FC_WEIGHT_EXTRALIGHT}, {"ultralight", FC_WEIGHT_EXTRALIGHT},
        {"light", FC_WEIGHT_LIGHT},         {"book", FC_WEIGHT_BOOK},
        {"regular", FC_WEIGHT_REGULAR},     {"roman", FC_WEIGHT_REGULAR},
        {"normal", FC_WEIGHT_REGULAR},      {"medium", FC_WEIGHT_MEDIUM},
        {"semibold", FC_WEIGHT_DEMIBOLD},   {"demibold", FC_WEIGHT_DEMIBOLD},
        {"bold", FC_WEIGHT_BOLD},           {"extrabold", FC_WEIGHT_EXTRABOLD},
        {"ultrabold", FC_WEIGHT_EXTRABOLD}, {"heavy", FC_WEIGHT_HEAVY},
        {"black", FC_WEIGHT_BLACK},
    };
    int weight = -1;
    // A bare "-Italic" leaves no weight word and means regular. A name that merely ends in a dash
    // has no slant either, so it stays unsplit.
    if (style.empty() && italic) weight = FC_WEIGHT_REGULAR;
    for (const auto& [word, w] : kWeights)
        if (style == word) weight = w;
    // The result is filled in only below this point, so here it still holds the whole name with
    // regular weight and no slant.
    if (weight < 0) return out;  // not a style: the dash belongs to the family name
    out.family = name.substr(0, dash);
    out.weight = weight;
    out.italic = italic;
    out.hadSuffix = true;
    return out;
}

// Characters that normally show nothing, such as joiners, direction marks, variation selectors and
// fillers. The general category alone would miss some: variation selectors count as marks and the
// Hangul fillers as letters.
bool isDefaultIgnorable(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x115F && c <= 0x1160) ||
           (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 || (c >= 0x1BCA0 && c <= 0x1BCA3) ||
           (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

// Code points worth asking fontconfig about: assigned, visible characters.
bool worthFallbackQuery(char32_t c) {
    // fallbackFor asks this before its cache and budget, so a control or unassigned character
    // costs no query.
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_UNASSIGNED:
        case HB_UNICODE_GENERAL_CATEGORY_PRIVATE_USE:
        case HB_UNICODE_GENERAL_CATEGORY_SURROGATE:
        case HB_UNICODE_GENERAL_CATEGORY_CONTROL:
        case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
            return false;
        default:
            return !isDefaultIgnorable(c);
    }
}

// The installed scalable font fontconfig likes best for `pattern` (which this takes and frees), or
// null. The caller frees the match.
FcPattern* bestScalableMatch(FcPattern* pattern) {
    // FcFontMatch expects both substitutions to have been applied to the pattern. It returns the
    // nearest font rather than an exact one, so callers check the family or the character set of
    // the match themselves.
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

}  // namespace

// One opened font: FreeType and HarfBuzz handles over the same bytes in `blob`. `ftSize26` is the
// size the FreeType face is set to now, 0 before the first, and `fonts` holds HarfBuzz fonts by
// 26.6 size. The handles are raw, so the destructor must release each one.
struct FontLibrary::Impl::Face {
    std::string path;
    int index = 0;
    hb_blob_t* blob = nullptr;
    hb_face_t* hb = nullptr;
    FT_Face ft = nullptr;
    int ftSize26 = 0;
    std::unordered_map<int, hb_font_t*> fonts;
    std::string family, style;
    bool bold = false;

    ~Face() {
        // HarfBuzz objects are reference counted, so these calls only drop the references held
        // here.
        for (auto& [size, font] : fonts) hb_font_destroy(font);
        if (hb) hb_face_destroy(hb);
        if (ft) FT_Done_Face(ft);          // before the blob that holds its bytes
        if (blob) hb_blob_destroy(blob);
    }
};

FontLibrary::Impl::Impl() {
    if (FT_Init_FreeType(&_ft) != 0) {
        // With a null library addFace reports an error and returns kNoFontFace, so loading fails
        // without a crash.
        _ft = nullptr;
        logAt(LogLevel::Error, "Font: FreeType could not start; no text can be drawn");
    }
}

FontLibrary::Impl::~Impl() {
    // Each face calls FT_Done_Face, which needs a living library. Left to member destruction, the
    // faces would go only after this body had closed it.
    _faces.clear();
    if (_ft) FT_Done_FreeType(_ft);
}

bool FontLibrary::Impl::ensureFontconfig() {
    if (!_fontconfigTried) {
        // Set before the attempt, so a failed start is logged once and not tried again.
        _fontconfigTried = true;
        _fontconfigReady = FcInit() == FcTrue;
        // We keep no fontconfig objects, so its state can go at exit (and leak checkers stay quiet).
        if (_fontconfigReady) std::atexit([] { FcFini(); });
        if (!_fontconfigReady) logAt(LogLevel::Error, "Font: fontconfig could not start; only font files can be used");
    }
    return _fontconfigReady;
}

// Takes over the caller's reference to `blob`: the failure paths drop it, and on success the new
// Face keeps it. FreeType reads the bytes in place, so the blob must live as long as the face.
FontFaceId FontLibrary::Impl::addFace(const std::string& key, int index, hb_blob_t* blob) {
    unsigned int length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    FT_Face ft = nullptr;
    const FT_Error err = _ft ? FT_New_Memory_Face(_ft, reinterpret_cast<const FT_Byte*>(data),
                                                  static_cast<FT_Long>(length), index, &ft)
                             : FT_Err_Invalid_Library_Handle;
    if (err != 0 || !ft) {
        logAt(LogLevel::Error, "Font: cannot open font '%s' (FreeType error %d)", key.c_str(), err);
        hb_blob_destroy(blob);
        return kNoFontFace;
    }
    if (!FT_IS_SCALABLE(ft)) {
        logAt(LogLevel::Error, "Font: '%s' has no outlines (bitmap-only fonts are not supported)", key.c_str());
        FT_Done_Face(ft);
        hb_blob_destroy(blob);
        return kNoFontFace;
    }
    FT_Select_Charmap(ft, FT_ENCODING_UNICODE);  // a symbol font keeps its own charmap
    auto face = std::make_unique<Face>();
    // For a font from memory this is the caller's key, and info reports it as the path.
    face->path = key;
    face->index = index;
    face->blob = blob;
    face->ft = ft;
    // HarfBuzz takes its own reference to the blob, separate from the one stored above.
    face->hb = hb_face_create(blob, static_cast<unsigned>(index));
    face->family = ft->family_name ? ft->family_name : "";
    face->style = ft->style_name ? ft->style_name : "";
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    // Either sign is enough: the style flag, or an OS/2 weight of at least 600. The table pointer
    // is null for fonts without one.
    face->bold = (ft->style_flags & FT_STYLE_FLAG_BOLD) != 0 || (os2 && os2->usWeightClass >= 600);
    _faces.push_back(std::move(face));
    return static_cast<FontFaceId>(_faces.size() - 1);
}

FontFaceId FontLibrary::Impl::loadFile(const std::string& path, int faceIndex) {
    if (path.empty() || faceIndex < 0 || faceIndex > 0xFFFF) {
        logAt(LogLevel::Error, "Font: no font file given (path '%s', face %d)", path.c_str(), faceIndex);
        return kNoFontFace;
    }
    // A collection file holds several faces, so the number is part of the key: "a.ttc#0" and
    // "a.ttc#1" get separate ids.
    const std::string key = path + "#" + std::to_string(faceIndex);
    if (auto it = _byKey.find(key); it != _byKey.end()) return it->second;
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob || hb_blob_get_length(blob) == 0) {
        if (blob) hb_blob_destroy(blob);
        logAt(LogLevel::Error, "Font: cannot read font file '%s'", path.c_str());
        return kNoFontFace;  // not cached: the file may appear later (unpacked resources)
    }
    const FontFaceId id = addFace(path, faceIndex, blob);
    if (id != kNoFontFace) _byKey[key] = id;
    return id;
}

FontFaceId FontLibrary::Impl::loadMemory(const std::string& key, std::vector<uint8_t> bytes) {
    const std::string cacheKey = "memory:" + key;
    // The key alone identifies the font: a second call with the same key returns the first face
    // and drops the new bytes.
    if (auto it = _byKey.find(cacheKey); it != _byKey.end()) return it->second;
    if (bytes.empty()) {
        logAt(LogLevel::Error, "Font: font '%s' is empty", key.c_str());
        return kNoFontFace;
    }
    // The bytes move to a heap vector that the blob points into without copying. The callback
    // deletes the vector when the last reference to the blob goes, including when addFace fails.
    auto* owned = new std::vector<uint8_t>(std::move(bytes));
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(owned->data()),
                                     static_cast<unsigned>(owned->size()), HB_MEMORY_MODE_READONLY, owned,
                                     [](void* p) { delete static_cast<std::vector<uint8_t>*>(p); });
    const FontFaceId id = addFace(key, 0, blob);
    if (id != kNoFontFace) _byKey[cacheKey] = id;
    return id;
}

// Asks fontconfig for a family and loads the file it names. With `exact`, a match of another
// family is refused; without it, the nearest font will do.
FontFaceId FontLibrary::Impl::matchFamily(const std::string& family, int weight, bool italic, bool exact) {
    if (!ensureFontconfig()) return kNoFontFace;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPattern* match = bestScalableMatch(pattern);
    if (!match) return kNoFontFace;

    bool accepted = !exact;
    const std::string wanted = normalizedFamily(family);
    FcChar8* value = nullptr;
    // A font can carry several family names, for instance in different languages, so each is
    // compared until one fits.
    for (int i = 0; exact && !accepted && FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        accepted = normalizedFamily(reinterpret_cast<const char*>(value)) == wanted;
    FcChar8* file = nullptr;
    int index = 0;
    FontFaceId id = kNoFontFace;
    if (accepted && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // fontconfig keeps the named instance of a variable font in the upper 16 bits. The mask
        // leaves the face number: 0x20001 becomes 1.
        id = loadFile(reinterpret_cast<const char*>(file), index & 0xFFFF);
    }
    // `file` and `value` point into the match, so it can go only after the load.
    FcPatternDestroy(match);
    return id;
}

FontFaceId FontLibrary::Impl::findFamily(const std::string& name, bool bold, int* weightOut) {
    const ParsedName parsed = parseFamilyName(name);
    // Bold raises the weight but does not lower it: a "-Light" name becomes 200, while a "-Black"
    // name keeps its heavier weight.
    const int weight = bold ? std::max(parsed.weight, kWeightBold) : parsed.weight;
    // Set before the cache lookup, so a cached answer reports its weight too.
    if (weightOut) *weightOut = weight;
    // The name keeps its style suffix here, so the slant it implies needs no part of its own in
    // the key.
    const std::string key = name + "#" + std::to_string(weight);
    if (auto it = _byFamily.find(key); it != _byFamily.end()) return it->second;

    FontFaceId id = kNoFontFace;
    if (!parsed.family.empty()) {
        id = matchFamily(parsed.family, weight, parsed.italic, true);
        // The word after the dash may belong to the real family name, as in a family called
        // "Foo-Black", so the unsplit name gets a try as well.
        if (id == kNoFontFace && parsed.hadSuffix) id = matchFamily(name, weight, parsed.italic, true);
    }
    if (id == kNoFontFace) {
        for (const char* fallback : {"Inter", "Noto Sans"}) {
            id = matchFamily(fallback, weight, parsed.italic, true);
            if (id != kNoFontFace) break;
        }
        // The last resort accepts whatever fontconfig offers, so it fails only when no usable font
        // can be found or opened.
        if (id == kNoFontFace) id = matchFamily("sans-serif", weight, parsed.italic, false);
        if (!name.empty()) {
            logAt(LogLevel::Info, "Font: family '%s' is not installed; using '%s'", name.c_str(),
                  id == kNoFontFace ? "nothing" : _faces[id]->family.c_str());
        }
        if (id == kNoFontFace) logAt(LogLevel::Error, "Font: no system font found for '%s'", name.c_str());
    }
    // Failures and substitutes are stored too, so a missing family is searched and logged once per
    // name and weight. A font installed later is not noticed for that key.
    _byFamily[key] = id;
    return id;
}

FontFaceId FontLibrary::Impl::primaryFace(const FontSpec& spec, int* weight) {
    if (spec.kind == FontSpec::Kind::Family) return findFamily(spec.name, spec.bold, weight);
    const FontFaceId id = loadFile(spec.name, 0);
    // A file path has no style suffix to parse, so the fallback weight follows the spec's bold
    // flag or the face's own. A file that could not be opened counts as regular unless bold was
    // asked for.
    if (weight) *weight = (spec.bold || (valid(id) && _faces[id]->bold)) ? kWeightBold : kWeightRegular;
    return id;
}

const std::vector<FontFaceId>& FontLibrary::Impl::fallbackChain(int weight, CjkVariant variant) {
    // The variant takes the low 8 bits: weight 200 with Japanese (2) gives 200 * 256 + 2 = 51202.
    const uint64_t key = (static_cast<uint64_t>(weight) << 8) | static_cast<uint64_t>(variant);
    if (auto it = _chains.find(key); it != _chains.end()) return it->second;
    std::vector<FontFaceId> chain;
    for (const char* family : kChainFamilies) {
        // The null entry is the CJK slot. Exact matching matters here: otherwise each family that
        // is not installed would add some unrelated substitute to the chain.
        const FontFaceId id = matchFamily(family ? family : cjkFamily(variant), weight, false, true);
        if (id != kNoFontFace && std::find(chain.begin(), chain.end(), id) == chain.end()) chain.push_back(id);
    }
    if (chain.empty() && ensureFontconfig())
        logAt(LogLevel::Warning, "Font: no Noto fonts installed; letters outside the chosen font will be missing");
    // The returned reference stays good when other chains are added, because an unordered_map does
    // not move its elements on a rehash. An empty chain is stored as well.
    return _chains.emplace(key, std::move(chain)).first->second;
}

FontFaceId FontLibrary::Impl::fallbackFor(char32_t cp, int weight, int* budget) {
    if (!worthFallbackQuery(cp)) return kNoFontFace;
    const uint64_t key = (static_cast<uint64_t>(weight) << 32) | cp;
    // Known answers come before the budget check, so they cost nothing even when the budget is
    // used up.
    if (auto it = _byCodePoint.find(key); it != _byCodePoint.end()) return it->second;
    // Nothing is stored on this path, so the code point is looked up again once a caller brings a
    // fresh budget.
    if (!budget || *budget <= 0 || !ensureFontconfig()) return kNoFontFace;
    --*budget;

    FcPattern* pattern = FcPatternCreate();
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, cp);
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    // The pattern holds its own reference to the set, so this one can go at once.
    FcCharSetDestroy(chars);
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPattern* match = bestScalableMatch(pattern);
    FontFaceId id = kNoFontFace;
    FcCharSet* have = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // The nearest match may still lack the character, so its character set is checked before the
    // file is opened.
    if (match && FcPatternGetCharSet(match, FC_CHARSET, 0, &have) == FcResultMatch && FcCharSetHasChar(have, cp) &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        id = loadFile(reinterpret_cast<const char*>(file), index & 0xFFFF);
        // The opened face has the final word, since its own character map is what glyph lookups
        // use.
        if (id != kNoFontFace && !hasGlyph(id, cp)) id = kNoFontFace;
    }
    if (match) FcPatternDestroy(match);
    // Clearing costs only repeated queries: the faces stay in _faces, and ids handed out remain
    // valid.
    if (_byCodePoint.size() > 65536) _byCodePoint.clear();
    // kNoFontFace is stored too, so a character that no font covers is not queried again while the
    // entry lasts.
    _byCodePoint[key] = id;
    return id;
}

bool FontLibrary::Impl::hasGlyph(FontFaceId id, char32_t cp) const {
    // Glyph 0 is the missing-glyph shape, so any other index means the face covers the character.
    return valid(id) && FT_Get_Char_Index(_faces[id]->ft, cp) != 0;
}

uint32_t FontLibrary::Impl::glyphIndex(FontFaceId id, char32_t cp) const {
    // An unknown face gives 0 as well, which a caller cannot tell from a missing glyph.
    return valid(id) ? FT_Get_Char_Index(_faces[id]->ft, cp) : 0;
}

FontFaceInfo FontLibrary::Impl::info(FontFaceId id) const {
    if (!valid(id)) return {};
    const Face& f = *_faces[id];
    return {f.path, f.index, f.family, f.style, f.bold};
}

hb_font_t* FontLibrary::Impl::hbFont(FontFaceId id, int size26) {
    if (!valid(id)) return nullptr;
    Face& f = *_faces[id];
    if (auto it = f.fonts.find(size26); it != f.fonts.end()) return it->second;
    if (f.fonts.size() >= 32) {  // a label animating its size: keep the cache bounded
        // Fonts handed out earlier for this face are released here too. A caller that keeps one
        // across requests for new sizes needs its own reference.
        for (auto& [size, font] : f.fonts) hb_font_destroy(font);
        f.fonts.clear();
    }
    hb_font_t* font = hb_font_create(f.hb);
    // With the 26.6 size as scale, HarfBuzz answers in 1/64 pixels: at 16 px the scale is 1024,
    // and an advance of half an em comes back as 512, which is 8 px.
    hb_font_set_scale(font, size26, size26);
    f.fonts[size26] = font;
    return font;
}

// All sizes share one FreeType face, so the result has the requested size only until the next call
// for the same face with another size. Use it before asking again.
FT_Face FontLibrary::Impl::ftFace(FontFaceId id, int size26) {
    if (!valid(id)) return nullptr;
    Face& f = *_faces[id];
    if (f.ftSize26 != size26) {
        // 72 dpi makes one point one pixel, so the char size is the em size in pixels.
        if (FT_Set_Char_Size(f.ft, 0, size26, 72, 72) != 0) {
            logAt(LogLevel::Error, "Font: '%s' cannot be set to %.2f px", f.path.c_str(), size26 / 64.0);
            // After a failure the face's size is uncertain; 0 makes the next request for a real
            // size set it anew.
            f.ftSize26 = 0;
            return nullptr;
        }
        f.ftSize26 = size26;
    }
    return f.ft;
}

FaceMetrics FontLibrary::Impl::metrics(FontFaceId id, int size26) {
    FaceMetrics m;
    const float size = size26 / 64.0f;
    hb_font_t* font = hbFont(id, size26);
    hb_font_extents_t ext{};
    // HarfBuzz gives the descender as negative, so the difference is the full height. An unknown
    // face or a height of zero or less takes the split below instead: at 16 px, 12.8 up and 3.2
    // down, with no line gap.
    if (font && hb_font_get_h_extents(font, &ext) && ext.ascender - ext.descender > 0) {
        m.ascent = ext.ascender / 64.0f;
        m.descent = -ext.descender / 64.0f;
        m.lineGap = std::max(0.0f, ext.line_gap / 64.0f);
    } else {
        m.ascent = 0.8f * size;
        m.descent = 0.2f * size;
    }
    hb_position_t offset = 0, thickness = 0;
    const bool hasOffset = font && hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_UNDERLINE_OFFSET, &offset);
    const bool hasThickness = font && hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_UNDERLINE_SIZE, &thickness);
    // The thickness comes first because the offset adds half of it to get from the stroke's top to
    // its centre. At 16 px with no values from the font, 0.8 is raised to 1, and the offset is 1.6
    // + 0.5 = 2.1.
    m.underlineThickness = std::max(1.0f, hasThickness && thickness > 0 ? thickness / 64.0f : 0.05f * size);
    // The font's offset is the top of the stroke, negative below the baseline.
    m.underlineOffset = (hasOffset && offset != 0 ? -offset / 64.0f : 0.1f * size) + m.underlineThickness / 2;
    return m;
}

// ---------------------------------------------------------------------------------------------

FontLibrary& FontLibrary::getInstance() {
    // Never destroyed: labels held by static objects may still lay text out while the process
    // exits, and the operating system reclaims the mapped font files.
    static FontLibrary* instance = new FontLibrary();
    return *instance;
}

FontLibrary::FontLibrary() : _impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as the unique_ptr needs in order to delete it.
FontLibrary::~FontLibrary() = default;

FontFaceId FontLibrary::loadFile(const std::string& path, int faceIndex) { return _impl->loadFile(path, faceIndex); }
FontFaceId FontLibrary::loadMemory(const std::string& key, std::vector<uint8_t> bytes) {
    return _impl->loadMemory(key, std::move(bytes));
}
FontFaceId FontLibrary::findFamily(const std::string& family, bool bold) {
    return _impl->findFamily(family, bold, nullptr);
}
FontFaceInfo FontLibrary::info(FontFaceId face) const { return _impl->info(face); }
uint32_t FontLibrary::glyphIndex(FontFaceId face, char32_t cp) const { return _impl->glyphIndex(face, cp); }

}  // namespace engine
