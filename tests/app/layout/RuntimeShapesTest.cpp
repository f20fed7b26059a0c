// Shapes drawn into render textures on a headless GL view, checked pixel by pixel; the node
// builders on the same view. The circle image is a 64 × 64 white disc written by the test.
#include "app/layout/RuntimeShapes.h"

#include <gtest/gtest.h>

#include "app/layout/NodeBuilders.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/GLHarness.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using testing_support::pixelNear;

namespace {

// The view and the design resolution share this size, so one unit is one pixel. The default shadow
// offset is also worked out from it.
constexpr int kScreen = 256;
// Three different channel values, so swapped channels would show in the pixel checks.
const Color3B kColour{200, 100, 50};
const Color4B kOpaque{200, 100, 50, 255};
const Color4B kClear{0, 0, 0, 0};

// A disc of radius 32 centred in a 64 × 64 image, hard-edged, straight alpha.
std::vector<uint8_t> whiteCirclePng() {
    Image image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Distances are taken from pixel centres. Pixel (0, 31) lies at (-31.5, -0.5), 992.5
            // squared and within 1024, so the disc reaches the image's edge; the corner pixel
            // gives 1984.5 and stays clear.
            const float dx = x + 0.5f - 32, dy = y + 0.5f - 32;
            image.setPixel(x, y, dx * dx + dy * dy <= 32 * 32 ? Color4B{255, 255, 255, 255} : kClear);
        }
    return image.encodePNG();
}

class RuntimeShapesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old singletons go first, so the paths set below belong to the new FileUtils. The
        // image has to be on disk before a test asks for a shape, and the view has to be set
        // before anything is drawn.
        Director::reset();
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setDefaultResourceRootPath(tmp / "assets");
        FileUtils::getInstance()->setWritablePath(tmp / "data");
        const auto png = whiteCirclePng();
        tmp.put("assets/white-circle.png", std::string(png.begin(), png.end()));
        view = GLViewEGL::create("shapes", kScreen, kScreen);
        // A fatal failure here keeps the test body from running without a view.
        ASSERT_NE(view, nullptr);
        view->setDesignResolutionSize(kScreen, kScreen, ResolutionPolicy::NO_BORDER);
        Director::getInstance()->setOpenGLView(view);
        // With a factor of 1, texture pixels and content size are the same numbers, which the size
        // and pixel checks count on.
        Director::getInstance()->setContentScaleFactor(1.0f);
    }
    void TearDown() override {
        // The frame cache is shared, so a frame added by one test would still be found by the
        // next. Clearing the pool lets go of the sprites that were made without a parent.
        SpriteFrameCache::getInstance().removeSpriteFrames();
        Director::reset();
        AutoreleasePool::current().clear();
        FileUtils::destroyInstance();
    }

    // The sprite's pixels, copied into a canvas of its size (premultiplied, bottom-left origin in
    // pixelNear).
    static Image pixelsOf(Sprite* sprite) {
        const Size size = sprite->getContentSize();
        RefPtr<RenderTexture> copy = RenderTexture::create(int(size.width), int(size.height));
        // This changes the sprite itself: it is moved so that its lower left corner meets that of
        // the canvas. Check its position or anchor before calling this, not after.
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setPosition(0, 0);
        // The canvas starts fully transparent, so a pixel the shape does not cover reads as
        // kClear.
        copy->beginWithClear(0, 0, 0, 0);
        sprite->visit();
        copy->end();
        return copy->newImage();
    }

    // A point that must be either fully coloured or fully clear. Choose points well off the curved
    // edges, where smoothing may leave values in between.
    struct Probe {
        int x, y;
        bool opaque;
    };
    static void expectProbes(const Image& image, std::initializer_list<Probe> probes) {
        for (const Probe& p : probes)
            EXPECT_TRUE(pixelNear(image, p.x, p.y, p.opaque ? kOpaque : kClear, 2)) << "at " << p.x << "," << p.y;
    }

    testing_support::TempDir tmp;
    GLViewEGL* view = nullptr;
};

}  // namespace

