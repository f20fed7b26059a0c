#pragma once
// Packs named images into one texture and writes the sprite-frame atlas (docs/atlas-format.md;
// the property list comes from the asset tool's atlasPlist): frames trimmed to their opaque
// pixels, never rotated, 2 pixels apart and 1 pixel from the texture's edges (so every frame has a
// transparent border for linear sampling), on the smallest texture that holds them: a power-of-two
// width and a height in steps of kAtlasHeightStep, neither larger than kMaxAtlasSide (the engine's
// textures clamp to their edges and have no mipmaps, so any size works in GLES2). Packing is
// deterministic (frames sorted by height, width and name).
#include "tools/assetgen/Atlas.h"
#include "tools/assetgen/Output.h"
#include "tools/assetgen/drawart/Surface.h"

#include <string>
#include <vector>

namespace assetgen::drawart {

constexpr int kMaxAtlasSide = 2048;
constexpr int kAtlasHeightStep = 64;

struct AtlasFrame {
    std::string name;  // frame name as the game looks it up, e.g. "buttons small/btn_ok.png"
    Surface image;     // the untrimmed image
};

struct PackedAtlas {
    int width = 0, height = 0;
    std::vector<AtlasPlace> frames;   // in name order
    Surface texture;
    std::string error;   // why the frames do not fit (width 0 then), e.g. the frame too large
};

// Packs the frames on a texture no larger than maxSide × maxSide (a power of two); when they do
// not fit, width 0 and the reason in `error`.
PackedAtlas packAtlas(const std::vector<AtlasFrame>& frames, int maxSide = kMaxAtlasSide);

// Packs and writes "<plistPath>" and the texture next to it (same name, ".png"). plistPath is
// relative to ctx.outDir, e.g. "drawing/tools-layer.plist". False (with a message) on failure.
bool writeAtlas(const BuildContext& ctx, const std::string& plistPath, const std::vector<AtlasFrame>& frames);

}  // namespace assetgen::drawart
