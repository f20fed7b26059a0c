#pragma once
// ContentLayer: the white area on the right of the parents' area that holds the pages. The layer
// covers the screen; its content node has getContentLayerSize() and sits against the right
// padding, a rounded card (a plain white rectangle on phones held upright, where it fills the
// screen). Pages are added to the content node.
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

class ContentLayer : public engine::Layer {
public:
    static constexpr engine::Color3B kBackground{255, 255, 255};

    static ContentLayer* createContentLayer();
    engine::Node* getContentNode() const { return _content.get(); }

protected:
    ContentLayer() = default;
    bool initContentLayer();

private:
    engine::RefPtr<engine::Node> _content;
};
