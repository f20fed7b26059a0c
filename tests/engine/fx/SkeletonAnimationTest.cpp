// The skeleton node: loading through the file utilities (load errors throw), drawing region
// attachments with slot colours and the node's tint, counter-clockwise bone angles on screen, the
// bounding box in parent space, and events through the node's scheduled update.
#include "engine/fx/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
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

// A 32 × 16 page: "box" (20 × 10 at the top-left) opaque red, the rest transparent.
// The "box" attachment is centred 10 units right of the root bone, so it covers x 0..20, y −5..5
// of the skeleton; "turn" holds the root turned 90° counter-clockwise, which moves it above;
// "slide" moves the root from x 0 to x 20 in 1 s.
const char* kAtlas = "page.png\nsize: 32,16\nfilter: Nearest,Nearest\nbox\n  xy: 0, 0\n  size: 20, 10\n";
const char* kJson = R"({
  "bones": [{ "name": "root" }],
  "slots": [{ "name": "box", "bone": "root", "attachment": "box" }],
  "skins": { "default": { "box": { "box": { "x": 10, "width": 20, "height": 10 } } } },
  "events": { "sound": {}, "end": {} },
  "animations": {
    "fade": {
      "slots": { "box": { "color": [ { "time": 0, "color": "ffffffff" }, { "time": 1, "color": "ffffff00" } ] } },
      "events": [ { "time": 0.5, "name": "sound", "string": "pop" }, { "time": 1, "name": "end" } ]
    },
    "turn": { "bones": { "root": { "rotate": [ { "time": 0, "angle": 90 } ] } } },
    "slide": { "bones": { "root": { "translate": [ { "time": 0, "x": 0 }, { "time": 1, "x": 20 } ] } } }
  }
})";

class SkeletonFiles {
public:
    explicit SkeletonFiles(bool withPage = true) {
        if (withPage) {
            Image page(32, 16);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 20; ++x) page.setPixel(x, y, kRed);
            EXPECT_TRUE(page.saveToFile(dir.file("page.png")));
        }
        EXPECT_TRUE(FileUtils::getInstance()->writeStringToFile(kAtlas, dir.file("node.atlas")));
        EXPECT_TRUE(FileUtils::getInstance()->writeStringToFile(kJson, dir.file("node.json")));
    }
    std::string file(const std::string& name) const { return dir.file(name); }
    SkeletonAnimation* create(float scale = 1) const {
        return SkeletonAnimation::createWithJsonFile(file("node.json"), file("node.atlas"), scale);
    }

private:
    RenderScratchDir dir;
};

class SkeletonAnimationDrawTest : public engine_test::AutoreleaseTest {
protected:
    Image drawAt(Node* node, Vec2 position) {
        node->setPosition(position);
        node->visit(gl.renderer(), AffineTransform::identity(), 0);
        return gl.readScreen();
    }

    GLHarness gl{64, 64};
    SkeletonFiles files;
};

}  // namespace

