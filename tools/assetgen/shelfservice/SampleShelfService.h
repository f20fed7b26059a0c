#pragma once
// The sample shelf service: a folder that a plain web server can serve as the cross-promotion
// shelf's service, with four imaginary apps of ours drawn in the game's style, for trying the
// shelf on the desktop (scripts/shelf-demo). Written next to the asset tree, in
// <out>/../shelf-service/ (it is not part of the game's assets):
//   shelf.json                the app list with "badge" and the MD5 of every file
//   badge.png                 the badge frame (the top app's icon shows through its window)
//   icon-<app>.png            256 × 256 app icons
//   banner-<app>.png          1152 × 1152 featured banners
//   metadata.json             the metadata answer, "root" and "al_endpoint" written as the
//                             placeholders @ROOT@ and @ANALYTICS@ that the server fills in
// Skipped for the fixture tree; deterministic and incremental.
#include "tools/assetgen/Output.h"

namespace assetgen {

bool generateSampleShelfService(const BuildContext& ctx);

// The folder it writes for a tree at ctx.outDir.
fs::path sampleShelfServiceDir(const BuildContext& ctx);

}  // namespace assetgen
