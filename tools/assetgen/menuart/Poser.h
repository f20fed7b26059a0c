#pragma once
// Draws a built skeleton the way the game shows it: the engine's own reader (engine/fx) loads the
// JSON and the atlas, the engine's pose code places every slot at a moment of an animation, and
// each slot's packed image is drawn onto its quad. Used for the contact sheet and in tests.
#include <string>

#include "tools/assetgen/menuart/Paint.h"
#include "tools/assetgen/menuart/SkeletonBuilder.h"

namespace assetgen::menuart {

struct PoseView {
    int width = 512, height = 512;  // pixels of the picture
    double originX = 256, originY = 256;  // where the skeleton's origin lands, pixels from the top-left
    double scale = 1.0;             // pixels per skeleton unit
};

// Draws `files` posed at `time` seconds into `animation` (empty: the setup pose) onto `target`
// (ARGB32, at least the view's size). Slot colours act through their alpha only, which is all the
// menu skeletons animate. False with a message when the files do not load.
bool drawPose(Surface& target, const SkeletonFiles& files, const std::string& animation, double time,
              const PoseView& view);

}  // namespace assetgen::menuart
