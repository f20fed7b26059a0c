// Sprites on real pixels: content size at a content scale factor, placement with anchor, scale,
// rotation and flips, trimmed and rotated atlas frames, tint and opacity, z-order, and render
// textures shown through their flipped sprite.
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/core/Director.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneHarness.h"

using engine::Color3B;
using engine::Color4B;
using engine::Image;
using engine::Rect;
using engine::Scene;
using engine::Size;
using engine::Sprite;
using engine::Texture2D;
using engine::Vec2;
using testing_support::LogCapture;
using testing_support::pixelNear;
using testing_support::regionNear;
using testing_support::RenderScratchDir;
using testing_support::SceneHarness;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255};

// A 2 × 2 texture: red, green on the top row; blue, white below. Nearest filtering.
Texture2D* quadrants() {
    // Row 0 of an Image is the top row, while screen positions in these tests count from the
    // bottom.
    Image image(2, 2);
    image.setPixel(0, 0, kRed);
    image.setPixel(1, 0, kGreen);
    image.setPixel(0, 1, kBlue);
    image.setPixel(1, 1, kWhite);
    Texture2D* t = engine::TextureCache::getInstance().addImage(image, "quadrants");
    // With linear filtering the four colours would blend where they meet once the sprite is
    // scaled, and the solid cells expected by the tests would not appear. A null texture is passed
    // on for the caller to assert.
    if (t) t->setAliasTexParameters();
    return t;
}

// Textures are filed under their key, so each caller passes a key of its own for each colour and
// size. A uniform colour samples the same with either filter, so the filtering is left alone.
Texture2D* solid(Color4B straight, const char* key, int w = 4, int h = 4) {
    Image image(w, h);
    image.fill(straight);
    return engine::TextureCache::getInstance().addImage(image, key);
}

// The four cells of size `cell` whose bottom-left corner is (x, y): top-left, top-right,
// bottom-left, bottom-right.
::testing::AssertionResult cells(const Image& screen, int x, int y, int cell, Color4B tl, Color4B tr, Color4B bl,
                                 Color4B br) {
    // Screen y grows upwards, so the top cells start at y + cell. The first result that fails is
    // returned as it is, which keeps its own message for the test output.
    for (auto r : {regionNear(screen, x, y + cell, cell, cell, tl), regionNear(screen, x + cell, y + cell, cell, cell, tr),
                   regionNear(screen, x, y, cell, cell, bl), regionNear(screen, x + cell, y, cell, cell, br)}) {
        if (!r) return r;
    }
    return ::testing::AssertionSuccess();
}

// Tests add nodes to the running scene, call h.step() to draw a frame and then read the 32 × 32
// screen back. Changes made after a step show up in the next one. Where nothing is drawn the
// screen is black, which the tests use to find a sprite's edges.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.ok());
        scene = Scene::create();
        h.run(scene);
    }
    SceneHarness h{32, 32};
    Scene* scene = nullptr;
};

}  // namespace

// One way of placing the quadrants sprite and the result on screen. The four colours are listed as
// seen after the transform, not in texture order, so a turn or flip shows up as a permutation of
// red, green, blue, white.
struct PlacementCase {
    const char* name;
    std::function<void(Sprite*)> setup;
    int x, y, cell;               // where the 2 × 2 cells land: bottom-left pixel and cell size
    Color4B tl, tr, bl, br;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

// SpriteTest is already a Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class SpritePlacement : public SpriteTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(SpritePlacement, LandsOnTheExpectedPixels) {
    const PlacementCase& c = GetParam();
    Sprite* sprite = Sprite::createWithTexture(quadrants());
    ASSERT_NE(sprite, nullptr);
    c.setup(sprite);
    scene->addChild(sprite);
    h.step();
    const Image screen = h.readScreen();
    EXPECT_TRUE(cells(screen, c.x, c.y, c.cell, c.tl, c.tr, c.bl, c.br)) << c.name;
    // Nothing outside the sprite.
    EXPECT_TRUE(regionNear(screen, 0, 0, 32, c.y, kBlack)) << c.name;
    // The band above the sprite, across the full width. For "anchor_middle" it starts at 4 + 2 × 1
    // = 6 and is 32 - 4 - 2 = 26 rows high; the band below has 4 rows.
    EXPECT_TRUE(regionNear(screen, 0, c.y + 2 * c.cell, 32, 32 - c.y - 2 * c.cell, kBlack)) << c.name;
}

