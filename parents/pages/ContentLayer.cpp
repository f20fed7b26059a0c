/*
 * Makes the area that pages are shown on: a sized layer placed from the screen's right and bottom
 * edges, with a background behind whatever is added to it later. Layout type 4 gets a plain
 * rectangle, the other types a card with rounded corners.
 */
#include "parents/pages/ContentLayer.h"

#include "app/layout/NodeBuilders.h"
#include "app/layout/RuntimeShapes.h"
#include "app/layout/ScreenMetrics.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "parents/widgets/ParentsHelper.h"

ContentLayer* ContentLayer::createContentLayer() {
    auto* layer = new ContentLayer();
    if (!layer->initContentLayer()) {
        // Not autoreleased yet at this point, so a failed layer has to be deleted by hand.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ContentLayer::initContentLayer() {
    if (!Layer::init()) return false;
    const engine::Size size = ParentsHelper::getContentLayerSize();
    // This is the bottom right corner. With a screen width of 1000, a padding of 20 and a content
    // width of 700, the area runs from 280 to 980.
    const engine::Vec2 corner(getScreenWidth(1) - ParentsHelper::getHorisontalPadding(),
                              ParentsHelper::getVerticalContentPadding());
    _content = createLayer(size.width, size.height, this, 0, corner, engine::Vec2::ANCHOR_BOTTOM_RIGHT, -1, "content");
    if (!_content) return false;

    if (ParentsHelper::getLayoutType() == 4) {
        createLayerColor(engine::Color4B(kBackground.r, kBackground.g, kBackground.b, 255), size.width, size.height,
                         _content.get(), -1, engine::Vec2::ZERO, engine::Vec2::ANCHOR_BOTTOM_LEFT, -1, "background");
    } else if (engine::Sprite* card =
                   createRoundedRectSprite(kBackground, size.width, size.height, ParentsHelper::getCornerRadius())) {
        card->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        card->setPosition(0, 0);
        card->setName("background");
        // The negative order draws the card below children added with the default order 0.
        _content->addChild(card, -1);
    }
    return true;
}
