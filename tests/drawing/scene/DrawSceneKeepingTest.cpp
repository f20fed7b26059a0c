// Keeping the drawing while the page is open: the auto-save when the program goes to the
// background or is closed, and a new screen size.
#include <gtest/gtest.h>

#include "app/AppLifecycle.h"
#include "app/rateus/RateUsDialogue.h"
#include "engine/core/Director.h"
#include "tests/drawing/scene/PageTestSupport.h"

namespace {

using testing_support::pixelNear;

class DrawSceneKeepingTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        base = engine::Scene::create();
        h.run(base);
    }
    static bool samePixels(const engine::Image& a, const engine::Image& b) {
        return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight() && a.getDataLen() == b.getDataLen() &&
               std::equal(a.getData(), a.getData() + a.getDataLen(), b.getData());
    }
    static constexpr const char* kDrawing = "saved-drawing-image-pack0-level0.png";
    static constexpr const char* kIcon = "saved-icon-image-pack0-level0.png";
    engine::Scene* base = nullptr;
};

TEST_F(DrawSceneKeepingTest, GoingToTheBackgroundSavesWhatTheOkButtonWouldAndStaysOnThePage) {
    ASSERT_TRUE(push());
    tapPicture(30, 30);                  // the marker in A
    strokePicture({70, 120}, {130, 120});   // and in B
    ASSERT_EQ(page->getUndoCanvases().size(), 2u);

    auto* director = engine::Director::getInstance();
    director->stopAnimation();   // as the application does before it tells the screens
    notifyAppEnteredBackground();
    director->startAnimation();
    const engine::Image drawing = load(kDrawing), icon = load(kIcon);
    EXPECT_TRUE(pixelNear(drawing, 110, 170, {227, 75, 66, 255})) << "the first stroke";
    EXPECT_EQ(RateUsDialogue::getScore(), 0) << "an auto-save is not a moment of success";
    EXPECT_EQ(director->getRunningScene(), page->getParent()) << "still on the page";
    EXPECT_EQ(page->getUndoCanvases().size(), 2u) << "every stroke still undoable";

    // The ok button writes the very same files.
    page->saveButtonPressed();
    h.step(2);
    EXPECT_TRUE(samePixels(drawing, load(kDrawing)));
    EXPECT_TRUE(samePixels(icon, load(kIcon)));
}

TEST_F(DrawSceneKeepingTest, ClosingTheProgramSavesAndTheNextOpeningShowsTheStrokes) {
    ASSERT_TRUE(push());
    tapPicture(30, 30);
    page->undoButtonPressed();   // undone strokes are not kept
    tapPicture(120, 120);
    notifyAppWillClose();
    engine::Director::getInstance()->popScene();
    h.step(2);

    ASSERT_TRUE(push());
    const engine::Image reopened = page->getMainCanvas()->newImage();
    EXPECT_TRUE(canvasPixel(reopened, 120, 120).a == 255) << "the stroke in B came back";
    EXPECT_EQ(canvasPixel(reopened, 30, 30).a, 0) << "the undone one did not";
}

TEST_F(DrawSceneKeepingTest, ANewScreenSizeRebuildsThePageAroundTheDrawing) {
    ASSERT_TRUE(push());
    tapPicture(30, 30);   // a marker stamp in A, at screen point (110, 170)
    const engine::Color4B red{227, 75, 66, 255};
    ASSERT_TRUE(pixelNear(canvasOnScreen(page->getUndoCanvases().back().get()), 110, 170, red));

    // The window grows to 600 x 300: the picture is 300 high, its centre at x = 270.
    h.view().setFrameSize(600, 300);
    h.view().setDesignResolutionSize(600, 300, engine::ResolutionPolicy::NO_BORDER);
    notifyScreenResized({600, 300});
    h.step(2);
    ASSERT_EQ(page->getMainCanvas()->getContentSize(), (engine::Size{600, 300}));
    EXPECT_FLOAT_EQ(page->getPictureScale(), 1.5f);
    EXPECT_FLOAT_EQ(page->getPictureCenterX(), 270.0f);
    const engine::Image drawing = page->getMainCanvas()->newImage();
    // Picture pixel (30, 30) is now at screen (120 + 45, 300 - 45): the stamp, 1.5 times larger.
    EXPECT_TRUE(pixelNear(drawing, 165, 255, red, 12));
    // The rest of A holds the stroke's white mask; C (picture pixels [20, 60) x [150, 190)) nothing.
    EXPECT_TRUE(pixelNear(drawing, 240, 180, kWhite));
    EXPECT_TRUE(pixelNear(drawing, 180, 45, kClear));

    // The page goes on working at the new size.
    h.tap({165 + 60, 300 - 60});
    h.step(2);
    EXPECT_EQ(page->getUndoCanvases().size(), 1u);
    const DrawScene::Canvas* stroke = page->getUndoCanvases().back().get();
    EXPECT_EQ(DrawScene::canvasRect(stroke), page->regionRect(stroke->getTag())) << "on its region's rectangle at the new size";
    EXPECT_FLOAT_EQ(page->getMainCanvas()->getContentSize().width, 600);
}

}  // namespace