// The corner is position - anchor × size × scale. For the 2 × 2 sprite centred at (5, 5) that is 5
// - 1 = 4; at (16, 16) with scale 4 it is 16 - 4 = 12, with cells of 4 pixels. With the anchor at
// the bottom left, the position itself is the corner at any scale. The last lambda turns each name
// into part of the test's name, so names must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpritePlacement,
    ::testing::Values(
        PlacementCase{"anchor_middle", [](Sprite* s) { s->setPosition(5, 5); }, 4, 4, 1, kRed, kGreen, kBlue, kWhite},
        PlacementCase{"anchor_bottom_left", [](Sprite* s) { s->setAnchorPoint({0, 0}); s->setPosition(10, 3); },
                      10, 3, 1, kRed, kGreen, kBlue, kWhite},
        PlacementCase{"scale_about_the_anchor", [](Sprite* s) { s->setPosition(16, 16); s->setScale(4); },
                      12, 12, 4, kRed, kGreen, kBlue, kWhite},
        // Clockwise: the top-left cell turns to the top-right.
        PlacementCase{"rotation_90_clockwise", [](Sprite* s) { s->setPosition(16, 16); s->setScale(4); s->setRotation(90); },
                      12, 12, 4, kBlue, kRed, kWhite, kGreen},
        PlacementCase{"rotation_180", [](Sprite* s) { s->setPosition(16, 16); s->setScale(4); s->setRotation(180); },
                      12, 12, 4, kWhite, kBlue, kGreen, kRed},
        PlacementCase{"flipped_x", [](Sprite* s) { s->setPosition(16, 16); s->setScale(4); s->setFlippedX(true); },
                      12, 12, 4, kGreen, kRed, kWhite, kBlue},
        PlacementCase{"flipped_y", [](Sprite* s) { s->setPosition(16, 16); s->setScale(4); s->setFlippedY(true); },
                      12, 12, 4, kBlue, kWhite, kRed, kGreen},
        PlacementCase{"anchor_bottom_left_scaled", [](Sprite* s) { s->setAnchorPoint({0, 0}); s->setPosition(2, 2); s->setScale(2); },
                      2, 2, 2, kRed, kGreen, kBlue, kWhite}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteTest, ContentSizeIsPixelsOverTheContentScaleFactor) {
    Texture2D* texture = solid(kWhite, "white-8x4", 8, 4);
    ASSERT_NE(texture, nullptr);
    for (float factor : {1.0f, 2.0f, 0.5f}) {
        // Set before the sprite is created, so its size is worked out with this factor. Factor 0.5
        // makes the sprite larger than its texture: 8 / 0.5 = 16 by 4 / 0.5 = 8 points. Powers of
        // two keep the divisions exact, so the sizes can be compared with ==.
        engine::Director::getInstance()->setContentScaleFactor(factor);
        Sprite* sprite = Sprite::createWithTexture(texture);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), Size(8 / factor, 4 / factor)) << factor;
        EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 8 / factor, 4 / factor)) << factor;
    }
    // At factor 2 an 8 × 4 texture covers 4 × 2 points: here, 4 × 2 screen pixels.
    engine::Director::getInstance()->setContentScaleFactor(2);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(3, 3);
    scene->addChild(sprite);
    h.step();
    const Image screen = h.readScreen();
    // The sprite fills columns 3 to 6 and rows 3 to 4. Column 7 and row 5 are the first ones
    // outside it, and a sprite drawn at its full 8 × 4 pixels would cover both.
    EXPECT_TRUE(regionNear(screen, 3, 3, 4, 2, kWhite));
    EXPECT_TRUE(pixelNear(screen, 7, 3, kBlack));
    EXPECT_TRUE(pixelNear(screen, 3, 5, kBlack));
    // The Director outlives this test, and the other tests count one point as one pixel.
    engine::Director::getInstance()->setContentScaleFactor(1);
}

