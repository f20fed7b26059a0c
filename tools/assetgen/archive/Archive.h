#pragma once
// Archive generator: renders every sound the catalogue places in the resource archive
// (SoundCatalogue.h) and writes
//   compressable/compressed.zip   entries "sounds/<file>", sorted, deterministic (ZipBuilder.h)
//   compressable/compressed.txt   "Version: <v>" then one entry name a line, '\n' between lines
// The version is 8 hex digits of a CRC-32 over every entry's name and bytes, so any change of
// content makes the game unpack everything again. The listing has no line end after its last
// entry, so no reader can take an empty last line for an entry.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/assetgen/Output.h"

namespace assetgen {

struct ArchiveListing {
    std::string version;
    std::vector<std::string> entries;
};

std::string formatArchiveListing(const ArchiveListing& listing);

// The game's reading: lines up to the first that contains "Version: (.*)" are skipped; its group
// is the version; every later line is an entry. Nothing when no line holds a version.
std::optional<ArchiveListing> parseArchiveListing(const std::string& text);

// The names of every entry of a zip file, in archive order; nothing when it cannot be opened.
std::optional<std::vector<std::string>> listZipEntries(const std::filesystem::path& zipPath);

// False (with a message) when a sound cannot be made, the archive cannot be built, or the text
// file and the archive written disagree.
bool generateArchive(const BuildContext& ctx);

}  // namespace assetgen
