#pragma once
// Packs named images into one texture and writes the sprite-frame atlas (docs/atlas-format.md;
// the property list comes from the asset tool's atlasPlist): frames trimmed to their opaque
// pixels, never rotated, 2 pixels apart, on a texture whose sides are powers of two no larger than
// kMaxAtlasSide. Packing is deterministic (frames sorted by height, width and name).
#include "tools/assetgen/Atlas.h"
#include "tools/assetgen/Output.h"
#include "tools/assetgen/drawart/Surface.h"

#include <string>
#include <vector>

namespace assetgen::drawart {

constexpr int kMaxAtlasSide = 2048;

struct AtlasFrame {
    std::string name;  // frame name as the game looks it up, e.g. "buttons small/btn_ok.png"
    Surface image;     // the untrimmed image
};

struct PackedAtlas {
    int width = 0, height = 0;
    std::vector<AtlasPlace> frames;   // in name order
    Surface texture;
};

// Packs the frames; an empty texture (width 0) when they do not fit kMaxAtlasSide².
PackedAtlas packAtlas(const std::vector<AtlasFrame>& frames);

// Packs and writes "<plistPath>" and the texture next to it (same name, ".png"). plistPath is
// relative to ctx.outDir, e.g. "drawing/tools-layer.plist". False (with a message) on failure.
bool writeAtlas(const BuildContext& ctx, const std::string& plistPath, const std::vector<AtlasFrame>& frames);

}  // namespace assetgen::drawart
