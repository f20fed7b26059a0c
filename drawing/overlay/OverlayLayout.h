#pragma once
// The tools overlay's geometry, in art pixels for a 1080-pixel-high screen: the overlay scales the
// panel to the screen's height, so every number below scales with it. Positions are node positions
// inside their parent, origin at the parent's bottom-left corner, y up: exactly where the overlay's
// tree puts each node. Sizes are the frames' sizes (a sprite's content size at content scale 1).
//
// Plain numbers and no includes: the asset tool that draws the overlay's art includes this header
// too, so the art and the tree agree on every number. docs/drawing-art.md repeats them.
namespace overlay_layout {

struct P {
    int x, y;
};

// The panel (tag 0): a sprite of "panel/panel.png", anchored at its right middle (1, 0.5).
constexpr int kPanelW = 264, kPanelH = 1016;
constexpr float kPanelAnchorX = 1.0f, kPanelAnchorY = 0.5f;
constexpr int kPanelBodyX = 12, kPanelBodyTop = 6, kPanelBodyW = 240, kPanelBodyH = 988;   // image rows from the top
constexpr int kPanelRadius = 60;

// Small buttons (tags 10000..10003: ok, screenshot, undo, delete), centres in the panel.
constexpr P kSmallButton[4] = {{76, 946}, {188, 946}, {76, 834}, {188, 834}};
constexpr int kSmallButtonFrame = 112;   // frame side; the visible button is 96 × 96
constexpr int kSmallButtonFace = 96;

// Big buttons (tags 11000..11002: tools, palette, eraser): nodes of content size 200 × 200,
// anchor (0.5, 0.5), at these centres in the panel.
constexpr P kBigButton[3] = {{132, 645}, {132, 404}, {132, 163}};
constexpr int kBigButtonSize = 200;
constexpr int kBigLookFrame = 232;                 // looks 100 / 101, centred on the button:
constexpr int kBigRingOuter = 100, kBigRingInner = 86;   // a ring of these radii, open inside
constexpr int kWellFrame = 184, kWellRadius = 90;  // "buttons big/button_well.png", under the icons
constexpr P kBigCentre = {100, 100};               // centre inside a big button

// Inside the tools button: icon placeholders 0..6 at kBigCentre; their parts are sprites at (0, 0)
// with anchor (0.5, 0.5), kIconFrame × kIconFrame.
constexpr int kIconFrame = 184, kIconRadius = 90;   // the tool drawn tilted, cut to a disc

// Inside the palette button: the swatch (tag 0, "palette/swatch_big.png", anchor middle) at
// kBigCentre, its rim (its child tag 0, "palette/swatch_big_rim.png") at the swatch's centre
// (kBigSwatchFrame / 2, kBigSwatchFrame / 2), and the image placeholder (tag 1, an empty node) at
// kBigCentre.
constexpr int kBigSwatchFrame = 136, kBigSwatchRadius = 66, kBigRimWidth = 6;

// Tools popup (tag 9988): sprite "popups/popup_tools.png" anchored at (1, 0.5) at kToolsPopupPos
// in the panel; its right 24 pixels slide under the panel, which draws over it.
constexpr int kToolsPopupW = 820, kToolsPopupH = 420;
constexpr P kToolsPopupPos = {44, 645};
constexpr float kPopupAnchorX = 1.0f, kPopupAnchorY = 0.5f;   // both popups
// Tool placeholders 0..6: the point a tool stands on (its view scales about it).
constexpr P kToolSlot(int i) { return {86 + 104 * i, 48}; }
// Tool parts inside a placeholder: sprites at kToolPartPos, anchor (0.5, 0.5),
// kToolFrameW × kToolFrameH; the tool's foot is the placeholder's point.
constexpr int kToolFrameW = 100, kToolFrameH = 300;
constexpr P kToolPartPos = {0, 150};
// The tray front (tag 11999, "popups/popup_tools_front.png", anchor middle), over the tools' feet.
constexpr P kToolsFrontPos = {398, 86};
constexpr int kToolsFrontW = 780, kToolsFrontH = 124;

// Palette popup (tag 9977): sprite "popups/popup_palette.png" anchored at (1, 0.5) at
// kPalettePopupPos in the panel.
constexpr int kPalettePopupW = 820, kPalettePopupH = 800;
constexpr P kPalettePopupPos = {44, 404};
// Swatch i (row i / 7 from the top, column i % 7): its centre inside the palette popup.
constexpr P kSwatch(int i) { return {98 + 100 * (i % 7), 709 - 100 * (i / 7)}; }
constexpr int kSwatchFrame = 88, kSwatchRadius = 42, kRimWidth = 5;
constexpr int kPickerFrame = 120;   // "palette/color_picker.png", anchor middle, at the chosen swatch

// Art-image coordinates (y down) of a node position inside a parent of height h.
constexpr int imageY(int nodeY, int parentH) { return parentH - nodeY; }

}  // namespace overlay_layout
