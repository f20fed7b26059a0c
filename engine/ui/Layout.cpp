#include "engine/ui/Layout.h"

namespace engine::ui {

Layout::Layout() = default;

Layout* Layout::create() {
    auto* layout = new Layout();
    if (!layout->init()) {
        delete layout;
        return nullptr;
    }
    layout->autorelease();
    return layout;
}

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint32_t parentFlags) {
    // Background and clipping are drawn once the renderer is in the tree (see the report).
    Widget::visit(renderer, parentToWorld, parentFlags);
}

}  // namespace engine::ui
