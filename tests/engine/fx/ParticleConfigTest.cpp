// Reading particle property lists: every gravity-mode key, the defaults and fallbacks, radius mode,
// texture names beside the plist, and text that is not a plist.
#include <gtest/gtest.h>

#include <string>

#include "engine/fx/ParticleConfig.h"
#include "tests/support/LogCapture.h"

using engine::ParticleConfig;

namespace {

// Feeds small property lists to ParticleConfig::parse and checks the fields that come back. The
// helper wraps a body in the XML head and one dict, so a test writes only keys and values. The
// second argument of parse is the plist's own path: the texture name is joined to its folder, and
// log lines quote it. A readable dict gives a config even when a single value is unusable, with
// the default in its place or a clamp, and a log line. Text without a complete dict gives an empty
// result.
std::string plist(const std::string& body) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>)" + body + "</dict></plist>";
}

// From the lifespan to the rotation, each value differs from its variance, so reading one into the
// other's field fails the test. The emission rate of 160 also differs from the fallback of 40 /
// 0.8 = 50, which proves that the key itself was read.
const char* kGravityKeys = R"(
  <key>maxParticles</key><integer>40</integer>
  <key>duration</key><real>0.25</real>
  <key>emissionRate</key><real>160</real>
  <key>particleLifespan</key><real>0.8</real>
  <key>particleLifespanVariance</key><real>0.1</real>
  <key>angle</key><real>45</real>
  <key>angleVariance</key><real>180</real>
  <key>speed</key><real>120</real>
  <key>speedVariance</key><real>30</real>
  <key>sourcePositionx</key><real>160</real>
  <key>sourcePositiony</key><real>240</real>
  <key>sourcePositionVariancex</key><real>4</real>
  <key>sourcePositionVariancey</key><real>6</real>
  <key>gravityx</key><real>0</real>
  <key>gravityy</key><real>-200</real>
  <key>radialAcceleration</key><real>-10</real>
  <key>radialAccelVariance</key><real>2</real>
  <key>tangentialAcceleration</key><real>5</real>
  <key>tangentialAccelVariance</key><real>1</real>
  <key>startParticleSize</key><real>32</real>
  <key>startParticleSizeVariance</key><real>8</real>
  <key>finishParticleSize</key><real>4</real>
  <key>finishParticleSizeVariance</key><real>2</real>
  <key>rotationStart</key><real>10</real>
  <key>rotationStartVariance</key><real>20</real>
  <key>rotationEnd</key><real>180</real>
  <key>rotationEndVariance</key><real>30</real>
  <key>startColorRed</key><real>1</real>
  <key>startColorGreen</key><real>0.5</real>
  <key>startColorBlue</key><real>0.25</real>
  <key>startColorAlpha</key><real>1</real>
  <key>startColorVarianceRed</key><real>0.1</real>
  <key>startColorVarianceGreen</key><real>0.2</real>
  <key>startColorVarianceBlue</key><real>0.3</real>
  <key>startColorVarianceAlpha</key><real>0</real>
  <key>finishColorRed</key><real>0</real>
  <key>finishColorGreen</key><real>0</real>
  <key>finishColorBlue</key><real>1</real>
  <key>finishColorAlpha</key><real>0</real>
  <key>finishColorVarianceRed</key><real>0.05</real>
  <key>finishColorVarianceGreen</key><real>0</real>
  <key>finishColorVarianceBlue</key><real>0</real>
  <key>finishColorVarianceAlpha</key><real>0.5</real>
  <key>blendFuncSource</key><integer>770</integer>
  <key>blendFuncDestination</key><integer>1</integer>
  <key>emitterType</key><real>0</real>
  <key>textureFileName</key><string>particle-star.png</string>
)";

}  // namespace

