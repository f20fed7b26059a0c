// The button builders on a running headless scene: where the buttons sit, which image each state
// shows, the text-only button's title, taps reaching the caller's touch callback, the invisible
// hit area of the empty button, and images that cannot be loaded. Test images are solid colours
// in the texture cache under file-like names.
#include "app/layout/NodeBuilders.h"

#include <gtest/gtest.h>

#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::TouchEventType;
using testing_support::LogCapture;
using testing_support::regionNear;
using ui_test::Recorder;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
constexpr Color4B kBackground{0, 0, 0, 255};  // the director clears the frame to opaque black

// Compares the corner and the size number by number with a tolerance of 0.001, since values worked
// out from an anchor can carry rounding errors. The text in what names the failing case.
void expectRect(const Rect& actual, const Rect& expected, const char* what) {
    constexpr float kEps = 1e-3f;
    EXPECT_NEAR(actual.origin.x, expected.origin.x, kEps) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, kEps) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, kEps) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, kEps) << what;
}

class NodeBuildersTest : public ui_test::UiScene {
protected:
    NodeBuildersTest() : UiScene(200, 200) {}
    void SetUp() override {
        UiScene::SetUp();
        ui_test::addSolidImage("red.png", kRed, 20, 20);
        ui_test::addSolidImage("green.png", kGreen, 20, 20);
        ui_test::addSolidImage("blue.png", kBlue, 20, 20);
    }
    // The sprite frame cache is shared by the whole process, so a frame added by one test would
    // otherwise still be found by the next.
    void TearDown() override { SpriteFrameCache::getInstance().removeSpriteFrames(); }

    // The colour over the 20 × 20 square at (x, y) after a frame (a 2-point margin left out).
    ::testing::AssertionResult shows(int x, int y, Color4B c) {
        // The step draws a new frame first, so a change made just before the call is in the pixels
        // read back. For x = 50 the checked columns are 52 to 67.
        h.step();
        return regionNear(h.readScreen(), x + 2, y + 2, 16, 16, c);
    }
};

}  // namespace

// Each button goes through normal, pressed, released and disabled. A state without an image of its
// own falls back to the normal one: with two images the disabled button is red again.
TEST_F(NodeBuildersTest, ImageButtonsShowTheImageOfEachState) {
    struct Case {
        const char* name;
        Button* button;
        Color4B normal, pressed, disabled;
    };
    const Vec2 at{50, 50};
    const Case cases[] = {
        {"one image", createButton(scene, "red.png", at, Vec2::ANCHOR_BOTTOM_LEFT, 1), kRed, kRed, kRed},
        {"two images", createButton(scene, "red.png", "green.png", at, Vec2::ANCHOR_BOTTOM_LEFT, 1), kRed, kGreen,
         kRed},
        {"three images", createButton(scene, "red.png", "green.png", "blue.png", at, Vec2::ANCHOR_BOTTOM_LEFT, 1), kRed,
         kGreen, kBlue},
    };
    // The three buttons lie on the same spot. They are all hidden first and then shown one at a
    // time, so that neither the pixels nor the touches of one case come from another button.
    for (const Case& c : cases) c.button->setVisible(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.button, nullptr);
        c.button->setVisible(true);
        EXPECT_EQ(c.button->getContentSize(), Size(20, 20));
        EXPECT_TRUE(shows(50, 50, c.normal));
        // (60, 60) is the middle of the button, which covers 50 to 70 both ways. The pressed image
        // has to be read before the finger is lifted.
        h.touchDown({60, 60});
        EXPECT_TRUE(shows(50, 50, c.pressed));
        h.touchUp({60, 60});
        EXPECT_TRUE(shows(50, 50, c.normal));
        c.button->setEnabled(false);
        EXPECT_TRUE(shows(50, 50, c.disabled));
        c.button->setVisible(false);
    }
}

