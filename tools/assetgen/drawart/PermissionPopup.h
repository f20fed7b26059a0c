#pragma once
// "permission_popup.png": the hint that slides in from the top when an export to the photo
// gallery failed. A pictogram without words (see docs/drawing-art.md).
#include "tools/assetgen/drawart/Surface.h"

namespace assetgen::drawart {

constexpr int kPermissionPopupWidth = 1600;
constexpr int kPermissionPopupHeight = 230;   // the card, its shadow and no more: the box is the touch area
// The card inside the image, centred at its top: the page shows the image 1.1 screen heights
// wide, so a card of 600 / 1600 of it (with its shadow about 0.43 screen heights) stays whole on
// every screen down to 9:20 portrait; the rest of the image is transparent.
constexpr int kPermissionCardWidth = 600;
constexpr int kPermissionCardHeight = 190;

Surface renderPermissionPopup();

}  // namespace assetgen::drawart