TEST_F(SpriteTest, ATextureRectShowsThatPartOnly) {
    Texture2D* texture = quadrants();
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(1, 0, 1, 1));   // the top-right texel: green
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(1, 1));
    sprite->setAnchorPoint({0, 0});
    // One texel becomes 4 × 4 pixels at the origin. The nearest filtering set by quadrants() keeps
    // the neighbouring red and white texels from bleeding into the green.
    sprite->setScale(4);
    scene->addChild(sprite);
    h.step();
    EXPECT_TRUE(regionNear(h.readScreen(), 0, 0, 4, 4, kGreen));
}

// Failure is reported by a null return, for a missing file, an unknown frame name and a null
// argument alike, so callers have to check before using the sprite. Sprite::create() without
// arguments is different: it gives a valid node that can join a scene and be stepped without a
// texture.
TEST_F(SpriteTest, MissingFilesAndFramesGiveNullAndALogLine) {
    LogCapture log;
    EXPECT_EQ(Sprite::create("/no/such/picture.png"), nullptr);
    EXPECT_TRUE(log.contains("Sprite: cannot load /no/such/picture.png"));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no-such-frame.png"), nullptr);
    EXPECT_TRUE(log.contains("Sprite: no sprite frame named no-such-frame.png"));
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    Sprite* empty = Sprite::create();   // no texture: a node that draws nothing
    ASSERT_NE(empty, nullptr);
    scene->addChild(empty);
    h.step();
    EXPECT_TRUE(regionNear(h.readScreen(), 0, 0, 32, 32, kBlack));
}

// An 8 × 6 picture, transparent except a 3 × 2 patch of six colours at (4, 1) from the top-left,
// and an atlas holding the patch trimmed (as is) and trimmed and turned 90° clockwise.
class AtlasFrames : public SpriteTest {
protected:
    // Red rises with x (40, 110, 180), blue falls with it (200, 140, 80) and green tells the rows
    // apart (60, 180). No two of the six pixels match, so a mirrored, turned or shifted patch
    // can't pass for the right one.
    static Color4B patch(int x, int y) {
        return {uint8_t(40 + 70 * x), uint8_t(60 + 120 * y), uint8_t(200 - 60 * x), 255};
    }
    void SetUp() override {
        SpriteTest::SetUp();
        Image untrimmed(8, 6);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) untrimmed.setPixel(4 + x, 1 + y, patch(x, y));
        ASSERT_TRUE(untrimmed.saveToFile(dir.file("untrimmed.png")));
        Image atlas(16, 8);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                // The upright copy takes columns 1 to 3 and rows 1 to 2. The turned one is 2 wide
                // and 3 high from (8, 2): shown (0, 0) is stored at (9, 2), shown (0, 1) at (8, 2)
                // and shown (2, 1) at (8, 4).
                atlas.setPixel(1 + x, 1 + y, patch(x, y));
                // Turned clockwise: shown (x, y) is stored at (h − 1 − y, x) from the frame's corner.
                atlas.setPixel(8 + (1 - y), 2 + x, patch(x, y));
            }
        ASSERT_TRUE(atlas.saveToFile(dir.file("atlas.png")));
        // offset: (sx + w/2 − W/2, H/2 − (sy + h/2)) = (4 + 1.5 − 4, 3 − (1 + 1)) = (1.5, 1)
        const std::string frame = "<key>offset</key><string>{1.5,1}</string>"
                                  "<key>sourceColorRect</key><string>{{4,1},{3,2}}</string>"
                                  "<key>sourceSize</key><string>{8,6}</string>";
        std::ofstream(dir.file("atlas.plist"))
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
            << "<key>plain.png</key><dict><key>frame</key><string>{{1,1},{3,2}}</string><key>rotated</key><false/>"
            << frame << "</dict>"
            << "<key>turned.png</key><dict><key>frame</key><string>{{8,2},{3,2}}</string><key>rotated</key><true/>"
            << frame << "</dict>"
            << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
            << "<key>textureFileName</key><string>atlas.png</string></dict></dict></plist>";
        // Registers both frames in the shared cache, where the tests look them up by name. It
        // comes last because the plist and the atlas it names must both be on disk.
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(dir.file("atlas.plist")));
    }
    RenderScratchDir dir;
};

