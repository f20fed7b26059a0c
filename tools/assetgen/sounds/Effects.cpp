/*
 * Finds the synthesis function for an effect id, scanning the game list before the intro list, so
 * the first match wins.
 */
#include "tools/assetgen/sounds/Effects.h"

namespace assetgen::audio {

Recipe findEffectRecipe(std::string_view id) {
    for (const auto* list : {&gameEffectRecipes(), &introEffectRecipes()}) {
        for (const RecipeEntry& entry : *list) {
            if (id == entry.id) return entry.render;
        }
    }
    return nullptr;
}

}  // namespace assetgen::audio
