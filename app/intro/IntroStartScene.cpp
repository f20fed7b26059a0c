// The start scene "intro": the intro followed by another start scene, so that the logo, the
// progress bar and the hand-over can be opened and shot on their own. The game's own first scene
// (the intro followed by the main menu, with the shelf told) is the start scene
// GameApplication::kFirstSceneName.
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/StartScenes.h"
#include "app/intro/IntroScene.h"
#include "engine/scene/Scene.h"

namespace {

constexpr const char* kDefaultNext = "debug-gallery";

engine::Scene* makeIntro(const std::vector<std::string>& args) {
    std::string next = args.empty() ? kDefaultNext : args.front();
    std::vector<std::string> nextArgs(args.empty() ? args.end() : args.begin() + 1, args.end());
    // Not the intro again, nor the game's first scene (which begins with one).
    if (next == "intro" || next == GameApplication::kFirstSceneName || !isStartSceneRegistered(next)) return nullptr;
    return IntroScene::createSceneWithFactory(
        [next, nextArgs] { return createStartScene(next, nextArgs); });
}

const bool kRegistered = registerStartScene("intro", "[NEXT [ARGS...]]", makeIntro);

}  // namespace
