#pragma once
// A transition through a colour: over the first half of the duration a layer of the colour fades
// in over the outgoing scene; at the midpoint the outgoing scene is hidden and the incoming one
// shown; over the second half the layer fades out, uncovering the incoming scene. The fade is
// linear in the layer's opacity (FadeIn and FadeOut). Default colour black.
// `create` returns an autoreleased transition, or null for a null scene.
#include "engine/base/RefPtr.h"
#include "engine/core/TransitionScene.h"
#include "engine/scene/LayerColor.h"

namespace engine {

class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);

    LayerColor* getFadeLayer() const { return _layer.get(); }   // null before the transition starts

protected:
    TransitionFade() = default;
    void startTransition() override;
    bool isInSceneOnTop() const override { return false; }
    bool switchesAtMidpoint() const override { return true; }   // the screen is all colour there

private:
    Color3B _color;
    RefPtr<LayerColor> _layer;
};

}  // namespace engine
