// Buttons on real pixels: the image of each state from files and from sprite frames, the normal
// image standing in for missing ones, the bright look of a disabled button, sizes that follow the
// image or the title or are set, titles with colour and size, opacity cascading to the images.
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/LogCapture.h"

using engine::Color3B;
using engine::Color4B;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::TextureResType;
using testing_support::LogCapture;
using testing_support::pixelNear;
using testing_support::regionNear;
using ui_test::Recorder;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
constexpr Color4B kBackground{0, 0, 0, 255};  // the director clears the frame to opaque black

class ButtonTest : public ui_test::UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        ui_test::addSolidImage("btn-red", kRed, 20, 20);
        ui_test::addSolidImage("btn-green", kGreen, 20, 20);
        ui_test::addSolidImage("btn-blue", kBlue, 20, 20);
    }
    Button* place(Button* b) {
        b->setPosition({50, 50});
        scene->addChild(b);
        return b;
    }
    // The colour at the button's centre after a frame.
    ::testing::AssertionResult shows(Color4B c) {
        h.step();
        return regionNear(h.readScreen(), 41, 41, 18, 18, c);
    }
};

TEST_F(ButtonTest, EachStateShowsItsImage) {
    Button* b = place(Button::create("btn-red", "btn-green", "btn-blue"));
    EXPECT_EQ(b->getContentSize(), Size(20, 20));
    EXPECT_TRUE(shows(kRed));
    h.touchDown({50, 50});
    EXPECT_TRUE(shows(kGreen));
    h.touchMove({90, 90});  // dragged off: back to normal
    EXPECT_TRUE(shows(kRed));
    h.touchMove({50, 50});
    EXPECT_TRUE(shows(kGreen));
    h.touchUp({50, 50});
    EXPECT_TRUE(shows(kRed));
    b->setEnabled(false);
    EXPECT_TRUE(shows(kBlue));
    b->setBright(true);  // disabled, but looking normal
    EXPECT_TRUE(shows(kRed));
    b->setEnabled(true);
    EXPECT_TRUE(shows(kRed));
}

TEST_F(ButtonTest, StatesWithoutTheirOwnImageShowTheNormalOne) {
    Button* b = place(Button::create("btn-red"));
    EXPECT_EQ(b->getRendererClicked(), nullptr);
    h.touchDown({50, 50});
    EXPECT_TRUE(shows(kRed));
    h.touchUp({50, 50});
    b->setEnabled(false);
    EXPECT_TRUE(shows(kRed));
}

TEST_F(ButtonTest, ImagesFromSpriteFrames) {
    // One texture: red left half, blue right half; two frames of it.
    engine::Image image(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) image.setPixel(x, y, x < 20 ? kRed : kBlue);
    engine::Texture2D* t = engine::TextureCache::getInstance().addImage(image, "btn-atlas");
    ASSERT_NE(t, nullptr);
    auto& frames = engine::SpriteFrameCache::getInstance();
    frames.addSpriteFrame(engine::SpriteFrame::createWithTexture(t, engine::Rect(0, 0, 20, 20)).get(), "buttons/a.png");
    frames.addSpriteFrame(engine::SpriteFrame::createWithTexture(t, engine::Rect(20, 0, 20, 20)).get(), "buttons/a_pressed.png");

    Button* b = place(Button::create("buttons/a.png", "buttons/a_pressed.png", "buttons/a.png", TextureResType::PLIST));
    EXPECT_EQ(b->getContentSize(), Size(20, 20));
    EXPECT_TRUE(shows(kRed));
    h.touchDown({50, 50});
    EXPECT_TRUE(shows(kBlue));
    h.touchUp({50, 50});
    EXPECT_TRUE(shows(kRed));
    frames.removeSpriteFrames();
}

TEST_F(ButtonTest, AMissingImageIsLoggedAndTheButtonStillWorks) {
    LogCapture log;
    Button* b = place(Button::create("no-such-button.png", "btn-green"));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(log.contains("Button: no normal image no-such-button.png"));
    EXPECT_EQ(b->getRendererNormal(), nullptr);
    EXPECT_EQ(b->getContentSize(), Size(0, 0));
    b->loadTexturePressed("no-such-frame", TextureResType::PLIST);
    EXPECT_TRUE(log.contains("Button: no pressed image no-such-frame"));
    EXPECT_EQ(b->getRendererClicked(), nullptr);
    EXPECT_TRUE(shows(kBackground));
    // A later image fixes it.
    b->loadTextureNormal("btn-red");
    EXPECT_EQ(b->getContentSize(), Size(20, 20));
    EXPECT_TRUE(shows(kRed));
}