TEST_F(RuntimeShapesTest, ShapesRefuseTooSmallSizesAndRoundTheirTextureSizes) {
    // Each limit is tried alone: width, height, then a negative radius. The smallest size allowed
    // is 2, as the last case in the table below shows.
    EXPECT_EQ(createRoundedRectSprite(kColour, 1.9f, 10, 2), nullptr);
    EXPECT_EQ(createRoundedRectSprite(kColour, 10, 1.9f, 2), nullptr);
    EXPECT_EQ(createRoundedRectSprite(kColour, 10, 10, -0.5f), nullptr);
    EXPECT_EQ(createRoundedHorisontalLine(kColour, 1.5f, 30), nullptr);
    EXPECT_EQ(createRoundedHorisontalLine(kColour, 30, 1.5f), nullptr);
    EXPECT_EQ(createCircle(kColour, 1.9f), nullptr);

    // Fractions are dropped, and the capsule and the circle go down to even numbers: 101.7 gives
    // 100, 31 gives 30 and 41.9 gives 40.
    const struct { const char* name; Sprite* sprite; Size size; } cases[] = {
        {"rounded rect", createRoundedRectSprite(kColour, 100.7f, 40.2f, 10), {100, 40}},
        {"capsule", createRoundedHorisontalLine(kColour, 101.7f, 31), {100, 30}},
        {"circle", createCircle(kColour, 41.9f), {40, 40}},
        {"smallest circle", createCircle(kColour, 2), {2, 2}},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.sprite, nullptr) << c.name;
        EXPECT_EQ(c.sprite->getContentSize(), c.size) << c.name;
        // The shapes come without a parent, so the caller has to add or retain them to keep them.
        EXPECT_EQ(c.sprite->getParent(), nullptr) << c.name;
    }
}

TEST_F(RuntimeShapesTest, RoundedRectangleHasRoundCornersAndStraightSides) {
    Sprite* shape = createRoundedRectSprite(kColour, 100, 40, 10);
    ASSERT_NE(shape, nullptr);
    const Image image = pixelsOf(shape);
    // The lower left corner's circle has its centre at (10, 10) and radius 10. Pixel (1, 1) is 8.5
    // away on both axes, 144.5 squared against 100, so it is clear; (6, 6) is 3.5 away on both,
    // 24.5 squared, and filled.
    expectProbes(image, {
        {50, 20, true},                                           // middle
        {0, 20, true}, {99, 20, true}, {50, 0, true}, {50, 39, true},   // the four sides
        {0, 0, false}, {99, 0, false}, {0, 39, false}, {99, 39, false},  // corners cut off
        {1, 1, false},
        {6, 6, true},                                             // inside the corner's circle
    });
}

TEST_F(RuntimeShapesTest, LargeRadiusGivesAStadiumOrACircleAndZeroRadiusARectangle) {
    Sprite* stadium = createRoundedRectSprite(kColour, 100, 40, 50);   // radius becomes 20
    ASSERT_NE(stadium, nullptr);
    // With radius 20, pixel (3, 3) is 16.5 from the corner circle's centre on both axes: 544.5
    // squared against 400, so clear. A radius left at 10 would fill it.
    expectProbes(pixelsOf(stadium), {
        {50, 20, true}, {50, 0, true}, {50, 39, true}, {2, 20, true}, {97, 20, true},
        {3, 3, false}, {96, 36, false}, {0, 0, false}, {99, 39, false},
    });

    // A radius of 30 is cut to half the side, 20, so the four corner arcs meet and form a circle.
    Sprite* circle = createRoundedRectSprite(kColour, 40, 40, 30);
    ASSERT_NE(circle, nullptr);
    expectProbes(pixelsOf(circle), {
        {20, 20, true}, {20, 1, true}, {1, 20, true}, {38, 20, true}, {20, 38, true},
        {2, 2, false}, {37, 37, false}, {2, 37, false}, {37, 2, false},
    });

    Sprite* rectangle = createRoundedRectSprite(kColour, 30, 20, 0);
    ASSERT_NE(rectangle, nullptr);
    // Without rounding every pixel, the corners included, must have the exact colour, hence a
    // tolerance of 0.
    EXPECT_TRUE(testing_support::regionNear(pixelsOf(rectangle), 0, 0, 30, 20, kOpaque, 0));
}

