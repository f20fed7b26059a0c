#pragma once
// DebugMainMenu: a plain developer screen that lists packs 0..7 as text buttons and opens a new
// picture chooser (not the chooser singleton) on the chosen pack, without the animated menus.
// Reached only through its own createScene (the desktop program's `--start debug-main-menu`).
#include <vector>

#include "app/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine::ui {
class Button;
}

class DebugMainMenu : public GameLayer {
public:
    static constexpr int kPacks = 8;

    static engine::Scene* createScene();
    static DebugMainMenu* create();
    bool init() override;

    // What a pack button does: the click, the current pack, and a new chooser pushed. Answers
    // whether the chooser was pushed (it cannot be built without its art; logged).
    bool openPack(int packId);
    // The button titled "Pack<packId + 1>", or null when there is none.
    engine::ui::Button* getPackButton(int packId) const;

protected:
    DebugMainMenu() = default;
    ~DebugMainMenu() override;

private:
    std::vector<engine::RefPtr<engine::ui::Button>> _packButtons;
};
