#pragma once
// Gallery: the picture chooser. Every pack is a page of 16 slots (8 columns × 2 rows) on one
// horizontal strip that the child drags or flings; a slot shows the picture's preview over a white
// card; once the picture has been saved, its saved icon (white, outline and colouring) shows in
// the preview's place, since the coloured preview would cover it. Tapping a slot opens that
// picture on the colouring page; the background takes the colour of the pack in the middle; the
// back button returns to the main menu.
//
// The scene is a process-wide singleton (getInstance), built once with every page and slot and
// kept, so the strip stays where it was between visits. Each visit (onEnter) either refreshes the
// one saved icon of the picture saved last, or pans to the current pack's page. Off the stage (a
// picture open over it, or back at the main menu) the chooser lets its large textures go (the
// previews' atlases, the saved icons, the background pattern; a picture's opening lets them go
// before the page loads its own) and puts them back on entering, before its first frame; the
// pages, slots, frames and the strip's position stay.
//
// Units: points of the menus' content scale factor; W and H are the visible width and height. The
// container's x is the scroll position, within [getMinimumX(), getMaximumX()] after a release.
// Opening a picture stores the menus' content scale factor as ScreenManager's default and sets
// the factor to 1.0; saving the page restores it. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "app/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "menus/shared/StripDrag.h"

namespace engine::ui {
class Button;
}

class Gallery : public GameLayer {
public:
    static constexpr int kSlotsPerPage = 16;
    static constexpr int kColumns = 8;
    static constexpr int kPreviewTag = 999876;
    static constexpr int kSavedIconTag = 998877;
    static constexpr int kTintActionTag = 333;
    static constexpr int kBackButtonZ = 10000;
    static constexpr int kContainerZ = 10;
    static constexpr float kDragThreshold = 0.02f;   // × W: a touch farther than this is a drag

    // The scene singleton: made with createScene() and retained on first use.
    static engine::Scene* getInstance();
    // A new scene holding a new gallery layer (the debug pack menu opens one of its own).
    static engine::Scene* createScene();
    // The last gallery layer that finished its creation, or null.
    static Gallery* getGalleryInstance();
    // Forgets the singleton and the layer pointer (tests, before the GL context goes).
    static void destroyInstance();

    static Gallery* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // The gap between slots for slots of height `a` and a smallest gap `b`, on a screen `width`
    // wide: the first e = 0, 0.02a, 0.04a, … below 0.5a for which the space left over by as many
    // slots as fit, plus e + b, lies strictly between 0.3a and 0.8a; b when none does.
    static float calculateHorizontalSpace(float a, float b, float width);
    float calculateHorizontalSpace(float a, float b) const;
    static int getMapId(int pack, int picture) { return pack * 1000 + picture; }
    // Background colour of a pack id: the ten-entry palette; ids outside 0..9 take the first.
    static engine::Color3B paletteColour(int packId);

    // The strip's bounds for pages P wide with gap g, the last page centred at lastX (container
    // space), on a W × H screen; `wide` for screens longer than 2:1.
    struct Bounds {
        float minimumX = 0, maximumX = 0;
    };
    static Bounds stripBounds(float P, float g, float lastX, float W, float H, bool wide);

    void reorderLocations();
    void setBgColor(bool animated);
    // The slot under the touch, in creation order; null when none.
    engine::Sprite* levelClicked(const engine::Touch& touch) const;
    void setControlsEnabled(bool enabled) override;

    // The touch steps (the listener's callbacks).
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void handleReleaseLogic(const engine::Touch& touch);
    // What a tap on a slot does; answers whether the colouring page was pushed.
    bool openSlot(engine::Sprite* slot);

    // For tests and the menus' benchmark.
    engine::Layer* getContainer() const { return _container.get(); }
    engine::LayerColor* getBackground() const { return _background.get(); }
    engine::Layer* getPatternLayer() const { return _patternLayer.get(); }
    engine::ui::Button* getBackButton() const { return _backButton.get(); }
    const std::vector<engine::RefPtr<engine::Layer>>& getPages() const { return _pages; }
    const std::vector<engine::RefPtr<engine::Layer>>& getVisiblePages() const { return _visiblePages; }
    engine::Sprite* getSlot(int pack, int picture) const;
    float getGap() const { return _gap; }
    float getMinimumX() const { return _minimumX; }
    float getMaximumX() const { return _maximumX; }
    float getPageWidth() const;
    const StripDrag& getDrag() const { return _drag; }
    // False while the previews and saved icons are let go (off the stage).
    bool hasArt() const { return !_artReleased; }

protected:
    Gallery() = default;
    ~Gallery() override;

private:
    void buildPage(int index, int packId, float fw, float fh);
    void buildSlot(engine::Layer* page, int packId, int picture, float fw, float fh);
    // The saved icon of a slot: the file's sprite at the frame's centre, as tall as the preview.
    void putSavedIcon(engine::Sprite* frame, const std::string& file);
    // The preview of a slot's frame, and its saved icon when the picture has been saved.
    void addSlotArt(engine::Sprite* frame, int packId, int picture);
    static std::string previewName(int packId, int picture);   // "img-preview-P-N.png", both from 1
    void releaseArt();
    void restoreArt();
    void refreshSavedIcon(int pack, int picture);
    void panToCurrentPack();
    void rebuildPattern();
    int64_t nowMs() const { return static_cast<int64_t>(_clockSeconds * 1000.0); }

    engine::RefPtr<engine::LayerColor> _background;
    engine::RefPtr<engine::Layer> _patternLayer;
    engine::RefPtr<engine::Layer> _container;
    engine::RefPtr<engine::ui::Button> _backButton;
    std::vector<engine::RefPtr<engine::Layer>> _pages;
    std::vector<engine::RefPtr<engine::Layer>> _visiblePages;
    std::vector<engine::RefPtr<engine::Sprite>> _iconFrames;
    std::map<int, engine::Sprite*> _slotMap;   // owned by the pages through _iconFrames
    float _gap = 0;
    float _maximumX = 0, _minimumX = 0;
    StripDrag _drag;
    double _clockSeconds = 0;   // the frame loop's time while on the stage
    bool _artReleased = false;

    static Gallery* _galleryInstance;
};
