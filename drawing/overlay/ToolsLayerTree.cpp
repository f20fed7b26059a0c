/*
 * Builds the overlay's node tree in a single pass: the atlases are loaded, the panel is made, and
 * the buttons and both popups are hung on it. Small helpers create a node, place it, tag it and
 * hand it to its parent. Nothing is remembered here apart from the tree itself. Nodes are found
 * again by tag, so tags must stay unique among siblings, while depth and order of adding decide
 * what covers what.
 */
#include "drawing/overlay/ToolsLayerTree.h"

#include "drawing/colors/ColorManager.h"
#include "drawing/overlay/OverlayFrames.h"
#include "drawing/overlay/OverlayLayout.h"
#include "drawing/overlay/ToolsLayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace overlay_layout;
namespace frames = overlay_frames;

engine::Vec2 at(P p) { return {float(p.x), float(p.y)}; }

engine::Sprite* sprite(const std::string& frame, engine::Node* parent, P position, int depth, int tag) {
    engine::Sprite* s = frames::createSprite(frame);
    s->setPosition(at(position));
    s->setTag(tag);
    parent->addChild(s, depth);
    return s;
}

// The popups' cards get their frames only while a popup shows (ToolsLayer::showPopupArt), so
// that their atlas is loaded only then; until then the sprite has the card's size.
engine::Sprite* cardSprite(int pixelsWide, int pixelsHigh, engine::Node* parent, P position, int depth, int tag) {
    // The size matters even without a picture: the anchor is a fraction of it, so an empty card
    // already lies where the real one will.
    engine::Sprite* s = frames::createEmptySprite(pixelsWide, pixelsHigh);
    s->setPosition(at(position));
    s->setTag(tag);
    parent->addChild(s, depth);
    return s;
}

// With the default zero size, a child at (0, 0) sits exactly on `position`. With a size, children
// count from the bottom-left corner, so the middle is half the size.
engine::Node* node(engine::Node* parent, P position, int tag, engine::Size size = {}) {
    engine::Node* n = engine::Node::create();
    n->setContentSize(size);
    n->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    n->setPosition(at(position));
    n->setTag(tag);
    parent->addChild(n);
    return n;
}

// `index` picks place and tag from two parallel tables, which must keep the same order. Both looks
// share one spot and only the normal one starts visible.
engine::Node* bigButton(engine::Node* panel, int index, const char* look, const char* pressedLook, bool well) {
    engine::Node* button =
        node(panel, kBigButton[index], ToolsLayer::kBigButtonTags[index], engine::Size(kBigButtonSize, kBigButtonSize));
    if (well) sprite(frames::kWell, button, kBigCentre, ToolsLayerTree::kWellDepth, ToolsLayerTree::kWellTag);
    sprite(look, button, kBigCentre, 0, ToolsLayer::kNormalLookTag);
    sprite(pressedLook, button, kBigCentre, 0, ToolsLayer::kPressedLookTag)->setVisible(false);
    return button;
}

}  // namespace

// Placeholders have zero size, so an icon's parts sit right on theirs, while a popup tool's parts
// are shifted by kToolPartPos.
void ToolsLayerTree::addToolParts(engine::Node* placeholder, int tool, bool icon) {
    const P position = icon ? P{0, 0} : kToolPartPos;
    // Tools 5 and 6 get an empty node with tag 0, the colour part's tag in tools 0 to 4, so child
    // 0 exists for all seven.
    if (tool >= 5) {
        node(placeholder, position, 0);
        return;
    }
    using frames::ToolPart;
    // Depth stacks the parts and the tag names them: the colour has tag 0 but depth 1, above the
    // base with tag 2 and depth 0.
    sprite(frames::toolPartFrame(tool, ToolPart::Base, icon), placeholder, position, 0, kBaseTag);
    sprite(frames::toolPartFrame(tool, ToolPart::Color, icon), placeholder, position, 1, 0);
    sprite(frames::toolPartFrame(tool, ToolPart::Outline, icon), placeholder, position, 2, 1);
    sprite(frames::toolPartFrame(tool, ToolPart::Gloss, icon), placeholder, position, 3, kGlossTag);
}

engine::Sprite* ToolsLayerTree::build(engine::Node* root) {
    // Comes first because the sprites below are made from these atlases' frames.
    frames::loadAtlases();

    engine::Sprite* panel = frames::createSprite(frames::kPanel);
    panel->setAnchorPoint({kPanelAnchorX, kPanelAnchorY});
    panel->setTag(ToolsLayer::kPanelTag);
    root->addChild(panel, 0);

    for (int i = 0; i < 4; ++i)
        node(panel, kSmallButton[i], ToolsLayer::kSmallButtonTags[i], engine::Size(kSmallButtonFrame, kSmallButtonFrame));

    engine::Node* tools = bigButton(panel, 0, frames::kToolsLook, frames::kToolsLookPressed, true);
    for (int t = 0; t < 7; ++t) addToolParts(node(tools, kBigCentre, t), t, true);

    engine::Node* palette = bigButton(panel, 1, frames::kPaletteLook, frames::kPaletteLookPressed, true);
    engine::Sprite* bigSwatch = sprite(frames::kBigSwatch, palette, kBigCentre, 0, 0);
    sprite(frames::kBigSwatchRim, bigSwatch, P{kBigSwatchFrame / 2, kBigSwatchFrame / 2}, 0, 0);
    node(palette, kBigCentre, 1);

    bigButton(panel, 2, frames::kEraserLook, frames::kEraserLookPressed, false);

    engine::Sprite* toolsPopup =
        cardSprite(kToolsPopupW, kToolsPopupH, panel, kToolsPopupPos, kHiddenPopupDepth, ToolsLayer::kToolsPopupTag);
    toolsPopup->setAnchorPoint({kPopupAnchorX, kPopupAnchorY});
    for (int t = 0; t < 7; ++t) addToolParts(node(toolsPopup, kToolSlot(t), t), t, false);
    // Added after the tools at the same depth, so it covers them.
    cardSprite(kToolsFrontW, kToolsFrontH, toolsPopup, kToolsFrontPos, 0, ToolsLayer::kToolsPopupDecorationTag);

    engine::Sprite* palettePopup =
        cardSprite(kPalettePopupW, kPalettePopupH, panel, kPalettePopupPos, kHiddenPopupDepth, ToolsLayer::kPalettePopupTag);
    palettePopup->setAnchorPoint({kPopupAnchorX, kPopupAnchorY});
    for (int i = 0; i < ColorManager::kPositions; ++i) {
        // `i` is at once the tag, the place and the index of the rim's colour, so the three must
        // stay in step.
        engine::Sprite* swatch = sprite(frames::kSwatch, palettePopup, kSwatch(i), 0, i);
        sprite(frames::kSwatchRim, swatch, P{kSwatchFrame / 2, kSwatchFrame / 2}, 0, 0)
            ->setColor(ColorManager::getOutlineColor(i));
    }
    // Starts on swatch 0, and is added last to lie above the swatches.
    sprite(frames::kColorPicker, palettePopup, kSwatch(0), 0, ToolsLayer::kColorPickerTag);
    return panel;
}
