#pragma once
// LayerColor: a layer filled with one colour. Its colour and opacity (the colour's alpha) are the
// node's, so actions that fade or tint it work as on any node; the fill is premultiplied and drawn
// with its blend function (default BlendFunc::ALPHA_PREMULTIPLIED). Size in points; the default
// size is the director's visible size. Like every layer it ignores its anchor for positioning
// unless told otherwise. `create` returns an autoreleased layer.
#include "engine/render/BlendFunc.h"
#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    static LayerColor* create();                                          // transparent black
    static LayerColor* create(const Color4B& color);                      // the visible size
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; requestRedraw(); }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint32_t flags) override;

protected:
    LayerColor() = default;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