TEST_F(RuntimeShapesTest, CapsuleAndCircle) {
    Sprite* capsule = createRoundedHorisontalLine(kColour, 101.7f, 31);
    ASSERT_NE(capsule, nullptr);
    // The texture is 100 × 30, so the ends have radius 15. Pixel (1, 28) is 13.5 from the end's
    // centre on both axes, 364.5 squared against 225, and stays clear.
    expectProbes(pixelsOf(capsule), {
        {50, 15, true}, {50, 0, true}, {50, 29, true}, {1, 15, true}, {98, 15, true},
        {0, 0, false}, {99, 29, false}, {1, 28, false},
    });

    Sprite* circle = createCircle(kColour, 41.9f);
    ASSERT_NE(circle, nullptr);
    // The diameter is 40. Pixel (4, 4) is 15.5 from the centre on both axes, 480.5 squared against
    // 400, so it lies just outside.
    expectProbes(pixelsOf(circle), {
        {20, 20, true}, {20, 1, true}, {1, 20, true}, {0, 0, false}, {39, 39, false}, {4, 4, false},
    });
}

TEST_F(RuntimeShapesTest, WithoutTheCircleImageShapesArePlainWhite) {
    std::remove((tmp / "assets/white-circle.png").c_str());
    // FileUtils remembers lookups; without this it could still answer with the path of the deleted
    // file.
    FileUtils::getInstance()->purgeCachedEntries();
    // The capture has to exist before the shape is made, or the message is missed.
    testing_support::LogCapture log;
    Sprite* circle = createCircle(kColour, 20);
    ASSERT_NE(circle, nullptr);
    // The whole square is white, corners included: neither the requested colour nor the round
    // outline is applied without the image.
    EXPECT_TRUE(testing_support::regionNear(pixelsOf(circle), 0, 0, 20, 20, Color4B{255, 255, 255, 255}, 0));
    EXPECT_TRUE(log.contains("white-circle.png cannot be loaded"));
}

TEST_F(RuntimeShapesTest, ShadowIsABlackCopyBehindTheSprite) {
    Sprite* sprite = Sprite::create("white-circle.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setScale(2);   // the bounding box is 128 × 128

    // The position is half the bounding box, 128 / 2 = 64, plus the offset: (69, 59). Only the low
    // byte of the opacity counts, so 0x1A0 becomes 0xA0.
    Sprite* shadow = createShadowForSprite(sprite, Vec2{5, -5}, 0x1A0);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getParent(), sprite);
    EXPECT_EQ(shadow->getLocalZOrder(), -10);
    EXPECT_EQ(shadow->getPosition(), (Vec2{69, 59}));
    EXPECT_EQ(shadow->getColor(), (Color3B{0, 0, 0}));
    EXPECT_EQ(shadow->getOpacity(), 0xA0);
    EXPECT_EQ(shadow->getTexture(), sprite->getTexture());

    // A zero offset selects the default one, 0.003 of the screen to the right and down: 256 ×
    // 0.003 = 0.768, so (64.768, 63.232).
    Sprite* byDefault = createShadowForSprite(sprite, Vec2{0, 0}, 255);
    ASSERT_NE(byDefault, nullptr);
    EXPECT_FLOAT_EQ(byDefault->getPositionX(), 64 + kScreen * 0.003f);
    EXPECT_FLOAT_EQ(byDefault->getPositionY(), 64 - kScreen * 0.003f);

    EXPECT_EQ(createShadowForSprite(nullptr, Vec2{1, 1}, 255), nullptr);
}

