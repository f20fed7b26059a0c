// Saving the drawing and its icon, the export behind the parental gate, the hint on failure.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

#include "app/layout/ScreenManager.h"
#include "drawing/catalogue/ImageFileManager.h"
#include "engine/core/Director.h"
#include "engine/render/ImageSaver.h"
#include "engine/scene/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "parents/ParentalGate.h"
#include "tests/app/RecordingHostBridge.h"
#include "tests/drawing/scene/PageTestSupport.h"
#include "tests/support/KillAtRandom.h"
#include "tests/support/LogCapture.h"

namespace {

using testing_support::pixelNear;
using testing_support::regionNear;

class DrawSceneSavingTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        LevelManager::resetLastSavedImage();
        base = engine::Scene::create();
        h.run(base);
    }
    void saveAndLeave() {
        page->saveButtonPressed();
        h.step(2);
        engine::ImageSaver::getInstance().waitUntilIdle();   // the worker writes the files
        h.step();                                            // its answers arrive in a frame
        page = nullptr;
    }
    engine::Image savedDrawing() const { return load("saved-drawing-image-pack0-level0.png"); }
    engine::Image savedIcon() const { return load("saved-icon-image-pack0-level0.png"); }
    engine::Scene* base = nullptr;
    std::shared_ptr<testing_support::RecordingHostBridge> host = std::make_shared<testing_support::RecordingHostBridge>();
    ScopedHostBridge scopedHost{host};
};

TEST_F(DrawSceneSavingTest, AnUntouchedPictureSavesATransparentDrawingAndAnOutlineIcon) {
    ScreenManager::setDefaultScaleFactorValue(1.5f);
    ASSERT_TRUE(push());
    saveAndLeave();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), base) << "the page popped itself";
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getContentScaleFactor(), 1.5f);
    engine::Director::getInstance()->setContentScaleFactor(1.0f);
    ScreenManager::setDefaultScaleFactorValue(1.0f);
    EXPECT_TRUE(LevelManager::lastSavedImageExist());
    const engine::Image drawing = savedDrawing();
    EXPECT_EQ(drawing.getWidth(), 400);
    EXPECT_EQ(drawing.getHeight(), 200);
    EXPECT_TRUE(regionNear(drawing, 0, 0, 400, 200, kClear));
    const engine::Image icon = savedIcon();
    ASSERT_EQ(icon.getWidth(), 60);   // floor(0.3 H)
    ASSERT_EQ(icon.getHeight(), 60);
    // The outline's frame around A (picture pixels 20..100) lands at icon pixels 6..30 from the left.
    const uint8_t* onFrame = icon.getData() + (static_cast<size_t>(18) * 60 + 6) * 4;   // row 18 from the top
    EXPECT_LT(onFrame[0], 200) << "the outline darkens the icon there";
    EXPECT_TRUE(pixelNear(icon, 45, 15, kWhite));
}

TEST_F(DrawSceneSavingTest, SavingAfterClearWritesWhiteThatCoversTheOutlineInTheIcon) {
    ASSERT_TRUE(push());
    page->clearButtonPressed();
    saveAndLeave();
    EXPECT_TRUE(regionNear(savedDrawing(), 0, 0, 400, 200, kWhite));
    EXPECT_TRUE(regionNear(savedIcon(), 0, 0, 60, 60, kWhite));
}

TEST_F(DrawSceneSavingTest, UndoableStrokesAreMergedIntoTheSavedDrawingAndComeBackNextTime) {
    ASSERT_TRUE(push());
    tapPicture(30, 30);
    tapPicture(120, 120);
    tapPicture(40, 170);
    ASSERT_EQ(page->getUndoCanvases().size(), 3u);
    saveAndLeave();
    const engine::Image drawing = savedDrawing();
    const engine::Color4B red{227, 75, 66, 255};
    for (const engine::Vec2 spot : {engine::Vec2{30, 30}, engine::Vec2{120, 120}, engine::Vec2{40, 170}}) {
        EXPECT_EQ(canvasPixel(drawing, spot.x, spot.y), red) << spot.x << "," << spot.y;
    }
    EXPECT_EQ(canvasPixel(drawing, 60, 60), kWhite) << "the touched regions are white under the strokes";
    EXPECT_EQ(canvasPixel(drawing, 170, 120), kClear) << "an untouched region stays transparent";

    ASSERT_TRUE(push());
    const engine::Image main = page->getMainCanvas()->newImage();
    EXPECT_EQ(canvasPixel(main, 30, 30), red);
    EXPECT_EQ(canvasPixel(main, 170, 120), kClear);
    EXPECT_FALSE(page->canUndo());
}

