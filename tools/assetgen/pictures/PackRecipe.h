#pragma once
// The recipe of the picture packs (assets/packs.json, or the fixture's recipe):
//
//   { "packs": [ { "id": 0, "name": "zoo",
//                  "pictures": [ { "code": "1F981", "name": "lion" },      // an OpenMoji colour SVG
//                                { "file": "squares.svg", "name": "..." }, // next to the recipe
//                                { "code": "1F4EF", "name": "postal horn",
//                                  "replaces": "headphones (1F3A7)", "why": "..." }
//                              ] }, ... ] }
//
// "replaces" and "why" mark a picture that stands in for one whose art makes no good colouring
// page; the review sheet shows both.
//
// Pack ids are the game's (0 zoo, 1 dolls, ... 8 dinosaurs); a picture's level is its index.
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen::pictures {

struct PictureRecipe {
    std::string name;                 // what it shows, for people reading the recipe and the log
    std::filesystem::path svg;        // resolved path of its colour SVG
    std::string replaces;             // the picture this one stands in for, or empty
    std::string why;                  // why it was swapped (set exactly when `replaces` is)
};

struct PackRecipe {
    int id = 0;
    std::string name;
    std::vector<PictureRecipe> pictures;
};

// Reads the recipe at `path`; OpenMoji codes resolve to <artDir>/color/svg/<code>.svg and files
// to the recipe's folder. Returns false and sets `error` on malformed input (bad JSON, a picture
// with neither or both of code and file, a code that is not hexadecimal code points, a file name
// that leaves the recipe's folder, a repeated pack id, "replaces" without a "why" or the other way
// round). Sorted by pack id.
bool readPackRecipe(const std::filesystem::path& path, const std::filesystem::path& artDir,
                    std::vector<PackRecipe>& packs, std::string& error);

// The full game needs nine packs, ids 0 to 8, of sixteen pictures each. Returns false and sets
// `error` otherwise.
bool checkFullCatalogue(const std::vector<PackRecipe>& packs, std::string& error);

}  // namespace assetgen::pictures
