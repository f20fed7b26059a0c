// What a child waits for at start-up, on the headless context at 1280×720 (llvmpipe where there is
// no GPU), with the built asset tree and its real resource archive:
//   LaunchToFirstFrame/first|later   from the application's launch to the intro's first frame drawn;
//                                    quoted in full-screen blends measured in the same run
//   LaunchToMenu/first|later         from the launch to the main menu taking touches (the fade
//                                    and its appearing over), the frames stepped as fast as they
//                                    draw with fixed 1/60 s steps; `menu_at_s` is when a child at
//                                    60 frames per second gets it: the later of the logo's end +
//                                    0.6 s and the unpacking, plus the 1 s fade and the 1.5 s
//                                    appearing
//   Unpack/first|later               the worker's whole run (copies, listing, entries); `MB_per_s`
//                                    is unpacked bytes per second, `plain_copies` the run as a
//                                    multiple of one plain copy of the archive file
// "first" starts from an empty writable folder (everything is unpacked), "later" from one where
// the same version is already unpacked (every entry only checked).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/ApplicationEntry.h"
#include "app/GameApplication.h"
#include "app/intro/IntroScene.h"
#include "app/resources/ResourceManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingBackend.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionScene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "menus/FirstScene.h"
#include "menus/gallery/Gallery.h"
#include "menus/mainmenu/MainMenu.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kMaxFrames = 60 * 30;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string scratch() {
    static const std::string dir = [] {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        const std::string d = (fs::temp_directory_path() / ("zanzo-startup-bench-" + std::to_string(getpid()))).string();
        fs::create_directories(d);
        engine::AudioEngine::setBackend(std::make_unique<engine::RecordingBackend>());
        return d;
    }();
    return dir;
}

// A writable folder for one start: empty for a first start, already unpacked for a later one.
std::string prepareData(bool firstStart) {
    const std::string data = scratch() + "/data";
    engine::UserDefault::destroyInstance();
    engine::FileUtils::destroyInstance();
    if (firstStart) fs::remove_all(data);
    fs::create_directories(data);
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(ZANZO_BENCH_ASSET_DIR);
    engine::FileUtils::getInstance()->setWritablePath(data);
    return data;
}

bool haveArchive() {
    return fs::exists(fs::path(ZANZO_BENCH_ASSET_DIR) / "compressable/compressed.zip");
}

double fullScreenBlendSeconds() {
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    auto* layer = engine::LayerColor::create(engine::Color4B{200, 100, 50, 128}, kWidth, kHeight);
    engine::RefPtr<engine::Node> keep = layer;
    for (int i = 0; i < 3; ++i) { layer->visit(); renderer->flush(); }
    glFinish();
    constexpr int kRounds = 30;
    const auto start = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
        layer->visit();
        renderer->flush();
        glFinish();
    }
    return secondsSince(start) / kRounds;
}

struct Launch {
    engine::RefPtr<engine::GLViewEGL> view;
    bool ok = false;
};

// Makes the application and its view and launches it with the game's first scene.
Launch launch() {
    Launch l;
    l.view = engine::GLViewEGL::create("bench", kWidth, kHeight);
    if (!l.view) return l;
    GameApplication* app = createApplication();
    engine::Director::getInstance()->setOpenGLView(l.view.get());
    GameApplication::setStartSceneFactory(createGameFirstScene);
    app->applicationDidFinishLaunching();
    l.ok = true;
    return l;
}

void shutDown() {
    destroyApplication();
    MainMenu::destroyInstance();
    Gallery::destroyInstance();
    engine::Director::reset();
}

// Which start a run measures (argument 1: the first start, 0: a later one), shown as its label;
// false, with the run skipped, when there is no asset tree to start from.
bool beginStarts(benchmark::State& state, bool& firstStart) {
    firstStart = state.range(0) == 1;
    state.SetLabel(firstStart ? "first" : "later");
    if (haveArchive()) return true;
    state.SkipWithError("no asset tree: build the assets target");
    return false;
}

// Prepares the data of that start outside the timing, then launches; `start` is when it began.
Launch launchAfterPreparing(benchmark::State& state, bool firstStart, Clock::time_point& start) {
    state.PauseTiming();
    prepareData(firstStart);
    state.ResumeTiming();
    start = Clock::now();
    return launch();
}

