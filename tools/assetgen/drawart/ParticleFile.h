#pragma once
// "drawing/particle-effect.plist": the burst of stars that ends every stroke and fill. The keys
// and their meaning are in docs/particle-format.md; the engine's particle loader reads exactly them.
#include <string>

namespace assetgen::drawart {

std::string particleEffectPlist();

}  // namespace assetgen::drawart
