// The colouring page: building it, hit testing, the canvas stack, undo, clear, the stroke guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/drawing/scene/PageTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using testing_support::pixelNear;
using testing_support::regionNear;

class DrawSceneTest : public PageTest {
protected:
    // A committed stamp in A at (30, 30), then a second stroke in A whose finger stays down while
    // `button` runs (the other hand on an overlay button); then that finger moves on and lifts.
    void pressDuringAHeldStroke(const std::function<void()>& button) {
        tapPicture(30, 30);
        h.touchDown(PictureFixture::screenPoint(50, 50));
        h.touchMove(PictureFixture::screenPoint(60, 50));
        h.step();
        ASSERT_TRUE(page->isDrawing());
        button();
        EXPECT_FALSE(page->isDrawing()) << "the held stroke ended with the button";
        h.touchMove(PictureFixture::screenPoint(70, 50));
        h.touchUp(PictureFixture::screenPoint(70, 50));
        h.step(2);
    }
};

TEST_F(DrawSceneTest, BuildsThePageOnThePicture) {
    ASSERT_TRUE(open());
    EXPECT_FLOAT_EQ(page->getPictureScale(), 1.0f);
    EXPECT_FLOAT_EQ(page->getPictureCenterX(), 180.0f);   // ceil(0.5 W - 0.1 H)
    EXPECT_EQ(page->getRegionCount(), 4u);                 // frames 1..4; frame 6 follows a gap
    EXPECT_TRUE(page->getStrokeCanvases().empty()) << "stroke canvases are made when a stroke needs one";
    EXPECT_EQ(page->getMainCanvas()->getLocalZOrder(), 10);
    EXPECT_EQ(page->getPatternCanvas(), nullptr) << "made when a pattern stroke starts";
    EXPECT_EQ(page->getOutline()->getLocalZOrder(), 200);
    ASSERT_NE(page->getToolsLayer(), nullptr);
    EXPECT_EQ(page->getToolsLayer()->getLocalZOrder(), 200);
    // White page, the outline's black frame around A; the main canvas is transparent.
    const engine::Image screen = h.readScreen();
    EXPECT_TRUE(pixelNear(screen, 20, 100, kWhite));
    EXPECT_TRUE(pixelNear(screen, 80 + 20, 200 - 60, {0, 0, 0, 255}));
    const engine::Image main = page->getMainCanvas()->newImage();
    EXPECT_TRUE(regionNear(main, 0, 0, 400, 200, kClear));
}

TEST_F(DrawSceneTest, RegionUnderATouch) {
    ASSERT_TRUE(open());
    struct Case {
        const char* what;
        engine::Vec2 picturePixel;
        int region;
    };
    const Case cases[] = {
        {"inside A only", {40, 40}, 1},
        {"where A and B overlap: the lower number", {80, 80}, 1},
        {"inside B only", {120, 120}, 2},
        {"inside C", {40, 170}, 3},
        {"the background", {170, 120}, 0},
        {"the hole no region covers", {170, 30}, 0},
        {"the margin left of the picture", {-60, 100}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(page->getTouchedSprite(PictureFixture::screenPoint(c.picturePixel.x, c.picturePixel.y)), c.region)
            << c.what;
    }
}

TEST_F(DrawSceneTest, PixelTestReadsRowsFromTheTopAndTreatsNegativeAsZero) {
    // A 2 × 2 image: only the top-left pixel is set.
    std::vector<uint8_t> pixels(16, 0);
    pixels[3] = 255;
    engine::Image image;
    ASSERT_TRUE(image.initWithRawData(pixels, 2, 2, true));
    EXPECT_TRUE(DrawScene::tapsOnNonTransparent({0.5f, 1.5f}, image));     // row 2 - 1.5 = 0, the top
    EXPECT_FALSE(DrawScene::tapsOnNonTransparent({0.5f, 0.5f}, image));    // the bottom row
    EXPECT_TRUE(DrawScene::tapsOnNonTransparent({-3.0f, 5.0f}, image));    // both negative: (0, 0)
    EXPECT_FALSE(DrawScene::tapsOnNonTransparent({1.5f, 1.5f}, image));
    const uint8_t zero[4] = {0, 0, 0, 0}, alphaOnly[4] = {0, 0, 0, 1};
    EXPECT_TRUE(DrawScene::isZeroPixel(zero));
    EXPECT_FALSE(DrawScene::isZeroPixel(alphaOnly));
}

TEST_F(DrawSceneTest, AMissingOutlineOrFirstRegionLeavesThePageUnbuilt) {
    testing_support::LogCapture log;
    LevelManager::setCurrentLevel(7);   // no files at all
    EXPECT_EQ(DrawScene::createScene(), nullptr);
    EXPECT_TRUE(log.contains("DrawScene: picture pack 0 level 7 has no outline"));
    EXPECT_EQ(engine::SpriteFrameCache::getInstance().getSpriteFrameByName("img-1-1-1.png"), nullptr);
}

TEST_F(DrawSceneTest, FourStrokesThenFourUndos) {
    ASSERT_TRUE(open());
    const engine::Vec2 spots[] = {{30, 30}, {50, 50}, {70, 30}, {90, 40}};   // all in A
    for (const auto& spot : spots) tapPicture(spot.x, spot.y);
    ASSERT_EQ(page->getUndoCanvases().size(), 3u);   // the first was merged into the main canvas
    const engine::Image main = page->getMainCanvas()->newImage();
    EXPECT_EQ(canvasPixel(main, 30, 30), (engine::Color4B{227, 75, 66, 255})) << "stroke one lives in the main canvas";
    EXPECT_EQ(canvasPixel(main, 50, 50), kWhite) << "with the rest of its region, but not stroke two";
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(page->canUndo());
        page->undoButtonPressed();
    }
    EXPECT_FALSE(page->canUndo());
    page->undoButtonPressed();   // nothing left: no change
    h.step();
    const engine::Image screen = h.readScreen();
    EXPECT_EQ(canvasPixel(screen, 30, 30), (engine::Color4B{227, 75, 66, 255})) << "stroke one stays";
    EXPECT_EQ(canvasPixel(screen, 50, 50), kWhite) << "strokes two to four are gone";
    EXPECT_EQ(canvasPixel(screen, 90, 40), kWhite);
    EXPECT_TRUE(page->getStrokeCanvases().empty()) << "undone strokes let their canvases go";
}

