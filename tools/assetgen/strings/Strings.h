#pragma once
// Strings generator: from the committed tables in <source>/strings/ writes
//   localization/<English language name>/Localized.strings   for each of the 44 codes' folders,
//   voice-over-locale-list.txt                               the voice-over languages,
// then reads every written strings file back with the game's rules and checks that each has
// every key of keys.txt with the intended text.
#include "tools/assetgen/Output.h"

namespace assetgen {

// False (with messages on stderr) when a table is missing, incomplete or unusable.
bool generateStrings(const BuildContext& ctx);

}  // namespace assetgen
