#pragma once
// The tools overlay's art: the atlases the asset tool draws for it and the frames the overlay and
// its views take from the sprite-frame cache.
//
// A frame the cache does not have is logged ("ToolsLayer: missing frame ...") and a plain
// stand-in of the frame's size (a flat disc, ring or rectangle, from OverlayLayout.h) is put into
// the cache under that name, so it is logged once while the cache keeps it. The overlay keeps its
// geometry, its hit areas and its behaviour without the art: in tests, and in a build whose asset
// tree lacks an atlas. Pattern and shine stand-ins take the particle colour of their image, so
// they can be told apart.
// Main thread only; the stand-ins' textures live in the texture cache.
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {
class Node;
class Sprite;
class SpriteFrame;
}  // namespace engine

namespace overlay_frames {

// The atlases (property lists with their textures). The first holds the overlay's own art that
// the page always shows and is loaded with the overlay; the popups' cards (popup-tools,
// popup-palette: one atlas per popup), the pattern and shine swatches (patterns-ui, shines-ui)
// and the tools' images of each pattern and shine colour (one small atlas per colour, below) are
// loaded when one of their frames is asked for and dropped by releaseUnusedAtlases once nothing
// shows them.
inline constexpr const char* kAtlases[] = {
    "drawing/tools-layer.plist", "drawing/patterns-ui.plist",   "drawing/shines-ui.plist",
    "drawing/popup-tools.plist", "drawing/popup-palette.plist",
};
inline constexpr const char* kOverlayAtlas = kAtlases[0];
inline constexpr const char* kPatternsUiAtlas = kAtlases[1];
inline constexpr const char* kShinesUiAtlas = kAtlases[2];
inline constexpr const char* kToolsPopupAtlas = kAtlases[3];
inline constexpr const char* kPalettePopupAtlas = kAtlases[4];

// The tools' images of one pattern or shine colour, image number N (1..kToolsAtlasCount): its
// tools popup image "tool_pattern/tool_patternN.png" and its tools button icon
// "tools/pattern/icon_patternN.png" (the same for shines) on an atlas of their own,
// "drawing/patterns-tools-N.plist" ("drawing/shines-tools-N.plist"): choosing a colour reads
// only the two images it shows. Null for a number out of range.
inline constexpr int kToolsAtlasCount = 49;
const char* toolsAtlas(bool pattern, int number);
// Every on-demand atlas: all of kAtlases but the first, then the tools atlases of each colour.
const std::vector<const char*>& onDemandAtlases();

inline constexpr const char* kPanel = "panel/panel.png";
inline constexpr const char* kToolsLook = "buttons big/button_tools.png";
inline constexpr const char* kToolsLookPressed = "buttons big/button_tools_pressed.png";
inline constexpr const char* kPaletteLook = "buttons big/button_palette.png";   // with well and pictogram
inline constexpr const char* kPaletteLookPressed = "buttons big/button_palette_pressed.png";
inline constexpr const char* kPaletteTopLook = "buttons big/button_palette_top.png";   // ring only
inline constexpr const char* kPaletteTopLookPressed = "buttons big/button_palette_top_pressed.png";
inline constexpr const char* kEraserLook = "buttons big/button_eraser.png";
inline constexpr const char* kEraserLookPressed = "buttons big/button_eraser_pressed.png";
inline constexpr const char* kWell = "buttons big/button_well.png";
inline constexpr const char* kToolsPopup = "popups/popup_tools.png";
inline constexpr const char* kToolsPopupFront = "popups/popup_tools_front.png";
inline constexpr const char* kPalettePopup = "popups/popup_palette.png";
inline constexpr const char* kSwatch = "palette/swatch.png";
inline constexpr const char* kSwatchRim = "palette/swatch_rim.png";
inline constexpr const char* kBigSwatch = "palette/swatch_big.png";
inline constexpr const char* kBigSwatchRim = "palette/swatch_big_rim.png";
inline constexpr const char* kColorPicker = "palette/color_picker.png";

// The small buttons in the order ok, screenshot, undo, delete.
inline constexpr const char* kSmallButtonNames[4] = {"btn_ok", "btn_screenshot", "btn_undo", "btn_delete"};
std::string smallButtonFrame(int index, bool pressed);   // "buttons small/btn_ok.png", "..._pressed.png"

// The layers of tools 0..4, stacked base (untinted), colour (tag 0), outline (tag 1), gloss
// (untinted). `icon` picks the tilted look of the tools button over the upright popup look.
enum class ToolPart { Base, Color, Outline, Gloss };
std::string toolPartFrame(int tool, ToolPart part, bool icon);   // "tool parts/popup/marker_color.png"

// Adds the overlay's own atlas when it is not in the cache yet; logs it when it cannot be read.
// False when it is missing (the stand-ins then fill in).
bool loadAtlases();
// The on-demand atlas that holds a frame of that name ("patterns/...": patterns-ui, "popups/...":
// popup-tools, "tool_pattern/tool_pattern12.png": patterns-tools-12, ...), or null (also for a
// tools image whose number is not one of the palette's).
const char* onDemandAtlasOf(const std::string& frameName);
bool isAtlasLoaded(const char* plist);
// Drops each loaded on-demand atlas (its frames and its texture) that no sprite of the scene tree
// holding `anyNode` uses. A sprite elsewhere that still holds the texture keeps it alive on its own.
void releaseUnusedAtlases(const engine::Node* anyNode);
// Drops every on-demand atlas from the caches (the overlay leaves).
void releaseOnDemandAtlases();
// While held, an atlas is not dropped by releaseUnusedAtlases (it is still loaded only when asked
// for): a finger sliding across the pattern or shine palette holds the tools atlas of each colour
// it passes (two images each), so that one it comes back to is read once per touch.
void holdAtlas(const char* plist, bool held);
// A frame showing the same pixels as frame(name) on a small texture of its own, so that a frame
// that stays on screen does not keep its atlas loaded: the frame's rectangle of the atlas and a
// one-pixel border (what linear sampling at its edge reads) copied in the GL. Frames that are not
// from an on-demand atlas (the overlay's own, stand-ins) are returned as they are. Null as frame().
// A name kept with keepOwnFrames is copied out of the kept frame's texture (no atlas is read).
engine::RefPtr<engine::SpriteFrame> ownFrame(const std::string& name);
// The same for several frames at once, in the order of the names, side by side on one texture of
// their own (each with its border, in rows): one texture to draw them from, of one block that
// goes back to the system when it is freed rather than many small ones. Frames that are not from
// an on-demand atlas come as they are; frames of another atlas than the first name's, or lying on
// their atlas's edge, get a texture each (ownFrame).
std::vector<engine::RefPtr<engine::SpriteFrame>> ownFrames(const std::vector<std::string>& names);
// Makes the own frames of those names now (ownFrames), while their atlas is loaded, and keeps
// them until forgetKeptFrames: the open pattern or shine palette keeps the palette button's 49
// images, so that a colour chosen there does not read the ui atlas again (ownFrame then copies
// the chosen one onto a texture of its own, as from the atlas).
void keepOwnFrames(const std::vector<std::string>& names);
bool isOwnFrameKept(const std::string& name);
// Lets every kept frame go (a sprite that shows one keeps it alive on its own).
void forgetKeptFrames();

// The frame of that name from the cache (its on-demand atlas loaded first when it is not), or its
// stand-in (logged once per name). Null only for a name that is not one of the overlay's and not
// in the cache.
engine::SpriteFrame* frame(const std::string& name);
// A sprite of frame(name); an empty sprite (logged) when there is none.
engine::Sprite* createSprite(const std::string& name);

// A sprite whose frame comes later: no texture (it draws nothing, holds no atlas), the frame's
// untrimmed size (pixels of the art, turned into points as a frame's are) as its content size, so that its anchor and its children are placed as with
// the frame. showFrame gives it the frame (loading its atlas); letFrameGo takes it away again,
// keeping the content size, so that releaseUnusedAtlases can drop the atlas.
engine::Sprite* createEmptySprite(int pixelsWide, int pixelsHigh);
void showFrame(engine::Sprite* sprite, const std::string& name);
void letFrameGo(engine::Sprite* sprite);

}  // namespace overlay_frames