TEST_F(DrawSceneTest, UndoRightAfterClearDoesNothingAndThePageStaysWhite) {
    ASSERT_TRUE(open());
    tapPicture(40, 40);
    page->clearButtonPressed();
    EXPECT_FALSE(page->canUndo());
    page->undoButtonPressed();
    h.step();
    const engine::Image main = page->getMainCanvas()->newImage();
    EXPECT_TRUE(regionNear(main, 0, 0, 400, 200, kWhite));
    EXPECT_TRUE(page->getStrokeCanvases().empty()) << "the clear lets every stroke canvas go";
}

TEST_F(DrawSceneTest, UndoDuringAStrokeUndoesThatStroke) {
    ASSERT_TRUE(open());
    ASSERT_NO_FATAL_FAILURE(pressDuringAHeldStroke([this] { page->undoButtonPressed(); }));
    ASSERT_EQ(page->getUndoCanvases().size(), 1u) << "the earlier stroke stays";
    const engine::Image screen = h.readScreen();
    EXPECT_EQ(canvasPixel(screen, 30, 30), (engine::Color4B{227, 75, 66, 255}));
    EXPECT_EQ(canvasPixel(screen, 55, 50), kWhite) << "the held stroke is gone";
    page->undoButtonPressed();
    h.step();
    EXPECT_EQ(canvasPixel(h.readScreen(), 30, 30), kWhite) << "and the next undo takes the earlier one";
}

TEST_F(DrawSceneTest, ClearDuringAStrokeClearsThatStrokeToo) {
    ASSERT_TRUE(open());
    // The delete button's second tap runs the clear.
    ASSERT_NO_FATAL_FAILURE(pressDuringAHeldStroke([this] { page->clearButtonPressed(); }));
    EXPECT_FALSE(page->canUndo()) << "nothing is committed after the clear";
    const engine::Image screen = h.readScreen();
    for (const engine::Vec2 spot : {engine::Vec2{30, 30}, engine::Vec2{55, 50}}) {
        EXPECT_EQ(canvasPixel(screen, spot.x, spot.y), kWhite) << spot.x << "," << spot.y;
    }
    EXPECT_TRUE(page->getStrokeCanvases().empty());
    tapPicture(120, 120);
    EXPECT_EQ(page->getUndoCanvases().size(), 1u) << "the page draws again";
}

