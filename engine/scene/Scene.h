#pragma once
// Scene: the root of a tree that the director runs. Its content size is the director's visible size
// at creation; its anchor (0.5, 0.5) is ignored for positioning, so it covers the screen from (0, 0)
// and scales or rotates about its centre.
#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();  // autoreleased
    bool init() override;

protected:
    Scene();
};

}  // namespace engine
