// The game's own first scene, registered as the start scene GameApplication::kFirstSceneName:
// what a launch without a start hook runs (Android, the desktop program's plain start). Here the
// intro, the menus and the shelf are all visible, so the intro's template is instantiated here.
#include "menus/FirstScene.h"

#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/StartScenes.h"
#include "app/intro/IntroScene.h"
#include "engine/base/Log.h"
#include "menus/gallery/Gallery.h"
#include "menus/mainmenu/MainMenu.h"
#include "shelf/Shelf.h"

engine::Scene* createGameFirstScene() {
    Gallery::getInstance();
    return IntroScene::createScene<MainMenu, Shelf>();
}

namespace {

engine::Scene* makeFirstScene(const std::vector<std::string>& args) {
    if (!args.empty()) {
        engine::logAt(engine::LogLevel::Error, "%s: takes no arguments", GameApplication::kFirstSceneName);
        return nullptr;
    }
    return createGameFirstScene();
}

const bool kRegistered = registerStartScene(GameApplication::kFirstSceneName, "", makeFirstScene);

}  // namespace
