#pragma once
// LoaderLayer: a full-screen waiting overlay. An invisible button over the whole screen takes
// every touch (nothing below it is reached while it is shown), a black veil fades to opacity 150
// in 0.3 s, and a ring of nine dots lights one dot after another every 0.1 s above the localised
// word for "loading". The creator adds it on top of the scene and removes it when the wait is over.
// Sizes follow the dot image (e = its height in points). Main thread only.
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

class LoaderLayer : public engine::Layer {
public:
    static constexpr int kDotCount = 9;
    static constexpr float kDotStepSeconds = 0.1f;   // a new dot every step
    static constexpr int kVeilOpacity = 150;

    static LoaderLayer* create();   // autoreleased; null when the layer cannot be made
    bool init() override;
    // Lights the next dot: full opacity at scale 0.7, a pop to 0.8 in 0.05 s, then it shrinks to 0
    // while fading out, both in 1.4 s.
    void animateDots();

    const std::vector<engine::RefPtr<engine::Sprite>>& getDots() const { return _dots; }

protected:
    LoaderLayer() = default;

private:
    std::vector<engine::RefPtr<engine::Sprite>> _dots;
    int _index = 0;
};
