#pragma once
// ShelfScene: the full-screen shelf of the maker's other apps that the shelf badge pushes. A
// featured band shows the top app (banner, green "Featured" pill, featured title and description,
// a big GET NOW / OPEN button); every other listed app is an item of a vertically scrolling grid
// (icon, title, description, a small GET NOW / OPEN button). A button opens the app or its store
// page through the host, logs an analytics event and rotates the app scores; the close button in
// the top-right corner pops the screen.
//
// One of four layouts is built, by orientation and proportion (W, H the visible size):
//   W > H, W / H < 1.51: banner on top (setLandscapeBannerTopLayout)
//   W > H, W / H ≥ 1.51: banner on the left (setLandscapeBannerLeftLayout)
//   W ≤ H, H / W < 1.51: two columns (setPortraidLayoutDoubleColumn)
//   W ≤ H, H / W ≥ 1.51: one column (setPortraitLayoutSingleColumn)
// The screen works at content scale factor 1.0 (one point per pixel) and restores the factor it
// found when it closes. Leaving the game for an app or a store page goes through the parental
// gate first when the build setting asks for it (on by default). Needs a non-empty app list.
// Main thread only.
#include <functional>
#include <string>

#include "app/GameLayer.h"
#include "engine/base/Math.h"
#include "engine/ui/Button.h"
#include "shelf/ShelfApp.h"

namespace engine {
class Label;
class Layer;
class Node;
class Scene;
}  // namespace engine
namespace engine::ui {
class ScrollView;
}
class ShelfData;

class ShelfScene : public GameLayer {
public:
    enum class LayoutKind { BannerTop, BannerLeft, DoubleColumn, SingleColumn };

    static const engine::Color4B kBackgroundColour;      // (230, 243, 245)
    static const engine::Color4B kTextColour;            // featured title and descriptions
    static const engine::Color4B kItemTitleColour;       // (0, 93, 194)
    static const engine::Color4B kFeaturedColour;        // (93, 178, 37)
    static constexpr int kCloseZOrder = 100;
    static constexpr int kCaptionZOrder = 10;

    static engine::Scene* createScene();   // autoreleased; the caller pushes it
    static ShelfScene* create();
    bool init() override;

    // The layout for a visible size (the rule above).
    static LayoutKind chooseLayout(float width, float height);

    void setLandscapeBannerTopLayout();
    void setLandscapeBannerLeftLayout();
    void setPortraidLayoutDoubleColumn();
    void setPortraitLayoutSingleColumn();

    engine::Label* createLabel(const std::string& text, float size, const engine::Color4B& colour, int weight,
                               bool singleLine, float width, float maxHeight, int depth);
    engine::Node* createBannerLabel(const std::string& text, float size, float height);
    engine::Node* createRoundedRectForBanner(const engine::Size& size);
    static bool shouldUseSystemFont();
    void close(engine::Ref* sender);
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) {}

    // For tests and screenshots.
    LayoutKind getLayoutKind() const { return _layoutKind; }
    engine::ui::ScrollView* getAppGrid() const { return _appGrid; }
    engine::ui::Button* getCloseButton() const { return _closeButton; }
    engine::ui::Button* getBigButton() const { return _bigButton; }
    const std::vector<engine::ui::Button*>& getSmallButtons() const { return _smallButtons; }
    const std::vector<engine::Node*>& getItems() const { return _items; }

protected:
    ShelfScene() = default;
    ~ShelfScene() override;

private:
    // One layout's app grid: where item i goes and what it holds, in points (item space: U × I,
    // origin at its bottom-left corner).
    struct ItemGeometry {
        float innerHeight = 0;
        std::function<engine::Vec2(int i)> centre;   // in the grid's inner container
        float width = 0, height = 0;                  // U, I
        float margin = 0;                             // e
        float iconHeight = 0;
        bool iconAtTop = true;                        // else middle left
        float titleSize = 0, titleGap = 0, titleTop = 0, titleMaxWidth = 0;
        float buttonY = 0, buttonHeight = 0;
        float descriptionSize = 0, descriptionRight = 0;   // right end of the description, item space
        float descriptionGapFontFile = 0, descriptionGapSystemFont = 0;
        float startBelow = 0, delayStep = 0, fadeTime = 0;
    };
    engine::ui::Button* _createBigButton(engine::Node* parent, const ShelfApp& app, const engine::Vec2& position,
                                         const engine::Vec2& anchor, float height);
    engine::ui::Button* _createSmallButton(engine::Node* parent, const ShelfApp& app, const engine::Vec2& position,
                                           float height);
    void _addCaption(engine::ui::Button* button, const ShelfApp& app, bool big);
    void _createCloseButton(float height);   // 0: natural size
    engine::ui::ScrollView* _createAppGrid(const engine::Size& size, const engine::Vec2& position, bool bounce,
                                           float innerHeight);
    void _addItems(const ItemGeometry& geometry);
    void _addBandEntrance(engine::Node* band, const engine::Vec2& offset);
    // The featured band of the top-band layouts (T, D, S), B high, at the top of the grid's
    // content of `innerHeight`.
    void _buildTopBand(float bandHeight, float innerHeight);
    // The end of the top-band layouts: the grid over the whole screen, the band at its top, the
    // close button (`closeHeight`, 0: natural size) and the items, which rise in from 0.6 of the
    // screen's height one after the other.
    void _finishTopBandLayout(ItemGeometry item, float bandHeight, float closeHeight);
    // The text column of a band: pill, featured title, description and big button.
    struct TextColumn;
    void _buildTextColumn(engine::Node* band, const TextColumn& column);
    void _openApp(const ShelfApp& app, const std::string& eventType, bool holdRotation);
    bool _refreshInstalled(const std::string& bundleId);
    float _smallCaptionScale();

    engine::ui::ScrollView* _appGrid = nullptr;   // a child of the layer
    int _fontWeightRegular = 0;
    int _fontWeight1 = 1;
    int _fontWeightMedium = 2;
    float _savedScaleFactor = 1.0f;
    bool _scaleRestored = true;
    engine::ui::Button* _closeButton = nullptr;   // a child of the layer
    ShelfData* _shelfData = nullptr;               // Shelf's, outlives the screen

    LayoutKind _layoutKind = LayoutKind::BannerTop;
    ShelfApp _promoted;
    engine::ui::Button* _bigButton = nullptr;
    std::vector<engine::ui::Button*> _smallButtons;
    std::vector<engine::Node*> _items;
    float _smallScale = -1.0f;   // the shared caption scale of the small buttons, once computed
};
