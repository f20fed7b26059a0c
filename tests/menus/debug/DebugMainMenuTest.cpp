// The debug pack menu: eight pack buttons, each opening a new chooser on its pack.
#include "menus/debug/DebugMainMenu.h"

#include <gtest/gtest.h>

#include "app/StartScenes.h"
#include "drawing/catalogue/LevelManager.h"
#include "engine/ui/Button.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

// The tests check the pack buttons' titles, tap one, follow the chooser it opens and come back,
// then try the start scene with and without an argument. Scene lookups and the record of played
// sounds come from MenuTest.
class DebugMainMenuTest : public MenuTest {};

TEST_F(DebugMainMenuTest, PackButtonsOpenANewChooserOnTheirPack) {
    engine::Scene* scene = DebugMainMenu::createScene();
    ASSERT_NE(scene, nullptr);
    h.run(scene);
    // The cast is unchecked and relies on createScene adding the menu as the scene's last child.
    auto* menu = static_cast<DebugMainMenu*>(scene->getChildren().back());
    for (int pack = 0; pack < DebugMainMenu::kPacks; ++pack) {
        ASSERT_NE(menu->getPackButton(pack), nullptr) << pack;
        EXPECT_EQ(menu->getPackButton(pack)->getTitleText(), "Pack" + std::to_string(pack + 1));
    }
    EXPECT_EQ(menu->getPackButton(DebugMainMenu::kPacks), nullptr) << "packs 0..7 only";

    // Index 5 carries the title "Pack6", so the 5 expected below shows that the zero-based index,
    // not the title's number, becomes the current pack.
    h.tap(worldCentre(menu->getPackButton(5)));
    h.step();
    EXPECT_EQ(LevelManager::getCurrentPack(), 5);
    EXPECT_EQ(timesPlayed("click"), 1);
    Gallery* chooser = runningLayer<Gallery>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_NE(running(), Gallery::getInstance()) << "a chooser of its own, not the singleton";
    h.tap(worldCentre(chooser->getBackButton()));
    h.step(2);
    EXPECT_EQ(running(), scene);
}

TEST_F(DebugMainMenuTest, ItsStartSceneTakesNoArguments) {
    ASSERT_TRUE(isStartSceneRegistered("debug-main-menu"));
    EXPECT_NE(createStartScene("debug-main-menu", {}), nullptr);
    EXPECT_EQ(createStartScene("debug-main-menu", {"1"}), nullptr);
}

}  // namespace