TEST_F(DrawSceneTest, APreparedCanvasHoldsTheWholeRegion) {
    ASSERT_TRUE(open());
    // The main canvas holds a blue square over A and B; a committed stroke of A holds red.
    auto* main = page->getMainCanvas();
    main->beginWithClear(0, 0, 1, 1);
    main->end();
    tapPicture(30, 30);   // a stamp in A: A's mask, main canvas inside A, then the stamp
    ASSERT_EQ(page->getUndoCanvases().size(), 1u);
    DrawScene::Canvas* committed = page->getUndoCanvases().back().get();
    EXPECT_EQ(DrawScene::canvasRect(committed), page->regionRect(1)) << "a committed stroke holds its region's rectangle";
    engine::Image first = canvasOnScreen(committed);
    EXPECT_EQ(canvasPixel(first, 60, 60), (engine::Color4B{0, 0, 255, 255})) << "main canvas inside A";
    EXPECT_EQ(canvasPixel(first, 120, 120), kClear) << "nothing outside A";

    // A canvas prepared for A now shows the committed stroke on top of the mask and main canvas.
    DrawScene::Canvas* fresh = page->getCleanCanvas();
    ASSERT_NE(fresh, nullptr);
    page->prepareCanvasToDraw(fresh, 1);
    EXPECT_EQ(fresh->getTag(), 1);
    EXPECT_EQ(fresh->getLocalZOrder(), DrawScene::kActiveCanvasDepth);
    const engine::Image prepared = fresh->newImage();
    EXPECT_EQ(canvasPixel(prepared, 30, 30), canvasPixel(first, 30, 30)) << "the newest stroke of A";
    EXPECT_EQ(canvasPixel(prepared, 60, 60), (engine::Color4B{0, 0, 255, 255}));
    EXPECT_EQ(canvasPixel(prepared, 120, 120), kClear);
    EXPECT_EQ(canvasPixel(prepared, 40, 170), kClear) << "C is another region";

    // The background region also covers the margins beside the picture.
    page->prepareCanvasToDraw(fresh, 0);
    const engine::Image background = fresh->newImage();
    EXPECT_EQ(canvasPixel(background, -70, 100), (engine::Color4B{0, 0, 255, 255}));
    EXPECT_EQ(canvasPixel(background, 40, 40), kClear);
    page->cleanupCanvas(fresh);
}

TEST_F(DrawSceneTest, ASecondStrokeWithinTheGuardIsRefused) {
    ASSERT_TRUE(open());
    Finger finger;
    ASSERT_TRUE(finger.down(page, PictureFixture::screenPoint(40, 40)));
    finger.up(page);
    EXPECT_FALSE(page->isDrawEnabled());
    Finger second;
    EXPECT_FALSE(second.down(page, PictureFixture::screenPoint(50, 50))) << "0 s after the first ended";
    h.step(1, 0.005f);
    EXPECT_FALSE(second.down(page, PictureFixture::screenPoint(50, 50))) << "0.005 s after";
    h.step(1, 0.006f);
    EXPECT_TRUE(second.down(page, PictureFixture::screenPoint(50, 50))) << "0.011 s after";
    second.up(page);
}

TEST_F(DrawSceneTest, TheBackKeyDoesNothing) {
    ASSERT_TRUE(open());
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    tapPicture(40, 40);
    h.backKey();
    h.step(3);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
    EXPECT_TRUE(page->canUndo());
}

TEST_F(DrawSceneTest, ASavedDrawingIsLoadedIntoTheMainCanvas) {
    std::vector<uint8_t> pixels(400 * 200 * 4, 0);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 255;
        pixels[i + 3] = 255;
    }
    engine::Image saved;
    ASSERT_TRUE(saved.initWithRawData(pixels, 400, 200, false));
    ASSERT_TRUE(saved.saveToFile(fixture.writableFile("saved-drawing-image-pack0-level0.png")));
    ASSERT_TRUE(open());
    EXPECT_TRUE(regionNear(page->getMainCanvas()->newImage(), 0, 0, 400, 200, {255, 0, 0, 255}));
}

TEST_F(DrawSceneTest, ASavedDrawingBeyondThePagesBudgetIsRefusedAndKept) {
    // The canvas is 400 x 200: more than four times its pixels, or a side longer than the GL's
    // largest texture, is not a drawing of this page.
    struct Case {
        int width, height;
    };
    const std::string file = fixture.writableFile("saved-drawing-image-pack0-level0.png");
    for (const Case& c : {Case{801, 400}, Case{1, engine::Texture2D::getMaxSize() + 1}}) {
        engine::Image saved(c.width, c.height);
        saved.fill({255, 0, 0, 255});
        ASSERT_TRUE(saved.saveToFile(file));
        testing_support::LogCapture log;
        ASSERT_TRUE(open()) << c.width << "x" << c.height;
        EXPECT_TRUE(log.contains("beyond the budget")) << c.width << "x" << c.height;
        EXPECT_TRUE(regionNear(page->getMainCanvas()->newImage(), 0, 0, 400, 200, kClear)) << "the page opens empty";
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(file)) << "the file is kept";
    }
}

