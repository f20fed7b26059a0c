#pragma once
// Layer: a full-screen container. Its content size is the director's visible size at creation; like a
// scene it ignores its anchor (0.5, 0.5) for positioning unless told otherwise.
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();  // autoreleased
    bool init() override;

protected:
    Layer();
};

}  // namespace engine