TEST_F(DrawSceneSavingTest, ASavedDrawingComesBackWholeEveryPixelUpright) {
    // A drawing of this screen's size with every alpha and no two rows alike: one put back upside
    // down, premultiplied twice or not at all, or cut short would show.
    const int W = PictureFixture::kScreenW, H = PictureFixture::kScreenH;
    engine::Image drawing(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            drawing.setPixel(x, y, {uint8_t(x), uint8_t(y), uint8_t(x * 7 + y), uint8_t(x + 3 * y)});
    ASSERT_TRUE(drawing.saveToFile(ImageFileManager::getMainImageNameForSave(0, 0)));

    ASSERT_TRUE(push());
    const engine::Image main = page->getMainCanvas()->newImage();   // top row first, premultiplied
    ASSERT_EQ(main.getWidth(), W);
    ASSERT_EQ(main.getHeight(), H);
    int differing = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) differing += !(main.getPixel(x, y) == engine::premultiplied(drawing.getPixel(x, y)));
    EXPECT_EQ(differing, 0) << "pixels of the main canvas that differ from the saved drawing";
    EXPECT_TRUE(page->getMainCanvas()->isVisible());
}

TEST_F(DrawSceneSavingTest, AFailedWriteIsLoggedAndTheOldDrawingKept) {
    ASSERT_TRUE(push());
    tapPicture(30, 30);
    saveAndLeave();
    const std::string path = fixture.writableFile("saved-drawing-image-pack0-level0.png");
    const auto before = std::filesystem::file_size(path);
    ASSERT_TRUE(push());
    page->clearButtonPressed();
    // The icon's name is taken by a folder, so its write fails; the drawing itself still saves.
    std::filesystem::remove(fixture.writableFile("saved-icon-image-pack0-level0.png"));
    std::filesystem::create_directory(fixture.writableFile("saved-icon-image-pack0-level0.png"));
    testing_support::LogCapture log;
    saveAndLeave();
    EXPECT_TRUE(log.contains("DrawScene: could not write"));
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), base) << "the page still leaves";
    EXPECT_NE(std::filesystem::file_size(path), before);
    EXPECT_TRUE(regionNear(savedDrawing(), 0, 0, 400, 200, kWhite));
}

TEST_F(DrawSceneSavingTest, ThePageLeavesAtOnceAndItsIconAndDrawingAreThereBeforeTheFilesAre) {
    ASSERT_TRUE(push());
    page->clearButtonPressed();   // white over everything
    page->saveButtonPressed();
    h.step();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), base) << "the page left in the next frame";
    // The chooser's sprite of the icon comes from the texture cache: the new icon, white.
    engine::Texture2D* icon =
        engine::TextureCache::getInstance().getTextureForKey(fixture.writableFile("saved-icon-image-pack0-level0.png"));
    ASSERT_NE(icon, nullptr);
    engine::Sprite* sprite = engine::Sprite::createWithTexture(icon);
    sprite->setAnchorPoint({0, 0});
    base->addChild(sprite);
    h.step();
    EXPECT_TRUE(pixelNear(h.readScreen(), 10, 10, kWhite)) << "the new icon, where the old one had the outline";
    // Reading the drawing waits for the worker: the new pixels, never a half-written file.
    EXPECT_TRUE(regionNear(savedDrawing(), 0, 0, 400, 200, kWhite));
    engine::ImageSaver::getInstance().waitUntilIdle();
    EXPECT_EQ(engine::ImageSaver::getInstance().getPendingCount(), 0u);
}

// Kills at random moments of saving and of settings writes leave every file whole, and the next
// start leaves no temporary file. The saving runs in a fresh process (this program again, running
// only the disabled case below), which the test kills at a random moment after its first save;
// each kill is followed by what the next start does and by a check of every file.
// ZANZO_KILL_ROUNDS sets the number of kills (scripts/kill-test runs 500).
TEST(DrawSceneSaveKill, DISABLED_SavesForeverIntoTheGivenFolder) {
    const char* folder = std::getenv("ZANZO_SAVE_KILL_DIR");
    const char* ready = std::getenv("ZANZO_SAVE_KILL_FD");
    ASSERT_TRUE(folder && ready);
    PictureFixture fixture;
    engine::FileUtils::getInstance()->setWritablePath(std::string(folder) + "/");
    engine::UserDefault::getInstance()->reopen(std::string(folder) + "/settings.sqlite");
    testing_support::SceneHarness h{PictureFixture::kScreenW, PictureFixture::kScreenH};
    ASSERT_TRUE(h.ok());
    h.run(engine::Scene::create());
    auto* settings = engine::UserDefault::getInstance();
    for (int round = 0;; ++round) {
        engine::Scene* scene = DrawScene::createScene();
        ASSERT_NE(scene, nullptr);
        auto* page = static_cast<DrawScene*>(scene->getChildren().back());
        engine::Director::getInstance()->pushScene(scene);
        h.step(2);
        page->getMainCanvas()->beginWithClear((round % 2) ? 1.0f : 0.0f, 0, 1, 1);   // blue, purple, ...
        page->getMainCanvas()->end();
        page->saveButtonPressed();   // the drawing, its icon and the settings of a save
        h.step(2);
        engine::ImageSaver::getInstance().waitUntilIdle();   // one save at a time in the queue
        // Settings writes of every size between the saves, a large one spanning several pages.
        settings->setIntegerForKey("kill.round", round);
        settings->setStringForKey("kill.text", std::string(9000 + round % 7, static_cast<char>('a' + round % 26)));
        if (::write(std::atoi(ready), "x", 1) != 1) return;
    }
}

