#pragma once
// Which picture is being coloured: the packs and the order the main menu shows them in, the
// current pack (kept in the settings store, so it survives restarts) and level (memory only), the
// picture saved last, and the first-export flag of the export flow.
#include <string>
#include <vector>

// The last saved picture: level first, pack id second (both -1 when there is none).
struct GameStruct {
    int level = -1;
    int packId = -1;
};

class LevelManager {
public:
    static constexpr const char* kCurrentPackKey = "current_pack_id";
    static constexpr const char* kCalcPopupPermissionShownKey = "is_calc_popup_permission_shown";

    static LevelManager* getInstance();

    static void setCurrentPack(int packId);
    static int getCurrentPack();
    static void setCurrentLevel(int level);
    static int getCurrentLevel();

    static void setLastSavedImage(int packId, int level);
    static GameStruct getLastSavedImage();
    static void resetLastSavedImage();
    static bool lastSavedImageExist();

    // "zoo", "dolls", ... "dinosaurs"; any id outside 0..8 is "zoo".
    static std::string getPackNameByPackId(int packId);

    static bool isCalcPopupPermissionShown();
    static void setCalcPopupPermissionShown(bool shown);

    // Pack ids in the order of the main menu's pages.
    std::vector<int> _packsOrder{0, 8, 1, 2, 3, 4, 5, 6, 7};

private:
    LevelManager() = default;
    int _currentLevel = 0;
    GameStruct _lastSaved;
};
