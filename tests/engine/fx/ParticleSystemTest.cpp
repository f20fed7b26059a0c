// The particle node: loading a plist with its texture, drawing squares with premultiplied colour
// and the file's blend, a replaced texture, the three position types, scale, counts over time
// through the director, and removal when finished.
#include "engine/fx/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "tests/engine/core/EngineTestSupport.h"
#include "tests/support/GLHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using testing_support::GLHarness;
using testing_support::pixelNear;
using testing_support::regionNear;
using testing_support::RenderScratchDir;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kClear{0, 0, 0, 0};

// One particle that never moves or dies: an 8-point red square at the emitter. `first` goes at the
// top of the dictionary, where it wins over the keys below (the first value of a key counts).
std::string plist(const std::string& texture = "white.png", const std::string& first = "") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>)" + first + R"(
  <key>maxParticles</key><integer>1</integer>
  <key>emissionRate</key><real>1000</real>
  <key>duration</key><real>-1</real>
  <key>particleLifespan</key><real>100</real>
  <key>startParticleSize</key><real>8</real>
  <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0</real>
  <key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>
  <key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0</real>
  <key>finishColorBlue</key><real>0</real><key>finishColorAlpha</key><real>1</real>
  <key>blendFuncSource</key><integer>1</integer>
  <key>blendFuncDestination</key><integer>771</integer>
  <key>sourcePositionx</key><real>5</real><key>sourcePositiony</key><real>6</real>
  <key>textureFileName</key><string>)" + texture + "</string></dict></plist>";
}

void setColour(ParticleSystem* system, const Color4F& c) {
    system->setStartColor(c);
    system->setEndColor(c);
    system->setStartColorVar({0, 0, 0, 0});
    system->setEndColorVar({0, 0, 0, 0});
}

class ParticleSystemDrawTest : public engine_test::AutoreleaseTest {
protected:
    void SetUp() override {
        Image white(4, 4);
        white.fill(Color4B::WHITE);
        ASSERT_TRUE(white.saveToFile(dir.file("white.png")));
    }
    ParticleSystemQuad* load(const std::string& text) {
        const std::string path = dir.file("fx.plist");
        EXPECT_TRUE(FileUtils::getInstance()->writeStringToFile(text, path));
        return ParticleSystemQuad::create(path);
    }
    Image draw(Node* node, const Color4F& background = {0, 0, 0, 0}) {
        gl.renderer().clear(background);
        node->visit(gl.renderer(), AffineTransform::identity(), 0);
        return gl.readScreen();
    }

    GLHarness gl{64, 64};
    RenderScratchDir dir;
};

}  // namespace

TEST_F(ParticleSystemDrawTest, LoadsThePlistWithItsTexture) {
    ASSERT_TRUE(gl.ok());
    ParticleSystemQuad* system = load(plist());
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getPosition(), (Vec2{5, 6}));  // the file's source position
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemDrawTest, MissingFilesGiveNullAndAMissingTextureDrawsSolidSquares) {
    ASSERT_TRUE(gl.ok());
    testing_support::LogCapture log;
    EXPECT_EQ(ParticleSystemQuad::create(dir.file("none.plist")), nullptr);
    EXPECT_TRUE(log.contains("ParticleSystem: "));
    EXPECT_EQ(load("<plist><dict>"), nullptr);

    ParticleSystemQuad* solid = load(plist("missing.png"));
    ASSERT_NE(solid, nullptr);
    EXPECT_TRUE(log.contains("could not be loaded"));
    EXPECT_EQ(solid->getTexture(), nullptr);
    solid->setPosition(32, 32);
    solid->update(0.1f);
    EXPECT_TRUE(regionNear(draw(solid), 29, 29, 6, 6, kRed));
}

TEST_F(ParticleSystemDrawTest, DrawsEachParticleAsATintedSquare) {
    ASSERT_TRUE(gl.ok());
    ParticleSystemQuad* system = load(plist());
    system->setPosition(32, 32);
    system->update(0.1f);
    ASSERT_EQ(system->getParticleCount(), 1u);
    const Image screen = draw(system);  // x 28..36, y 28..36
    EXPECT_TRUE(regionNear(screen, 28, 28, 8, 8, kRed));
    EXPECT_TRUE(pixelNear(screen, 36, 32, kClear));
    EXPECT_TRUE(pixelNear(screen, 27, 32, kClear));
    EXPECT_TRUE(pixelNear(screen, 32, 36, kClear));
    EXPECT_TRUE(pixelNear(screen, 32, 27, kClear));

    system->setScale(2);  // the square and its place around the emitter: x 24..40
    const Image scaled = draw(system);
    EXPECT_TRUE(regionNear(scaled, 24, 24, 16, 16, kRed));
    EXPECT_TRUE(pixelNear(scaled, 40, 32, kClear));
    EXPECT_TRUE(pixelNear(scaled, 23, 32, kClear));
}

