/*
 * Keeps track of the picture being worked on. The pack goes to the settings store on each call,
 * while the level and the last saved picture live in one LevelManager object, so after a restart
 * the level is 0 and no picture counts as saved. The static methods reach that object through
 * getInstance(), which makes it on first use.
 */
#include "drawing/catalogue/LevelManager.h"

#include "engine/platform/UserDefault.h"

namespace {
engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
}  // namespace

LevelManager* LevelManager::getInstance() {
    static LevelManager* instance = new LevelManager();  // lives until the process ends
    return instance;
}

void LevelManager::setCurrentPack(int packId) { settings()->setIntegerForKey(kCurrentPackKey, packId); }
int LevelManager::getCurrentPack() { return settings()->getIntegerForKey(kCurrentPackKey, 0); }

void LevelManager::setCurrentLevel(int level) { getInstance()->_currentLevel = level; }
int LevelManager::getCurrentLevel() { return getInstance()->_currentLevel; }

// GameStruct puts the level first, so the arguments change places: pack 2, level 5 is stored as
// {5, 2}.
void LevelManager::setLastSavedImage(int packId, int level) { getInstance()->_lastSaved = {level, packId}; }
GameStruct LevelManager::getLastSavedImage() { return getInstance()->_lastSaved; }
void LevelManager::resetLastSavedImage() { getInstance()->_lastSaved = {-1, -1}; }
bool LevelManager::lastSavedImageExist() {
    const GameStruct& last = getInstance()->_lastSaved;
    return last.packId >= 0 && last.level >= 0;
}

std::string LevelManager::getPackNameByPackId(int packId) {
    static const char* const kNames[] = {"zoo",  "dolls", "school",    "music",    "cars",
                                         "food", "halloween", "christmas", "dinosaurs"};
    if (packId < 0 || packId > 8) return "zoo";
    return kNames[packId];
}

bool LevelManager::isCalcPopupPermissionShown() {
    return settings()->getBoolForKey(kCalcPopupPermissionShownKey, false);
}
void LevelManager::setCalcPopupPermissionShown(bool shown) {
    settings()->setBoolForKey(kCalcPopupPermissionShownKey, shown);
}
