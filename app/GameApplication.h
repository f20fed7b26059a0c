#pragma once
// GameApplication: the game's application object. Its run() appends the game's search paths
// ("res", "fonts", "sounds", "strings", "audio"), sets the 2D projection and starts the first
// scene: the one the start hook makes, or else a plain white placeholder scene.
#include <functional>

#include "app/ZanzoApplication.h"

namespace engine {
class Scene;
}

class GameApplication : public ZanzoApplication {
public:
    using StartSceneFactory = std::function<engine::Scene*()>;   // returns an autoreleased scene

    // Chooses the first scene (the desktop program's --start option); an empty function, or one
    // that gives null, leaves the placeholder. Set before launch; kept for the process.
    static void setStartSceneFactory(StartSceneFactory factory);

    void run() override;
};