TEST_F(ParticleSystemDrawTest, ColoursSetByTheGameAndTheFilesBlend) {
    ASSERT_TRUE(gl.ok());
    // Over a blue background, so that each blend function gives its own result.
    const Color4F blue{0, 0, 1, 1};
    const std::string straightOver = "<key>blendFuncSource</key><integer>770</integer>";
    const std::string additive =
        "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>";
    struct Case {
        const char* name;
        std::string blend;
        Color4F colour;
        Color4B expected;
    };
    const Case cases[] = {
        {"opaque game colour", "", {0, 1, 0, 1}, {0, 255, 0, 255}},
        {"half alpha, premultiplied over", "", {1, 1, 1, 0.5f}, {128, 128, 255, 255}},
        // GL_SRC_ALPHA over premultiplied texels is drawn as GL_ONE: the same look, not darker.
        {"half alpha, straight-alpha over from the file", straightOver, {1, 1, 1, 0.5f}, {128, 128, 255, 255}},
        {"half alpha, additive", additive, {0, 1, 0, 0.5f}, {0, 128, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystemQuad* system = load(plist("white.png", c.blend));
        ASSERT_NE(system, nullptr);
        setColour(system, c.colour);
        system->setPosition(32, 32);
        system->update(0.1f);
        const Image screen = draw(system, blue);
        EXPECT_TRUE(pixelNear(screen, 32, 32, c.expected, 1));
        EXPECT_TRUE(pixelNear(screen, 10, 10, {0, 0, 255, 255}));
    }
}

TEST_F(ParticleSystemDrawTest, TheTextureCanBeReplaced) {
    ASSERT_TRUE(gl.ok());
    Image star(4, 4);
    star.fill({0, 255, 0, 128});  // straight; premultiplied on upload to (0, 128, 0, 128)
    Texture2D* replacement = TextureCache::getInstance().addImage(star, "star");
    ASSERT_NE(replacement, nullptr);

    ParticleSystemQuad* system = load(plist());
    setColour(system, {1, 1, 1, 1});
    system->setPosition(32, 32);
    system->update(0.1f);  // born with the file's texture, drawn with whichever is set now
    system->setTexture(replacement);
    EXPECT_EQ(system->getTexture(), replacement);
    EXPECT_TRUE(pixelNear(draw(system), 32, 32, {0, 128, 0, 128}, 1));

    system->setColor({255, 0, 255});  // the node's tint multiplies too
    EXPECT_TRUE(pixelNear(draw(system), 32, 32, {0, 0, 0, 128}, 1));
}

TEST_F(ParticleSystemDrawTest, PositionTypesDecideWhoCarriesTheParticles) {
    ASSERT_TRUE(gl.ok());
    struct Case {
        const char* name;
        ParticleSystem::PositionType type;
        bool moveParent;  // move the parent instead of the system
        Vec2 expectedRed, expectedClear;
    };
    using PT = ParticleSystem::PositionType;
    const Case cases[] = {
        {"grouped follows the node", PT::GROUPED, false, {48, 48}, {16, 16}},
        {"relative stays when the node moves", PT::RELATIVE, false, {16, 16}, {48, 48}},
        {"relative follows the parent", PT::RELATIVE, true, {48, 48}, {16, 16}},
        {"free stays when the node moves", PT::FREE, false, {16, 16}, {48, 48}},
        {"free stays when the parent moves", PT::FREE, true, {16, 16}, {48, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        ParticleSystemQuad* system = load(plist());
        parent->addChild(system);
        system->setPositionType(c.type);
        system->setPosition(16, 16);
        parent->visit(gl.renderer(), AffineTransform::identity(), 0);  // transforms as drawn
        system->update(0.1f);                                          // born at (16, 16)
        if (c.moveParent) parent->setPosition(32, 32);
        else system->setPosition(48, 48);
        const Image screen = draw(parent);
        EXPECT_TRUE(pixelNear(screen, static_cast<int>(c.expectedRed.x), static_cast<int>(c.expectedRed.y), kRed));
        EXPECT_TRUE(
            pixelNear(screen, static_cast<int>(c.expectedClear.x), static_cast<int>(c.expectedClear.y), kClear));
    }
}

namespace {

// 20 particles a second for 0.25 s, each living 0.5 s: two are born in the first 0.125 s step,
// three in the second, and they die 0.5 s after their birth step.
ParticleConfig shortBurst() {
    ParticleConfig config;
    config.maxParticles = 10;
    config.emissionRate = 20;
    config.duration = 0.25f;
    config.life = 0.5f;
    return config;
}

class ParticleSystemUpdateTest : public engine_test::DirectorTest {};

}  // namespace

TEST_F(ParticleSystemUpdateTest, CountsOverTimeFollowTheDirectorsSteps) {
    engine::Scene* scene = runScene();
    RefPtr<ParticleSystemQuad> system = ParticleSystemQuad::createWithConfig(shortBurst());
    RefPtr<ParticleSystemQuad> offStage = ParticleSystemQuad::createWithConfig(shortBurst());
    scene->addChild(system);
    struct Expect {
        double time;
        size_t count;
        bool active;
    };
    const Expect expects[] = {{0.125, 2, true}, {0.25, 5, false}, {0.5, 5, false},
                              {0.625, 3, false}, {0.75, 0, false}, {1.0, 0, false}};
    double time = 0;
    for (const Expect& e : expects) {
        while (time < e.time) {
            step(1, 0.125f);
            time += 0.125;
        }
        SCOPED_TRACE("at " + std::to_string(e.time) + " s");
        EXPECT_EQ(system->getParticleCount(), e.count);
        EXPECT_EQ(system->isActive(), e.active);
    }
    EXPECT_EQ(system->getParent(), scene);  // not asked to remove itself
    EXPECT_EQ(offStage->getParticleCount(), 0u);  // only a node on the stage is stepped

    system->resetSystem();  // a finished system can play again
    step(2, 0.125f);
    EXPECT_EQ(system->getParticleCount(), 5u);
}

TEST_F(ParticleSystemUpdateTest, RemovesItselfWhenFinishedOnlyIfAsked) {
    engine::Scene* scene = runScene();
    RefPtr<ParticleSystemQuad> removing = ParticleSystemQuad::createWithConfig(shortBurst());
    RefPtr<ParticleSystemQuad> staying = ParticleSystemQuad::createWithConfig(shortBurst());
    removing->setAutoRemoveOnFinish(true);
    scene->addChild(removing);
    scene->addChild(staying);
    step(5, 0.125f);  // emission over, three particles left
    EXPECT_EQ(removing->getParticleCount(), 3u);
    EXPECT_EQ(removing->getParent(), scene);
    step(1, 0.125f);  // the last particle dies: the system leaves in the same step
    EXPECT_EQ(removing->getParticleCount(), 0u);
    EXPECT_EQ(removing->getParent(), nullptr);
    EXPECT_FALSE(removing->isRunning());
    EXPECT_EQ(staying->getParent(), scene);
    EXPECT_EQ(staying->getParticleCount(), 0u);
}

namespace {

// A small round light, white in the middle fading out to the edge (straight alpha).
Image softDot(int side) {
    Image image(side, side);
    const float r = side * 0.5f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            const float d = std::sqrt(dx * dx + dy * dy) / r;
            const float a = d >= 1 ? 0 : 1 - d * d;
            image.setPixel(x, y, {255, 255, 255, static_cast<uint8_t>(a * 255)});
        }
    return image;
}

}  // namespace

// The drawing page's use: a burst from a file, its texture replaced, coloured by the game, carried
// by its node, scaled, and gone when it is over.
TEST(ParticleSystemOnStage, ABurstLikeTheDrawingPagesIsDrawnAroundItsPointAndLeaves) {
    testing_support::SceneHarness stage(96, 64);
    ASSERT_TRUE(stage.ok());
    RenderScratchDir dir;
    const std::string path = dir.file("burst.plist");
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(R"(<plist version="1.0"><dict>
      <key>maxParticles</key><integer>40</integer>
      <key>duration</key><real>0.1</real>
      <key>emissionRate</key><real>400</real>
      <key>particleLifespan</key><real>0.5</real>
      <key>angle</key><real>90</real><key>angleVariance</key><real>180</real>
      <key>speed</key><real>60</real><key>speedVariance</key><real>20</real>
      <key>startParticleSize</key><real>14</real><key>finishParticleSize</key><real>4</real>
      <key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
    </dict></plist>)", path));

    engine::Scene* scene = engine::Scene::create();
    stage.run(scene);
    RefPtr<ParticleSystemQuad> burst = ParticleSystemQuad::create(path);
    ASSERT_NE(burst, nullptr);
    burst->setTexture(TextureCache::getInstance().addImage(softDot(16), "dot"));
    const Color4F orange{1, 0.5f, 0, 1};
    setColour(burst, orange);
    burst->setPositionType(ParticleSystem::PositionType::GROUPED);
    burst->setScale(0.5f);
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(30, 32);
    scene->addChild(burst, 202);

    stage.step(12, 1 / 60.0f);  // 0.2 s: every particle is born and has moved up to 16 points
    burst->setPosition(60, 32);   // grouped: the whole burst moves with its node
    stage.step();
    const Image screen = stage.readScreen();
    // Half scale: within 0.5 × (80 · 0.2 + 7) ≈ 12 points of the node. Nothing is left at the old place.
    int lit = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) {
            const Color4B p = screen.getPixel(x, 63 - y);
            if (p.r == 0 && p.g == 0 && p.b == 0) continue;
            const bool near = std::abs(x - 60) <= 13 && std::abs(y - 32) <= 13;
            EXPECT_TRUE(near) << "light at " << x << ", " << y;
            if (!near) return;
            EXPECT_EQ(p.b, 0);  // orange: no blue, green half of red (additive, so only while unsaturated)
            if (p.r < 250) {
                EXPECT_NEAR(p.g, p.r / 2, 3) << "at " << x << ", " << y;
            }
            ++lit;
        }
    EXPECT_GT(lit, 40);

    stage.advance(0.5f);
    EXPECT_EQ(burst->getParent(), nullptr);  // removed itself
    EXPECT_TRUE(regionNear(stage.readScreen(), 0, 0, 96, 64, {0, 0, 0, 255}));
}
