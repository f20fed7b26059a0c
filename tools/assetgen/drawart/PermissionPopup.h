#pragma once
// "permission_popup.png": the hint that slides in from the top when an export to the photo
// gallery failed. A pictogram without words (see docs/drawing-art.md).
#include "tools/assetgen/drawart/Surface.h"

namespace assetgen::drawart {

constexpr int kPermissionPopupWidth = 1600;
constexpr int kPermissionPopupHeight = 280;   // the card, its shadow and no more: the box is the touch area
// The card inside the image, centred at its top: the page shows the image 1.1 screen heights
// wide, so a card of 780 / 1600 of it is about 0.54 screen heights wide and stays whole on every
// screen down to 9:16 portrait; the rest of the image is transparent.
constexpr int kPermissionCardWidth = 780;
constexpr int kPermissionCardHeight = 236;

Surface renderPermissionPopup();

}  // namespace assetgen::drawart