TEST_F(NodeBuildersTest, ButtonsArePlacedByTheirAnchorAndZOrder) {
    struct Case {
        const char* name;
        Button* button;
        Vec2 position, anchor;
        int zOrder;
    };
    const Case cases[] = {
        {"image, centre", createButton(scene, "red.png", Vec2{100, 100}, Vec2::ANCHOR_MIDDLE, 7), {100, 100},
         Vec2::ANCHOR_MIDDLE, 7},
        {"image, top right", createButton(scene, "red.png", "green.png", Vec2{200, 200}, Vec2::ANCHOR_TOP_RIGHT, -2),
         {200, 200}, Vec2::ANCHOR_TOP_RIGHT, -2},
        {"title, top left", createButton(scene, "Back", Color3B::WHITE, 20, Vec2{0, 200}, Vec2::ANCHOR_TOP_LEFT, 100),
         {0, 200}, Vec2::ANCHOR_TOP_LEFT, 100},
        {"empty, bottom left", createEmptyButton(scene, 80, 30, Vec2{10, 20}, Vec2::ANCHOR_BOTTOM_LEFT, -100), {10, 20},
         Vec2::ANCHOR_BOTTOM_LEFT, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.button, nullptr);
        EXPECT_EQ(c.button->getParent(), scene);
        EXPECT_EQ(c.button->getLocalZOrder(), c.zOrder);
        EXPECT_EQ(c.button->getAnchorPoint(), c.anchor);
        const Rect box = c.button->getBoundingBox();
        // With an empty box the anchor would have no effect on the corner, and the placement check
        // below would prove nothing.
        EXPECT_GT(box.size.width, 0);
        EXPECT_GT(box.size.height, 0);
        // The lower left corner is the position less the anchor times the size: for the 20 × 20
        // button at (200, 200) with anchor (1, 1) that is (180, 180). The size is taken from the
        // button, as a title's size depends on the font.
        expectRect(box,
                   Rect{c.position.x - c.anchor.x * box.size.width, c.position.y - c.anchor.y * box.size.height,
                        box.size.width, box.size.height},
                   c.name);
    }
    // Drawn where the box says: the centred red button covers (90, 90)–(110, 110) and nothing around it.
    cases[1].button->setVisible(false);
    h.step();
    const Image screen = h.readScreen();
    EXPECT_TRUE(regionNear(screen, 90, 90, 20, 20, kRed));
    EXPECT_TRUE(regionNear(screen, 110, 90, 20, 20, kBackground));
    EXPECT_TRUE(regionNear(screen, 70, 90, 20, 20, kBackground));
}

TEST_F(NodeBuildersTest, WithoutAParentTheButtonIsLooseAndKeepsItsZOrder) {
    // The references must be taken before the pool is cleared. With no parent to hold them, the
    // buttons would otherwise be freed there.
    const RefPtr<Button> loose[] = {
        createButton(nullptr, "red.png", Vec2{1, 2}, Vec2::ANCHOR_MIDDLE, 4),
        createButton(nullptr, "Go", Color3B::WHITE, 12, Vec2{1, 2}, Vec2::ANCHOR_MIDDLE, 4),
        createEmptyButton(nullptr, 10, 10, Vec2{1, 2}, Vec2::ANCHOR_MIDDLE, 4),
    };
    // Autoreleased: after the pool only our references are left, neither leaked nor freed.
    AutoreleasePool::current().clear();
    for (const RefPtr<Button>& b : loose) {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getParent(), nullptr);
        EXPECT_EQ(b->getLocalZOrder(), 4);
        EXPECT_EQ(b->getPosition(), Vec2(1, 2));
        EXPECT_EQ(b->getReferenceCount(), 1u);
    }
}

// With no image the button takes its content size from the title's renderer, so the text's own box
// decides where it can be hit.
TEST_F(NodeBuildersTest, TextButtonCarriesItsTitleAndIsHitWhereTheTextIs) {
    Button* b = createButton(scene, "Pack1", Color3B(0, 255, 0), 24, Vec2{100, 100}, Vec2::ANCHOR_MIDDLE, 100);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getTitleText(), "Pack1");
    EXPECT_EQ(b->getTitleColor(), Color3B(0, 255, 0));
    EXPECT_EQ(b->getTitleFontSize(), 24);
    ASSERT_NE(b->getTitleRenderer(), nullptr);
    EXPECT_EQ(b->getContentSize(), b->getTitleRenderer()->getContentSize());
    EXPECT_EQ(b->getRendererNormal(), nullptr);

    // The text is drawn in the title colour inside the button's box.
    h.step();
    const Image screen = h.readScreen();
    const Rect box = b->getBoundingBox();
    // The exact glyph shapes depend on the font, so pixels are only counted: more than 20 inside
    // the box show that text was drawn, and none outside show that the box encloses it.
    int green = 0, outside = 0;
    for (int y = 0; y < screen.getHeight(); ++y)
        for (int x = 0; x < screen.getWidth(); ++x) {
            // On a screen 200 pixels high, y = 0 reads image row 199 and y = 199 reads row 0.
            const Color4B c = screen.getPixel(x, screen.getHeight() - 1 - y);  // bottom-up, like points
            // Skips the black background and the faint pixels at the glyph edges.
            if (c.g < 100) continue;
            // Half a pixel is added to test the pixel's centre, since its corner could lie right
            // on the edge of the box.
            if (box.containsPoint(Vec2(float(x) + 0.5f, float(y) + 0.5f))) ++green;
            else ++outside;
        }
    EXPECT_GT(green, 20);
    EXPECT_EQ(outside, 0);

    Recorder r;
    r.attach(b);
    h.tap({100, 100});
    EXPECT_EQ(r.str(), "BEGAN ENDED");
    r.clear();
    // Five points above the top edge is off the text, so not even BEGAN may arrive.
    h.tap({100, box.getMaxY() + 5});
    EXPECT_EQ(r.str(), "");
}