TEST(SkeletonAnimationLoad, LoadErrorsThrow) {
    SkeletonFiles files(false);
    const std::string bad = files.file("bad.json");
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("{\"bones\": [", bad));
    struct Case {
        const char* name;
        std::string json, atlas;
        const char* fragment;
    };
    const Case cases[] = {
        {"missing skeleton", files.file("none.json"), files.file("node.atlas"), "file not found"},
        {"missing atlas", files.file("node.json"), files.file("none.atlas"), "file not found"},
        {"malformed skeleton", bad, files.file("node.atlas"), "malformed JSON"},
        {"a skeleton given as the atlas", files.file("node.json"), files.file("node.json"), "Skeleton atlas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            SkeletonAnimation::createWithJsonFile(c.json, c.atlas, 1);
            ADD_FAILURE() << "no load error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST_F(SkeletonAnimationDrawTest, DrawsTheAttachmentWhereTheSkeletonPutsIt) {
    ASSERT_TRUE(gl.ok());
    SkeletonAnimation* node = files.create();
    const Image screen = drawAt(node, {20, 32});  // box over x 20..40, y 27..37
    EXPECT_TRUE(pixelNear(screen, 21, 32, kRed));
    EXPECT_TRUE(pixelNear(screen, 39, 36, kRed));
    EXPECT_TRUE(pixelNear(screen, 18, 32, kClear));
    EXPECT_TRUE(pixelNear(screen, 41, 32, kClear));
    EXPECT_TRUE(pixelNear(screen, 30, 38, kClear));
}

TEST_F(SkeletonAnimationDrawTest, BoneAnglesTurnCounterClockwiseOnScreen) {
    ASSERT_TRUE(gl.ok());
    SkeletonAnimation* node = files.create();
    ASSERT_NE(node->setAnimation(0, "turn", false), nullptr);
    const Image screen = drawAt(node, {32, 20});  // box over x 27..37, y 20..40: above the node
    EXPECT_TRUE(pixelNear(screen, 32, 38, kRed));
    EXPECT_TRUE(pixelNear(screen, 32, 18, kClear));
    EXPECT_TRUE(pixelNear(screen, 39, 30, kClear));
}

TEST_F(SkeletonAnimationDrawTest, SlotColourAndNodeTintMultiplyPremultiplied) {
    ASSERT_TRUE(gl.ok());
    struct Case {
        const char* name;
        float fadeTime;
        Color3B color;
        uint8_t opacity;
        Color4B expected;
    };
    const Case cases[] = {
        {"plain", 0, Color3B::WHITE, 255, kRed},
        {"half faded slot", 0.5f, Color3B::WHITE, 255, {128, 0, 0, 128}},
        {"half opacity node", 0, Color3B::WHITE, 128, {128, 0, 0, 128}},
        {"grey tint", 0, {128, 128, 128}, 255, {128, 0, 0, 255}},
        {"faded out", 1, Color3B::WHITE, 255, kClear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gl.renderer().clear({0, 0, 0, 0});
        SkeletonAnimation* node = files.create();
        node->setAnimation(0, "fade", false);
        node->update(c.fadeTime);
        node->setColor(c.color);
        node->setOpacity(c.opacity);
        const Image screen = drawAt(node, {20, 32});
        EXPECT_TRUE(pixelNear(screen, 30, 32, c.expected, 1));
    }
}

TEST_F(SkeletonAnimationDrawTest, BoundingBoxIsInParentSpace) {
    SkeletonAnimation* node = files.create();
    node->setPosition(32, 32);
    node->setScale(2);
    const Rect box = node->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 32);
    EXPECT_FLOAT_EQ(box.origin.y, 22);
    EXPECT_FLOAT_EQ(box.size.width, 40);
    EXPECT_FLOAT_EQ(box.size.height, 20);

    node->setAnimation(0, "turn", false);  // the pose follows at once, before any update
    const Rect turned = node->getBoundingBox();
    EXPECT_NEAR(turned.origin.x, 22, 1e-4f);
    EXPECT_NEAR(turned.origin.y, 32, 1e-4f);
    EXPECT_NEAR(turned.size.height, 40, 1e-4f);

    // Code that holds any node (hit tests, layout helpers) sees the same box.
    const Node* asNode = node;
    EXPECT_EQ(asNode->getBoundingBox(), turned);

    node->setAnimation(0, "fade", false);
    node->update(1);  // fully transparent still counts: the box is where the attachment is
    EXPECT_EQ(node->getBoundingBox(), box);
}

TEST_F(SkeletonAnimationDrawTest, ScaleShrinksTheSkeleton) {
    ASSERT_TRUE(gl.ok());
    SkeletonAnimation* node = files.create(0.5f);
    const Image screen = drawAt(node, {20, 32});  // box over x 20..30, y 29.5..34.5
    EXPECT_TRUE(pixelNear(screen, 25, 32, kRed));
    EXPECT_TRUE(pixelNear(screen, 32, 32, kClear));
}

class SkeletonAnimationUpdateTest : public engine_test::DirectorTest {};

TEST_F(SkeletonAnimationUpdateTest, PoseAtTimesTracksAndClearing) {
    testing_support::LogCapture log;
    SkeletonFiles files(false);
    engine::Scene* scene = runScene();
    RefPtr<SkeletonAnimation> node = files.create();
    node->setPosition(10, 10);
    scene->addChild(node);
    auto boxX = [&] { return node->getBoundingBox().origin.x; };

    std::shared_ptr<skel::TrackEntry> entry = node->setAnimation(0, "slide", false);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getAnimationName(), "slide");
    EXPECT_FLOAT_EQ(boxX(), 10);
    struct Expect {
        int frames;  // of 0.25 s
        float x;     // the box's left edge in the scene
    };
    for (const Expect& e : {Expect{1, 15}, Expect{1, 20}, Expect{2, 30}, Expect{2, 30}}) {
        step(e.frames, 0.25f);
        SCOPED_TRACE(std::to_string(node->getCurrent(0)->getTrackTime()) + " s");
        EXPECT_NEAR(boxX(), e.x, 1e-4f);
    }
    EXPECT_TRUE(node->getCurrent(0)->isComplete());  // a finished entry holds its last pose

    node->setAnimation(0, "slide", true);  // from the start again, looping
    step(5, 0.25f);                        // 1.25 s: the second loop at a quarter
    EXPECT_NEAR(boxX(), 15, 1e-4f);
    EXPECT_FALSE(node->getCurrent(0)->isComplete());

    EXPECT_EQ(node->setAnimation(0, "no such animation", false), nullptr);
    EXPECT_TRUE(log.contains("Skeleton: "));
    ASSERT_NE(node->getCurrent(0), nullptr);  // the track keeps what it played
    EXPECT_EQ(node->getCurrent(0)->getAnimationName(), "slide");

    node->setAnimation(3, "turn", false);  // another track, keying another value
    step(1, 0.25f);
    EXPECT_NEAR(boxX(), 10 + 10 - 5, 1e-4f);  // half of the loop: slid by 10, and turned up (x -5..5)
    EXPECT_NEAR(node->getBoundingBox().origin.y, 10, 1e-4f);

    node->clearTracks();  // back to the setup pose at once
    EXPECT_EQ(node->getCurrent(0), nullptr);
    EXPECT_EQ(node->getCurrent(3), nullptr);
    EXPECT_FLOAT_EQ(boxX(), 10);
    step(2, 0.25f);
    EXPECT_FLOAT_EQ(boxX(), 10);
}