// The untrimmed sprite serves as the reference, so no positions are worked out by hand: whatever
// it draws for a flip, the two atlas frames must draw as well. That catches an offset left
// unmirrored by a flip or applied along the stored axes of a turned frame.
TEST_F(AtlasFrames, TrimmedAndTurnedFramesLandWhereTheUntrimmedPictureWould) {
    struct Flip { bool x, y; };
    for (Flip flip : {Flip{false, false}, Flip{true, false}, Flip{false, true}, Flip{true, true}}) {
        // Takes away the three sprites of the previous flip, the last of which is still visible.
        scene->removeAllChildren();
        Sprite* sprites[3] = {Sprite::create(dir.file("untrimmed.png")), Sprite::createWithSpriteFrameName("plain.png"),
                              Sprite::createWithSpriteFrameName("turned.png")};
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(sprites[i], nullptr);
            EXPECT_EQ(sprites[i]->getContentSize(), Size(8, 6)) << i;
            // Linear filtering would mix each edge pixel with its neighbours, and those differ
            // between the atlas and the separate picture, so the screens could not match.
            sprites[i]->getTexture()->setAliasTexParameters();
            sprites[i]->setScale(1.5f * 2);   // 24 × 18: exact cells of 3 × 3 pixels
            // An anchor off the centre in x makes errors in the anchor's size visible: it must be
            // a share of the full 8 × 6 picture, not of the 3 × 2 patch. The left edge is 6 - 0.25
            // × 24 = 0 and the bottom 9 - 0.5 × 18 = 0, so the whole picture is on screen.
            sprites[i]->setAnchorPoint({0.25f, 0.5f});
            sprites[i]->setFlippedX(flip.x);
            sprites[i]->setFlippedY(flip.y);
            sprites[i]->setPosition(6, 9);
            sprites[i]->setVisible(false);
            scene->addChild(sprites[i]);
        }
        // One at a time at the same place: each must give exactly the untrimmed picture's pixels.
        Image expected;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) sprites[j]->setVisible(i == j);
            h.step();
            const Image screen = h.readScreen();
            // The first pass only records the reference. It must show something, since an
            // all-black one would also match two frames that failed to draw.
            if (i == 0) {
                expected = screen;
                // The patch is somewhere and is not the whole picture.
                EXPECT_FALSE(regionNear(screen, 0, 0, 32, 32, kBlack));
                continue;
            }
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    // getPixel() counts rows from the top and pixelNear() from the bottom, hence
                    // 31 - y. ASSERT stops at the first difference instead of reporting up to 1024
                    // of them.
                    const Color4B want = expected.getPixel(x, 31 - y);
                    ASSERT_TRUE(pixelNear(screen, x, y, want))
                        << (i == 1 ? "plain" : "turned") << " flip " << flip.x << flip.y;
                }
        }
    }
}

TEST_F(AtlasFrames, SpriteFramesAreSharedAndReusable) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isTextureRectRotated());
    engine::SpriteFrame* frame = sprite->getSpriteFrame();
    // The same pointer, not an equal copy: the sprite hands back the cached frame it was made
    // from.
    EXPECT_EQ(frame, engine::SpriteFrameCache::getInstance().getSpriteFrameByName("turned.png"));
    // A sprite of a plain texture makes a frame on demand, from which a copy can be made.
    Sprite* plain = Sprite::createWithTexture(quadrants(), Rect(0, 1, 1, 1));
    Sprite* copy = Sprite::createWithSpriteFrame(plain->getSpriteFrame());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTexture(), plain->getTexture());
    EXPECT_EQ(copy->getTextureRect(), plain->getTextureRect());
    // Changing the frame must also replace the rotated state; if that stayed behind, the upright
    // patch would be drawn turned.
    sprite->setSpriteFrame("plain.png");
    EXPECT_FALSE(sprite->isTextureRectRotated());
}

