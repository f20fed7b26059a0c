// The drawing tools: stamps, smoothing, spray dots, fill, pattern strokes, the eraser, particles.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/colors/ColorManager.h"
#include "tests/drawing/scene/PageTestSupport.h"

namespace {

using testing_support::regionNear;

// Drives a colouring page with one tool at a time and checks both what was stamped and what ended
// up painted. openWithTool builds the page, hooks a listener that copies stamps into a list and
// then selects the tool; the taps and strokes that follow go through the view with frames stepped,
// or straight into the touch callbacks with no frame passing. Results come from two places: the
// recorded stamps, and the newest undo canvas, turned into an image and compared by pixel. The two
// plain tests call static functions of DrawScene and need no page.
class DrawSceneToolsTest : public PageTest {
protected:
    void openWithTool(int tool) {
        ASSERT_TRUE(open());
        // The listener goes on after open() has set the page pointer and before any touch, so the
        // list covers a test's strokes from the first press.
        page->setStampListener([this](const DrawScene::Stamp& s) { stamps.push_back(s); });
        page->getToolsLayer()->selectTool(tool, false);
    }
    // Counts the pixels of an image that equal a colour.
    static int count(const engine::Image& image, engine::Color4B c) {
        int n = 0;
        for (size_t i = 0; i < image.getDataLen(); i += 4) {
            const uint8_t* p = image.getData() + i;
            // The && chain is worked out before +=, so a pixel adds 1 when all four bytes match
            // and 0 otherwise. The match is exact: a half-blended edge pixel does not count.
            n += p[0] == c.r && p[1] == c.g && p[2] == c.b && p[3] == c.a;
        }
        return n;
    }
    static engine::Color4B opaque(engine::Color3B c) { return {c.r, c.g, c.b, 255}; }

