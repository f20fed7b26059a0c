#pragma once
// ToolsView: one tool as the overlay shows it, in the tools popup (upright; selected ones a little
// bigger) or as the icon on the tools button (tilted; only the current tool's icon is visible).
//
// Tools 0..4 are layers that the designer tree placed in the tool's placeholder: the part tagged 0
// takes the palette colour, the part tagged 1 the outline colour, other parts stay as drawn.
// Tools 5 (shine) and 6 (pattern) show a complete image of the chosen shine or pattern in a
// SpriteSwapper, made when it first may show (showImage; the icons' in showIcon) on a small frame
// of its own (overlay_frames::ownFrame): the images come from atlases of 8–17 MB that are loaded
// only to take them. Cascading opacity is on, so the icon motions fade every part.
#include <string>

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

class SpriteSwapper;

class ToolsView : public engine::Node {
public:
    static ToolsView* create();   // autoreleased, or null
    bool init() override;
    // Takes over the placeholder's children (they keep their depth and their place on screen) in a
    // new view added to the placeholder's parent at depth 0, with its tag and at its position.
    // The emptied placeholder stays. Null for a null or parentless placeholder.
    static ToolsView* createToolsView(engine::Node* placeholder, bool isPopupView);

    // Colours (or swaps the image of) the tool for a palette position; nothing when it shows it already.
    void setColor(int position, bool animated);
    // The colour part's box (tools 0..4) or the image's box (5, 6) contains the world point.
    bool isTouched(const engine::Vec2& worldPoint) const;

    void showIcon(bool animated);       // fades in while turning from -30° to 0° (0.3 s)
    void hideIcon(bool animated);       // turns by +30° while fading out (0.3 s), then hides
    // Tools 5 and 6: puts the image of the palette position in, from then on following setColor.
    // A no-op for the other tools and once it is in.
    void showImage();
    bool isImageShown() const { return _imageShown; }
    void selectTool(bool animated);     // to scale 1.05 (0.15 s, back out)
    void deselectTool(bool animated);   // to scale 0.9 (0.15 s, back in)

    int getTool() const { return _tool; }
    int getPalettePosition() const { return _position; }   // the palette position shown
    bool isPopupView() const { return _isPopupView; }
    engine::Node* getColorPart() const { return _colorPart.get(); }
    engine::Node* getOutlinePart() const { return _outlinePart.get(); }
    SpriteSwapper* getSwapper() const { return _swapper.get(); }

    static constexpr float kSelectedScale = 1.05f, kDeselectedScale = 0.9f;
    static constexpr float kTintSeconds = 0.2f, kIconSeconds = 0.3f, kSelectSeconds = 0.15f;
    static constexpr float kIconTurn = 30.0f;

protected:
    ToolsView() = default;
    ~ToolsView() override;

private:
    bool hasImage() const { return _tool == 5 || _tool == 6; }
    std::string imageName(int position) const;

    engine::RefPtr<engine::Node> _colorPart;
    engine::RefPtr<engine::Node> _outlinePart;
    engine::RefPtr<SpriteSwapper> _swapper;
    int _tool = 0;
    bool _isPopupView = false;
    bool _imageShown = false;
    int _imagePosition = 0;   // whose image showImage puts in (a fresh view's is position 0's)
    int _position = 9;   // not a starting position of any tool, so the first setColor applies
};
