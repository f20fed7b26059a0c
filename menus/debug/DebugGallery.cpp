/*
 * Draws eight text buttons over a plain orange layer and turns a tap into a pushed colouring page.
 * openLevel is the one path to a page, shared by the buttons and by the `picture` start scene: it
 * stores the level in LevelManager, switches the content scale factor, then builds the page. The
 * pack is not touched there, so it must be set beforehand. The functions at the end turn start
 * arguments into a scene, or log and answer null when the arguments do not fit.
 */
#include "menus/debug/DebugGallery.h"

#include <cstdio>
#include <cstdlib>
#include <vector>
#include <string>

#include "app/StartScenes.h"
#include "app/layout/NodeBuilders.h"
#include "app/layout/ScreenManager.h"
#include "app/layout/ScreenMetrics.h"
#include "app/sound/SoundManager.h"
#include "drawing/catalogue/LevelManager.h"
#include "drawing/scene/DrawScene.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"

namespace {

constexpr int kButtonZ = 100;
const engine::Color3B kGreen{20, 120, 40};
const engine::Color3B kGrey{90, 90, 90};
// Button centres as shares of the screen's width and height, indexed by level: two columns, each
// row a tenth of the height lower.
const engine::Vec2 kLevelPlaces[DebugGallery::kLevels] = {{0.3f, 0.9f}, {0.7f, 0.9f}, {0.3f, 0.8f}, {0.7f, 0.8f},
                                                          {0.3f, 0.7f}, {0.7f, 0.7f}, {0.3f, 0.6f}, {0.7f, 0.6f}};

// Acts only on the touch's ENDED event, so pressing or moving alone does nothing. The listener
// owns the action, which is moved into it; a null button is skipped.
void onTouchEnd(engine::ui::Button* button, std::function<void()> action) {
    if (!button) return;
    button->addTouchEventListener([action = std::move(action)](engine::Ref*, engine::ui::TouchEventType type) {
        if (type == engine::ui::TouchEventType::ENDED) action();
    });
}

}  // namespace

engine::Scene* DebugGallery::createScene() {
    DebugGallery* layer = create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    // The layer is the last child added to the scene, which makePicture relies on to find it
    // again.
    scene->addChild(layer);
    return scene;
}

DebugGallery* DebugGallery::create() {
    auto* layer = new DebugGallery();
    // A new layer starts with one reference: release() destroys it after a failed init, while
    // autorelease() leaves it to whoever retains it next, here the scene.
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

bool DebugGallery::init() {
    if (!GameLayer::init()) return false;
    const float W = getScreenWidth(1), H = getScreenHeight(1);
    auto* background = engine::LayerColor::create(engine::Color4B{255, 160, 40, 255}, W, H);
    background->setAnchorPoint({0, 0});
    addChild(background, 0);
    for (int k = 1; k <= kLevels; ++k) {
        char title[16];
        // Titles count from 1 and levels from 0: k = 3 gives "Level3" at (0.3 W, 0.8 H) and opens
        // level 2.
        std::snprintf(title, sizeof title, "Level%i", k);
        const engine::Vec2 place = kLevelPlaces[k - 1];
        engine::ui::Button* button = createButton(this, title, kGreen, 0.08f * H, {place.x * W, place.y * H},
                                                  {0.5f, 0.5f}, kButtonZ);
        onTouchEnd(button, [this, k] { openLevel(k - 1); });
        // A null button is stored too, so that the index stays equal to the level.
        _levelButtons.emplace_back(button);
    }
    engine::ui::Button* back = createButton(this, "Back", kGrey, 0.1f * H, {0, H}, {0, 1}, kButtonZ);
    onTouchEnd(back, [] {
        SoundManager::playButtonClick();
        engine::Director::getInstance()->popScene();
    });
    return true;
}

DebugGallery::~DebugGallery() = default;

engine::ui::Button* DebugGallery::getLevelButton(int level) const {
    return level >= 0 && level < static_cast<int>(_levelButtons.size()) ? _levelButtons[level].get() : nullptr;
}

void DebugGallery::onEnter() {
    GameLayer::onEnter();
    // Runs again when a colouring page is popped. Frames go before textures, because a cached
    // frame keeps its texture in use.
    engine::SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
    engine::TextureCache::getInstance().removeUnusedTextures();
}

bool DebugGallery::openLevel(int level) {
    SoundManager::playButtonClick();
    LevelManager::setCurrentLevel(level);
    // Read before the switch, as the failure path has to put the same value back.
    const float previous = engine::Director::getInstance()->getContentScaleFactor();
    ScreenManager::setContentScaleFactor(1.0f);
    engine::Scene* page = DrawScene::createScene();
    if (!page) {
        // Logged by the page; the gallery stays on screen at its own scale.
        ScreenManager::setContentScaleFactor(previous);
        return false;
    }
    engine::Director::getInstance()->pushScene(page);
    return true;
}

// --- start scenes -------------------------------------------------------------------------------
// The developer screens a program can start with: `debug-gallery` (the pictures of the current
// pack) and `picture PACK LEVEL` (that picture on the colouring page, over the debug gallery, so
// that saving comes back to the gallery as it comes back to the picture chooser). Registered here,
// with the gallery, so that every program that links the gallery has them.

namespace {

// A whole decimal number within [low, high], or false.
bool parseNumber(const std::string& text, int low, int high, int& value) {
    // Six characters at most keep the value well inside a long. strtol must then reach the
    // terminator: "12" passes, "12a" stops at the letter and is refused, and value is left as it
    // was.
    if (text.empty() || text.size() > 6) return false;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || parsed < low || parsed > high) return false;
    value = static_cast<int>(parsed);
    return true;
}

engine::Scene* makeDebugGallery(const std::vector<std::string>& args) {
    if (!args.empty()) {
        engine::logAt(engine::LogLevel::Error, "debug-gallery: takes no arguments");
        return nullptr;
    }
    return DebugGallery::createScene();
}

engine::Scene* makePicture(const std::vector<std::string>& args) {
    int pack = 0, level = 0;
    if (args.size() != 2 || !parseNumber(args[0], 0, 8, pack) || !parseNumber(args[1], 0, 99, level)) {
        engine::logAt(engine::LogLevel::Error, "picture: expects PACK (0..8) and LEVEL (0 or more, 0-based)");
        return nullptr;
    }
    // Set only after both arguments have passed, so a refused command line leaves the current pack
    // alone.
    LevelManager::setCurrentPack(pack);
    engine::Scene* scene = DebugGallery::createScene();
    if (!scene) return nullptr;
    auto* gallery = static_cast<DebugGallery*>(scene->getChildren().back());
    // As the picture chooser does: the menus' factor is kept as the default, the page works at 1.0.
    ScreenManager::setDefaultScaleFactorValue(engine::Director::getInstance()->getContentScaleFactor());
    engine::RefPtr<DebugGallery> keep = gallery;
    // Levels past the eight buttons can be asked for too, since openLevel does not look at the
    // buttons: `picture 2 12` requests level 12 of pack 2.
    gallery->runAction(engine::CallFunc::create([keep, level] { keep->openLevel(level); }));
    return scene;
}

const bool kGalleryRegistered = registerStartScene("debug-gallery", "", makeDebugGallery);
const bool kPictureRegistered = registerStartScene("picture", "PACK LEVEL", makePicture);

}  // namespace
