#pragma once
// Font generator: copies installed font files into the tree under the names the game opens:
//   fonts/Inter-Bold.ttf, fonts/Inter-Regular.ttf   the parents' area texts
//   shelf/positype.ttf, shelf/positype_medium.ttf   the shelf in the twelve Latin-script languages
// Each name takes the first existing candidate of its list (FontCandidates in Fonts.cpp). Only
// TrueType-outline files are taken, matching the ".ttf" names: the Debian Inter package ships
// OpenType (CFF) files only, so Noto Sans stands in for Inter unless an Inter TTF is installed.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetgen/Output.h"

namespace assetgen {

struct FontChoice {
    std::string target;                            // path in the tree
    std::vector<std::filesystem::path> candidates; // installed files, best first
};

const std::vector<FontChoice>& fontChoices();

// True when the bytes start like a TrueType-outline font (sfnt version 1.0 or "true").
bool isTrueTypeFont(const std::string& bytes);

// False (with a message) when no candidate of some font exists or none is a TrueType font.
bool generateFonts(const BuildContext& ctx);

}  // namespace assetgen
