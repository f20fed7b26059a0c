#pragma once
// The colouring page's art: stroke stamps for every brush folder, the pattern tiles of every
// pattern folder, the glitter tiles, "white-circle.png", the particle burst and its star, the
// export hint "permission_popup.png", and the tools overlay's atlases (panel, buttons, popups,
// swatches, tools, and every pattern and shine image of the palette, the palette button, the tools
// popup and the tools button). Layout numbers and atlas contents: docs/drawing-art.md.
//
// Deterministic (the same bytes on every run) and incremental: when a stamp file says the tree
// was built by this very program from the same recipes and every output still exists, nothing
// is drawn. Outside the fixture set a contact sheet of everything is written next to the tree.
// Every run ends by checking that the atlases hold every frame of <sourceDir>/required-frames.txt
// (skipped without a source folder); a missing frame fails the run.
#include "tools/assetgen/Output.h"

#include <string>
#include <vector>

namespace assetgen {

bool generateDrawingArt(const BuildContext& ctx);

namespace drawart {

// Every file generateDrawingArt writes into ctx.outDir, as paths relative to it.
std::vector<std::string> outputFiles();

// Where the contact sheet goes: <outDir>/../contact-sheets/drawing-art.png (never read by the game).
fs::path contactSheetPath(const BuildContext& ctx);

// The names of <sourceDir>/required-frames.txt that none of the overlay atlases in ctx.outDir
// holds; `ok` is false when the list cannot be read.
std::vector<std::string> missingRequiredFrames(const BuildContext& ctx, bool& ok);

// The stamp that marks a finished run: <outDir>/.assetgen/drawing-art.stamp.
fs::path stampPath(const BuildContext& ctx);

}  // namespace drawart
}  // namespace assetgen