TEST_F(SkeletonAnimationUpdateTest, EventsArriveThroughTheScheduledUpdateAndTheListenerMayRemoveTheNode) {
    testing_support::LogCapture log;
    SkeletonFiles files(false);  // no page texture: logged, nothing drawn, the animation still runs
    engine::Scene* scene = runScene();
    RefPtr<SkeletonAnimation> node = files.create();
    EXPECT_TRUE(log.contains("could not be loaded"));
    std::vector<std::string> events;
    node->setEventListener([&](int track, const std::string& name, const std::string& value) {
        events.push_back(std::to_string(track) + ":" + name + ":" + value);
        if (name == "end") node->removeFromParent();
    });
    node->setAnimation(2, "fade", false);
    scene->addChild(node);
    step(1, 0.25f);  // the first frame after adding already moves the animation on
    EXPECT_TRUE(events.empty()) << ::testing::PrintToString(events);
    step(1, 0.25f);  // 0.5 s
    EXPECT_EQ(events, (std::vector<std::string>{"2:sound:pop"}));
    step(2, 0.25f);  // 1.0 s: "end", and the listener removes the node
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(events.back(), "2:end:");
    EXPECT_EQ(node->getParent(), nullptr);
    step(4, 0.25f);
    EXPECT_EQ(events.size(), 2u);

    node->clearTracks();
    EXPECT_EQ(node->getCurrent(2), nullptr);
}

namespace {

// A figure of three 8 × 8 regions of one page (red body, green arm, blue head): the body stands on
// the root (x −8..8, y 0..24), the head above it half transparent (x −6..6, y 26..38), the arm on
// a bone at (8, 20) reaching right (x 8..28, y 17..23). "wave" lifts the arm to 90° at 0.5 s (it
// then covers x 5..11, y 20..40) and back by 1 s, with an event "sound" = "tap" at its top.
const char* kFigureAtlas = R"(figure.png
size: 24,8
filter: Nearest,Nearest
body
  xy: 0, 0
  size: 8, 8
arm
  xy: 8, 0
  size: 8, 8
head
  xy: 16, 0
  size: 8, 8
)";
const char* kFigure = R"({
  "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "x": 8, "y": 20 } ],
  "slots": [
    { "name": "body", "bone": "root", "attachment": "body" },
    { "name": "arm", "bone": "arm", "attachment": "arm" },
    { "name": "head", "bone": "root", "attachment": "head", "color": "ffffff80" }
  ],
  "skins": { "default": {
    "body": { "body": { "y": 12, "width": 16, "height": 24 } },
    "arm": { "arm": { "x": 10, "width": 20, "height": 6 } },
    "head": { "head": { "y": 32, "width": 12, "height": 12 } }
  } },
  "events": { "sound": {} },
  "animations": {
    "wave": {
      "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 90 }, { "time": 1, "angle": 0 } ] } },
      "events": [ { "time": 0.5, "name": "sound", "string": "tap" } ]
    }
  }
})";

}  // namespace

