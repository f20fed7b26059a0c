/*
 * Shows eight text buttons on a grey layer, one per pack id, and opens a picture chooser for the
 * one tapped. The choice travels through LevelManager: openPack stores the pack first, and the
 * chooser reads it on entering to decide which page to slide to. Each tap builds a chooser of its
 * own, which the director's scene stack keeps alive.
 */
#include "menus/debug/DebugMainMenu.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/StartScenes.h"
#include "app/layout/NodeBuilders.h"
#include "app/layout/ScreenMetrics.h"
#include "app/sound/SoundManager.h"
#include "drawing/catalogue/LevelManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "menus/gallery/Gallery.h"

namespace {

constexpr int kButtonZ = 100;
const engine::Color3B kGreen{20, 120, 40};
const engine::Color4B kGrey{128, 128, 128, 255};
// Shares of the screen's width and height, indexed by pack id, two per row from the top down.
const engine::Vec2 kPackPlaces[DebugMainMenu::kPacks] = {{0.3f, 0.8f}, {0.7f, 0.8f}, {0.3f, 0.6f}, {0.7f, 0.6f},
                                                         {0.3f, 0.4f}, {0.7f, 0.4f}, {0.3f, 0.2f}, {0.7f, 0.2f}};

}  // namespace

engine::Scene* DebugMainMenu::createScene() {
    DebugMainMenu* layer = create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

DebugMainMenu* DebugMainMenu::create() {
    auto* layer = new DebugMainMenu();
    // A failed init leaves the single reference from new, so release() destroys the layer at once.
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

DebugMainMenu::~DebugMainMenu() = default;

bool DebugMainMenu::init() {
    if (!GameLayer::init()) return false;
    const float W = getScreenWidth(1), H = getScreenHeight(1);
    createLayerColor(kGrey, W, H, this, -1, {0, 0}, {0, 0}, -1, "");
    for (int k = 1; k <= kPacks; ++k) {
        char title[16];
        // k = 4 gives "Pack4" at (0.7 W, 0.6 H) and opens pack id 3.
        std::snprintf(title, sizeof title, "Pack%i", k);
        const engine::Vec2 place = kPackPlaces[k - 1];
        engine::ui::Button* button =
            createButton(this, title, kGreen, 0.08f * H, {place.x * W, place.y * H}, {0.5f, 0.5f}, kButtonZ);
        if (button) {
            button->addTouchEventListener([this, k](engine::Ref*, engine::ui::TouchEventType type) {
                if (type == engine::ui::TouchEventType::ENDED) openPack(k - 1);
            });
        }
        // Stored even when null, so that the index stays equal to the pack id.
        _packButtons.emplace_back(button);
    }
    return true;
}

engine::ui::Button* DebugMainMenu::getPackButton(int packId) const {
    return packId >= 0 && packId < static_cast<int>(_packButtons.size()) ? _packButtons[packId].get() : nullptr;
}

bool DebugMainMenu::openPack(int packId) {
    SoundManager::playButtonClick();
    LevelManager::setCurrentPack(packId);
    // The new chooser's layer becomes the one Gallery::getGalleryInstance answers, while the
    // singleton scene is left as it is. If the build fails, the pack set above stays current.
    engine::Scene* chooser = Gallery::createScene();
    if (!chooser) return false;   // logged by the chooser
    engine::Director::getInstance()->pushScene(chooser);
    return true;
}

// --- start scene ----------------------------------------------------------------------------------
// `debug-main-menu`, registered here so that every program that links this screen has it.

namespace {

engine::Scene* makeDebugMainMenu(const std::vector<std::string>& args) {
    if (!args.empty()) {
        engine::logAt(engine::LogLevel::Error, "debug-main-menu: takes no arguments");
        return nullptr;
    }
    return DebugMainMenu::createScene();
}

const bool kDebugMainMenuRegistered = registerStartScene("debug-main-menu", "", makeDebugMainMenu);

}  // namespace