TEST_F(RuntimeShapesTest, DebugLayerCoversTheBoundingBoxOnce) {
    Node* node = Node::create();
    node->setContentSize(Size{50, 30});
    node->setScale(2);
    addDebugLayer(node);
    // The second call finds the layer by its tag and adds no other.
    addDebugLayer(node);
    ASSERT_EQ(node->getChildrenCount(), 1u);
    auto* layer = dynamic_cast<LayerColor*>(node->getChildByTag(kDebugLayerTag));
    ASSERT_NE(layer, nullptr);
    // The size comes from the scaled bounding box, 50 × 30 doubled, not from the content size.
    EXPECT_EQ(layer->getContentSize(), (Size{100, 60}));
    EXPECT_EQ(layer->getLocalZOrder(), -1);
    EXPECT_EQ(layer->getPosition(), Vec2::ZERO);
    EXPECT_EQ(layer->getAnchorPoint(), Vec2::ANCHOR_BOTTOM_LEFT);
    EXPECT_EQ(layer->getColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(layer->getOpacity(), 60);
    addDebugLayer(nullptr);   // nothing happens
}

TEST_F(RuntimeShapesTest, CreateSpriteTakesAFileOrElseASpriteFrame) {
    // This parent is in no scene, so the RefPtr is what holds on to it during the test.
    RefPtr<Node> parent = Node::create();
    // Each argument differs from the node's default, so one that is dropped or swapped would show
    // below.
    Sprite* fromFile = createSprite("white-circle.png", parent.get(), 3, Vec2{10, 20}, 0.5f, 30, Vec2{0, 1}, 7, "disc");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getParent(), parent.get());
    EXPECT_EQ(fromFile->getLocalZOrder(), 3);
    EXPECT_EQ(fromFile->getPosition(), (Vec2{10, 20}));
    EXPECT_FLOAT_EQ(fromFile->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(fromFile->getRotation(), 30);
    EXPECT_EQ(fromFile->getAnchorPoint(), (Vec2{0, 1}));
    EXPECT_EQ(fromFile->getTag(), 7);
    EXPECT_EQ(fromFile->getName(), "disc");

    Texture2D* texture = TextureCache::getInstance().addImage("white-circle.png");
    ASSERT_NE(texture, nullptr);
    RefPtr<SpriteFrame> frame = SpriteFrame::createWithTexture(texture, Rect{Vec2{0, 0}, Size{16, 16}});
    // No file has this name, so the lookup by file finds nothing and goes on to the frame cache.
    // The size of 16 × 16 then proves that the frame was used and not the 64 × 64 image.
    SpriteFrameCache::getInstance().addSpriteFrame(frame.get(), "corner-of-disc");
    // The shorter overload takes no z-order or anchor; they come out as 0 and the middle.
    Sprite* fromFrame = createSprite("corner-of-disc", parent.get(), Vec2{1, 2}, 8, "frame");
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_EQ(fromFrame->getContentSize(), (Size{16, 16}));
    EXPECT_EQ(fromFrame->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(fromFrame->getLocalZOrder(), 0);

    testing_support::LogCapture log;
    // An unknown name gives null and a log line, and leaves the parent with the two sprites made
    // above.
    EXPECT_EQ(createSprite("nothing-of-that-name", parent.get(), Vec2{}, -1, ""), nullptr);
    EXPECT_TRUE(log.contains("Layout: no image or sprite frame named \"nothing-of-that-name\""));
    EXPECT_EQ(parent->getChildrenCount(), 2u);

    // A null parent is allowed: the sprite is still made and its z-order set, and attaching it is
    // left to the caller.
    Sprite* loose = createSprite("white-circle.png", nullptr, 4, Vec2{}, -1, "");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->getParent(), nullptr);
    EXPECT_EQ(loose->getLocalZOrder(), 4);
}

TEST_F(RuntimeShapesTest, NodeAndLayerBuildersPlaceByTheAnchor) {
    RefPtr<Node> parent = Node::create();
    Node* node = createNode(parent.get(), 2, Vec2{5, 6}, 11, "node");
    EXPECT_EQ(node->getParent(), parent.get());
    EXPECT_EQ(node->getLocalZOrder(), 2);
    EXPECT_EQ(node->getTag(), 11);
    EXPECT_EQ(node->getName(), "node");

    Layer* layer = createLayer(200, 100, parent.get(), 1, Vec2{300, 300}, Vec2::ANCHOR_MIDDLE, 12, "layer");
    EXPECT_EQ(layer->getContentSize(), (Size{200, 100}));
    // The anchor decides where the layer lies: its middle is at (300, 300), so its corner is at
    // (300 - 100, 300 - 50).
    EXPECT_EQ(layer->getBoundingBox().origin, (Vec2{200, 250}));

    LayerColor* colour = createLayerColor(Color4B{1, 2, 3, 128}, 40, 20, parent.get(), -3, Vec2{40, 20},
                                          Vec2::ANCHOR_TOP_RIGHT, 13, "colour");
    ASSERT_NE(colour, nullptr);
    // Anchored at the top right, the layer reaches back from (40, 20) by its full size and ends at
    // the origin.
    EXPECT_EQ(colour->getBoundingBox().origin, (Vec2{0, 0}));
    // The four-part colour is split: the first three go into the colour, the last into the
    // opacity.
    EXPECT_EQ(colour->getColor(), (Color3B{1, 2, 3}));
    EXPECT_EQ(colour->getOpacity(), 128);
    EXPECT_EQ(colour->getLocalZOrder(), -3);
    EXPECT_EQ(parent->getChildrenCount(), 3u);
}