void LaunchToFirstFrame(benchmark::State& state) {
    bool firstStart = false;
    if (!beginStarts(state, firstStart)) return;
    double seconds = 0, blend = 0;
    for (auto _ : state) {
        Clock::time_point start;
        Launch l = launchAfterPreparing(state, firstStart, start);
        if (!l.ok) return state.SkipWithError("no headless GL context");
        engine::Director::getInstance()->mainLoop(kStep);
        glFinish();
        seconds += secondsSince(start);
        state.PauseTiming();
        if (blend == 0) blend = fullScreenBlendSeconds();
        if (IntroScene* intro = IntroScene::getInstance())
            if (intro->getResourceManager()) intro->getResourceManager()->waitForWorker();
        shutDown();
        state.ResumeTiming();
    }
    state.counters["fullscreen_blends"] = seconds / double(state.iterations()) / blend;
    state.counters["blend_ms"] = blend * 1e3;
}
BENCHMARK(LaunchToFirstFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void LaunchToMenu(benchmark::State& state) {
    bool firstStart = false;
    if (!beginStarts(state, firstStart)) return;
    double menuAt = 0, frames = 0;
    for (auto _ : state) {
        Clock::time_point start;
        Launch l = launchAfterPreparing(state, firstStart, start);
        if (!l.ok) return state.SkipWithError("no headless GL context");
        engine::Director* director = engine::Director::getInstance();
        engine::Scene* introScene = nullptr;
        double unpackedAfter = -1, endedAt = -1;
        int frame = 0;
        for (; frame < kMaxFrames; ++frame) {
            director->mainLoop(kStep);
            if (!introScene) introScene = director->getRunningScene();
            IntroScene* intro = IntroScene::getInstance();
            // The fade begins in the frame the unpacking completes when the logo has ended before.
            if (unpackedAfter < 0 && (!intro || intro->isUnpackingDone())) unpackedAfter = secondsSince(start);
            if (intro && endedAt < 0 && intro->isIntroEnded()) endedAt = (frame + 1) * kStep;
            engine::Scene* running = director->getRunningScene();
            MainMenu* menu = nullptr;   // (getInstance would make one)
            if (running)
                for (engine::Node* child : running->getChildren())
                    if ((menu = dynamic_cast<MainMenu*>(child))) break;
            if (running != introScene && !dynamic_cast<engine::TransitionScene*>(running) && menu &&
                menu->isControlsEnabled())
                break;
        }
        glFinish();
        state.PauseTiming();
        frames += frame + 1;
        menuAt += std::max(endedAt + IntroScene::kEndDelay, unpackedAfter) + IntroScene::kFadeSeconds +
                  MainMenu::kAppearSeconds;
        shutDown();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames / double(state.iterations());
    state.counters["menu_at_s"] = menuAt / double(state.iterations());
}
BENCHMARK(LaunchToMenu)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// One plain copy of the archive: read it whole, write it whole (what the unpacking does first).
double plainCopySeconds(const std::string& folder) {
    const std::string from = std::string(ZANZO_BENCH_ASSET_DIR) + "/compressable/compressed.zip";
    constexpr int kRounds = 5;
    const auto start = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
        const std::vector<uint8_t> bytes = engine::FileUtils::getInstance()->getDataFromFile(from);
        engine::FileUtils::getInstance()->writeDataToFile(bytes, folder + "/plain-copy.zip");
    }
    return secondsSince(start) / kRounds;
}

uint64_t unpackedBytes(const std::string& data) {
    uint64_t total = 0;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(data + "/compressable", ec))
        if (entry.is_regular_file(ec)) total += entry.file_size(ec);
    return total;
}

void Unpack(benchmark::State& state) {
    bool firstStart = false;
    if (!beginStarts(state, firstStart)) return;
    double seconds = 0;
    uint64_t bytes = 0;
    std::string data = prepareData(true);
    if (!firstStart) ResourceManager(nullptr)._checkFiles();   // the same version, already there
    const double copy = plainCopySeconds(data);
    for (auto _ : state) {
        state.PauseTiming();
        if (firstStart) data = prepareData(true);
        state.ResumeTiming();
        const auto start = Clock::now();
        ResourceManager manager(nullptr);
        manager._checkFiles();
        seconds += secondsSince(start);
        if (manager.getState() != UncompressingFinished) return state.SkipWithError("the unpacking failed");
        state.PauseTiming();
        if (firstStart) bytes += unpackedBytes(data);
        state.ResumeTiming();
    }
    const double perRun = seconds / double(state.iterations());
    state.counters["MB_per_s"] = firstStart ? double(bytes) / seconds / 1e6 : 0;
    state.counters["plain_copies"] = perRun / copy;
    state.counters["copy_ms"] = copy * 1e3;
}
BENCHMARK(Unpack)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
