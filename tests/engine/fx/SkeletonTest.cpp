// Reading the fixture skeleton and posing it: setup pose, keyed values at given times, curves,
// world transforms through the parent chain, attachment quads and bounds.
#include <gtest/gtest.h>

#include "engine/fx/Skeleton.h"
#include "engine/fx/SkeletonAtlas.h"
#include "engine/fx/SkeletonJson.h"
#include "tests/engine/fx/SkeletonFixture.h"

using namespace engine;
using namespace engine::skel;

namespace {

std::shared_ptr<const SkeletonData> loadFixture(float scale = 1) {
    const Atlas atlas = Atlas::parse(fx_fixture::kAtlas, "skel", "fixture.atlas");
    return SkeletonJson::read(fx_fixture::kSkeleton, atlas, scale, "fixture.json");
}

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-4f);
    EXPECT_NEAR(r.origin.y, y, 1e-4f);
    EXPECT_NEAR(r.size.width, w, 1e-4f);
    EXPECT_NEAR(r.size.height, h, 1e-4f);
}

void expectPoint(Vec2 p, float x, float y) {
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.y, y, 1e-4f);
}

}  // namespace

TEST(SkeletonJson, ReadsTheFixture) {
    const auto data = loadFixture();
    ASSERT_EQ(data->bones.size(), 3u);
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_EQ(data->bones[1].length, 20);
    ASSERT_EQ(data->slots.size(), 2u);
    EXPECT_FLOAT_EQ(data->slots[1].color.a, 128 / 255.0f);
    EXPECT_EQ(data->attachments[data->slots[1].setupAttachment].name, "arm");
    ASSERT_EQ(data->pageFiles.size(), 1u);
    EXPECT_EQ(data->pageFiles[0], "skel/fixture.png");
    ASSERT_EQ(data->events.size(), 2u);

    const Animation* wave = data->findAnimation("wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_FLOAT_EQ(wave->duration, 2);
    ASSERT_EQ(wave->events.size(), 3u);
    EXPECT_EQ(wave->events[0].stringValue, "start");
    EXPECT_EQ(wave->events[1].stringValue, "beep");  // the declared default
    EXPECT_EQ(wave->events[2].stringValue, "");
    EXPECT_FLOAT_EQ(data->findAnimation("blink")->duration, 0.5f);
    EXPECT_EQ(data->findAnimation("missing"), nullptr);
}

TEST(SkeletonJson, RotatedTrimmedRegionUVs) {
    const auto data = loadFixture();
    const RegionAttachment& arm = data->attachments[data->slots[1].setupAttachment];
    EXPECT_TRUE(arm.rotated);
    Vec2 uv[4];
    attachmentUVs(arm, uv);
    // Stored 4 × 8 at (32, 0) of a 64 × 32 page, turned clockwise: the image's bottom-left is the
    // stored top-left, its top-left the stored top-right.
    expectPoint(uv[0], 0.5f, 0);
    expectPoint(uv[1], 0.5f, 0.25f);
    expectPoint(uv[2], 0.5625f, 0.25f);
    expectPoint(uv[3], 0.5625f, 0);

    const RegionAttachment& body = data->attachments[data->slots[0].setupAttachment];
    attachmentUVs(body, uv);
    expectPoint(uv[0], 0, 10 / 32.0f);
    expectPoint(uv[2], 20 / 64.0f, 0);
}

TEST(Skeleton, SetupPoseWorldTransformsAndBounds) {
    Skeleton skeleton(loadFixture());
    expectPoint(skeleton.bones()[1].world.apply(Vec2{1, 0}), 10, 1);  // turned 90° counter-clockwise
    expectPoint(skeleton.bones()[2].world.apply(Vec2{0, 0}), 10, 5);
    expectPoint(skeleton.bones()[2].world.apply(Vec2{1, 0}), 10, 7);  // scaled 2 along its x

    Vec2 q[4];
    ASSERT_TRUE(skeleton.attachmentQuad(1, q));
    // Packed part of the arm in bone space: x −4..4, y −1..3.
    expectPoint(q[0], 11, -3);
    expectPoint(q[1], 11, 13);
    expectPoint(q[2], 7, 13);
    expectPoint(q[3], 7, -3);
    // Body x 5..15, y −10..10; arm x 7..11, y −3..13.
    expectRect(skeleton.getBounds(), 5, -10, 10, 23);
}

TEST(Skeleton, ScaleAppliesToLengthsNotAngles) {
    Skeleton skeleton(loadFixture(2));
    EXPECT_FLOAT_EQ(skeleton.data().bones[1].x, 20);
    EXPECT_FLOAT_EQ(skeleton.data().bones[1].rotation, 90);
    EXPECT_FLOAT_EQ(skeleton.data().width, 80);
    expectRect(skeleton.getBounds(), 10, -20, 20, 46);
}

TEST(Skeleton, PoseAtTimes) {
    const auto data = loadFixture();
    const Animation& wave = *data->findAnimation("wave");
    struct Case {
        float time;
        float bodyRotation;
        float armX, armY, armScaleX;
        float bodyGrey;
        bool armShown;
    };
    // Arm translation is held at (0, 0) until 1 s (stepped); its scale follows t³ of 1 → 3 over 2 s.
    const Case cases[] = {
        {0.0f, 90, 5, 0, 2 * 1.0f, 1.0f, true},
        {0.5f, 135, 5, 0, 2 * (1 + 2 * 0.015625f), 0.75f, true},
        {1.0f, 180, 9, 2, 2 * (1 + 2 * 0.125f), 0.5f, true},
        {1.5f, 135, 9, 2, 2 * (1 + 2 * 0.421875f), 0.25f, false},
        {2.0f, 90, 9, 2, 2 * 3.0f, 0.0f, false},
        {5.0f, 90, 9, 2, 2 * 3.0f, 0.0f, false},  // past the end: the last keys hold
    };
    Skeleton skeleton(data);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        skeleton.setToSetupPose();
        skeleton.applyAnimation(wave, c.time);
        EXPECT_NEAR(skeleton.bones()[1].rotation, c.bodyRotation, 1e-3f);
        EXPECT_NEAR(skeleton.bones()[2].x, c.armX, 1e-4f);
        EXPECT_NEAR(skeleton.bones()[2].y, c.armY, 1e-4f);
        EXPECT_NEAR(skeleton.bones()[2].scaleX, c.armScaleX, 1e-4f);
        EXPECT_FLOAT_EQ(skeleton.bones()[2].scaleY, 1);
        EXPECT_NEAR(skeleton.slots()[0].color.r, c.bodyGrey, 1e-5f);
        EXPECT_FLOAT_EQ(skeleton.slots()[0].color.a, 1);
        EXPECT_EQ(skeleton.slots()[1].attachment >= 0, c.armShown);
    }
}

