#pragma once
// Internals of FontLibrary shared by the layout and the rasteriser: usable, but without promises
// (the public face is FontLibrary.h). Sizes are FreeType 26.6 fixed point (pixels × 64).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include <freetype/freetype.h>
#include <hb.h>

#include "engine/text/FontLibrary.h"
#include "engine/text/TextTypes.h"

namespace engine {

// Vertical metrics of a face at one size, in pixels; ascent and descent are both positive.
struct FaceMetrics {
    float ascent = 0, descent = 0, lineGap = 0;
    float underlineOffset = 0;     // baseline to the underline's centre, positive downwards
    float underlineThickness = 1;
    float lineHeight() const { return ascent + descent + lineGap; }
};

// Which regional forms of shared CJK ideographs the fallback chain uses.
enum class CjkVariant { SimplifiedChinese, TraditionalChinese, Japanese, Korean };

// Weights on fontconfig's scale (FC_WEIGHT_*).
inline constexpr int kWeightRegular = 80;
inline constexpr int kWeightMedium = 100;
inline constexpr int kWeightBold = 200;

class FontLibrary::Impl {
public:
    Impl();
    ~Impl();

    FontFaceId loadFile(const std::string& path, int faceIndex);
    FontFaceId loadMemory(const std::string& key, std::vector<uint8_t> bytes);
    // `weight` receives the weight asked for (from `bold` and a style suffix of the name).
    FontFaceId findFamily(const std::string& family, bool bold, int* weight);
    // The face of a FontSpec and the weight its fallback fonts should have.
    FontFaceId primaryFace(const FontSpec& spec, int* weight);

    // The Noto fonts tried in order for letters the primary face lacks (installed ones only).
    const std::vector<FontFaceId>& fallbackChain(int weight, CjkVariant variant);
    // A face fontconfig finds for a code point none of the chain covers; kNoFontFace when none.
    // At most `budget` new fontconfig queries are made (a query costs real time); the budget is
    // decreased for each.
    FontFaceId fallbackFor(char32_t codePoint, int weight, int* budget);

    bool valid(FontFaceId id) const { return id < _faces.size(); }
    bool hasGlyph(FontFaceId id, char32_t codePoint) const;
    uint32_t glyphIndex(FontFaceId id, char32_t codePoint) const;
    FontFaceInfo info(FontFaceId id) const;

    hb_font_t* hbFont(FontFaceId id, int size26);          // cached per face and size
    FT_Face ftFace(FontFaceId id, int size26);             // the face set to that size
    FaceMetrics metrics(FontFaceId id, int size26);

private:
    struct Face;
    struct ChainEntry;
    FontFaceId addFace(const std::string& key, int index, hb_blob_t* blob);
    FontFaceId matchFamily(const std::string& family, int weight, bool italic, bool exact);
    bool ensureFontconfig();

    FT_Library _ft = nullptr;
    bool _fontconfigTried = false, _fontconfigReady = false;
    std::vector<std::unique_ptr<Face>> _faces;
    std::unordered_map<std::string, FontFaceId> _byKey;          // "path#index" -> face
    std::unordered_map<std::string, FontFaceId> _byFamily;       // "family#weight#italic" -> face
    std::unordered_map<uint64_t, std::vector<FontFaceId>> _chains;   // weight, variant -> chain
    std::unordered_map<uint64_t, FontFaceId> _byCodePoint;      // weight, code point -> face
};

}  // namespace engine
