// The export hint: the page shows it 1.1 screen heights wide, hanging from the top of the screen,
// so its card must lie whole inside the width of every screen from landscape down to 9:20
// portrait (today's tall phones), with nothing of it cut at the screen's sides.
#include "tools/assetgen/drawart/PermissionPopup.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace assetgen::drawart {

namespace {

int alphaAt(const Surface& s, int x, int y) { return static_cast<int>(s.row(y)[x] >> 24); }

struct Visible {
    int left, right, bottom;   // the outermost columns and the lowest row with any visible pixel
};
Visible visiblePart(const Surface& s) {
    Visible v{s.width(), -1, -1};
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (alphaAt(s, x, y) > 2) {
                v.left = std::min(v.left, x);
                v.right = std::max(v.right, x);
                v.bottom = y;
            }
    return v;
}

}  // namespace

TEST(DrawArtPermissionPopup, TheCardStaysWholeOnPortraitScreens) {
    const Surface popup = renderPermissionPopup();
    ASSERT_EQ(popup.width(), kPermissionPopupWidth);
    ASSERT_EQ(popup.height(), kPermissionPopupHeight);
    const auto [left, right, bottom] = visiblePart(popup);
    ASSERT_LE(left, right) << "the hint shows something";
    // Centred, so the hint's anchor (the middle of its top edge) is the card's middle.
    EXPECT_NEAR(left + right, popup.width() - 1, 2);
    // On screen the image is 1.1 × H wide; a 9:20 portrait screen is 0.45 × H wide.
    const double shownWidth = (right - left + 1) * 1.1 / popup.width();
    EXPECT_LT(shownWidth, 0.45) << "visible from column " << left << " to " << right;
    // The page tests touches against the image's box: it ends just under the card's shadow.
    EXPECT_GE(bottom, popup.height() - 24);
    // The card itself is opaque across its middle row, edge to edge of its width.
    const int middleRow = 8 + kPermissionCardHeight / 2;
    for (int x = (popup.width() - kPermissionCardWidth) / 2 + 4; x < (popup.width() + kPermissionCardWidth) / 2 - 4; ++x)
        ASSERT_EQ(alphaAt(popup, x, middleRow), 255) << "column " << x;
}

}  // namespace assetgen::drawart