TEST(Skeleton, ChildFollowsTheAnimatedParent) {
    const auto data = loadFixture();
    Skeleton skeleton(data);
    skeleton.applyAnimation(*data->findAnimation("wave"), 1.0f);
    skeleton.updateWorldTransform();
    // Body turned 180° at (10, 0); arm at (9, 2) in body space lands at (1, −2).
    expectPoint(skeleton.bones()[2].world.apply(Vec2{0, 0}), 1, -2);
    // Arm x axis: scale 2 × (1 + 2 × 0.5³) = 2.5, turned 180°.
    expectPoint(skeleton.bones()[2].world.apply(Vec2{1, 0}), 1 - 2.5f, -2);
}

TEST(Skeleton, BoundsFollowTheShownAttachments) {
    const auto data = loadFixture();
    Skeleton skeleton(data);
    skeleton.applyAnimation(*data->findAnimation("wave"), 2.0f);  // body back at 90°, arm hidden
    skeleton.updateWorldTransform();
    expectRect(skeleton.getBounds(), 5, -10, 10, 20);

    skeleton.slots()[0].attachment = -1;
    EXPECT_EQ(skeleton.getBounds(), Rect::ZERO);
    Vec2 q[4];
    EXPECT_FALSE(skeleton.attachmentQuad(0, q));
    EXPECT_FALSE(skeleton.attachmentQuad(7, q));
}

TEST(Curve, Interpolations) {
    struct Case {
        const char* name;
        Curve curve;
        float t, expected;
    };
    const float third = 1 / 3.0f, twoThirds = 2 / 3.0f;
    // With cx1 = 1/3 and cx2 = 2/3 the time runs linearly in the curve parameter, so
    // cy = (0, 0) gives t³ and cy = (1, 1) gives 1 − (1 − t)³.
    const Case cases[] = {
        {"linear", {}, 0.25f, 0.25f},
        {"stepped holds", {Curve::Type::Stepped}, 0.999f, 0},
        {"stepped at the next key", {Curve::Type::Stepped}, 1, 1},
        {"cubic in", {Curve::Type::Bezier, third, 0, twoThirds, 0}, 0.5f, 0.125f},
        {"cubic in, early", {Curve::Type::Bezier, third, 0, twoThirds, 0}, 0.2f, 0.008f},
        {"cubic out", {Curve::Type::Bezier, third, 1, twoThirds, 1}, 0.5f, 0.875f},
        {"symmetric ease at the middle", {Curve::Type::Bezier, 0.25f, 0, 0.75f, 1}, 0.5f, 0.5f},
        {"overshoot", {Curve::Type::Bezier, third, 1.5f, twoThirds, 1.5f}, 0.5f, 1.25f},
        {"ends", {Curve::Type::Bezier, 0.9f, 0.1f, 0.1f, 0.9f}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.apply(c.t), c.expected, 1e-5f);
    }
}
