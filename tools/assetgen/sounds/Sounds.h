#pragma once
// Sound generator: synthesises the plain sound files (the intro's effects and music) into
// <out>/sounds/ and checks that every sound named in <source>/required-files.txt is made, either
// here or in the resource archive (see SoundCatalogue.h and archive/Archive.h).
#include "tools/assetgen/Output.h"

namespace assetgen {

// False (with a message on stderr) when a required sound has no recipe or a file cannot be made.
bool generateSounds(const BuildContext& ctx);

// True when every sound file named in the required list is in the catalogue; prints the missing.
bool checkRequiredSoundsCatalogued(const BuildContext& ctx);

}  // namespace assetgen
