#pragma once
// The tree-level check run after every generator: each name in <source>/required-files.txt must
// be found the way the game finds it, i.e. under one of the game's packaged search folders of the
// built tree, or (for the unpacked "sounds" folder) as "sounds/<name>" in the resource archive.
#include <string>
#include <vector>

#include "tools/assetgen/Output.h"

namespace assetgen {

// The packaged search folders, relative to the tree, in the game's order ("" is the tree itself).
const std::vector<std::string>& packagedSearchFolders();

// The names of required-files.txt that cannot be found (empty when all are); `ok` false when the
// list or the archive cannot be read.
std::vector<std::string> findMissingRequiredFiles(const BuildContext& ctx, bool& ok);

// Prints every missing name; true when nothing is missing.
bool checkRequiredFiles(const BuildContext& ctx);

}  // namespace assetgen
