// What the GL driver keeps of deleted textures: canvases drawn into one another and onto the
// screen, then deleted, must give their storage back within the frame in which they went.
#include "engine/render/DriverReferences.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <vector>

#include "engine/core/Director.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "tests/support/SceneHarness.h"

using engine::AffineTransform;
using engine::BlendFunc;
using engine::Rect;
using engine::RefPtr;
using engine::RenderTarget;
using testing_support::SceneHarness;

namespace {

constexpr int kWide = 1920, kHigh = 1080;
constexpr double kCanvasBytes = double(kWide) * kHigh * 4;

double heapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

// Three screen-size canvases, each drawn into the next with the driver flushed in between (so
// that it needs more than one command buffer), then all three onto the screen.
std::vector<RefPtr<RenderTarget>> drawThreeCanvases(engine::Renderer& renderer) {
    std::vector<RefPtr<RenderTarget>> canvases;
    for (int i = 0; i < 3; ++i) {
        canvases.push_back(RenderTarget::create(renderer, kWide, kHigh, 1.0f));
        if (!canvases.back()) return {};
        canvases.back()->begin();
        if (i > 0)
            renderer.addTexturedRect(canvases[i - 1]->getTexture(), AffineTransform::identity(),
                                     Rect(0, 0, kWide, kHigh), Rect(0, 0, 1, 1), {255, 255, 255, 255},
                                     BlendFunc::ALPHA_PREMULTIPLIED);
        canvases.back()->end();
        glFlush();
    }
    for (const auto& canvas : canvases)
        renderer.addTexturedRect(canvas->getTexture(), AffineTransform::identity(), Rect(0, 0, 64, 64),
                                 Rect(0, 0, 1, 1), {255, 255, 255, 255}, BlendFunc::ALPHA_PREMULTIPLIED);
    renderer.flush();
    glFinish();
    return canvases;
}

// A scene that notes the heap when it enters, and may draw canvases and drop them there.
class HeapOnEntering : public engine::Scene {
public:
    double heapAtEntering = 0;
    engine::Renderer* dropCanvasesWith = nullptr;
    void onEnter() override {
        engine::Scene::onEnter();
        heapAtEntering = heapBytes();
        if (dropCanvasesWith) drawThreeCanvases(*dropCanvasesWith);
    }
};

// A scene holding the canvases of drawThreeCanvases.
class HoldingCanvases : public engine::Scene {
public:
    std::vector<RefPtr<RenderTarget>> canvases;
};

// A scene noting the heap under a scene that holds three screen canvases; a test pops the top one.
class SceneSwitch : public ::testing::Test {
protected:
    SceneHarness stage{64, 64};
    RefPtr<HeapOnEntering> under = RefPtr<HeapOnEntering>::adopt(new HeapOnEntering());
    double before = 0;

    void SetUp() override {
        ASSERT_TRUE(stage.ok());
        ASSERT_TRUE(under->init());
        stage.run(under.get());
        stage.step();
        before = heapBytes();
        RefPtr<HoldingCanvases> over = RefPtr<HoldingCanvases>::adopt(new HoldingCanvases());
        ASSERT_TRUE(over->init());
        engine::Director::getInstance()->pushScene(over.get());
        stage.step();
        over->canvases = drawThreeCanvases(stage.renderer());
        ASSERT_EQ(over->canvases.size(), 3u);
        if (heapBytes() - before < 2.5 * kCanvasBytes) GTEST_SKIP() << "textures do not live in the heap with this driver";
    }
    double canvasesHeld(double heap) const { return (heap - before) / kCanvasBytes; }
};

}  // namespace

TEST_F(SceneSwitch, APoppedScenesCanvasesAreGoneBeforeTheNextSceneEnters) {
    engine::Director::getInstance()->popScene();
    stage.step();
    // The scene under it loads its own art when it enters: the driver has let go of the canvases by then.
    EXPECT_LT(canvasesHeld(under->heapAtEntering), 0.5) << "the driver still held them";
}

TEST_F(SceneSwitch, CanvasesDroppedAfterTheSwitchAreLetGoByTheNextFrame) {
    // The switch's release is the frame's one; what goes after it waits for the next frame's end.
    under->dropCanvasesWith = &stage.renderer();
    engine::Director::getInstance()->popScene();
    stage.step(2);
    EXPECT_LT(canvasesHeld(heapBytes()), 0.5) << "the driver still holds them";
}

TEST(DriverReferencesTest, DeletedCanvasesGiveTheirStorageBackWithinTheFrame) {
    SceneHarness stage(64, 64);
    ASSERT_TRUE(stage.ok());
    stage.run(engine::Scene::create());
    stage.step();
    engine::Texture2D::takeReleasedBytes();
    const double before = heapBytes();
    double grown = 0;
    {
        const auto canvases = drawThreeCanvases(stage.renderer());
        ASSERT_EQ(canvases.size(), 3u);
        grown = heapBytes() - before;
    }
    // A driver with video memory keeps textures outside the process heap: nothing to see here.
    if (grown < 2.5 * kCanvasBytes) GTEST_SKIP() << "textures do not live in the heap with this driver";
    EXPECT_GE(engine::Texture2D::takeReleasedBytes(), size_t(3 * kCanvasBytes)) << "every canvas is counted";
    // Counted again for the director, which lets the driver go of them at the end of the frame.
    {
        const auto canvases = drawThreeCanvases(stage.renderer());
        ASSERT_EQ(canvases.size(), 3u);
    }
    stage.step();   // no glFinish here: the release must not depend on one after it
    EXPECT_LT(heapBytes() - before, 0.5 * kCanvasBytes)
        << "the driver still holds " << (heapBytes() - before) / kCanvasBytes << " canvases";
}
