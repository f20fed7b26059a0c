// Frame cost of the menus on the headless context (llvmpipe where there is no GPU), each quoted as
// a multiple of one full-screen blend measured in the same run at the same size:
//   MainMenuFrame     one frame of the carousel with five pack items on the screen, every one
//                     animating its skeleton, and the clouds drifting. The frame is 3000 × 1080
//                     (8:3) so that all five laid-out items are on it; on 16:9 three of them are.
//   ChooserFlingFrame one frame of the picture chooser at 1920 × 1080 in the middle of a fling: the
//                     strip moves every frame and the background tint runs.
//   MainMenuReturnFrame the frame in which the main menu shows again when the chooser is popped
//                     off it, at 1920 × 1080: the menu builds its skeletons and titles again (it
//                     let them go while covered) and draws its first frame.
//   ChooserReturnFrame the frame in which the chooser shows again when the scene over it (the
//                     colouring page; here an empty scene) is popped, at 1920 × 1080: it builds
//                     its previews, saved icons and pattern again and draws its first frame.
// The menus use the launch's content scale factor (774 over the shorter side) and the built asset
// tree. Each timed frame ends with glFinish.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "app/actions/ActionHelpers.h"
#include "drawing/catalogue/LevelManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingBackend.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "menus/gallery/Gallery.h"
#include "menus/mainmenu/MainMenu.h"
#include "shelf/Shelf.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

// A headless view of one size with the director on it; the menus' singletons start afresh.
struct Stage {
    engine::RefPtr<engine::GLViewEGL> view;
    bool ok = false;
    int width = 0, height = 0;
};

