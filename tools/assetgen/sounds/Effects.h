#pragma once
// The sound-effect recipes, each a function that synthesises one short, soft effect (before the
// finishing step of EffectKit). Ids are the game's effect names: "click", "intro/appear", ...
#include <string_view>
#include <vector>

#include "tools/assetgen/sounds/Dsp.h"

namespace assetgen::audio {

using Recipe = Samples (*)();

struct RecipeEntry {
    const char* id;
    Recipe render;
};

const std::vector<RecipeEntry>& gameEffectRecipes();   // menus, colouring page, gate, shelf
const std::vector<RecipeEntry>& introEffectRecipes();  // the intro's sound events

// The recipe with that id from either list, or nullptr.
Recipe findEffectRecipe(std::string_view id);

}  // namespace assetgen::audio