TEST(ParticleConfig, ReadsTheGravityModeKeys) {
    const auto c = ParticleConfig::parse(plist(kGravityKeys), "drawing/particle-effect.plist");
    ASSERT_TRUE(c);
    // The mode is written as a real here and as an integer in RadiusMode; both spellings of the
    // number have to be accepted.
    EXPECT_EQ(c->mode, ParticleConfig::EmitterMode::Gravity);
    EXPECT_EQ(c->maxParticles, 40);
    EXPECT_FLOAT_EQ(c->duration, 0.25f);
    EXPECT_FLOAT_EQ(c->emissionRate, 160);
    EXPECT_FLOAT_EQ(c->life, 0.8f);
    EXPECT_FLOAT_EQ(c->lifeVar, 0.1f);
    EXPECT_FLOAT_EQ(c->angle, 45);
    EXPECT_FLOAT_EQ(c->angleVar, 180);
    EXPECT_FLOAT_EQ(c->speed, 120);
    EXPECT_FLOAT_EQ(c->speedVar, 30);
    EXPECT_EQ(c->sourcePosition, (engine::Vec2{160, 240}));
    EXPECT_EQ(c->sourcePositionVar, (engine::Vec2{4, 6}));
    EXPECT_EQ(c->gravity, (engine::Vec2{0, -200}));
    EXPECT_FLOAT_EQ(c->radialAccel, -10);
    EXPECT_FLOAT_EQ(c->radialAccelVar, 2);
    EXPECT_FLOAT_EQ(c->tangentialAccel, 5);
    EXPECT_FLOAT_EQ(c->tangentialAccelVar, 1);
    EXPECT_FLOAT_EQ(c->startSize, 32);
    EXPECT_FLOAT_EQ(c->startSizeVar, 8);
    EXPECT_FLOAT_EQ(c->endSize, 4);
    EXPECT_FLOAT_EQ(c->endSizeVar, 2);
    EXPECT_FLOAT_EQ(c->startSpin, 10);
    EXPECT_FLOAT_EQ(c->startSpinVar, 20);
    EXPECT_FLOAT_EQ(c->endSpin, 180);
    EXPECT_FLOAT_EQ(c->endSpinVar, 30);
    EXPECT_EQ(c->startColor, (engine::Color4F{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(c->startColorVar, (engine::Color4F{0.1f, 0.2f, 0.3f, 0}));
    EXPECT_EQ(c->endColor, (engine::Color4F{0, 0, 1, 0}));
    EXPECT_EQ(c->endColorVar, (engine::Color4F{0.05f, 0, 0, 0.5f}));
    EXPECT_EQ(c->blendSrc, 770u);
    EXPECT_EQ(c->blendDst, 1u);
    // The file name replaces the last part of the plist's path: "drawing/particle-effect.plist"
    // with "particle-star.png" gives a path in the same folder.
    EXPECT_EQ(c->texturePath, "drawing/particle-star.png");
}

TEST(ParticleConfig, DefaultsWhenKeysAreAbsent) {
    // Both keys are needed for the derived rate: 30 particles living 1.5 s each are kept up by 30
    // / 1.5 = 20 births a second.
    const auto c = ParticleConfig::parse(plist("<key>maxParticles</key><integer>30</integer>"
                                               "<key>particleLifespan</key><real>1.5</real>"),
                                         "fx.plist");
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->emissionRate, 20);  // maxParticles / particleLifespan
    // A negative duration means that emission has no end; the emitter tests rely on -1 in this
    // sense.
    EXPECT_FLOAT_EQ(c->duration, -1);
    // Not a real size but a mark that the particle keeps its start size for life.
    EXPECT_FLOAT_EQ(c->endSize, -1);
    EXPECT_EQ(c->blendSrc, 1u);
    // 0x0303 is 771 in the decimal form a plist uses. With a source of 1 it makes the blend pair
    // for premultiplied colour.
    EXPECT_EQ(c->blendDst, 0x0303u);
    EXPECT_EQ(c->startColor, (engine::Color4F{1, 1, 1, 1}));
    // With no colour keys a particle keeps one colour from birth to death.
    EXPECT_EQ(c->endColor, c->startColor);
    EXPECT_EQ(c->texturePath, "");
}

// The variance keys have a short spelling, used in kGravityKeys, and this long one; both must end
// in the same field. A number may also come as a string with spaces around it, so " 4.5 " reads as
// 4.5. The boolean key has no text inside its element, and the list must still parse with it
// present.
TEST(ParticleConfig, LongVarianceSpellingsAndNumbersAsText) {
    const auto c = ParticleConfig::parse(plist("<key>radialAccelerationVariance</key><real>3</real>"
                                               "<key>tangentialAccelerationVariance</key><string> 4.5 </string>"
                                               "<key>yCoordFlipped</key><true/>"),
                                         "fx.plist");
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->radialAccelVar, 3);
    EXPECT_FLOAT_EQ(c->tangentialAccelVar, 4.5f);
}

// The larger radius is where a particle starts and the smaller where it ends, so maxRadius goes to
// startRadius and minRadius to endRadius: here from 50 at birth to 10 at death.
TEST(ParticleConfig, RadiusMode) {
    const auto c = ParticleConfig::parse(plist("<key>emitterType</key><integer>1</integer>"
                                               "<key>maxRadius</key><real>50</real><key>maxRadiusVariance</key><real>5</real>"
                                               "<key>minRadius</key><real>10</real><key>minRadiusVariance</key><real>1</real>"
                                               "<key>rotatePerSecond</key><real>90</real>"
                                               "<key>rotatePerSecondVariance</key><real>9</real>"),
                                         "fx.plist");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->mode, ParticleConfig::EmitterMode::Radius);
    EXPECT_FLOAT_EQ(c->startRadius, 50);
    EXPECT_FLOAT_EQ(c->startRadiusVar, 5);
    EXPECT_FLOAT_EQ(c->endRadius, 10);
    EXPECT_FLOAT_EQ(c->endRadiusVar, 1);
    EXPECT_FLOAT_EQ(c->rotatePerSecond, 90);
    EXPECT_FLOAT_EQ(c->rotatePerSecondVar, 9);
}

