#include "tools/assetgen/drawart/PermissionPopup.h"

namespace assetgen::drawart {

Surface renderPermissionPopup() { return Surface(kPermissionPopupWidth, kPermissionPopupHeight); }

}  // namespace assetgen::drawart
