/*
 * Hands the reported store-front codes to the Shelf singleton, starts its loading, and registers
 * two start scenes built on one waiting layer. A scene's factory installs the start hook, then
 * creates a ShelfStartLayer whose flag decides the outcome. While on stage the layer polls the
 * singleton's data about ten times a second; once the data is loaded with at least one app, it
 * stops polling and either pushes the shelf screen or slides the badge in.
 */
#include "shelf/ShelfStart.h"

#include "app/GameLayer.h"
#include "app/ShelfStart.h"
#include "app/StartScenes.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "shelf/Shelf.h"
#include "shelf/ShelfData.h"
#include "shelf/ShelfScene.h"

namespace {

// Codes are set before load(), so loading starts with them in place; without a report the shelf
// keeps the codes it has.
void startShelf(const StoreFrontCodes& codes) {
    Shelf* shelf = Shelf::getInstance();
    if (codes.reported) {
        shelf->setCountryCode(codes.countryCode);
        shelf->setCurrencyCode(codes.currencyCode);
    }
    shelf->load();
}

// The empty layer under the start scenes: a plain colour; `pushShelf` pushes the shelf screen
// once the data has loaded, otherwise the layer carries the badge.
class ShelfStartLayer : public GameLayer {
public:
    static ShelfStartLayer* create(bool pushShelf) {
        auto* layer = new ShelfStartLayer();
        // Must precede init(), which picks the background colour from this flag.
        layer->_pushShelf = pushShelf;
        if (!layer->init()) {
            // Not yet autoreleased at this point, so a failed layer is deleted by hand.
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    bool init() override {
        if (!GameLayer::init()) return false;
        const engine::Color4B colour = _pushShelf ? engine::Color4B::WHITE : engine::Color4B{132, 214, 245, 255};
        addChild(engine::LayerColor::create(colour));
        return true;
    }

    void onEnter() override {
        GameLayer::onEnter();
        engine::Director::getInstance()->getScheduler()->schedule([this](float) { actWhenLoaded(); }, this, 0.1f,
                                                                  false, "ShelfStartPush");
    }

    void onExit() override {
        // The scheduled lambda captures this, so it must not outlive the layer's time on stage.
        engine::Director::getInstance()->getScheduler()->unschedule("ShelfStartPush", this);
        GameLayer::onExit();
    }

private:
    // Data that loads while a menu is shown leaves its badge hidden until the menu is entered
    // again; this layer is "entered again" once the data is there.
    void actWhenLoaded() {
        ShelfData* data = Shelf::getInstance()->getData();
        // ShelfScene needs a non-empty app list, so an empty one keeps the poll going just like
        // unloaded data.
        if (!data->isLoaded() || data->getApps().empty()) return;
        // Stops the poll before acting, so later ticks cannot push a second screen.
        engine::Director::getInstance()->getScheduler()->unschedule("ShelfStartPush", this);
        if (!_pushShelf) {
            Shelf::getInstance()->showAnimated(true, Shelf::onShelfShown);
        } else if (engine::Scene* scene = ShelfScene::createScene()) {
            engine::Director::getInstance()->pushScene(scene);
        }
    }

    bool _pushShelf = false;
};

engine::Scene* makeStartScene(bool pushShelf) {
    installShelfStart();
    ShelfStartLayer* layer = ShelfStartLayer::create(pushShelf);
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    if (!pushShelf) Shelf::getInstance()->setParentScene(scene);
    return scene;
}

// These constants exist for the side effect of their initialisers, which register the scenes
// during static initialisation.
const bool kShelfRegistered =
    registerStartScene("shelf", "", [](const std::vector<std::string>&) { return makeStartScene(true); });
const bool kBadgeRegistered =
    registerStartScene("shelf-badge", "", [](const std::vector<std::string>&) { return makeStartScene(false); });

}  // namespace

void installShelfStart() { setShelfStartHook(startShelf); }
