#pragma once
// ToolsLayerTree: the overlay's designer tree, built in code from the overlay's frames: the nodes,
// tags and structure that ToolsLayer relies on, at the places of OverlayLayout.h.
//
//   panel (tag 0, sprite, anchor (1, 0.5))
//     small-button placeholders 10000..10003 (empty nodes of the button frame's size)
//     big buttons 11000 tools, 11001 palette, 11002 eraser (200 × 200, anchor middle), each with
//       its looks 100 (normal) and 101 (pressed) at depth 0 and, for tools and palette, a well at
//       depth -1 under the icons or the swatch
//       tools button: icon placeholders 0..6, each with its parts (below)
//       palette button: swatch 0 (its rim: child 0) and image placeholder 1
//     tools popup 9988 (sprite, anchor (1, 0.5), depth -200): tool placeholders 0..6 with their
//       parts, tray front 11999 at depth 0
//     palette popup 9977 (sprite, anchor (1, 0.5), depth -200): swatches 0..48 (each with its rim,
//       child 0, in the swatch's outline colour), colour picker 123456 at depth 0
//   Tool parts: tools 0..4: base (tag 2, depth 0), colour (tag 0, depth 1), outline (tag 1,
//   depth 2), gloss (tag 3, depth 3); tools 5 and 6: an empty node tagged 0 where the image goes.
// Frames are measured in art pixels and positions given in the same units: points at the
// colouring page's content scale factor of 1.0 (the overlay then scales the panel to the screen).
// Main thread only.
namespace engine {
class Node;
class Sprite;
}  // namespace engine

class ToolsLayerTree {
public:
    static constexpr int kWellTag = 200;
    static constexpr int kWellDepth = -1;
    static constexpr int kBaseTag = 2, kGlossTag = 3;
    static constexpr int kHiddenPopupDepth = -200;

    // Loads the overlay's atlases (missing frames get stand-ins), builds the panel and everything
    // in it, and adds the panel to `root` at depth 0 with tag 0. Returns the panel.
    static engine::Sprite* build(engine::Node* root);

private:
    static void addToolParts(engine::Node* placeholder, int tool, bool icon);
};