TEST_F(ButtonTest, ASetSizeStretchesEveryImageAndAdaptingReturnsToTheImage) {
    Button* b = place(Button::create("btn-red", "btn-green"));
    b->setContentSize(Size(60, 30));
    EXPECT_FALSE(b->isIgnoreContentAdaptWithSize());
    h.step();
    engine::Image screen = h.readScreen();
    EXPECT_TRUE(regionNear(screen, 21, 36, 58, 28, kRed));
    EXPECT_TRUE(pixelNear(screen, 50, 67, kBackground));
    h.touchDown({75, 50});  // the stretched area takes touches too
    h.step();
    EXPECT_TRUE(regionNear(h.readScreen(), 21, 36, 58, 28, kGreen));
    h.touchUp({75, 50});
    // A new normal image keeps the set size.
    b->loadTextureNormal("btn-blue");
    EXPECT_EQ(b->getContentSize(), Size(60, 30));
    b->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(b->getContentSize(), Size(20, 20));
}

TEST_F(ButtonTest, ATitleOnlyButtonIsAsLargeAsItsTitle) {
    Button* b = place(Button::create());
    b->setTitleText("Pack1");
    b->setTitleFontSize(20);
    b->setTitleColor(Color3B(0, 255, 0));
    engine::Label* title = b->getTitleRenderer();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(b->getTitleText(), "Pack1");
    EXPECT_EQ(title->getFontSize(), 20);
    EXPECT_EQ(b->getContentSize(), title->getContentSize());
    EXPECT_GT(b->getContentSize().width, 20);
    EXPECT_GT(b->getContentSize().height, 10);
    EXPECT_EQ(title->getPosition(), Vec2(b->getContentSize().width / 2, b->getContentSize().height / 2));

    // Drawn in the title colour: some pixel is green, none is red or blue.
    h.step();
    engine::Image screen = h.readScreen();
    int green = 0, other = 0;
    for (int y = 0; y < screen.getHeight(); ++y)
        for (int x = 0; x < screen.getWidth(); ++x) {
            const Color4B c = screen.getPixel(x, y);
            if (c.g > 200 && c.a > 200) ++green;
            if (c.r > 40 || c.b > 40) ++other;
        }
    EXPECT_GT(green, 10);
    EXPECT_EQ(other, 0);

    Recorder r;
    r.attach(b);
    h.tap({50, 50});
    EXPECT_EQ(r.clicks, 1);

    // One space still gives a hit area (an invisible button scaled to a size).
    b->setTitleText(" ");
    EXPECT_GT(b->getContentSize().width, 0);
    EXPECT_GT(b->getContentSize().height, 0);
}

TEST_F(ButtonTest, TheTitleSitsOnTheImageAndTakesAFontFile) {
    LogCapture log;
    Button* b = place(Button::create("btn-blue"));
    b->setTitleFontName("fonts/Inter-Bold.ttf");
    b->setTitleText("Go");
    EXPECT_EQ(b->getContentSize(), Size(20, 20));  // the image decides the size
    ASSERT_NE(b->getTitleRenderer(), nullptr);
    EXPECT_FALSE(b->getTitleRenderer()->isSystemFont());
    EXPECT_EQ(b->getTitleRenderer()->getPosition(), Vec2(10, 10));
    b->setTitleFontName("Helvetica");
    EXPECT_TRUE(b->getTitleRenderer()->isSystemFont());
    EXPECT_EQ(b->getTitleFontName(), "Helvetica");
}

TEST_F(ButtonTest, OpacityAndColourCascadeToTheImages) {
    Button* b = place(Button::create("btn-red"));
    b->setOpacity(150);
    h.step();
    EXPECT_TRUE(pixelNear(h.readScreen(), 50, 50, Color4B(150, 0, 0, 255), 1));  // over black
    b->setOpacity(255);
    b->setColor(Color3B(128, 128, 128));
    h.step();
    EXPECT_TRUE(pixelNear(h.readScreen(), 50, 50, Color4B(128, 0, 0, 255), 1));
}

TEST_F(ButtonTest, CallerChildrenDrawBetweenTheImageAndTheTitle) {
    Button* b = place(Button::create("btn-red"));
    b->setTitleText("");
    EXPECT_EQ(b->getTitleRenderer(), nullptr);  // an empty title makes no label
    engine::Sprite* caption = engine::Sprite::create("btn-green");
    ASSERT_NE(caption, nullptr);
    caption->setScale(0.5f);
    caption->setPosition({10, 10});
    b->addChild(caption);
    h.step();
    engine::Image screen = h.readScreen();
    EXPECT_TRUE(regionNear(screen, 46, 46, 8, 8, kGreen));
    EXPECT_TRUE(pixelNear(screen, 42, 42, kRed));
}

}  // namespace
