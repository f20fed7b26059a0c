#pragma once
// Sprite-frame atlases: a texture PNG plus a property list naming its frames, in the format of
// docs/atlas-format.md (format 2, unrotated frames). Frames may be trimmed: each keeps the size of
// its untrimmed image and where the trimmed pixels lie inside it, so a trimmed frame drawn like
// the untrimmed image lands on the same pixels.
#include "tools/assetgen/Raster.h"

#include <string>
#include <vector>

namespace assetgen {

struct AtlasFrame {
    std::string name;       // frame name, e.g. "img-1-1-2.png"
    RgbaImage image;        // the trimmed pixels (straight RGBA8), at least 1 × 1
    int sourceWidth = 0;    // the untrimmed image's size
    int sourceHeight = 0;
    int trimX = 0;          // top-left of the trimmed pixels inside the untrimmed image
    int trimY = 0;
};

struct AtlasOptions {
    int padding = 2;        // transparent pixels between frames and along the edges, so linear
                            // filtering at a frame's edge never reads a neighbour
    int maxSize = 2048;     // largest texture side (every GLES 2 phone of our range takes 2048)
};

struct AtlasFile {
    std::string plist;      // the property list text
    RgbaImage texture;      // the texture to save as `textureFileName`
};

// Packs `frames` (names must be unique) into one texture and writes the property list that names
// them, in the given order, with `textureFileName` as written into metadata. Returns false and
// sets `error` when a frame is empty, a name repeats, or the frames do not fit.
bool buildAtlas(const std::vector<AtlasFrame>& frames, const std::string& textureFileName,
                const AtlasOptions& options, AtlasFile& out, std::string& error);

// Where one frame's trimmed pixels lie: in the texture, and inside the untrimmed image.
struct AtlasPlace {
    std::string name;
    PixelRect frame;        // in the texture, origin top-left; the trimmed pixels' size
    int trimX = 0;          // top-left of the trimmed pixels inside the untrimmed image
    int trimY = 0;
    int sourceWidth = 0;    // the untrimmed image's size
    int sourceHeight = 0;
};

// The property list naming `places` (in the given order) on a `width` × `height` texture whose
// file, as written into metadata, is `textureFileName`.
std::string atlasPlist(const std::vector<AtlasPlace>& places, const std::string& textureFileName,
                       int width, int height);

// A copy of `image` trimmed to its pixels with non-zero alpha, as a frame named `name`; a fully
// transparent image keeps one transparent pixel at its top-left corner.
AtlasFrame trimmedFrame(const std::string& name, const RgbaImage& image);

// One frame as read back from a property list.
struct AtlasEntry {
    std::string name;
    PixelRect frame;            // in the texture
    bool rotated = false;
    double offsetX = 0.0;       // centre offset, y up (see the format)
    double offsetY = 0.0;
    PixelRect sourceColorRect;  // in the untrimmed image, origin top-left
    int sourceWidth = 0;
    int sourceHeight = 0;
};

struct AtlasIndex {
    std::vector<AtlasEntry> frames;  // in file order
    std::string textureFileName;
    int width = 0;
    int height = 0;
    int format = 0;
};

// Parses a property list of this format. Returns false and sets `error` on anything malformed.
bool parseAtlas(const std::string& plistText, AtlasIndex& out, std::string& error);

}  // namespace assetgen
