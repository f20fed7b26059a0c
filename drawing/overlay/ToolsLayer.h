#pragma once
// ToolsLayer: the panel at the right edge of the colouring page: three big buttons (tools,
// palette, eraser), four small buttons (ok, screenshot, undo, delete), the tools popup with the
// seven tools and the palette popup with 49 swatches. It keeps the current tool and, per tool,
// the chosen palette position, and answers the page's questions about them.
//
// It has no touch listener of its own: the page asks isToolSelftTouched and forwards that touch's
// began, moved and ended events. The node tree (tags below) is built in code by ToolsLayerTree
// from the overlay art of the asset tool. The panel is scaled to the screen's height, or, where
// its open popups would then not fit in the width (portrait screens), just enough smaller to fit.
//
// Tools: 0 marker, 1 pencil, 2 brush, 3 spray, 4 fill, 5 shine, 6 pattern. Palette positions 0..48.
// Main thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine::ui {
class Button;
}

class DrawScene;
class PaletteView;
class ToolsView;

class ToolsLayer : public engine::Layer {
public:
    // Node tags of the tree.
    static constexpr int kPanelTag = 0;
    static constexpr int kSmallButtonTags[4] = {10000, 10001, 10002, 10003};   // ok, screenshot, undo, delete
    static constexpr int kBigButtonTags[3] = {11000, 11001, 11002};            // tools, palette, eraser
    static constexpr int kNormalLookTag = 100;
    static constexpr int kPressedLookTag = 101;
    static constexpr int kToolsPopupTag = 9988;
    static constexpr int kToolsPopupDecorationTag = 11999;
    static constexpr int kPalettePopupTag = 9977;
    static constexpr int kColorPickerTag = 123456;
    static constexpr const char* kToolsButtonName = "button-name-tools";
    static constexpr const char* kPaletteButtonName = "button-name-palette";
    static constexpr const char* kEraserButtonName = "button-name-eraser";
    static constexpr const char* kPopupVisibleName = "--visible--";
    static constexpr const char* kPopupInvisibleName = "--invisible--";

    // Builds the overlay, adds it to the page at depth z, lays it out and remembers the page.
    static ToolsLayer* createWithParrentLayer(DrawScene* scene, int z);
    // The same on any parent, without binding the buttons to the page (tests use a plain layer).
    static ToolsLayer* createOn(engine::Node* parent, DrawScene* scene, int z);
    static ToolsLayer* create();   // an empty overlay (autoreleased); the tree comes with onNodeLoaded

    void initScaleAndPosition();
    void onNodeLoaded();   // builds buttons, tools, icons, palette view and popups on the loaded tree

    // Queries of the page and the tools.
    int getCurrentTool() const;                     // 0 while the eraser is pressed
    engine::Color3B getCurrentColor() const;        // white while the eraser is pressed
    std::string getCurrentPatternFileName() const;
    engine::Color3B getParticleColor() const;
    bool isToolSelftTouched(const engine::Vec2& point) const;
    bool isTouchInProgress() const { return _touchInProgress; }

    // Commands of the page.
    void touchBegan(const engine::Vec2& point);
    void touchMoved(const engine::Vec2& point);
    void touchEnded(const engine::Vec2& point);
    void setShelfVisible(bool visible, bool animated);
    void releaseShelf();
    void setUndoButtonEnabled();
    void setButtonsEnabled(bool enabled);

    // Internal steps, public for tests.
    void selectTool(int tool, bool sound);
    void selectColor(int position);
    void moveColorPicker(int position, bool animated);
    void setToolsPopupVisible(bool visible, bool animated);
    void setPalettePopupVisible(bool visible, bool animated);
    void setPopupVisible(engine::Node* popup, bool visible, bool animated);
    void releaseAllButtons();
    void releaseEraser();
    void setBigButtonPressed(engine::Node* button, bool pressed);
    std::string getTouchedButton(const engine::Vec2& point) const;
    int getTouchedColor(const engine::Vec2& point) const;
    int getTouchedTool(const engine::Vec2& point) const;
    int getToolPosition(int tool) const;
    engine::Node* getPanel() const;
    engine::Node* getSmallButton(int index) const;   // 0 ok, 1 screenshot, 2 undo, 3 delete
    engine::Node* getBigButton(const std::string& name) const;
    engine::Node* getToolsPopup() const;
    engine::Node* getPalettePopup() const;
    // More read access for the page's tests and the overlay's own.
    ToolsView* getPopupToolView(int tool) const;   // null outside 0..6
    ToolsView* getIconToolView(int tool) const;
    PaletteView* getPaletteView() const { return _paletteView.get(); }
    engine::Node* getColorPicker() const { return _colorPicker.get(); }
    // The swatches in use (colours, or the pattern or shine images for tools 6 and 5), by position;
    // the pattern and shine images exist only while the palette popup is open for their tool.
    const std::vector<engine::RefPtr<engine::Node>>& getSwatches() const { return *_swatches; }
    const engine::Vec2& getShelfShownPosition() const { return _shelfShownPosition; }
    const engine::Vec2& getShelfHiddenPosition() const { return _shelfHiddenPosition; }
    DrawScene* getScene() const { return _scene; }