std::string scratchFolder() {
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("zanzo-menus-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

Stage openStage(int width, int height) {
    Shelf::finalize();
    Gallery::destroyInstance();
    MainMenu::destroyInstance();
    engine::Director::reset();
    Stage st;
    st.width = width;
    st.height = height;
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({std::string(ZANZO_BENCH_ASSET_DIR) + "/"});
    files->setWritablePath(scratchFolder() + "/");
    engine::UserDefault::getInstance()->reopen(scratchFolder() + "/settings.sqlite");
    engine::AudioEngine::setBackend(std::make_unique<engine::RecordingBackend>());
    st.view = engine::GLViewEGL::create("bench", width, height);
    if (!st.view) return st;
    st.view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                     engine::ResolutionPolicy::NO_BORDER);
    engine::Director::getInstance()->setOpenGLView(st.view.get());
    engine::Director::getInstance()->setContentScaleFactor(774.0f / static_cast<float>(std::min(width, height)));
    LevelManager::setCurrentPack(2);
    st.ok = files->isFileExist("main_menu/zoo.json") && files->isFileExist("gallery_icons1.plist");
    return st;
}

void finish() { glFinish(); }

// Seconds of one full-screen blend: a screen-size colour layer drawn over the frame and flushed.
double fullScreenBlendSeconds(const Stage& st) {
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    auto* layer = engine::LayerColor::create(engine::Color4B{200, 100, 50, 128}, static_cast<float>(st.width),
                                             static_cast<float>(st.height));
    engine::RefPtr<engine::Node> keep = layer;
    for (int i = 0; i < 3; ++i) {
        layer->visit();
        renderer->flush();
    }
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

bool ready(benchmark::State& state, const Stage& st) {
    if (!st.view) {
        state.SkipWithError("no headless GL context");
        return false;
    }
    if (!st.ok) {
        state.SkipWithError("no asset tree: build the assets target");
        return false;
    }
    return true;
}

// Frames until `frames` have run, timing each with its glFinish; the seconds of one frame.
double timeFrames(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine::Director::getInstance()->mainLoop(kStep);
        finish();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    return seconds / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

void report(benchmark::State& state, double frameSeconds, double blend) {
    state.counters["fullscreen_blends"] = frameSeconds / blend;
    state.counters["blend_ms"] = blend * 1e3;
}

// Runs the scene `make` gives (on a ready stage; null skips the benchmark with `what`) and plays
// `frames` frames past its appearing; false when the benchmark cannot go on.
bool runScene(benchmark::State& state, engine::Scene* (*make)(), const char* what, int frames) {
    engine::Scene* scene = make();
    if (!scene) {
        state.SkipWithError(what);
        return false;
    }
    engine::Director::getInstance()->runWithScene(scene);
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(kStep);
    return true;
}

void MainMenuFrame(benchmark::State& state) {
    const Stage st = openStage(3000, 1080);
    if (!ready(state, st)) return;
    const double blend = fullScreenBlendSeconds(st);
    if (!runScene(state, &MainMenu::createScene, "the main menu could not be built", 100)) return;
    int onScreen = 0;
    for (const auto& page : MainMenu::getInstance()->getPages()) onScreen += page->isVisible();
    state.counters["items_on_screen"] = onScreen;
    report(state, timeFrames(state), blend);
}
BENCHMARK(MainMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void ChooserFlingFrame(benchmark::State& state) {
    const Stage st = openStage(1920, 1080);
    if (!ready(state, st)) return;
    const double blend = fullScreenBlendSeconds(st);
    if (!runScene(state, [] { return static_cast<engine::Scene*>(Gallery::getInstance()); },
                  "the chooser could not be built", 130))
        return;   // past the pan
    Gallery* chooser = Gallery::getGalleryInstance();
    // A fling that lasts longer than the run: every timed frame moves the strip across pages.
    engine::Layer* strip = chooser->getContainer();
    strip->setPositionX(chooser->getMaximumX());
    strip->runAction(aaaMoveTo(Ease::None, 60.0f, chooser->getMinimumX(), 0.0f, -1));
    report(state, timeFrames(state), blend);
}
BENCHMARK(ChooserFlingFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each iteration: `cover` pushes a scene over the running one and the frames run until it shows;
// the timed frame is the one after the pop. The seconds of one such frame.
template <typename Cover>
double timeReturnFrames(benchmark::State& state, Cover cover) {
    engine::Director* director = engine::Director::getInstance();
    double seconds = 0;
    for (auto _ : state) {
        cover();
        for (int i = 0; i < 60; ++i) director->mainLoop(kStep);
        finish();
        const auto start = Clock::now();
        director->popScene();
        director->mainLoop(kStep);
        finish();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        for (int i = 0; i < 10; ++i) director->mainLoop(kStep);
    }
    return seconds / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

void MainMenuReturnFrame(benchmark::State& state) {
    const Stage st = openStage(1920, 1080);
    if (!ready(state, st)) return;
    const double blend = fullScreenBlendSeconds(st);
    auto makeBoth = []() -> engine::Scene* {
        engine::Scene* menu = MainMenu::createScene();
        return menu && Gallery::getInstance() ? menu : nullptr;
    };
    if (!runScene(state, makeBoth, "the menus could not be built", 100)) return;
    const double frame = timeReturnFrames(state, [] { engine::Director::getInstance()->pushScene(Gallery::getInstance()); });
    state.counters["frame_ms"] = frame * 1e3;
    report(state, frame, blend);
}
BENCHMARK(MainMenuReturnFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void ChooserReturnFrame(benchmark::State& state) {
    const Stage st = openStage(1920, 1080);
    if (!ready(state, st)) return;
    const double blend = fullScreenBlendSeconds(st);
    if (!runScene(state, [] { return static_cast<engine::Scene*>(Gallery::getInstance()); },
                  "the chooser could not be built", 130))
        return;
    const double frame = timeReturnFrames(state, [] { engine::Director::getInstance()->pushScene(engine::Scene::create()); });
    state.counters["frame_ms"] = frame * 1e3;
    report(state, frame, blend);
}
BENCHMARK(ChooserReturnFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
