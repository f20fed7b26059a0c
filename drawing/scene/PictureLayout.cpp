#include "drawing/scene/PictureLayout.h"

#include <algorithm>
#include <cmath>

#include "drawing/overlay/OverlayLayout.h"

namespace {

// The overlay's own rules (ToolsLayer::initScaleAndPosition): margin 3% of the height, 4% more on
// screens longer than 1.9 : 1, the panel as high as the screen less the margins unless an open
// popup would then reach past the left edge. A test holds the two together.
struct PanelGeometry {
    float right, scale;
};

PanelGeometry panelGeometry(const engine::Size& screen) {
    using namespace overlay_layout;
    const float W = screen.width, H = screen.height;
    const float longer = std::max(W, H), shorter = std::min(W, H);
    const bool wide = shorter > 0 && static_cast<double>(longer / shorter) > 1.9;
    const float m = 0.03f * H;
    const float right = W - m - (wide ? 0.04f * H : 0.0f);
    float scale = (H - 2 * m) / static_cast<float>(kPanelH);
    const float leftmost = std::min({0.0f, static_cast<float>(kToolsPopupPos.x) - kPopupAnchorX * kToolsPopupW,
                                     static_cast<float>(kPalettePopupPos.x) - kPopupAnchorX * kPalettePopupW});
    const float span = static_cast<float>(kPanelW) - leftmost;
    if (span > 0 && scale * span > right - m) scale = (right - m) / span;
    return {right, scale};
}

}  // namespace

float panelBodyLeftEdge(const engine::Size& screen) {
    using namespace overlay_layout;
    const PanelGeometry panel = panelGeometry(screen);
    return panel.right - panel.scale * (kPanelAnchorX * kPanelW - kPanelBodyX);
}

PictureLayout pictureLayoutFor(const engine::Size& screen, const engine::Size& outline) {
    const float W = screen.width, H = screen.height;
    PictureLayout layout;
    layout.scale = outline.height > 0 ? H / outline.height : 1.0f;
    layout.centre = {std::ceil(0.5f * W - 0.1f * H), H / 2};
    layout.size = {outline.width * layout.scale, outline.height * layout.scale};
    if (outline.width <= 0 || outline.height <= 0) return layout;

    const float area = panelBodyLeftEdge(screen);   // the width left of the panel
    const float left = layout.centre.x - layout.size.width / 2, right = layout.centre.x + layout.size.width / 2;
    const bool fits = W > H && left >= 0 && right <= area;
    if (fits) return layout;

    layout.fitted = true;
    // A small gap on either side, as the full-height place keeps one to the panel.
    const float gap = std::floor(0.02f * std::min(W, H));
    const float room = area - 2 * gap;
    if (room <= 0) return layout;
    // Whole pixels: the picture's height, and its edges on the pixel grid, so that canvases, masks
    // and the export square meet it pixel for pixel as they do in landscape.
    const float height = std::floor(std::min(H, room * outline.height / outline.width));
    layout.scale = height / outline.height;
    layout.size = {outline.width * layout.scale, height};
    const float pictureLeft = gap + std::floor((room - layout.size.width) / 2), bottom = std::floor((H - height) / 2);
    layout.centre = {pictureLeft + layout.size.width / 2, bottom + height / 2};
    return layout;
}