TEST(DrawSceneSaveKill, KillsWhileSavingLeaveEveryFileWholeAndNoTemporaryFile) {
    const char* roundsVar = std::getenv("ZANZO_KILL_ROUNDS");
    const int rounds = roundsVar ? std::max(1, std::atoi(roundsVar)) : 12;
    testing_support::RenderScratchDir shared;
    const std::string data = shared.path() + "/data", scratch = shared.path() + "/tmp";
    std::filesystem::create_directories(data);
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        std::filesystem::create_directories(scratch);
        // The child's picture fixture goes to the scratch folder. The kill comes somewhere in the
        // next two or three rounds of saving and settings writes.
        ASSERT_TRUE(testing_support::killAtRandom("DrawSceneSaveKill.DISABLED_SavesForeverIntoTheGivenFolder",
                                                  {"ZANZO_SAVE_KILL_DIR=" + data, "TMPDIR=" + scratch},
                                                  "ZANZO_SAVE_KILL_FD", std::chrono::microseconds(120000), random));

        // The next start: its stale temporary files go, then every file must be whole.
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(data + "/");
        engine::FileUtils::getInstance()->removeStaleTemporaryFiles(std::chrono::system_clock::now());
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            EXPECT_FALSE(engine::FileUtils::isTemporaryFileName(name)) << name << " stayed";
            EXPECT_TRUE(name == "saved-drawing-image-pack0-level0.png" || name == "saved-icon-image-pack0-level0.png" ||
                        name.rfind("settings.sqlite", 0) == 0)
                << "an unexpected file: " << name;
            EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << "the settings were damaged";
        }
        engine::Image drawing, icon;
        ASSERT_TRUE(drawing.initWithImageFile(data + "/saved-drawing-image-pack0-level0.png"));
        EXPECT_EQ(drawing.getWidth(), 400);
        EXPECT_EQ(drawing.getHeight(), 200);
        const engine::Color4B corner = drawing.getPixel(0, 0), other = drawing.getPixel(399, 199);
        EXPECT_TRUE(corner.b == 255 && corner.a == 255 && (corner.r == 0 || corner.r == 255)) << "blue or purple";
        EXPECT_TRUE(corner == other) << "one whole drawing, not parts of two";
        EXPECT_TRUE(icon.initWithImageFile(data + "/saved-icon-image-pack0-level0.png"));
        {
            testing_support::LogCapture log;
            auto* settings = engine::UserDefault::getInstance();
            ASSERT_TRUE(settings->reopen(data + "/settings.sqlite"));
            const std::string text = settings->getStringForKey("kill.text");
            EXPECT_TRUE(text.empty() || text == std::string(text.size(), text[0])) << "a torn value";
            EXPECT_GE(settings->getIntegerForKey("kill.round", 0), 0);
            engine::UserDefault::destroyInstance();
            EXPECT_FALSE(log.contains("corrupt")) << "the settings were damaged";
        }
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    engine::FileUtils::destroyInstance();
}