// Each row has one bad key in an otherwise bare dict. All other fields then hold their defaults,
// which is why one set of checks can serve every row.
TEST(ParticleConfig, UnusableValuesFallBackWithALogLine) {
    struct Case {
        const char* name;
        std::string body;
        const char* logFragment;
    };
    // The two odd speeds need more than a check that the text is a number: "inf" is accepted by
    // the usual text conversions, and 1e30 fits in a float, whose largest value is about 3.4e38.
    // Finiteness and size must both be tested.
    const Case cases[] = {
        {"unknown emitter type", "<key>emitterType</key><integer>7</integer>", "emitterType 7 is not supported"},
        {"not a number", "<key>speed</key><string>fast</string>", "\"speed\" is not a usable number"},
        {"infinite", "<key>speed</key><real>inf</real>", "\"speed\" is not a usable number"},
        {"huge", "<key>speed</key><real>1e30</real>", "\"speed\" is not a usable number"},
        {"too many particles", "<key>maxParticles</key><integer>5000000</integer>", "clamped to 10000"},
        {"not a blend factor", "<key>blendFuncSource</key><integer>12345</integer>", "not a pair of GL blend factors"},
        {"absolute texture", "<key>textureFileName</key><string>/etc/passwd</string>", "not a name inside the plist's folder"},
        {"escaping texture", "<key>textureFileName</key><string>../../x.png</string>", "not a name inside the plist's folder"},
        {"embedded image", "<key>textureImageData</key><string>H4sIAAAA</string>", "textureImageData is not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row, made before the parse, so that a line logged by an earlier
        // row cannot satisfy this one.
        testing_support::LogCapture log;
        const auto config = ParticleConfig::parse(plist(c.body), "fx/a.plist");
        // One bad value must not cost the whole effect. The assertion also guards the dereferences
        // below.
        ASSERT_TRUE(config);
        EXPECT_TRUE(log.contains(c.logFragment));
        EXPECT_TRUE(log.contains("ParticleSystem: \"fx/a.plist\""));
        EXPECT_EQ(config->mode, ParticleConfig::EmitterMode::Gravity);
        EXPECT_FLOAT_EQ(config->speed, 0);
        // The row asking for 5000000 is cut to the limit instead of going back to the default; the
        // other rows check that the default is within the limit too.
        EXPECT_LE(config->maxParticles, ParticleConfig::kMaxParticlesLimit);
        EXPECT_EQ(config->blendSrc, 1u);
        // A texture name must stay inside the plist's folder, so a rooted path and one that climbs
        // out with ".." are both dropped, and embedded image data is no substitute. The config
        // then names no texture.
        EXPECT_EQ(config->texturePath, "");
    }
}

// The third text is well-formed XML with an array where the dict should be. The last one breaks
// off after a key, and what was read up to there must not come back as a partial config.
TEST(ParticleConfig, TextThatIsNotAPlistGivesNothing) {
    const char* cases[] = {"", "not xml at all", "<plist><array/></plist>", "<plist><dict><key>a</key>"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        testing_support::LogCapture log;
        EXPECT_FALSE(ParticleConfig::parse(text, "bad.plist"));
        EXPECT_TRUE(log.contains("ParticleSystem: \"bad.plist\""));
    }
}
