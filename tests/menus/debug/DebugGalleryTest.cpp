// The debug gallery and the start scenes that open it.
#include "menus/debug/DebugGallery.h"

#include <gtest/gtest.h>

#include "app/StartScenes.h"
#include "drawing/catalogue/LevelManager.h"
#include "drawing/scene/DrawScene.h"
#include "engine/core/Director.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Button.h"
#include "tests/support/PictureFixture.h"
#include "tests/support/SceneHarness.h"

namespace {

// The tests tap the debug gallery's titled buttons in the headless harness, or build start scenes
// by name, then read the outcome from the director's running scene, its content scale and
// LevelManager's current pack and level. Both singletons outlive a test, so SetUp puts the stored
// settings, pack and level into a known state before each one.
class DebugGalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.ok());
        engine::UserDefault::getInstance()->reopen(fixture.writableFile("settings.sqlite"));
        LevelManager::setCurrentPack(0);
        // No test opens level 5, so a later 0 or 1 can only come from the tap or start scene being
        // tested.
        LevelManager::setCurrentLevel(5);
    }
    // Runs before the members are destroyed, so the settings singleton goes while the fixture that
    // supplied its file still exists.
    void TearDown() override { engine::UserDefault::destroyInstance(); }

    // The button whose title is `title`, among the gallery's children.
    static engine::ui::Button* button(engine::Node* gallery, const std::string& title) {
        for (engine::Node* child : gallery->getChildren()) {
            auto* b = dynamic_cast<engine::ui::Button*>(child);
            if (b && b->getTitleText() == title) return b;
        }
        return nullptr;
    }
    // A bounding box is in the parent's coordinates, so the parent does the conversion. The node
    // must be non-null and have a parent.
    static engine::Vec2 middle(engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
    }
    // Null for no scene, an empty scene or a last child of another type, so a non-null result
    // proves that a colouring page is on top.
    DrawScene* runningPage() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty() ? dynamic_cast<DrawScene*>(scene->getChildren().back()) : nullptr;
    }

    // Declared before the harness, so it is built first and destroyed last.
    PictureFixture fixture;
    testing_support::SceneHarness h{PictureFixture::kScreenW, PictureFixture::kScreenH};
};

TEST_F(DebugGalleryTest, LevelButtonsOpenThePicturesOfTheCurrentPackAndBackLeaves) {
    engine::Scene* root = engine::Scene::create();
    // Gives Back a scene to return to once the gallery is popped.
    h.run(root);
    engine::Scene* scene = DebugGallery::createScene();
    ASSERT_NE(scene, nullptr);
    engine::Node* gallery = scene->getChildren().back();
    engine::Director::getInstance()->pushScene(scene);
    h.step(2);
    for (int k = 1; k <= DebugGallery::kLevels; ++k) EXPECT_NE(button(gallery, "Level" + std::to_string(k)), nullptr) << k;
    EXPECT_EQ(button(gallery, "Level9"), nullptr);

    // A scale of 2 beforehand makes the 1.0 checked below proof that opening the picture set it.
    engine::Director::getInstance()->setContentScaleFactor(2.0f);
    h.tap(middle(button(gallery, "Level1")));
    h.step(2);
    EXPECT_EQ(LevelManager::getCurrentLevel(), 0);
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getContentScaleFactor(), 1.0f);
    ASSERT_NE(runningPage(), nullptr) << "the fixture's picture 1 is open";
    engine::Director::getInstance()->popScene();
    h.step(2);

    h.tap(middle(button(gallery, "Level2")));   // the fixture has no second picture: the gallery stays
    h.step(2);
    // The level changes even when no page opens: Level2 stores index 1, one less than its title.
    EXPECT_EQ(LevelManager::getCurrentLevel(), 1);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);

    h.tap(middle(button(gallery, "Back")));
    h.step(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), root);
}

TEST_F(DebugGalleryTest, StartScenesCheckTheirArguments) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool made;
    };
    // The gallery takes no arguments; a picture needs exactly two whole numbers in range. "1x"
    // must fail outright, not be read as 1.
    const Case cases[] = {
        {"debug-gallery", {}, true},
        {"debug-gallery", {"x"}, false},
        {"picture", {"0", "0"}, true},
        {"picture", {"9", "0"}, false},
        {"picture", {"0", "-1"}, false},
        {"picture", {"0"}, false},
        {"picture", {"1x", "0"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(createStartScene(c.name, c.args) != nullptr, c.made) << c.name << " " << c.args.size();
    }
}

TEST_F(DebugGalleryTest, ThePictureStartOpensThePageOverTheGallery) {
    ASSERT_TRUE(isStartSceneRegistered("picture"));
    engine::Scene* scene = createStartScene("picture", {"0", "0"});
    ASSERT_NE(scene, nullptr);
    // The start scene is the gallery itself; the page runs over it after these steps, hence the
    // final comparison with `scene`.
    h.run(scene);
    h.step(3);
    DrawScene* page = runningPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(LevelManager::getCurrentPack(), 0);
    EXPECT_EQ(LevelManager::getCurrentLevel(), 0);
    page->saveButtonPressed();
    h.step(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene) << "saving comes back to the gallery";
}

}  // namespace
