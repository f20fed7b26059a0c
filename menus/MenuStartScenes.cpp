// The menus' start scenes: `main-menu` (the carousel), `gallery [PACK]` (the picture chooser on a
// pack, pushed over the main menu as the carousel would push it, so its back button leads there)
// and `debug-main-menu` (the developer's pack list).
#include <cstdlib>
#include <string>
#include <vector>

#include "app/StartScenes.h"
#include "drawing/catalogue/LevelManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "menus/debug/DebugMainMenu.h"
#include "menus/gallery/Gallery.h"
#include "menus/mainmenu/MainMenu.h"

namespace {

bool noArguments(const char* name, const std::vector<std::string>& args) {
    if (args.empty()) return true;
    engine::logAt(engine::LogLevel::Error, "%s: takes no arguments", name);
    return false;
}

// A pack id among the catalogue's packs, or false.
bool parsePack(const std::string& text, int& pack) {
    if (text.empty() || text.size() > 3) return false;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0') return false;
    for (int id : LevelManager::getInstance()->_packsOrder) {
        if (id == parsed) {
            pack = id;
            return true;
        }
    }
    return false;
}

engine::Scene* makeMainMenu(const std::vector<std::string>& args) {
    return noArguments("main-menu", args) ? MainMenu::createScene() : nullptr;
}

engine::Scene* makeGallery(const std::vector<std::string>& args) {
    int pack = 0;
    if (args.size() > 1 || (args.size() == 1 && !parsePack(args[0], pack))) {
        engine::logAt(engine::LogLevel::Error, "gallery: expects at most one PACK id (0..8)");
        return nullptr;
    }
    if (args.size() == 1) LevelManager::setCurrentPack(pack);
    engine::Scene* menu = MainMenu::createScene();
    if (!menu || !Gallery::getInstance()) return nullptr;
    // Pushed in the first frame, once the menu runs.
    menu->runAction(engine::CallFunc::create([] { engine::Director::getInstance()->pushScene(Gallery::getInstance()); }));
    return menu;
}

engine::Scene* makeDebugMainMenu(const std::vector<std::string>& args) {
    return noArguments("debug-main-menu", args) ? DebugMainMenu::createScene() : nullptr;
}

const bool kMainMenuRegistered = registerStartScene("main-menu", "", makeMainMenu);
const bool kGalleryRegistered = registerStartScene("gallery", "[PACK]", makeGallery);
const bool kDebugMainMenuRegistered = registerStartScene("debug-main-menu", "", makeDebugMainMenu);

}  // namespace