// The factors for one sprite. The name doubles as the texture key, so it must be unique among the
// cases.
struct ColourCase {
    const char* name;
    Color3B tint;
    uint8_t opacity;
    uint8_t parentOpacity;   // cascaded from a parent node
    Color4B texel;           // straight
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class SpriteColour : public SpriteTest, public ::testing::WithParamInterface<ColourCase> {};

// Over opaque black the result is texel × tint × opacity (premultiplied); alpha stays opaque.
TEST_P(SpriteColour, TintAndOpacityMultiplyThePremultipliedTexel) {
    const ColourCase& c = GetParam();
    auto* parent = engine::Node::create();
    // Lets the parent's opacity multiply into the sprite's displayed opacity, which is the value
    // the drawing has to use.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(c.parentOpacity);
    Sprite* sprite = Sprite::createWithTexture(solid(c.texel, c.name));
    ASSERT_NE(sprite, nullptr);
    sprite->setColor(c.tint);
    sprite->setOpacity(c.opacity);
    sprite->setAnchorPoint({0, 0});
    parent->addChild(sprite);
    scene->addChild(parent);
    h.step();
    const uint8_t a = sprite->getDisplayedOpacity();
    // Adding 127 before the integer division rounds to nearest. For 200 under 128 it is (25600 +
    // 127) / 255 = 100, and for 255 under 51 it is 51.
    EXPECT_EQ(a, uint8_t((c.opacity * c.parentOpacity + 127) / 255));
    const Color4B t = engine::premultiplied(c.texel), v = engine::premultipliedColor(c.tint, a);
    auto mul = [](int x, int y) { return x * y / 255.0; };
    auto channel = [&](int tc, int vc) { return uint8_t(std::lround(mul(tc, vc))); };
    // The tint is premultiplied with the displayed opacity and then multiplied by the
    // premultiplied texel. White at alpha 102 becomes (102, 102, 102), and a yellow tint leaves
    // (102, 102, 0). The black behind adds nothing to the colour.
    const Color4B expected{channel(t.r, v.r), channel(t.g, v.g), channel(t.b, v.b), 255};
    EXPECT_TRUE(regionNear(h.readScreen(), 0, 0, 4, 4, expected, 1)) << c.name;
}

// The first four cases vary one factor each, so a failure points at it. The fifth combines three:
// displayed opacity 100 turns the tint (0, 128, 255) into about (0, 50, 100). The last has a
// translucent texel, where skipping the premultiplication would give 255 instead of 102.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteColour,
    ::testing::Values(ColourCase{"plain", {255, 255, 255}, 255, 255, {200, 100, 50, 255}},
                      ColourCase{"tinted_red", {255, 0, 0}, 255, 255, {255, 255, 255, 255}},
                      ColourCase{"half_opacity", {255, 255, 255}, 128, 255, {255, 255, 255, 255}},
                      ColourCase{"cascaded_opacity", {255, 255, 255}, 255, 51, {255, 255, 255, 255}},
                      ColourCase{"tint_opacity_and_cascade", {0, 128, 255}, 200, 128, {255, 255, 255, 255}},
                      ColourCase{"translucent_texel_tinted", {255, 255, 0}, 255, 255, {255, 255, 255, 102}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteTest, OverlappingSpritesDrawInZOrderThenArrival) {
    // Each 4 × 4 texture is doubled and centred at (16, 16), so all the sprites cover pixels 12 to
    // 19 and the front one hides the rest completely.
    auto make = [&](Color4B c, const char* key, int z) {
        Sprite* s = Sprite::createWithTexture(solid(c, key));
        s->setPosition(16, 16);
        s->setScale(2);
        scene->addChild(s, z);
        return s;
    };
    // Red is added first and would lie at the back if order of arrival decided; its z of 1 has to
    // win over blue's 0 and green's -1.
    Sprite* red = make(kRed, "z-red", 1);
    Sprite* green = make(kGreen, "z-green", -1);
    make(kBlue, "z-blue", 0);
    h.step();
    EXPECT_TRUE(regionNear(h.readScreen(), 12, 12, 8, 8, kRed));
    green->setLocalZOrder(2);
    h.step();
    EXPECT_TRUE(regionNear(h.readScreen(), 12, 12, 8, 8, kGreen));
    // Red joined the scene before green, so the tie isn't settled by the order of addChild(): the
    // node whose z was set last counts as the later arrival.
    red->setLocalZOrder(2);   // equal z: the later arrival is in front
    h.step();
    EXPECT_TRUE(regionNear(h.readScreen(), 12, 12, 8, 8, kRed));
    // A half-transparent sprite on top lets the one below show through, in that order.
    Sprite* veil = make({255, 255, 255, 128}, "z-veil", 3);
    // At its own size the veil covers pixels 14 to 17 and leaves a rim of plain red. Under it, red
    // is 128 + 255 × 127 / 255 = 255, and green and blue are 128 + 0 = 128.
    veil->setScale(1);
    h.step();
    EXPECT_TRUE(regionNear(h.readScreen(), 14, 14, 4, 4, {255, 128, 128, 255}, 1));
    EXPECT_TRUE(regionNear(h.readScreen(), 12, 12, 2, 8, kRed));
}

TEST_F(SpriteTest, ARenderTextureShowsUprightThroughItsFlippedSprite) {
    engine::RenderTexture* canvas = engine::RenderTexture::create(32, 32);
    ASSERT_NE(canvas, nullptr);
    // OpenGL keeps the bottom row of a rendered texture first, while textures made from images
    // start with the top row. The flip makes up for that.
    EXPECT_TRUE(canvas->getSprite()->isFlippedY());
    // A red strip along the bottom and a green square at the top-left, drawn into the canvas.
    auto* strip = engine::LayerColor::create(kRed, 32, 4);
    auto* square = engine::LayerColor::create(kGreen, 4, 4);
    square->setPosition(0, 28);
    // The strip and the square are not in the scene; visiting them between this call and end()
    // sends them to the canvas instead of the screen. The clear is fully transparent, so the
    // untouched part lets the scene show through later.
    canvas->beginWithClear(0, 0, 0, 0);
    strip->visit();
    square->visit();
    canvas->end();
    const Image pixels = canvas->newImage();
    EXPECT_EQ(pixels.getPixel(0, 31), kRed);     // readback: top row first, the strip is last
    EXPECT_EQ(pixels.getPixel(0, 0), kGreen);
    // Shown at the screen's centre, the canvas covers the screen exactly and upright.
    canvas->setPosition(16, 16);
    scene->addChild(canvas);
    h.step();
    const Image screen = h.readScreen();
    EXPECT_TRUE(regionNear(screen, 0, 0, 32, 4, kRed));
    EXPECT_TRUE(regionNear(screen, 0, 28, 4, 4, kGreen));
    // The part of the canvas that was cleared and not painted: the scene's black shows through. A
    // canvas drawn upside down would have the red strip at the top and fail the two checks before
    // this.
    EXPECT_TRUE(regionNear(screen, 4, 4, 28, 24, kBlack));
}

TEST_F(SpriteTest, NodesVisitedIntoACanvasUseTheirOwnBlendFunctions) {
    engine::RenderTexture* canvas = engine::RenderTexture::create(16, 8);
    ASSERT_NE(canvas, nullptr);
    // The source is scaled by the alpha already in the canvas. Over the opaque mask, paint gives
    // blue × 1 + white × 0 = blue; over the cleared half it gives blue × 0 + 0, so the canvas
    // stays transparent.
    const engine::BlendFunc masked{GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    // The source adds nothing and the canvas keeps 1 - source alpha of itself. An opaque sprite
    // thus sets both colour and alpha to zero.
    const engine::BlendFunc erase{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};
    Sprite* mask = Sprite::createWithTexture(solid(kWhite, "mask", 8, 8));
    mask->setAnchorPoint({0, 0});   // the left half of the canvas
    Sprite* paint = Sprite::createWithTexture(solid(kWhite, "paint", 16, 8));
    paint->setAnchorPoint({0, 0});
    paint->setColor({0, 0, 255});
    paint->setBlendFunc(masked);
    Sprite* hole = Sprite::createWithTexture(solid(kWhite, "hole", 2, 2));
    hole->setAnchorPoint({0, 0});
    hole->setPosition(2, 2);
    hole->setBlendFunc(erase);
    // The order is part of the test. The mask lays down the alpha that paint reads, and the hole
    // comes last because it can remove only what is there. Drawing all three with one blend
    // function, or sorting them, would change the result.
    canvas->beginWithClear(0, 0, 0, 0);
    mask->visit();
    paint->visit();
    hole->visit();
    canvas->end();
    const Image image = canvas->newImage();
    // The mask's 8 × 8 area is sampled around the hole at (2, 2): its upper half here, then the
    // block to the right of the hole.
    EXPECT_TRUE(regionNear(image, 0, 4, 8, 4, kBlue));
    EXPECT_TRUE(regionNear(image, 4, 0, 4, 4, kBlue));
    EXPECT_TRUE(regionNear(image, 2, 2, 2, 2, {0, 0, 0, 0}));   // punched out
    EXPECT_TRUE(regionNear(image, 8, 0, 8, 8, {0, 0, 0, 0}));   // outside the mask: nothing
}
