/*
 * Draws a panel and its subtree: the optional background first, then children with negative
 * z-order, the panel's own draw, and the remaining children. The visit override does the whole
 * traversal itself, so that one scissor can enclose all of it.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"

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
    if (!_visible) return;
    // Node::visit's order, with the background before every child and the scissor around them all.
    const uint32_t flags = processParentFlags(parentToWorld, parentFlags);
    const AffineTransform& toWorld = getVisitedNodeToWorldTransform();
    const Rect local(0, 0, _contentSize.width, _contentSize.height);
    // Read once, so that the push here and the pop at the end stay paired even if the setting
    // changes while children are visited.
    const bool clip = _clippingEnabled;
    if (clip) renderer.pushScissor(toWorld.apply(local));

    if (_backGroundColorType == BackGroundColorType::SOLID && local.size.width > 0 && local.size.height > 0) {
        // The products are computed as int and truncated: 200 under a displayed 128 gives 25600 /
        // 255 = 100.
        const Color3B tint{static_cast<uint8_t>(_backGroundColor.r * _displayedColor.r / 255),
                           static_cast<uint8_t>(_backGroundColor.g * _displayedColor.g / 255),
                           static_cast<uint8_t>(_backGroundColor.b * _displayedColor.b / 255)};
        const auto opacity = static_cast<uint8_t>(_backGroundColorOpacity * _displayedOpacity / 255);
        if (opacity > 0) renderer.addSolidRect(toWorld, local, premultipliedColor(tint, opacity), BlendFunc::ALPHA_PREMULTIPLIED);
    }

    // Both loops rely on ascending z-order: the first stops at the first child that is not
    // negative, and the second continues from there.
    sortAllChildren();
    size_t i = 0;
    for (; i < _children.size() && _children[i]->getLocalZOrder() < 0; ++i) _children[i]->visit(renderer, toWorld, flags);
    draw(renderer, toWorld, flags);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, toWorld, flags);

    if (clip) renderer.popScissor();
}

}  // namespace engine::ui