TEST(SkeletonAnimationOnStage, AFigureIsDrawnInItsPoseAtTheTimeAndItsEventArrivesThen) {
    testing_support::SceneHarness stage(96, 64);
    ASSERT_TRUE(stage.ok());
    RenderScratchDir dir;
    Image page(24, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            page.setPixel(x, y, kRed);
            page.setPixel(8 + x, y, {0, 255, 0, 255});
            page.setPixel(16 + x, y, {0, 0, 255, 255});
        }
    ASSERT_TRUE(page.saveToFile(dir.file("figure.png")));
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(kFigureAtlas, dir.file("figure.atlas")));
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(kFigure, dir.file("figure.json")));

    engine::Scene* scene = engine::Scene::create();
    stage.run(scene);
    RefPtr<SkeletonAnimation> figure =
        SkeletonAnimation::createWithJsonFile(dir.file("figure.json"), dir.file("figure.atlas"));
    figure->setPosition(48, 16);
    std::vector<std::string> events;
    figure->setEventListener([&](int, const std::string& name, const std::string& value) {
        events.push_back(name + "=" + value);
    });
    figure->setAnimation(0, "wave", false);
    scene->addChild(figure);

    constexpr Color4B kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255}, kHalfBlue{0, 0, 128, 255};
    const Vec2 at{48, 16};
    struct Expect {
        const char* when;
        int frames;  // of 0.25 s since the previous row
        std::vector<std::string> events;
        std::vector<Vec2> arm, empty;  // skeleton points that show the arm, and that show nothing
    };
    const Expect expects[] = {
        // At 45° the arm's middle (10 along it) is at (8 + 7.07, 20 + 7.07).
        {"0.25 s", 1, {}, {{15, 27}}, {{20, 20}, {8, 39}}},
        {"0.5 s: raised", 1, {"sound=tap"}, {{7, 39}, {8, 30}, {9, 21}}, {{20, 20}, {15, 27}}},
        {"1 s: down again", 2, {"sound=tap"}, {{9, 18}, {18, 20}, {26, 21}}, {{8, 39}, {15, 27}}},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.when);
        stage.step(e.frames, 0.25f);
        const Image screen = stage.readScreen();
        EXPECT_EQ(events, e.events);
        EXPECT_TRUE(regionNear(screen, 48 - 7, 16 + 1, 14, 18, kRed));          // body, below the arm
        EXPECT_TRUE(regionNear(screen, 48 - 4, 16 + 27, 8, 10, kHalfBlue, 1));  // head, half transparent
        EXPECT_TRUE(pixelNear(screen, 48 - 9, 16 + 12, kBlack));                // beside the body
        for (Vec2 p : e.arm) EXPECT_TRUE(pixelNear(screen, int(at.x + p.x), int(at.y + p.y), kGreen));
        for (Vec2 p : e.empty) EXPECT_TRUE(pixelNear(screen, int(at.x + p.x), int(at.y + p.y), kBlack));
    }
    const Rect box = figure->getBoundingBox();  // arm down: body, head and arm
    EXPECT_NEAR(box.getMinX(), 40, 1e-3f);
    EXPECT_NEAR(box.getMaxX(), 76, 1e-3f);
    EXPECT_NEAR(box.getMinY(), 16, 1e-3f);
    EXPECT_NEAR(box.getMaxY(), 54, 1e-3f);
}

TEST_F(SkeletonAnimationDrawTest, AsksForFramesOnlyWhileATrackPlays) {
    RefPtr<SkeletonAnimation> node = files.create();
    ASSERT_TRUE(node);
    const auto settle = [] { Director::getInstance()->mainLoop(0); };   // the frame takes the request
    settle();
    node->update(0.1f);
    EXPECT_FALSE(Director::isRedrawRequested());   // no track: nothing moves
    node->setAnimation(0, "slide", false);
    EXPECT_TRUE(Director::isRedrawRequested());
    settle();
    node->update(0.5f);
    EXPECT_TRUE(Director::isRedrawRequested());
    settle();
    node->update(0.6f);   // reaches the end: that pose still has to be drawn
    EXPECT_TRUE(Director::isRedrawRequested());
    settle();
    node->update(0.1f);   // rests on its last pose
    EXPECT_FALSE(Director::isRedrawRequested());
}
