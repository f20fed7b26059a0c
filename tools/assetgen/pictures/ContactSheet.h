#pragma once
// Review sheets of the built pictures, read back from the written files the way the game reads
// them (outline PNG, region atlas, preview atlas), so they show what ships. Per picture: the
// preview, the outline, and the regions in distinct colours under the outline.
//   <reviewDir>/<stem>.png            every pack, small tiles, one pack a band
//   <reviewDir>/<stem>-pack<N>.png    one pack (N = id + 1), large tiles
#include "tools/assetgen/Output.h"
#include "tools/assetgen/pictures/PackRecipe.h"

#include <string>
#include <vector>

namespace assetgen::pictures {

bool writeContactSheets(const std::vector<PackRecipe>& packs, const fs::path& assetDir, const fs::path& reviewDir,
                        const std::string& stem, int previewSize, unsigned jobs, std::string& error);

}  // namespace assetgen::pictures
