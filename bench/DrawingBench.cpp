// What a child feels on the colouring page at 1920×1080, on the headless context (llvmpipe where
// there is no GPU), each quoted as a multiple of one full-screen blend measured in the same run:
//   MarkerMove      one finger move of a marker stroke (about 20 points: smoothing and stamps)
//   PatternStart    the touch that starts a pattern stroke (two canvases prepared, the tiles laid)
//   Fill            a one-tap fill, from the touch to the committed canvas
//   PageFrame       one frame of the page with every canvas in use (three strokes and a pattern
//                   stroke in progress)
//   StampLatency    whether the stamp of a touch is in the canvas after the frame step that
//                   delivered the touch (1 = yes); the counter is the answer, the time is the step's
// The picture is pack 1, picture 1 of the built asset tree. Each timed step ends with glFinish.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "drawing/catalogue/LevelManager.h"
#include "drawing/overlay/ToolsLayer.h"
#include "drawing/scene/DrawScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingBackend.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr float kStep = 1.0f / 60.0f;

using Clock = std::chrono::steady_clock;

struct Stage {
    engine::RefPtr<engine::GLViewEGL> view;
    std::string scratch;
    bool ok = false;
};

Stage& stage() {
    static Stage s = [] {
        Stage st;
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        st.scratch = (std::filesystem::temp_directory_path() / ("zanzo-bench-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(st.scratch);
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({std::string(ZANZO_BENCH_ASSET_DIR) + "/"});
        files->setWritablePath(st.scratch + "/");
        engine::UserDefault::getInstance()->reopen(st.scratch + "/settings.sqlite");
        engine::AudioEngine::setBackend(std::make_unique<engine::RecordingBackend>());
        st.view = engine::GLViewEGL::create("bench", kWidth, kHeight);
        if (!st.view) return st;
        st.view->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::NO_BORDER);
        engine::Director::getInstance()->setOpenGLView(st.view.get());
        engine::Director::getInstance()->setContentScaleFactor(1.0f);
        LevelManager::setCurrentPack(0);
        LevelManager::setCurrentLevel(0);
        st.ok = files->isFileExist("pack1/img-1-1-outline.png");
        return st;
    }();
    return s;
}

void finish() { glFinish(); }

// Seconds of one full-screen blend: a screen-size colour layer drawn over the frame and flushed.
double fullScreenBlendSeconds() {
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    auto* layer = engine::LayerColor::create(engine::Color4B{200, 100, 50, 128}, kWidth, kHeight);
    engine::RefPtr<engine::Node> keep = layer;
    for (int i = 0; i < 3; ++i) { layer->visit(); renderer->flush(); }
    finish();
    constexpr int kRounds = 30;
    const auto start = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
        layer->visit();
        renderer->flush();
        finish();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / kRounds;
}

// A page on the stage, and a point inside a region that is not the background.
struct Page {
    DrawScene* page = nullptr;
    engine::Vec2 inside;
};

Page openPage() {
    Page p;
    engine::Scene* scene = DrawScene::createScene();
    if (!scene) return p;
    p.page = static_cast<DrawScene*>(scene->getChildren().back());
    auto* director = engine::Director::getInstance();
    if (director->getRunningScene()) director->replaceScene(scene);
    else director->runWithScene(scene);
    director->mainLoop(kStep);
    for (float y = 0.3f; y < 0.7f && p.inside == engine::Vec2{}; y += 0.05f) {
        for (float x = 0.3f; x < 0.6f; x += 0.02f) {
            const engine::Vec2 at{x * kWidth, y * kHeight};
            if (p.page->getTouchedSprite(at) != 0) { p.inside = at; break; }
        }
    }
    return p;
}

void settle() {
    for (int i = 0; i < 2; ++i) engine::Director::getInstance()->mainLoop(kStep);
}

bool ready(benchmark::State& state) {
    if (!stage().view) { state.SkipWithError("no headless GL context"); return false; }
    if (!stage().ok) { state.SkipWithError("no asset tree: build the assets target"); return false; }
    return true;
}

void report(benchmark::State& state, double seconds, double iterations, double blend) {
    state.counters["fullscreen_blends"] = (seconds / iterations) / blend;
    state.counters["blend_ms"] = blend * 1e3;
}

void MarkerMove(benchmark::State& state) {
    if (!ready(state)) return;
    const double blend = fullScreenBlendSeconds();
    Page p = openPage();
    if (!p.page) { state.SkipWithError("the page could not be opened"); return; }
    p.page->getToolsLayer()->selectTool(0, false);
    auto touch = engine::makeRef<engine::Touch>();
    touch->setTouchInfo(1, p.inside);
    p.page->onTouchBegan(touch.get(), nullptr);
    double seconds = 0;
    int n = 0;
    for (auto _ : state) {
        const float dx = (n++ % 20 < 10) ? 20.0f : -20.0f;   // back and forth inside the region
        touch->updateLocation(touch->getLocation() + engine::Vec2{dx, 3.0f * ((n % 7) - 3)});
        const auto start = Clock::now();
        p.page->onTouchMoved(touch.get(), nullptr);
        finish();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    p.page->onTouchEnded(touch.get(), nullptr);
    report(state, seconds, double(state.iterations()), blend);
}
BENCHMARK(MarkerMove)->Unit(benchmark::kMillisecond)->UseRealTime();

// Time of the touch that begins a stroke with `tool` (the rest of the stroke is untimed).
void timeStrokeStart(benchmark::State& state, int tool) {
    if (!ready(state)) return;
    const double blend = fullScreenBlendSeconds();
    Page p = openPage();
    if (!p.page) { state.SkipWithError("the page could not be opened"); return; }
    p.page->getToolsLayer()->selectTool(tool, false);
    double seconds = 0;
    for (auto _ : state) {
        auto touch = engine::makeRef<engine::Touch>();
        touch->setTouchInfo(1, p.inside);
        const auto start = Clock::now();
        const bool kept = p.page->onTouchBegan(touch.get(), nullptr);
        finish();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        if (kept) p.page->onTouchEnded(touch.get(), nullptr);
        settle();   // past the 0.01 s guard
    }
    report(state, seconds, double(state.iterations()), blend);
}

void PatternStart(benchmark::State& state) { timeStrokeStart(state, 6); }
BENCHMARK(PatternStart)->Unit(benchmark::kMillisecond)->UseRealTime();

void Fill(benchmark::State& state) { timeStrokeStart(state, 4); }
BENCHMARK(Fill)->Unit(benchmark::kMillisecond)->UseRealTime();

void PageFrame(benchmark::State& state) {
    if (!ready(state)) return;
    const double blend = fullScreenBlendSeconds();
    Page p = openPage();
    if (!p.page) { state.SkipWithError("the page could not be opened"); return; }
    ToolsLayer* tools = p.page->getToolsLayer();
    tools->selectTool(0, false);
    for (int i = 0; i < 3; ++i) {   // three committed strokes
        auto touch = engine::makeRef<engine::Touch>();
        touch->setTouchInfo(1, p.inside);
        p.page->onTouchBegan(touch.get(), nullptr);
        p.page->onTouchEnded(touch.get(), nullptr);
        settle();
    }
    tools->selectTool(6, false);   // and a pattern stroke in progress
    auto touch = engine::makeRef<engine::Touch>();
    touch->setTouchInfo(1, p.inside);
    p.page->onTouchBegan(touch.get(), nullptr);
    auto* director = engine::Director::getInstance();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        director->mainLoop(kStep);
        finish();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    p.page->onTouchEnded(touch.get(), nullptr);
    report(state, seconds, double(state.iterations()), blend);
}
BENCHMARK(PageFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void StampLatency(benchmark::State& state) {
    if (!ready(state)) return;
    Page p = openPage();
    if (!p.page) { state.SkipWithError("the page could not be opened"); return; }
    p.page->getToolsLayer()->selectTool(0, false);
    auto* director = engine::Director::getInstance();
    int inTime = 0, tries = 0;
    for (auto _ : state) {
        // The view receives the touch as a host delivers it; the next frame step handles it.
        intptr_t id = 1;
        const engine::Vec2 frame = engine::pointsToFramePixels(*stage().view, p.inside);
        stage().view->handleTouchesBegin(1, &id, &frame.x, &frame.y);
        director->mainLoop(kStep);
        state.PauseTiming();
        DrawScene::Canvas* canvas = p.page->getActiveCanvas();
        bool stamped = false;
        if (canvas) {
            const engine::Image pixels = canvas->newImage();
            const int x = int(p.inside.x), row = kHeight - 1 - int(p.inside.y);
            const uint8_t* px = pixels.getData() + (size_t(row) * kWidth + x) * 4;
            const engine::Color3B c = p.page->getToolsLayer()->getCurrentColor();
            stamped = std::abs(px[0] - c.r) < 8 && std::abs(px[1] - c.g) < 8 && std::abs(px[2] - c.b) < 8;
        }
        inTime += stamped;
        ++tries;
        stage().view->handleTouchesEnd(1, &id, &frame.x, &frame.y);
        director->mainLoop(kStep);
        settle();
        p.page->undoButtonPressed();
        state.ResumeTiming();
    }
    state.counters["stamp_in_same_frame"] = tries ? double(inTime) / tries : 0;
}
BENCHMARK(StampLatency)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
