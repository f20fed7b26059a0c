#pragma once
// Menu art generator: every picture and skeleton of the menus and screens, into the tree:
//   main_menu/<pack>.json|.atlas|.png    the nine packs' skeletons, each with an "idle" loop
//   main_menu/clouds.json|.atlas|.png    drifting clouds ("idle")
//   intro/intro.json|.atlas|.png         the logo animation "intro" with "sound" and "end" events
//   for_parents.png, gallery_*.png, gallery-back-button.png, parental-gate/..., parents-page/...,
//   shelf/..., universal/loading*.png, loading_layer/..., activity-indicator-dot.png
//   localization/<English language name>/t-<pack>.png, For_parents.png, parental_gate_title.png:
//     text in each language's own words and script, from the strings tables in <source>/strings/
// Deterministic and incremental (a job whose files are newer than its inputs and the tool is
// skipped); the jobs run on ctx.jobs threads. Formats: docs/skeleton-format.md.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetgen/Output.h"

namespace assetgen {

// False (with messages on stderr) when a source is missing, a picture cannot be drawn or a
// skeleton does not load back in the engine's reader.
bool generateMenuArt(const BuildContext& ctx);

// The localised pictures every language folder holds, relative to its folder.
const std::vector<std::string>& menuArtLocalisedImages();

// Every file generateMenuArt makes, relative to the tree.
std::vector<std::string> menuArtFiles(const BuildContext& ctx);

// Contact sheets read back from the tree in ctx.outDir: `file` shows the posed skeletons, every
// flat picture and the screens put together; "<stem>-languages.png" beside it shows the localised
// pictures of every language folder. False with a message when something cannot be read.
bool writeMenuArtContactSheet(const BuildContext& ctx, const std::filesystem::path& file);

}  // namespace assetgen
