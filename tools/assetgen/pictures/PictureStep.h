#pragma once
// The generator step for the colouring pictures. For every picture of the recipe (pack P, level L,
// both from 0) it writes, under the output folder:
//   pack<P+1>/img-<P+1>-<L+1>-outline.png     the outline, 1080 × 1080
//   pack<P+1>/image-<P+1>-<L+1>.plist/.png    the region atlas, frames img-<P+1>-<L+1>-<R>.png
// and for every three packs (ids 0-2, 3-5, 6-8) the preview atlas gallery_icons<1|2|3>.plist/.png
// with frames img-preview-<P+1>-<L+1>.png. A review sheet of every picture (outline, regions,
// preview) goes next to the output folder, in assetgen-review/, which the game never reads.
//
// The recipe is <source>/packs.json, or <source>/fixture/pictures.json in fixture mode (a small
// pack 0 of hand-made SVGs for the game's tests). Work runs on ctx.jobs threads; an output newer
// than its SVG, the recipe and the tool binary is left alone.
#include "tools/assetgen/Output.h"

namespace assetgen {

// Returns false (after printing why) when the recipe is wrong or any picture fails its checks.
bool generatePictures(const BuildContext& ctx);

}  // namespace assetgen
