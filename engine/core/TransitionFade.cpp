/*
 * Fades through a colour by running one action sequence on a full-screen layer. The sequence
 * drives the base class: its midpoint calls hideOutShowIn, which swaps the scenes, and its end
 * calls finish. The base startTransition is not called, so no finishing timer exists beside the
 * sequence.
 */
#include "engine/core/TransitionFade.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* transition = new TransitionFade();
    if (!transition->initWithDuration(duration, scene, color)) {
        transition->release();
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    _color = color;
    return true;
}

void TransitionFade::startTransition() {
    // The incoming scene waits, hidden, under the outgoing one until the midpoint.
    _inScene->setVisible(false);
    const Size size = Director::getInstance()->getVisibleSize();
    // Starts with alpha 0, so the outgoing scene is still fully visible in the first frame.
    _layer = LayerColor::create(Color4B(_color, 0), size.width, size.height);
    _layer->setPosition(Director::getInstance()->getVisibleOrigin());
    addChild(_layer.get());
    // A duration of 2 gives 1 s of fading in, the switch, then 1 s of fading out.
    const float half = _duration / 2;
    _layer->runAction(Sequence::create(FadeIn::create(half), CallFunc::create([this] { hideOutShowIn(); }),
                                       FadeOut::create(half), CallFunc::create([this] { finish(); })));
}

}  // namespace engine
