// The colouring page: building it, hit testing, the canvas stack, undo, clear, the stroke guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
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

namespace {

bool sameImage(const engine::Image& a, const engine::Image& b) {
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight() && a.getDataLen() == b.getDataLen() &&
           std::equal(a.getData(), a.getData() + a.getDataLen(), b.getData());
}

// The canvases among the page's children: the main canvas, the held stroke canvases, the pattern canvas.
size_t canvasChildren(DrawScene* page) {
    size_t n = 0;
    for (engine::Node* child : page->getChildren()) n += dynamic_cast<DrawScene::Canvas*>(child) != nullptr;
    return n;
}

}  // namespace

TEST_F(DrawSceneTest, ACanvasOnARectangleAtEachScreenEdgeTakesAndGivesBackTheScreensPixels) {
    ASSERT_TRUE(open());
    const float W = PictureFixture::kScreenW, H = PictureFixture::kScreenH;
    // A screen canvas where every pixel differs from its neighbours: red = x, green = y.
    engine::RefPtr<DrawScene::Canvas> source = DrawScene::makeCanvasAt({0, 0, W, H});
    ASSERT_TRUE(source);
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(W * H) * 4);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(W) + x) * 4];
                p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = static_cast<uint8_t>(x >> 8), p[3] = 255;
            }
        engine::Image image;
        ASSERT_TRUE(image.initWithRawData(pixels, static_cast<int>(W), static_cast<int>(H), true));
        ASSERT_TRUE(source->getTexture()->updateWithImage(image));   // rows bottom-up: image row 0 is world y 0
    }
    const engine::Image whole = canvasOnScreen(source.get());
    const struct Case {
        const char* what;
        engine::Rect rect;
    } cases[] = {
        {"on the left edge", {0, 40, 50, 60}},
        {"on the right edge", {W - 70, 30, 70, 90}},
        {"on the bottom edge", {120, 0, 80, 45}},
        {"on the top edge", {200, H - 33, 61, 33}},
        {"in the bottom-left corner", {0, 0, 17, 23}},
        {"in the top-right corner", {W - 41, H - 19, 41, 19}},
        {"the whole screen (the background's)", {0, 0, W, H}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::RefPtr<DrawScene::Canvas> part = DrawScene::makeCanvasAt(c.rect);
        ASSERT_TRUE(part);
        EXPECT_EQ(DrawScene::canvasRect(part.get()), c.rect);
        page->drawCanvasOnCanvas(source.get(), part.get());   // as a committed stroke keeps its region
        const engine::Image kept = canvasOnScreen(part.get());
        // Inside the rectangle the screen's pixels, outside nothing.
        engine::Image expected(static_cast<int>(W), static_cast<int>(H), true);
        expected.fill({0, 0, 0, 0});
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (!c.rect.containsPoint({x + 0.5f, H - 1 - y + 0.5f})) continue;
                const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(W) + x) * 4;
                std::copy(whole.getData() + at, whole.getData() + at + 4, expected.getData() + at);
            }
        EXPECT_TRUE(sameImage(kept, expected));
        // And back onto a screen canvas (as a merge into the main canvas): the same pixels again.
        engine::RefPtr<DrawScene::Canvas> back = DrawScene::makeCanvasAt({0, 0, W, H});
        page->drawCanvasOnCanvas(part.get(), back.get());
        EXPECT_TRUE(sameImage(back->newImage(), expected));
    }
}

TEST_F(DrawSceneTest, ACommittedStrokeHoldsExactlyWhatItsScreenCanvasHeld) {
    // Strokes in each region, the background's rectangle being the whole screen; the stroke's
    // canvas is read while the finger is down, then the committed canvas that took its place.
    const struct Case {
        const char* what;
        engine::Vec2 from, to;
    } cases[] = {
        {"A", {21, 25}, {95, 98}},
        {"B, over A's committed stroke", {139, 139}, {61, 61}},
        {"C", {22, 188}, {58, 152}},
        {"the background, to the screen's edges", {-79, 1}, {318, 199}},
        {"A again, over its committed stroke", {30, 90}, {90, 30}},
    };
    ASSERT_TRUE(open());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Finger finger;
        ASSERT_TRUE(finger.down(page, PictureFixture::screenPoint(c.from.x, c.from.y)));
        for (int i = 1; i <= 10; ++i) {
            const float t = static_cast<float>(i) / 10;
            finger.move(page, PictureFixture::screenPoint(c.from.x + (c.to.x - c.from.x) * t, c.from.y + (c.to.y - c.from.y) * t));
        }
        engine::RefPtr<DrawScene::Canvas> drawn = page->getActiveCanvas();
        ASSERT_TRUE(drawn);
        const int region = drawn->getTag();
        const engine::Image held = drawn->newImage();
        finger.up(page);
        ASSERT_FALSE(page->getUndoCanvases().empty());
        EXPECT_EQ(page->getUndoCanvases().back().get(), drawn.get()) << "the frame showing the end copies nothing";
        h.step();   // that frame
        h.step();   // the one after it keeps only the region's rectangle
        DrawScene::Canvas* committed = page->getUndoCanvases().back().get();
        EXPECT_EQ(DrawScene::canvasRect(committed), page->regionRect(region));
        EXPECT_TRUE(sameImage(canvasOnScreen(committed), held));
    }
}

