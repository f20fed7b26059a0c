/*
 * Fills a node's rectangle with one colour. The create overloads all end in the three-argument
 * initWithColor, which stores the colour and its alpha as the node's own colour and opacity; draw
 * reads the displayed values, so cascading from parents tints and fades the fill.
 */
#include "engine/scene/LayerColor.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
LayerColor* autoreleased(LayerColor* layer, bool ok) {
    if (!ok) {
        // Drops the reference the layer was created with, since nobody else holds it yet.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
}  // namespace

LayerColor* LayerColor::create() {
    auto* layer = new LayerColor();
    return autoreleased(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    return autoreleased(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return autoreleased(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init() { return initWithColor(Color4B::TRANSPARENT_BLACK); }

bool LayerColor::initWithColor(const Color4B& color) {
    const Size size = Director::getInstance()->getVisibleSize();
    return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: a plain init() would dispatch to LayerColor::init, which leads
    // back here without end.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Must follow Layer::init, which sets the visible size.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) { setContentSize(Size(width, _contentSize.height)); }
void LayerColor::changeHeight(float height) { setContentSize(Size(_contentSize.width, height)); }
void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint32_t flags) {
    // A zero or negative side draws nothing.
    if (_contentSize.width <= 0 || _contentSize.height <= 0) return;
    renderer.addSolidRect(nodeToWorld, Rect(Vec2::ZERO, _contentSize),
                          premultipliedColor(_displayedColor, _displayedOpacity), _blendFunc);
}

}  // namespace engine
