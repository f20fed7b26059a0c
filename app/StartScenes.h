#pragma once
// Start scenes by name: the scenes a program can open first instead of the game's own first scene
// (the desktop program's `--start NAME [ARGS...]`). Each part of the game registers its own, in its
// own source file, so that the host never has to know them:
//
//     static const bool kRegistered = registerStartScene("picture", "PACK LEVEL", makePictureScene);
//
// Registrations made at static initialisation survive static linking only when the program links
// the game's libraries whole; the desktop program does (hosts/desktop/CMakeLists.txt).
//
// A factory receives the arguments that followed the name and returns an autoreleased scene, or
// null (with a log line saying why) when the arguments do not fit. The registry is filled at start
// and read on the main thread.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

using StartSceneFactory = std::function<engine::Scene*(const std::vector<std::string>& args)>;

struct StartSceneEntry {
    std::string name;
    std::string usage;   // the arguments, e.g. "PACK LEVEL"; empty when there are none
};

// Registers `factory` under `name`, replacing an earlier one of that name (logged). An empty name
// or an empty factory is refused with a log line. Answers whether it was registered.
bool registerStartScene(const std::string& name, const std::string& usage, StartSceneFactory factory);
bool isStartSceneRegistered(const std::string& name);
std::vector<StartSceneEntry> registeredStartScenes();   // ordered by name

// The scene registered under `name`, made from `args`; null with a log line when no scene of that
// name is registered or its factory made none.
engine::Scene* createStartScene(const std::string& name, const std::vector<std::string>& args);

// Forgets a registration (tests).
void unregisterStartScene(const std::string& name);
