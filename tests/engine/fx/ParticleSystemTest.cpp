// The particle node: loading a plist with its texture, drawing squares with premultiplied colour
// and the file's blend, the three position types, scale, and removal when finished.
#include "engine/fx/ParticleSystem.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "tests/engine/core/EngineTestSupport.h"
#include "tests/support/GLHarness.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using testing_support::GLHarness;
using testing_support::pixelNear;
using testing_support::RenderScratchDir;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kClear{0, 0, 0, 0};

// One particle that never moves or dies: an 8-point red square at the emitter.
std::string plist(const std::string& extra = "") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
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
  <key>textureFileName</key><string>white.png</string>)" + extra + "</dict></plist>";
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
    Image draw(Node* node) {
        gl.renderer().clear({0, 0, 0, 0});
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

TEST_F(ParticleSystemDrawTest, MissingOrBrokenFilesGiveNull) {
    testing_support::LogCapture log;
    EXPECT_EQ(ParticleSystemQuad::create(dir.file("none.plist")), nullptr);
    EXPECT_TRUE(log.contains("ParticleSystem: "));
    EXPECT_EQ(load("<plist><dict>"), nullptr);
    // A texture that cannot be loaded leaves solid squares.
    ParticleSystemQuad* solid = load(plist("<key>textureFileName</key><string>missing.png</string>"));
    ASSERT_NE(solid, nullptr);
}

TEST_F(ParticleSystemDrawTest, DrawsEachParticleAsATintedSquare) {
    ASSERT_TRUE(gl.ok());
    ParticleSystemQuad* system = load(plist());
    system->setPosition(32, 32);
    system->update(0.1f);
    ASSERT_EQ(system->getParticleCount(), 1u);
    const Image screen = draw(system);  // x 28..36, y 28..36
    EXPECT_TRUE(pixelNear(screen, 32, 32, kRed));
    EXPECT_TRUE(pixelNear(screen, 28, 35, kRed));
    EXPECT_TRUE(pixelNear(screen, 37, 32, kClear));
    EXPECT_TRUE(pixelNear(screen, 32, 26, kClear));

    system->setScale(2);  // x 24..40
    const Image scaled = draw(system);
    EXPECT_TRUE(pixelNear(scaled, 38, 32, kRed));
    EXPECT_TRUE(pixelNear(scaled, 41, 32, kClear));
}

TEST_F(ParticleSystemDrawTest, ColoursSetByTheGameAndTheFilesBlend) {
    ASSERT_TRUE(gl.ok());
    struct Case {
        const char* name;
        const char* blend;
        Color4F start;
        Color4B expected;
    };
    const Case cases[] = {
        {"game colour", "", {0, 0, 1, 1}, {0, 0, 255, 255}},
        {"half alpha, premultiplied blend", "", {1, 1, 1, 0.5f}, {128, 128, 128, 128}},
        // GL_SRC_ALPHA over premultiplied texels is drawn as GL_ONE: the same half-transparent white.
        {"half alpha, straight-alpha blend from the file",
         "<key>blendFuncSource</key><integer>770</integer>", {1, 1, 1, 0.5f}, {128, 128, 128, 128}},
        {"additive", "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>",
         {0, 1, 0, 1}, {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys given later win nothing: the first value of a key counts, so put the blend first.
        const std::string text = plist();
        const std::string withBlend = std::string(c.blend).empty()
                                          ? text
                                          : text.substr(0, text.find("<dict>") + 6) + c.blend + text.substr(text.find("<dict>") + 6);
        ParticleSystemQuad* system = load(withBlend);
        ASSERT_NE(system, nullptr);
        system->setStartColor(c.start);
        system->setEndColor(c.start);
        system->setStartColorVar({0, 0, 0, 0});
        system->setEndColorVar({0, 0, 0, 0});
        system->setPosition(32, 32);
        system->update(0.1f);
        EXPECT_TRUE(pixelNear(draw(system), 32, 32, c.expected, 1));
    }
}

TEST_F(ParticleSystemDrawTest, PositionTypesDecideWhoCarriesTheParticles) {
    ASSERT_TRUE(gl.ok());
    struct Case {
        const char* name;
        ParticleSystem::PositionType type;
        bool moveParent;        // move the parent instead of the system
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
        system->update(0.1f);  // born at (16, 16)
        if (c.moveParent) parent->setPosition(32, 32); else system->setPosition(48, 48);
        const Image screen = draw(parent);
        EXPECT_TRUE(pixelNear(screen, static_cast<int>(c.expectedRed.x), static_cast<int>(c.expectedRed.y), kRed));
        EXPECT_TRUE(pixelNear(screen, static_cast<int>(c.expectedClear.x), static_cast<int>(c.expectedClear.y), kClear));
    }
}

class ParticleSystemUpdateTest : public engine_test::DirectorTest {};

TEST_F(ParticleSystemUpdateTest, RemovesItselfWhenFinishedOnlyIfAsked) {
    ParticleConfig config;
    config.maxParticles = 10;
    config.emissionRate = 20;
    config.duration = 0.25f;
    config.life = 0.5f;
    engine::Scene* scene = runScene();
    RefPtr<ParticleSystemQuad> removing = ParticleSystemQuad::createWithConfig(config);
    RefPtr<ParticleSystemQuad> staying = ParticleSystemQuad::createWithConfig(config);
    removing->setAutoRemoveOnFinish(true);
    scene->addChild(removing);
    scene->addChild(staying);
    step(4, 0.125f);
    EXPECT_GT(removing->getParticleCount(), 0u);
    EXPECT_FALSE(removing->isActive());
    EXPECT_EQ(removing->getParent(), scene);
    step(6, 0.125f);  // past duration + life
    EXPECT_EQ(removing->getParticleCount(), 0u);
    EXPECT_EQ(removing->getParent(), nullptr);
    EXPECT_EQ(staying->getParent(), scene);
    EXPECT_EQ(staying->getParticleCount(), 0u);

    staying->resetSystem();  // a finished system can play again
    step(2, 0.125f);
    EXPECT_GT(staying->getParticleCount(), 0u);
}
