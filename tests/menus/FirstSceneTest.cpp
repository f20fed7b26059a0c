// The game's own first scene: the chooser's singleton first, then the intro over the real archive,
// then the main menu, which the shelf takes as its parent.
#include "menus/FirstScene.h"

#include <gtest/gtest.h>

#include "app/GameApplication.h"
#include "app/StartScenes.h"
#include "app/intro/IntroScene.h"
#include "shelf/Shelf.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

using FirstScene = MenuTest;
constexpr float kLogoEnd = 5.0f;   // seconds of the intro's logo animation to its "end" event

TEST_F(FirstScene, TheChooserExistsThenTheIntroFadesIntoTheMainMenuWithTheShelf) {
    EXPECT_TRUE(isStartSceneRegistered(GameApplication::kFirstSceneName));
    engine::Scene* first = createGameFirstScene();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(Gallery::getGalleryInstance(), nullptr);   // made before any other scene
    h.run(first);
    IntroScene* intro = IntroScene::getInstance();
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(intro->getResourceManager(), nullptr);
    intro->getResourceManager()->waitForWorker();
    h.advance(kLogoEnd + IntroScene::kEndDelay + IntroScene::kFadeSeconds + 0.2f);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running, MainMenu::getInstance()->getParent());
    EXPECT_EQ(Shelf::getInstance()->getParentLayer(), MainMenu::getInstance());
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getContentScaleFactor(), menusFactor);
    Shelf::finalize();   // it keeps the menu as its parent
}

}  // namespace
