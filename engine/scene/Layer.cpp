/*
 * Builds a node sized to the director's visible area; create autoreleases it only after init
 * succeeds, and otherwise deletes it and returns null.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"

namespace engine {

Layer::Layer() {
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Layer* Layer::create() {
    auto* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace engine
