// The road of one drawing through the menus, in the headless harness: the main menu, a tap on the
// centred pack, the chooser, a tap on a picture, a stroke on the colouring page, the save, and back
// in the chooser with that slot's saved icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "drawing/catalogue/ImageFileManager.h"
#include "drawing/catalogue/LevelManager.h"
#include "drawing/overlay/ToolsLayer.h"
#include "drawing/scene/DrawScene.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

class MenusEndToEnd : public MenuTest {
protected:
    MenusEndToEnd() : MenuTest(960, 540) {}
};

TEST_F(MenusEndToEnd, MenuPackChooserPictureStrokeSaveAndTheSavedIconInTheChooser) {
    LevelManager::setCurrentPack(0);
    engine::Scene* menuScene = MainMenu::createScene();
    ASSERT_NE(menuScene, nullptr);
    h.run(menuScene);
    h.advance(MainMenu::kAppearSeconds + 0.1f);

    // The zoo stands in the centre: a tap on it opens the chooser through white.
    h.tap({480, 250});
    h.advance(MainMenu::kOpenDelay + 0.7f);
    Gallery* chooser = runningLayer<Gallery>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(running(), Gallery::getInstance());
    h.advance(2.1f);   // the pan to the pack

    // The first picture opens on the colouring page at scale 1.0.
    engine::Sprite* slot = chooser->getSlot(0, 0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->getChildByTag(Gallery::kSavedIconTag), nullptr);
    h.tap(worldCentre(slot));
    h.step(2);
    DrawScene* page = runningLayer<DrawScene>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(LevelManager::getCurrentLevel(), 0);
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getContentScaleFactor(), 1.0f);

    // A stroke across the middle of the picture, then the save.
    h.touchDown({380, 270});
    for (int i = 1; i <= 12; ++i) h.touchMove({380.0f + 10 * i, 270.0f + 4 * i});
    h.touchUp({500, 318});
    h.step(3);
    // The ok button of the tools overlay saves.
    engine::Node* ok = page->getToolsLayer()->getSmallButton(0);
    ASSERT_NE(ok, nullptr);
    h.tap(worldCentre(ok));
    h.step(2);

    // Back in the chooser, at the menus' scale, with the new icon in that slot only.
    ASSERT_EQ(running(), Gallery::getInstance());
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getContentScaleFactor(), menusFactor);
    const std::string iconFile = ImageFileManager::getIconImageNameForRead(0, 0);
    EXPECT_TRUE(std::filesystem::exists(iconFile));
    auto* icon = dynamic_cast<engine::Sprite*>(slot->getChildByTag(Gallery::kSavedIconTag));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getLocalZOrder(), -10);
    EXPECT_EQ(chooser->getSlot(0, 1)->getChildByTag(Gallery::kSavedIconTag), nullptr);

    // The icon is the file just written: a square of 0.3 × the page's height, with the stroke in it.
    engine::Image iconImage;
    ASSERT_TRUE(iconImage.initWithImageFile(iconFile));
    EXPECT_EQ(iconImage.getWidth(), static_cast<int>(0.3f * 540));
    EXPECT_EQ(icon->getTexture()->getPixelsWide(), iconImage.getWidth());
    int coloured = 0;
    for (int y = 0; y < iconImage.getHeight(); ++y)
        for (int x = 0; x < iconImage.getWidth(); ++x) {
            const engine::Color4B c = iconImage.getPixel(x, y);
            coloured += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 60;   // not grey
        }
    EXPECT_GT(coloured, 20) << "the stroke shows in the icon (the paper and the outline are grey)";
}

}  // namespace
