#pragma once
// "permission_popup.png": the hint that slides in from the top when an export to the photo
// gallery failed. A pictogram without words (see docs/drawing-art.md).
#include "tools/assetgen/drawart/Surface.h"

namespace assetgen::drawart {

constexpr int kPermissionPopupWidth = 1600;
constexpr int kPermissionPopupHeight = 380;

Surface renderPermissionPopup();

}  // namespace assetgen::drawart
