#pragma once
// MainMenu: the child's first screen. The picture packs stand as large animated items on an
// endless horizontal carousel over a sky with drifting clouds; the child drags or flings it and on
// release it settles with one pack in the centre. A tap on the pack near the centre flies it out,
// fades to white and opens the picture chooser on that pack; a tap on a pack at a side edge only
// brings it to the centre. The for-parents button (top left) leads through the parental gate to
// the parents' area. Each appearance drops the centre pack in from above, may offer the rate-us
// prompt and shows the cross-promotion badge.
//
// One instance lives for the process (getInstance); the chooser and the parents' area are pushed
// over its scene and popped back to it. The menu's large textures (the packs' and the clouds'
// skeletons, the packs' titles) are held only while the menu is on the stage: it lets them go when
// it leaves (covered or taken off) and builds them again on entering, before its first frame, with
// the animations from their idle start. The carousel, the page and item nodes and everything
// else stay, so the menu comes back as it was.
//
// Layout: W and H are the visible width and height in points; the pitch w = 0.8 H is the width of
// a page. The container's x is the scroll position (any value: the pages wrap); page index k of
// the centre is the one at container x = −w·k. Every frame the centre page and two neighbours on
// each side are placed, the rest hidden, and the visible items scaled, swung and their titles
// faded by their distance from the centre (itemLook). Touch time is the frame loop's time.
// Main thread only.
#include <cstdint>
#include <vector>

#include "app/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "menus/shared/StripDrag.h"

namespace engine::ui {
class Button;
}

class MainMenu : public GameLayer {
public:
    // Tags and depths of a pack's node tree.
    static constexpr int kTitleHolderTag = 0;   // in the item, z-order 10
    static constexpr int kTitleNodeTag = 0;     // in the holder, y = 0.35 H
    static constexpr int kTitleSpriteTag = 0;   // in the title node
    static constexpr int kSkeletonTag = 1;      // in the item
    static constexpr int kTitleHolderZ = 10;
    static constexpr int kForParentsZ = 100;
    static constexpr int kWhiteOverlayZ = 100000;
    static constexpr float kPitchOfHeight = 0.8f;     // w = 0.8 H
    static constexpr float kDragThreshold = 0.02f;    // × W
    static constexpr float kSkeletonScale = 0.72f;    // × the inverse content scale factor
    static constexpr float kOpenDelay = 1.8f;         // seconds from the tap to the chooser's push
    static constexpr float kAppearSeconds = 1.5f;     // the appearing animation; controls off
    static constexpr const char* kItemName = "item";
    static constexpr const char* kActive = "active";
    static constexpr const char* kInactive = "inactive";

    // A new scene holding the one instance (taken out of the scene it was in before).
    static engine::Scene* createScene();
    static MainMenu* getInstance();   // created on first use
    // Forgets the instance (tests, before the GL context goes).
    static void destroyInstance();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // --- the carousel's arithmetic ---------------------------------------------------------------
    // `index` wrapped into 0..n−1 (negative indices wrap from the end); unchanged when n is 0.
    static int roundItemID(int index, int n);
    int roundItemID(int index) const;
    // Scale, swing and title opacity of an item whose centre is at screen x X, on a screen W wide
    // with pitch w: full size, upright and opaque in the centre; half size at a screen edge;
    // swung ±90° one pitch away; the title gone farther than 0.7 pitch from the centre.
    struct ItemLook {
        float scale = 1;
        float angle = 0;         // the title holder's rotation; the item leans by a tenth of it
        int titleOpacity = 255;
    };
    static ItemLook itemLook(float X, float W, float w);
    // The snap position of a release: the container x nearest to x + the throw, where the throw
    // is the velocity v (one second of motion) or, when |v| > w, a third of it but at least one
    // pitch. The candidates are the two multiples of w around that point (also within the first
    // pitch left of zero); a tie goes to the lower one.
    static float snapTarget(float containerX, float v, float w);
    // The settle sound for a settle of `distance` points on a screen W wide: "mm_scroll_long"
    // beyond 0.8 W, "mm_scroll_short" beyond 0.08 W, otherwise none (null).
    static const char* settleSound(float distance, float W);

    // --- steps -----------------------------------------------------------------------------------
    void layoutCarousel();                             // the per-frame layout
    void setItemAttributes(engine::Layer* item);
    void handlePressLogic(engine::Touch* touch);
    void handleMoveLogic(engine::Touch* touch);
    void moveParalaxLayer(engine::Touch* touch);
    void handleReleaseLogic(engine::Touch* touch);
    void gatherTouchMove(engine::Vec2 delta);
    engine::Vec2 calculateTouchMoveVelocity() const;
    // The first pack item whose skeleton's box holds the world point; null when none.
    engine::Layer* getTouchedClicked(engine::Vec2 point) const;
    void itemClicked(engine::Layer* item);
    void transitionIn();    // the fly-out when a pack opens
    void transitionOut();   // the appearing animation
    void setControlsEnabled(bool enabled) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) {}   // nothing

    // For tests and the menus' benchmark.
    engine::Node* getContainer() const { return _container.get(); }
    float getItemWidth() const { return _itemWidth; }
    const std::vector<engine::RefPtr<engine::Layer>>& getPages() const { return _pages; }
    const std::vector<engine::RefPtr<engine::Layer>>& getPackItems() const { return _packItems; }
    engine::ui::Button* getForParentsButton() const { return _forParentsButton.get(); }
    engine::LayerColor* getWhiteOverlay() const { return _whiteOverlay.get(); }
    bool isPagesFollowScroll() const { return _pagesFollowScroll; }
    // False while the menu is off the stage with its skeletons and titles let go.
    bool hasArt() const { return !_artReleased; }
    // The page index whose item carries the current pack; the first page when the stored pack is
    // not among the packs (logged).
    int currentPageIndex() const;

protected:
    MainMenu() = default;
    ~MainMenu() override;

private:
    void createItem(int packId);
    // The title and skeleton of pack item `index`, and the clouds; the art goes and comes back
    // whole (releaseArt drops the textures nothing else holds from the caches).
    void addPackArt(size_t index);
    void addClouds();
    void releaseArt();
    void restoreArt();
    engine::Layer* itemOfPage(int index) const;
    engine::SkeletonAnimation* skeletonOf(const engine::Layer* item) const;
    void placeNeighbour(int index, float x, int zOrder, float itemStartX);
    int64_t nowMs() const { return static_cast<int64_t>(_clockSeconds * 1000.0); }

    // Calls into the parents' area and the cross-promotion shelf (its badge in this layer).
    void openParentsArea();
    void showShelfBadge();
    void hideShelfBadge();
    void setShelfEnabled(bool enabled);

    engine::RefPtr<engine::Node> _root;
    engine::RefPtr<engine::Node> _container;
    float _itemWidth = 0;
    std::vector<int> _packIds;
    std::vector<engine::RefPtr<engine::Layer>> _pages;
    std::vector<engine::RefPtr<engine::Layer>> _packItems;
    engine::RefPtr<engine::Node> _cloudsHolder;   // keeps the clouds between the sky and the carousel
    std::vector<uint8_t> _titleOpacities;         // by page, kept while the titles are let go
    bool _artReleased = false;
    engine::RefPtr<engine::ui::Button> _forParentsButton;
    engine::RefPtr<engine::LayerColor> _whiteOverlay;
    StripDrag _drag;
    bool _pagesFollowScroll = true;
    double _clockSeconds = 0;   // the frame loop's time while on the stage
};
