#pragma once
// The nine picture packs as the main menu shows them: the name (the stem of the pack's files) and
// the colours of its title and its scene.
#include <string>
#include <vector>

#include "tools/assetgen/menuart/Paint.h"

namespace assetgen::menuart {

struct PackTheme {
    int id;
    std::string name;                          // "zoo", "dolls", ... as the picture catalogue names it
    Rgb titleTop, titleBottom, titleRing;      // the title's fill gradient and its inner ring
    Rgb skyTop, skyBottom;                     // the scene's background
    Rgb groundTop, groundBottom;               // its ground
};

// Indexed by pack id 0..8.
const std::vector<PackTheme>& packThemes();

}  // namespace assetgen::menuart