TEST_F(DrawSceneTest, CancelledTouchWhileTheLoopIsStoppedCommitsNothing) {
    ASSERT_TRUE(open());
    Finger finger;
    ASSERT_TRUE(finger.down(page, PictureFixture::screenPoint(40, 40)));
    engine::Director::getInstance()->stopAnimation();
    page->onTouchCancelled(finger.touch.get(), nullptr);
    engine::Director::getInstance()->startAnimation();
    EXPECT_FALSE(page->isDrawing());
    EXPECT_FALSE(page->canUndo());
    EXPECT_EQ(page->getActiveCanvas(), nullptr);
    EXPECT_TRUE(page->getStrokeCanvases().empty());
}

}  // namespace

namespace {

// Shows every canvas of the page whole again (what the page drew before it clipped canvases to the
// rectangles of what they hold).
void showCanvasesWhole(DrawScene* page) {
    std::vector<DrawScene::Canvas*> canvases{page->getMainCanvas()};
    if (page->getPatternCanvas()) canvases.push_back(page->getPatternCanvas());
    for (const auto& c : page->getStrokeCanvases()) canvases.push_back(c.get());
    for (DrawScene::Canvas* canvas : canvases) {
        engine::Sprite* sprite = canvas->getSprite();
        sprite->setSpriteFrame(engine::SpriteFrame::createWithTexture(canvas->getTexture()).get());
        sprite->setFlippedY(true);
    }
    page->getMainCanvas()->setVisible(true);
}

bool sameImages(const engine::Image& a, const engine::Image& b) {
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight() && a.getDataLen() == b.getDataLen() &&
           std::equal(a.getData(), a.getData() + a.getDataLen(), b.getData());
}

// The screen as the page draws it, then with every canvas whole, in frames where time stands still
// (the stroke particles do not move between the two).
bool sameScreenWithWholeCanvases(testing_support::SceneHarness& h, DrawScene* page) {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->setTimeScale(0);
    engine::Director::requestRedraw();
    h.step();
    const engine::Image clipped = h.readScreen();
    showCanvasesWhole(page);
    h.step();
    const bool same = sameImages(clipped, h.readScreen());
    scheduler->setTimeScale(1);
    return same;
}

}  // namespace

TEST_F(DrawSceneTest, CanvasesShownInTheirRectanglesGiveTheSameScreenAsWholeCanvases) {
    // Strokes along the edges of the regions' rectangles (A's left and bottom, B's right and top),
    // fills of C and of the background (whose rectangle is the whole screen), then the oldest
    // strokes merged into the main canvas; at the end a pattern stroke held down, which shows the
    // pattern canvas and the active canvas.
    const struct Step {
        const char* what;
        int tool;   // marker 0, fill 4
        engine::Vec2 from, to;
    } steps[] = {
        {"a stroke along A's left edge", 0, {21, 25}, {21, 95}},
        {"a stroke along A's bottom edge", 0, {25, 98}, {95, 98}},
        {"a stroke along B's right and top edges", 0, {139, 139}, {139, 61}},
        {"a fill of C", 4, {40, 170}, {40, 170}},
        {"a fill of the background, merging the oldest stroke", 4, {170, 120}, {170, 120}},
        {"a stroke in B, merging again", 0, {100, 100}, {130, 130}},
    };
    ASSERT_TRUE(open());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        page->getToolsLayer()->selectTool(s.tool, false);
        if (s.tool == 4) tapPicture(s.from.x, s.from.y);
        else strokePicture(s.from, s.to);
        EXPECT_TRUE(sameScreenWithWholeCanvases(h, page));
    }
    // A pattern stroke still under the finger: the pattern canvas and the active canvas show.
    page->getToolsLayer()->selectTool(6, false);
    h.touchDown(PictureFixture::screenPoint(21, 185));
    h.touchMove(PictureFixture::screenPoint(59, 189));
    h.step();
    ASSERT_TRUE(page->isDrawing());
    ASSERT_TRUE(page->getPatternCanvas() && page->getPatternCanvas()->isVisible());
    EXPECT_TRUE(sameScreenWithWholeCanvases(h, page)) << "during a pattern stroke in C";
    h.touchUp(PictureFixture::screenPoint(59, 189));
    h.step(2);
}