    // What the buttons ask of the page. createWithParrentLayer binds them to the page's own
    // operations; createOn leaves them empty (nothing is called, nothing can be undone), and a
    // test of the overlay alone may put its own in.
    struct PageCalls {
        std::function<void()> save, screenshot, undo, clear;
        std::function<bool()> canUndo;
    };
    void setPageCalls(PageCalls calls) { _pageCalls = std::move(calls); }

    // Node names, sound effects and timings.
    static constexpr const char* kShelfVisibleName = "visible";
    static constexpr const char* kShelfHiddenName = "hidden";
    static constexpr const char* kClickColorSound = "click-color";
    static constexpr const char* kColorSelectSound = "draw-color-select";
    static constexpr const char* kEraseSound = "draw-erase";
    static constexpr const char* kTickSound = "tick";
    static constexpr float kShelfSeconds = 0.2f, kPopupSeconds = 0.2f;
    static constexpr float kDeleteFadeSeconds = 0.1f, kDeleteArmedSeconds = 3.0f;   // armed 3.2 s in all
    static constexpr int kDimmedOpacity = 150;
    static constexpr int kShownPopupDepth = -100, kHiddenPopupDepth = -200;
    static constexpr int kRaisedLookDepth = 100, kRaisedDecorationDepth = 100, kRaisedPickerDepth = 1000;

protected:
    ToolsLayer();
    ~ToolsLayer() override;

private:
    void initSmallButtons();
    void initTools();
    void initToolIcons();
    // A view of each tool on its placeholder (the child of `parent` tagged with the tool's number):
    // the popup's tools (popupViews) or the tools button's icons.
    void createToolViews(engine::Node* parent, bool popupViews, std::vector<engine::RefPtr<ToolsView>>& views,
                         std::map<int, ToolsView*>& viewsById);
    void initPaletteView();
    void initBigButtons();
    void initPalettePopup();
    // The pattern or shine images of the palette popup's swatches: made when the popup opens for
    // that tool, each on a small frame of its own (overlay_frames::ownFrame), together with the
    // palette button's images a choice there puts in (kept, overlay_frames::keepOwnFrame), from one
    // read of the ui atlas, which goes right after; dropped once the popup is hidden (popupClosed).
    // A colour chosen there reads its own small tools atlas for the new icon and popup image,
    // held only while the finger that chose it is down (_heldToolsAtlases: each colour it passed).
    void makeImageSwatches(int tool);
    void releaseToolsAtlas();
    void popupClosed(engine::Node* popup);
    // The popup's cards (the tools popup's card and its tray's front, the palette popup's card):
    // their frames while the popup shows, none once it is hidden, so that their atlas
    // (popup-tools, popup-palette) is loaded only while that popup is open.
    void showPopupArt(engine::Node* popup, bool shown);
    void changePaletteButtonView();
    void deleteButtonTapped();
    bool isBigButtonPressed(const engine::Node* button) const;
    // The tools and palette buttons: press and open the popup (then `openSound`, or the button
    // click when null), or, when pressed already, close it and release.
    void togglePopupButton(engine::Node* button, void (ToolsLayer::*setPopupVisible)(bool, bool), const char* openSound);
    bool isEraserPressed() const;
    int currentPosition() const;
    bool canUndo() const;
    static void callPage(const std::function<void()>& call);

    engine::Vec2 _shelfShownPosition, _shelfHiddenPosition;
    bool _touchInProgress = false;
    std::vector<const char*> _heldToolsAtlases;
    int _currentTool = 0;
    std::map<int, int> _toolPositions;
    const std::vector<engine::RefPtr<engine::Node>>* _swatches = nullptr;
    std::vector<engine::RefPtr<engine::Node>> _colorSwatches, _patternSwatches, _shineSwatches;
    std::vector<engine::RefPtr<engine::ui::Button>> _smallButtons;
    std::vector<engine::RefPtr<ToolsView>> _popupToolViews;
    std::map<int, ToolsView*> _popupToolViewsById;
    std::vector<engine::RefPtr<ToolsView>> _iconToolViews;
    std::map<int, ToolsView*> _iconToolViewsById;
    std::vector<engine::RefPtr<engine::Node>> _bigButtons;
    std::map<std::string, engine::Node*> _bigButtonsByName;
    bool _paletteButtonChanged = false;
    engine::RefPtr<PaletteView> _paletteView;
    std::vector<int> _toolOrder;
    DrawScene* _scene = nullptr;   // the page that owns this overlay (it outlives it), or null

    engine::RefPtr<engine::Node> _panel, _toolsPopup, _palettePopup, _colorPicker;
    PageCalls _pageCalls;
};