TEST_F(NodeBuildersTest, ATapReachesTheTouchCallbackWithTheButtonAsSender) {
    Button* b = createButton(scene, "red.png", "green.png", Vec2{100, 100}, Vec2::ANCHOR_MIDDLE, 0);
    ASSERT_NE(b, nullptr);
    std::vector<std::pair<Ref*, TouchEventType>> seen;
    b->addTouchEventListener([&](Ref* sender, TouchEventType type) { seen.emplace_back(sender, type); });

    // Off the centre but still inside the button, which covers 90 to 110 both ways.
    h.tap({95, 105});
    ASSERT_EQ(seen.size(), 2u);
    // The sender is compared by identity. The cast gives the expected pair the same type as the
    // stored one.
    EXPECT_EQ(seen[0], std::make_pair(static_cast<Ref*>(b), TouchEventType::BEGAN));
    EXPECT_EQ(seen[1], std::make_pair(static_cast<Ref*>(b), TouchEventType::ENDED));

    // A drag off the button ends as cancelled, never as ended.
    seen.clear();
    h.touchDown({100, 100});
    h.touchMove({150, 150});
    h.touchUp({150, 150});
    ASSERT_FALSE(seen.empty());
    // How many events come before the last one is left open, so the last is checked by itself and
    // the whole list is searched for ENDED.
    EXPECT_EQ(seen.back().second, TouchEventType::CANCELED);
    for (const auto& s : seen) EXPECT_NE(s.second, TouchEventType::ENDED);

    // Outside the button: nothing.
    seen.clear();
    // The button ends at x = 110, so this tap misses it by 5 points.
    h.tap({115, 100});
    EXPECT_TRUE(seen.empty());
}

// The blue button lies under the area by its lower z-order, and each has its own recorder. Every
// tap must show up in exactly one of the two, which also proves that the area does not pass a
// touch on.
TEST_F(NodeBuildersTest, EmptyButtonIsAnInvisibleHitAreaOfTheGivenSize) {
    // Something to hit behind it, to see that the area takes the touches and hides them.
    Button* behind = createButton(scene, "blue.png", Vec2{0, 0}, Vec2::ANCHOR_BOTTOM_LEFT, -1);
    ASSERT_NE(behind, nullptr);
    // 20 points times 10 make the 200 of the screen; the anchor at the lower left keeps the corner
    // at (0, 0) while it grows.
    behind->setScale(10);  // covers the whole screen
    Recorder back;
    back.attach(behind);

    Button* area = createEmptyButton(scene, 80, 30, Vec2{100, 100}, Vec2::ANCHOR_MIDDLE, 0);
    ASSERT_NE(area, nullptr);
    // A single space leaves no pixels, so the button has a title and still shows nothing.
    EXPECT_EQ(area->getTitleText(), " ");
    // Half of 80 × 30 taken from the centre (100, 100) gives the corner (60, 85); the opposite one
    // is (140, 115).
    expectRect(area->getBoundingBox(), Rect{60, 85, 80, 30}, "area");

    // Nothing of it is drawn: the screen is the blue button behind it everywhere.
    h.step();
    EXPECT_TRUE(regionNear(h.readScreen(), 0, 0, 200, 200, kBlue));

    struct Tap {
        Vec2 at;
        bool onArea;
    };
    // The points lie one point to either side of the edges: x = 61 hits and 59 misses the edge at
    // 60, y = 114 hits and 116 misses the one at 115.
    const Tap taps[] = {
        {{100, 100}, true}, {{61, 86}, true},  {{139, 114}, true},  // centre and just inside two corners
        {{59, 100}, false}, {{141, 100}, false}, {{100, 84}, false}, {{100, 116}, false},  // just outside each side
    };
    Recorder r;
    r.attach(area);
    for (const Tap& t : taps) {
        // Both recorders collect across taps, so both are emptied before the next one.
        r.clear();
        back.clear();
        h.tap(t.at);
        EXPECT_EQ(r.str(), t.onArea ? "BEGAN ENDED" : "") << t.at.x << "," << t.at.y;
        EXPECT_EQ(back.str(), t.onArea ? "" : "BEGAN ENDED") << t.at.x << "," << t.at.y;
    }

    // A child sized to the content size covers exactly the area.
    Node* child = createLayerColor(Color4B{255, 0, 0, 255}, area->getContentSize().width,
                                   area->getContentSize().height, area, 0, Vec2::ZERO, Vec2::ANCHOR_BOTTOM_LEFT, -1, "");
    ASSERT_NE(child, nullptr);
    h.step();
    const Image screen = h.readScreen();
    // The red block starts one point inside the area's corner (60, 85) and ends one point before
    // (140, 115). The column at x = 59 and the row at y = 116 lie just outside and must still be
    // blue.
    EXPECT_TRUE(regionNear(screen, 61, 86, 78, 28, kRed, 1));
    EXPECT_TRUE(regionNear(screen, 59, 86, 1, 28, kBlue, 1));
    EXPECT_TRUE(regionNear(screen, 61, 116, 78, 1, kBlue, 1));
}