    // Grows over the whole test, in drawing order. A test that judges one gesture after another
    // has to clear it in between.
    std::vector<DrawScene::Stamp> stamps;
};

TEST(DrawSceneSmoothing, StepsPerSegmentFollowTheMidpointDistance) {
    struct Case {
        float midpointDistance;
        size_t points;
    };
    // Midpoints of (0,0)-(d,0) and (d,0)-(2d,0) are d apart.
    const Case cases[] = {{100, 33}, {10, 31}, {31.5f, 32}, {0, 31}};
    for (const Case& c : cases) {
        const float d = c.midpointDistance;
        const auto smoothed = DrawScene::smoothLinePoints({{0, 0}, {d, 0}, {2 * d, 0}});
        EXPECT_EQ(smoothed.size(), c.points) << d;
        // Stops here on an empty result, since front() and back() on an empty vector are
        // undefined.
        ASSERT_FALSE(smoothed.empty());
        EXPECT_EQ(smoothed.front(), (engine::Vec2{d / 2, 0})) << "starts at the first midpoint";
        EXPECT_EQ(smoothed.back(), (engine::Vec2{1.5f * d, 0})) << "ends at the second midpoint";
    }
    // Two points have a single midpoint, and a segment needs two, so nothing comes out.
    EXPECT_TRUE(DrawScene::smoothLinePoints({{0, 0}, {5, 5}}).empty());
    // Four points have midpoints at 5, 15 and 25, hence two segments of length 10 with 31 points
    // each. The total of 62 means the shared midpoint at 15 appears twice.
    EXPECT_EQ(DrawScene::smoothLinePoints({{0, 0}, {10, 0}, {20, 0}, {30, 0}}).size(), 62u);
}

TEST(DrawSceneBrushes, FolderIsThePictureScaleToTheNearestTenth) {
    // 0.3 and 3.0 lie outside the range and are held to 0.6 and 2.0. The floats 0.65f and 0.95f
    // are stored slightly below their decimal values, so their nearest tenths are 0.6 and 0.9, not
    // 0.7 and 1.0.
    const std::pair<float, const char*> cases[] = {
        {0.3f, "0.6"}, {0.65f, "0.6"}, {0.66f, "0.7"}, {1.0f, "1.0"}, {0.95f, "0.9"},
        {1.04f, "1.0"}, {1.06f, "1.1"}, {1.96f, "2.0"}, {3.0f, "2.0"},
    };
    for (const auto& [scale, name] : cases) {
        EXPECT_EQ(DrawScene::brushFolderForScale(scale), std::string("drawing/brushes/") + name + "/") << scale;
    }
}

TEST_F(DrawSceneToolsTest, AMarkerTapLeavesOneStampAtTheTouch) {
    openWithTool(0);
    tapPicture(40, 40);
    ASSERT_EQ(stamps.size(), 1u);
    EXPECT_EQ(stamps[0].position, PictureFixture::screenPoint(40, 40));
    EXPECT_EQ(stamps[0].path, "drawing/brushes/1.0/marker.png");
    EXPECT_EQ(stamps[0].blend, DrawScene::kMaskedBlend);
    EXPECT_EQ(stamps[0].colour, (engine::Color3B{227, 75, 66})) << "palette colour 0";
    // tapPicture steps two frames after the tap, so by now the stroke is committed and is the last
    // undo canvas.
    const engine::Image stroke = canvasOnScreen(page->getUndoCanvases().back().get());
    EXPECT_EQ(count(stroke, opaque(stamps[0].colour)), 25) << "one 5 x 5 stamp";
}

TEST_F(DrawSceneToolsTest, ASprayTapLeavesFiveToEightFaintDotsAroundTheTouch) {
    openWithTool(3);
    // The number of dots and their place, size and opacity vary between taps, so the ranges are
    // checked over twenty of them.
    for (int tap = 0; tap < 20; ++tap) {
        stamps.clear();
        tapPicture(60, 60);
        ASSERT_GE(stamps.size(), 5u);
        ASSERT_LE(stamps.size(), 8u);
        const engine::Vec2 centre = PictureFixture::screenPoint(60, 60);
        for (const auto& dot : stamps) {
            EXPECT_GE(dot.opacity, 5);
            EXPECT_LE(dot.opacity, 50);
            const float distance = dot.position.distance(centre) / 4.0f;   // in spray stamp widths
            // The small allowance absorbs float rounding from turning positions back into a
            // distance; a dot may sit exactly on the inner limit.
            EXPECT_GE(distance, 0.45f - 1e-4f);
            EXPECT_LT(distance, 1.5f);
            EXPECT_GE(dot.scale, 0.3f);
            // Opacity falls in a line from 50 at scale 0.3 to 5 at scale 1.2; scale 0.75 gives
            // 27.5, cut to 27. The comparison is exact, so the mix of double and float matters: at
            // 0.3f the double result is just under 50, and the cast to float rounds it up to 50
            // before the cut to int, which would otherwise give 49.
            EXPECT_LT(dot.scale, 1.2f);
            // Small dots dense, large dots faint.
            EXPECT_EQ(dot.opacity, std::clamp(static_cast<int>(static_cast<float>(
                                                  ((dot.scale - 0.3) / (0.3f - 1.2f) + 1) * 45 + 5)),
                                              5, 50));
        }
        // Takes the stroke back so that the next tap starts from the same page.
        page->undoButtonPressed();
    }
}

TEST_F(DrawSceneToolsTest, SmallMovesAddNoPointsUntilMoreThanOneAndAHalfPoints) {
    openWithTool(0);
    Finger finger;
    const engine::Vec2 start = PictureFixture::screenPoint(40, 40);
    ASSERT_TRUE(finger.down(page, start));
    ASSERT_EQ(page->getPoints().size(), 3u);
    // Drops whatever the press itself stamped, so that the emptiness check below speaks for the
    // moves alone.
    stamps.clear();
    finger.move(page, start + engine::Vec2{1, 0});
    finger.move(page, start + engine::Vec2{1.5f, 0});
    EXPECT_EQ(page->getPoints().size(), 3u);
    EXPECT_TRUE(stamps.empty());
    // This event is just 0.1 from the previous one, yet it counts: the distance runs from the last
    // point kept, not from the last event. The 1.5 before it did not count, so the limit itself is
    // excluded.
    finger.move(page, start + engine::Vec2{1.6f, 0});
    EXPECT_EQ(page->getPoints().size(), 2u) << "a segment was drawn and all but two points dropped";
    finger.up(page);
}

TEST_F(DrawSceneToolsTest, MarkerStampsAreMoreThanTwoPointsApart) {
    openWithTool(0);
    strokePicture({30, 30}, {90, 30}, 12);
    ASSERT_GT(stamps.size(), 10u);
    // Consecutive stamps are compared in drawing order. The moves are 5 pixels apart, so the
    // stamps between them come from the smoothed line and not from the events alone.
    for (size_t i = 1; i < stamps.size(); ++i) EXPECT_GT(stamps[i].position.distance(stamps[i - 1].position), 2.0f);
    const engine::Image stroke = canvasOnScreen(page->getUndoCanvases().back().get());
    const engine::Color4B red = opaque({227, 75, 66});
    EXPECT_EQ(canvasPixel(stroke, 60, 30), red) << "along the stroke";
    EXPECT_EQ(canvasPixel(stroke, 60, 60), kWhite) << "the rest of the region is its mask";
}

TEST_F(DrawSceneToolsTest, AStrokeStaysInsideItsRegion) {
    openWithTool(2);   // the brush, across A into the background and B
    strokePicture({40, 50}, {180, 50}, 20);
    const engine::Image stroke = canvasOnScreen(page->getUndoCanvases().back().get());
    const engine::Color4B paint = opaque(ColorManager::getColor(4));
    EXPECT_EQ(canvasPixel(stroke, 50, 50), paint);
    // The finger did pass over (120, 50), so a clear pixel there shows the paint was held back
    // rather than never reaching that far.
    EXPECT_EQ(canvasPixel(stroke, 120, 50), kClear) << "the background is another region";
    EXPECT_EQ(page->getUndoCanvases().back()->getTag(), 1);
}

TEST_F(DrawSceneToolsTest, AFillColoursExactlyTheTouchedRegionAndTakesNoFurtherEvents) {
    openWithTool(4);
    Finger finger;
    // The press alone does the work. Returning false tells the dispatcher not to send this touch's
    // moves and end to the page, which is why no finger.up follows.
    EXPECT_FALSE(finger.down(page, PictureFixture::screenPoint(120, 120))) << "the touch is not kept";
    EXPECT_FALSE(page->isDrawing());
    ASSERT_EQ(page->getUndoCanvases().size(), 1u);
    const engine::Image fill = canvasOnScreen(page->getUndoCanvases().back().get());
    const engine::Color4B colour = opaque(ColorManager::getColor(1));
    // The exact count of 6400 fails both when a pixel of the region is missed and when one outside
    // it is painted.
    EXPECT_EQ(count(fill, colour), 80 * 80) << "all of B and nothing else";
    EXPECT_EQ(canvasPixel(fill, 100, 100), colour);
    EXPECT_EQ(canvasPixel(fill, 59, 59), kClear);
    EXPECT_TRUE(stamps.empty());
}

TEST_F(DrawSceneToolsTest, APatternShowsOnlyUnderTheStrokeInsideTheRegionAndUndoRestoresIt) {
    const engine::Color4B tileA{0, 200, 0, 255}, tileB{0, 0, 200, 255};
    openWithTool(6);
    // The file name depends on the chosen pattern, so the tile is written after the tool is
    // selected and before the first touch. Its two known colours make the pattern recognisable in
    // the canvas.
    fixture.writeTile(page->getToolsLayer()->getCurrentPatternFileName(), tileA, tileB);
    const engine::Image before = h.readScreen();
    strokePicture({30, 40}, {150, 40}, 20);   // from A across into the background
    ASSERT_EQ(page->getUndoCanvases().size(), 1u);
    // Pattern stamps do not paint a colour: they erase, and the pattern is what shows where they
    // passed.
    for (const auto& s : stamps) EXPECT_EQ(s.blend, DrawScene::kEraseBlend);
    const engine::Image stroke = canvasOnScreen(page->getUndoCanvases().back().get());
    const engine::Color4B under = canvasPixel(stroke, 60, 40);
    // Either colour will do, because the test does not fix which part of the tile falls on this
    // pixel.
    EXPECT_TRUE(under == tileA || under == tileB) << "the pattern shows under the stroke";
    EXPECT_EQ(canvasPixel(stroke, 60, 80), kWhite) << "the region off the stroke stays as it was";
    EXPECT_EQ(canvasPixel(stroke, 130, 40), kClear) << "nothing outside the region";
    EXPECT_EQ(page->getPatternCanvas(), nullptr) << "the pattern canvas goes when the stroke ends";
    EXPECT_EQ(page->getStrokeCanvases().size(), 1u) << "the stroke's first canvas went";
    page->undoButtonPressed();
    // The undo has to be drawn in a frame before the screen can be read back.
    h.step();
    const engine::Image after = h.readScreen();
    int differing = 0;
    // Row 0 would map to screen row 200, one past the last row of a 200-high image, so the loop
    // runs from 1 to 200.
    for (float y = 1; y <= 200; y += 1) {   // picture rows 1..200 are screen rows 199..0
        for (float x = 0; x < 200; x += 1) differing += !(canvasPixel(after, x, y) == canvasPixel(before, x, y));
    }
    EXPECT_EQ(differing, 0) << "the picture looks as before the stroke";
}

TEST_F(DrawSceneToolsTest, APatternStrokeEndsAsOneWhenASecondFingerTurnsTheEraserOnMeanwhile) {
    const engine::Color4B tileA{0, 200, 0, 255}, tileB{0, 0, 200, 255};
    openWithTool(6);
    fixture.writeTile(page->getToolsLayer()->getCurrentPatternFileName(), tileA, tileB);
    ToolsLayer* tools = page->getToolsLayer();
    engine::Node* eraser = tools->getBigButton(ToolsLayer::kEraserButtonName);
    ASSERT_NE(eraser, nullptr);
    const engine::Rect box = eraser->getBoundingBox();
    // The bounding box is in the parent's space, so the parent, not the button, converts its
    // middle to world space.
    const engine::Vec2 onEraser = eraser->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
    h.touchDown(PictureFixture::screenPoint(30, 40), 1);
    for (float x = 35; x <= 70; x += 5) h.touchMove(PictureFixture::screenPoint(x, 40), 1);
    h.tap(onEraser, 2);   // the eraser goes on, and lifting this finger ends the stroke
    ASSERT_EQ(tools->getCurrentTool(), 0);
    // The stroke has already ended by now. Lifting its own finger must not commit a second canvas,
    // which the undo count of 1 below confirms.
    h.touchUp(PictureFixture::screenPoint(70, 40), 1);
    h.step(2);
    EXPECT_FALSE(page->isDrawing());
    ASSERT_EQ(page->getUndoCanvases().size(), 1u);
    EXPECT_EQ(page->getPatternCanvas(), nullptr) << "the pattern canvas is let go";
    EXPECT_EQ(page->getStrokeCanvases().size(), 1u) << "only the committed canvas is held: the stroke's second one went";
    const engine::Color4B under = canvasPixel(canvasOnScreen(page->getUndoCanvases().back().get()), 50, 40);
    EXPECT_TRUE(under == tileA || under == tileB) << "the committed stroke shows the pattern, not holes";
}

TEST_F(DrawSceneToolsTest, TheEraserPaintsWhiteWithTheMarkerInTheTouchedRegionOnly) {
    // Starts from a tool other than 0, so that the check for tool 0 below shows the eraser made
    // the switch.
    openWithTool(1);
    ToolsLayer* tools = page->getToolsLayer();
    tools->touchBegan(engine::Vec2{});   // nothing under the origin: no effect
    tools->touchEnded(engine::Vec2{});
    engine::Node* eraser = tools->getBigButton(ToolsLayer::kEraserButtonName);
    ASSERT_NE(eraser, nullptr);
    const engine::Rect box = eraser->getBoundingBox();
    const engine::Vec2 centre = eraser->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
    tools->touchBegan(centre);
    tools->touchEnded(centre);
    ASSERT_EQ(tools->getCurrentTool(), 0);
    page->clearButtonPressed();   // white page: paint something first to see white on it
    // Fills the main canvas with opaque blue. On a white page the untouched part of the region
    // would be white too, and the count of 25 could not single out the eraser's stamp.
    page->getMainCanvas()->beginWithClear(0, 0, 1, 1);
    page->getMainCanvas()->end();
    tapPicture(40, 40);
    ASSERT_EQ(stamps.size(), 1u);
    EXPECT_EQ(stamps[0].colour, engine::Color3B::WHITE);
    EXPECT_EQ(stamps[0].path, "drawing/brushes/1.0/marker.png");
    const engine::Image stroke = canvasOnScreen(page->getUndoCanvases().back().get());
    EXPECT_EQ(count(stroke, kWhite), 25);
    EXPECT_EQ(canvasPixel(stroke, 40, 40), kWhite);
    // Off the stamp, the stroke's canvas carries the blue of the main canvas.
    EXPECT_EQ(canvasPixel(stroke, 60, 60), (engine::Color4B{0, 0, 255, 255}));
}

TEST_F(DrawSceneToolsTest, EveryStrokeAndFillEndsWithItsSound) {
    openWithTool(0);
    // Forgets sounds from opening the page, so the names found below belong to the two taps.
    audio->clearCalls();
    tapPicture(40, 40);
    page->getToolsLayer()->selectTool(4, false);
    tapPicture(120, 120);
    const auto played = effectsPlayed();
    EXPECT_NE(std::find(played.begin(), played.end(), "game-particle"), played.end());
    EXPECT_NE(std::find(played.begin(), played.end(), "fill"), played.end());
}

}  // namespace
