#pragma once
// GameApplication: the game's application object. Its run() appends the game's search paths
// ("res", "fonts", "sounds", "strings", "audio"), sets the 2D projection and starts the first
// scene: the one the start hook makes (a named start scene, app/StartScenes.h, or any factory);
// without a hook the game's own first scene, the start scene kFirstSceneName; without that a
// plain placeholder scene.
#include <functional>
#include <string>
#include <vector>

#include "app/ZanzoApplication.h"

namespace engine {
class Scene;
}

class GameApplication : public ZanzoApplication {
public:
    using StartSceneFactory = std::function<engine::Scene*()>;   // returns an autoreleased scene

    // The game's own first scene, registered by the menus (they know the main menu and the
    // shelf): the picture chooser's singleton is made, then the intro runs, followed by the main
    // menu. What a launch without a start hook runs (Android, the desktop program's plain start).
    static constexpr const char* kFirstSceneName = "game";

    // Chooses the first scene (the desktop program's --start option); an empty function, or one
    // that gives null, leaves the placeholder. Set before launch; kept for the process.
    static void setStartSceneFactory(StartSceneFactory factory);
    // The same with the start scene registered under `name`, made from `args` at launch.
    static void setStartScene(const std::string& name, std::vector<std::string> args);
    // True when the last run() had a start hook that made no scene, so the placeholder runs.
    static bool startSceneFailed();

    void run() override;
};