// A side of zero or less must leave a box with a side of exactly 0, not a negative one. Such a box
// cannot be hit, even by a tap right on the button's position.
TEST_F(NodeBuildersTest, EmptyButtonWithoutAreaTakesNoTouches) {
    const struct {
        float width, height;
    } sizes[] = {{0, 30}, {30, 0}, {-20, 30}, {30, -5}};
    for (const auto& s : sizes) {
        Button* area = createEmptyButton(scene, s.width, s.height, Vec2{100, 100}, Vec2::ANCHOR_MIDDLE, 0);
        ASSERT_NE(area, nullptr);
        const Rect box = area->getBoundingBox();
        EXPECT_TRUE(box.size.width == 0 || box.size.height == 0) << s.width << " x " << s.height;
        Recorder r;
        r.attach(area);
        h.tap({100, 100});
        EXPECT_EQ(r.str(), "") << s.width << " x " << s.height;
        // Taken out before the next size is tried, so that a single area lies under the next tap.
        area->removeFromParent();
    }
}

// Without its normal image a button has no renderer and no size, so it is neither seen nor hit,
// but the caller still gets a usable pointer and not null.
TEST_F(NodeBuildersTest, MissingImagesAreLoggedAndTheButtonIsStillMade) {
    // Images are files only: a sprite frame of that name is not used.
    auto frame = SpriteFrame::createWithTexture(TextureCache::getInstance().addImage("green.png"),
                                                Rect{0, 0, 20, 20});
    ASSERT_NE(frame, nullptr);
    SpriteFrameCache::getInstance().addSpriteFrame(frame.get(), "frame-only.png");

    for (const char* missing : {"no-such-button.png", "frame-only.png"}) {
        SCOPED_TRACE(missing);
        // The capture has to exist before the button is built, since the message is written during
        // the build. A new one for each name keeps the messages apart.
        LogCapture log;
        Button* b = createButton(scene, missing, Vec2{100, 100}, Vec2::ANCHOR_MIDDLE, 0);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(log.contains(missing));
        EXPECT_EQ(b->getRendererNormal(), nullptr);
        EXPECT_EQ(b->getContentSize(), Size(0, 0));
        Recorder r;
        r.attach(b);
        // One point off the position, well within the 90 to 110 that a 20 × 20 image would have
        // covered.
        h.tap({101, 99});
        EXPECT_EQ(r.str(), "");
        EXPECT_TRUE(shows(90, 90, kBackground));
        b->removeFromParent();
    }

    // A missing pressed image: the pressed button keeps showing the normal one.
    LogCapture log;
    // The normal and disabled images exist, so the failure stays limited to the pressed state.
    Button* b = createButton(scene, "red.png", "no-such-pressed.png", "blue.png", Vec2{100, 100}, Vec2::ANCHOR_MIDDLE,
                             0);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(log.contains("no-such-pressed.png"));
    h.touchDown({100, 100});
    // Read while the finger is still down. Red here is the fallback; after the release it would
    // prove nothing.
    EXPECT_TRUE(shows(90, 90, kRed));
    h.touchUp({100, 100});
}
