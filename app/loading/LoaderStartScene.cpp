// The start scene "loader": a sample page with a button that carries an ActivityIndicator, and the
// LoaderLayer over it. "loader indicator" leaves the overlay out, so that the indicator can be
// seen; a tap on the button then shows the overlay for three seconds.
#include <string>
#include <vector>

#include "app/StartScenes.h"
#include "app/actions/ActionHelpers.h"
#include "app/layout/NodeBuilders.h"
#include "app/layout/RuntimeShapes.h"
#include "app/layout/ScreenMetrics.h"
#include "app/loading/ActivityIndicator.h"
#include "app/loading/LoaderLayer.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"

using engine::Vec2;

namespace {

const engine::Color4B kPage{236, 246, 252, 255};
const engine::Color3B kButtonColour{42, 157, 143};
constexpr int kLoaderTag = 7001;

void showLoader(engine::Node* page, float seconds) {
    if (page->getChildByTag(kLoaderTag)) return;
    LoaderLayer* loader = LoaderLayer::create();
    if (!loader) return;
    loader->setTag(kLoaderTag);
    page->addChild(loader, 10);
    loader->runAction(aaaSequence({aaaDelay(seconds, -1), engine::CallFunc::create([loader] { loader->removeFromParent(); })}, -1));
}

engine::Scene* makeLoaderPage(const std::vector<std::string>& args) {
    const bool overlay = args.empty();
    if (!overlay && !(args.size() == 1 && args[0] == "indicator")) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    const engine::Size screen = getScreenSize();
    engine::LayerColor* page = createLayerColor(kPage, screen.width, screen.height, scene, 0, Vec2::ZERO, Vec2::ZERO, -1,
                                                "loader-page");

    // A button of the usual kind: a rounded plate with a white title, greyed while it waits.
    const float h = getConstantValue(0.14f);
    engine::ui::Button* button = createEmptyButton(page, h * 3.2f, h, getScreenPercentPosition(0.5f, 0.16f), Vec2::ANCHOR_MIDDLE, 1);
    if (!button) return scene;
    engine::Sprite* plate = createRoundedRectSprite(kButtonColour, h * 3.2f, h, h * 0.3f);
    if (!plate) return scene;
    // The empty button is scaled to its area; the plate lives in its unscaled space, scaled back
    // so that it (and the indicator on it) is drawn at one to one.
    const engine::Size inner = button->getContentSize();
    plate->setScale(inner.width / (h * 3.2f), inner.height / h);
    plate->setPosition(Vec2{inner.width / 2, inner.height / 2});
    button->addChild(plate, -1);
    ActivityIndicator::create(plate, ActivityIndicator::Style{}, true);
    button->addClickEventListener([page](engine::Ref*) { showLoader(page, 3.0f); });

    if (overlay) showLoader(page, 1e9f);
    return scene;
}

const bool kRegistered = registerStartScene("loader", "[indicator]", makeLoaderPage);

}  // namespace