TEST_F(DrawSceneTest, AStrokeEndedAsThePageLeavesIsNotCopiedOnThePageThatLeft) {
    // The copy into the region's rectangle waits for a drawn frame; the page leaves before one.
    ASSERT_TRUE(push());
    Finger finger;
    ASSERT_TRUE(finger.down(page, PictureFixture::screenPoint(30, 30)));
    engine::RefPtr<DrawScene> left = page;   // looked at after it has left
    engine::RefPtr<DrawScene::Canvas> drawn = page->getActiveCanvas();
    ASSERT_TRUE(drawn);
    const uint64_t shown = engine::Director::getInstance()->getDrawnFrames();
    finger.up(page);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());   // another scene goes on
    h.step(3);
    ASSERT_FALSE(left->isRunning());
    ASSERT_GT(engine::Director::getInstance()->getDrawnFrames(), shown) << "a frame was drawn: the copy was due";
    ASSERT_EQ(left->getUndoCanvases().size(), 1u);
    EXPECT_EQ(left->getUndoCanvases().back().get(), drawn.get()) << "nothing ran on the page once it had left";
}

TEST_F(DrawSceneTest, UndoAndClearLetTheStrokeCanvasesAndTheirTexturesGo) {
    ASSERT_TRUE(open());
    const size_t before = canvasChildren(page);   // the main canvas
    std::vector<engine::RefPtr<engine::Texture2D>> textures;
    for (const engine::Vec2 spot : {engine::Vec2{30, 30}, engine::Vec2{120, 120}, engine::Vec2{40, 170}}) {
        tapPicture(spot.x, spot.y);
        textures.emplace_back(page->getUndoCanvases().back()->getTexture());
    }
    ASSERT_EQ(page->getStrokeCanvases().size(), 3u);
    EXPECT_EQ(canvasChildren(page), before + 3);
    // Nothing but this test holds a texture once its stroke is gone (and the frame has ended).
    auto heldElsewhere = [&](size_t i) { return textures[i]->getReferenceCount() > 1; };
    page->undoButtonPressed();
    h.step();
    EXPECT_FALSE(heldElsewhere(2)) << "the undone stroke's texture is freed";
    EXPECT_TRUE(heldElsewhere(1));
    EXPECT_EQ(canvasChildren(page), before + 2);
    page->clearButtonPressed();
    h.step();
    EXPECT_FALSE(heldElsewhere(0));
    EXPECT_FALSE(heldElsewhere(1));
    EXPECT_TRUE(page->getStrokeCanvases().empty());
    EXPECT_EQ(canvasChildren(page), before);
}

TEST_F(DrawSceneTest, ALongSessionNeverHoldsMoreThanThreeStrokeCanvases) {
    // Markers, fills and pattern strokes in every region, in turn, some undone; checked after each
    // step and while a stroke is held down.
    ASSERT_TRUE(open());
    const engine::Vec2 spots[] = {{30, 30}, {120, 120}, {40, 170}, {170, 120}, {-60, 100}, {80, 80}};
    const int tools[] = {0, 4, 6, 2, 5, 3};
    size_t most = 0, mostChildren = 0;
    for (int i = 0; i < 36; ++i) {
        SCOPED_TRACE(i);
        page->getToolsLayer()->selectTool(tools[i % 6], false);
        const engine::Vec2 at = spots[(i * 5) % 6];
        h.touchDown(PictureFixture::screenPoint(at.x, at.y));
        h.touchMove(PictureFixture::screenPoint(at.x + 4, at.y + 3));
        h.step();
        most = std::max(most, page->getStrokeCanvases().size());
        mostChildren = std::max(mostChildren, canvasChildren(page));
        h.touchUp(PictureFixture::screenPoint(at.x + 4, at.y + 3));
        h.step(2);
        if (i % 7 == 6) page->undoButtonPressed();
        most = std::max(most, page->getStrokeCanvases().size());
        EXPECT_LE(page->getUndoCanvases().size(), 3u);
        EXPECT_EQ(page->getStrokeCanvases().size(), page->getUndoCanvases().size()) << "only the undo list's, between strokes";
    }
    EXPECT_EQ(most, 3u);
    EXPECT_LE(mostChildren, 5u) << "main, three stroke canvases and a pattern canvas at most";
    EXPECT_EQ(page->getPatternCanvas(), nullptr);
}
