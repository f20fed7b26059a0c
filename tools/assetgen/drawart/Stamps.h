#pragma once
// The white images the colouring page tints or scales: the stroke stamps of every brush folder,
// "white-circle.png" (the disc the rounded shapes are built from) and the particle star. All are
// white with the shape in the alpha channel (straight alpha).
#include "tools/assetgen/drawart/Surface.h"

#include <string>
#include <vector>

namespace assetgen::drawart {

enum class Stamp { Marker, Pencil, Brush, Pattern, Spray };

struct StampInfo {
    Stamp kind;
    const char* file;  // "marker.png", ...
    int baseSize;      // image side in pixels in folder "1.0"
};
const std::vector<StampInfo>& stampKinds();

// Folder names "0.6", "0.7", … "2.0" and their scale values.
const std::vector<std::string>& brushFolders();
double brushFolderScale(const std::string& folder);

int stampSize(const StampInfo& info, double scale);  // even, at least 4
Surface renderStamp(Stamp kind, double scale);

constexpr int kWhiteCircleSize = 256;
Surface renderWhiteCircle();  // a disc that touches all four edges, antialiased

constexpr int kParticleStarSize = 64;
Surface renderParticleStar();  // a soft five-pointed star with a faint glow

}  // namespace assetgen::drawart