TEST_F(DrawSceneSavingTest, TheFirstExportAsksTheGateAndLaterOnesDoNot) {
    ASSERT_TRUE(push());
    host->galleryAnswer = true;
    page->screenshotButtonPressed();
    ASSERT_NE(ParentalGate::getActiveInstance(), nullptr);
    EXPECT_TRUE(host->galleryPaths.empty()) << "nothing leaves before the gate is passed";
    ParentalGate::getActiveInstance()->closePopup(false);   // still flying in: busy, ignored
    h.advance(0.8f);
    ParentalGate::getActiveInstance()->closePopup(false);   // abandoned
    h.advance(0.6f);
    EXPECT_TRUE(host->galleryPaths.empty());
    EXPECT_FALSE(LevelManager::isCalcPopupPermissionShown());

    LevelManager::setCalcPopupPermissionShown(true);   // as after a first export
    page->screenshotButtonPressed();
    h.step();
    EXPECT_EQ(ParentalGate::getActiveInstance(), nullptr);
    ASSERT_EQ(host->galleryPaths.size(), 1u);
    engine::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(host->galleryPaths[0]));
    EXPECT_EQ(shot.getWidth(), 200);
    EXPECT_EQ(shot.getHeight(), 200);
    EXPECT_TRUE(pixelNear(shot, 20, 140, {0, 0, 0, 255})) << "the outline's frame around A";
    EXPECT_TRUE(pixelNear(shot, 150, 100, kWhite));
    h.advance(0.7f);   // the flash ends and gives the controls back
    const auto played = effectsPlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), "screenshot"), 1);
}

TEST_F(DrawSceneSavingTest, FailedExportsShowTheHintAndOnlyTheSecondClicks) {
    ASSERT_TRUE(push());
    host->galleryAnswer = false;
    // The first export: the gate, passed through its success road.
    page->screenshotButtonPressed();
    ASSERT_NE(ParentalGate::getActiveInstance(), nullptr);
    ASSERT_NE(page->getPermissionPopup(), nullptr);
    audio->clearCalls();
    page->makeScreenshot();   // what the gate's success runs
    h.step();                 // the file is written; the gallery answers
    EXPECT_TRUE(LevelManager::isCalcPopupPermissionShown());
    EXPECT_TRUE(effectsPlayed().empty()) << "no click on the first failure";
    EXPECT_EQ(page->getPermissionPopup()->getName(), "visible");
    ParentalGate::getActiveInstance()->removeFromParent();
    h.advance(5.0f);   // the hint slides out after 4 s
    EXPECT_EQ(page->getPermissionPopup()->getName(), "hidden");

    audio->clearCalls();
    page->screenshotButtonPressed();   // no gate any more
    h.step();
    EXPECT_EQ(ParentalGate::getActiveInstance(), nullptr);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"click"});
    EXPECT_EQ(page->getPermissionPopup()->getName(), "visible");
}

TEST_F(DrawSceneSavingTest, AStrokeHeldDuringAnExportIsKeptAndThePageTakesNewStrokesAfterwards) {
    ASSERT_TRUE(push());
    LevelManager::setCalcPopupPermissionShown(true);
    host->galleryAnswer = true;
    const engine::Color4B red{227, 75, 66, 255};
    // One finger draws in A and stays down while a second one taps the screenshot button.
    h.touchDown(PictureFixture::screenPoint(30, 30), 1);
    h.touchMove(PictureFixture::screenPoint(40, 30), 1);
    h.touchMove(PictureFixture::screenPoint(50, 30), 1);
    engine::Node* button = page->getToolsLayer()->getSmallButton(1);
    ASSERT_NE(button, nullptr);
    const engine::Size size = button->getContentSize();
    h.tap(button->convertToWorldSpace({size.width / 2, size.height / 2}), 2);
    h.step();
    ASSERT_EQ(host->galleryPaths.size(), 1u);
    EXPECT_FALSE(page->isDrawing());
    EXPECT_EQ(page->getUndoCanvases().size(), 1u) << "the held stroke was committed";
    engine::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(host->galleryPaths[0]));
    EXPECT_TRUE(pixelNear(shot, 30, 170, red)) << "and it is in the exported picture";   // y from the bottom
    h.advance(0.7f);   // the flash ends and gives the controls back
    h.touchUp(PictureFixture::screenPoint(50, 30), 1);   // nobody hears this finger any more
    tapPicture(120, 120);
    EXPECT_EQ(page->getUndoCanvases().size(), 2u) << "a new stroke starts";
}

TEST_F(DrawSceneSavingTest, ATouchOnTheSlidingHintHidesItAndStartsNoStroke) {
    ASSERT_TRUE(push());
    engine::Node* popup = page->getPermissionPopup();
    ASSERT_NE(popup, nullptr);
    page->showPermissionPopup(true);
    h.advance(0.4f);   // sliding in
    const engine::Rect box = popup->getBoundingBox();
    const engine::Vec2 onIt{box.getMidX(), std::min(box.getMidY(), 195.0f)};   // on it and on the screen
    ASSERT_TRUE(page->isPermissionPopupTouched(onIt));
    Finger finger;
    EXPECT_FALSE(finger.down(page, onIt));
    EXPECT_EQ(popup->getName(), "hidden");
    EXPECT_FALSE(page->isDrawing());
    EXPECT_FALSE(page->canUndo());
}

}  // namespace
