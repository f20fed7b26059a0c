#pragma once
// The process's fonts: font files opened once (FreeType faces and HarfBuzz faces share one
// memory-mapped copy), system families found through fontconfig, and the chain of installed Noto
// fonts that supplies the letters of any script a font lacks. Main thread only.
//
// Faces are named by a FontFaceId that stays valid for the whole process (faces are never closed),
// so a laid-out text can keep ids without keeping anything alive. Failures log a "Font: " line and
// give kNoFontFace; nothing throws.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

using FontFaceId = uint32_t;
inline constexpr FontFaceId kNoFontFace = 0xFFFFFFFFu;

struct FontFaceInfo {
    std::string path;       // file the face was read from (or the name given to loadMemory)
    int index = 0;          // face index inside a collection (.ttc)
    std::string family;     // family name inside the font
    std::string style;      // style name inside the font ("Regular", "Bold")
    bool bold = false;      // the face is bold (weight 600 or more) by its own tables
};

class FontLibrary {
public:
    static FontLibrary& getInstance();

    // Opens a font file (TTF, OTF, or a face of a TTC); the same path and index give the same id.
    FontFaceId loadFile(const std::string& path, int faceIndex = 0);
    // Opens a font from bytes already read (an asset packed in an archive); `key` names it in the
    // cache, so a second call with the same key returns the first face without using `bytes`.
    FontFaceId loadMemory(const std::string& key, std::vector<uint8_t> bytes);
    // The installed face of a family: "Inter", "Noto Sans", or a name with a style suffix such as
    // "HelveticaNeue-Bold" or "HelveticaNeue-Medium". A family that is not installed falls back to
    // Inter, then Noto Sans, then fontconfig's default sans-serif face, with the weight honoured.
    FontFaceId findFamily(const std::string& family, bool bold = false);

    FontFaceInfo info(FontFaceId face) const;           // empty info for an unknown id
    uint32_t glyphIndex(FontFaceId face, char32_t codePoint) const;  // 0 (.notdef) when missing

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    class Impl;             // the mechanism, declared in FontInternal.h for layout and rasteriser
    Impl& impl() { return *_impl; }

private:
    FontLibrary();
    ~FontLibrary();
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
