// What a child feels on the colouring page at 1920×1080, on the headless context (llvmpipe where
// there is no GPU). Every figure is a ratio to one unit measured in the same run: a full-screen
// textured blend (a screen-size texture drawn over the frame and flushed, then glFinish; the median
// of nine batches of ten). Each benchmark reports `ratio` (its figure), `goal` (the most it may
// be) and `blend_ms`.
//   StillPageFrame     a frame step of a page where nothing changes: must draw nothing at all
//                      (also `frames_drawn`, drawn frames per step, goal 0)
//   MarkerStrokeFrame  a frame during a marker stroke: the finger's move and the frame that shows it
//   PageFrame          a frame of the page with every canvas in use (three strokes committed and a
//                      pattern stroke in progress), drawn in full
//   FillSmallRegion    a fill of a region whose rectangle is at most a quarter of the screen: the
//                      touch and every frame until its pixels are on screen (`region_share`)
//   FillAnyRegion      the same for the background, whose rectangle is the whole screen
//   PatternStart       the touch that starts a pattern stroke and the frame that shows it
//   TouchToPixels      a touch delivered as the host does, to its stamp in the frame buffer (the
//                      frame a stroke starts in, so the goal of any page frame); also
//                      `stamp_on_screen_same_frame` (1: the frame that handled the touch shows it),
//                      each try on a fresh page of its own
//   SaveLongestFrame   the longest frame from the save button to the picture chooser
// and, without goals (compared between builds): the frame in which a popup opens (also with the
// pattern or shine swatches), a pattern or shine chosen in the palette popup, the read of each
// of the overlay's atlases.
// Particles that follow a fill or a stroke are drawn in those frames but not waited for.
// The picture is pack 1, picture 1 of the built asset tree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "drawing/catalogue/LevelManager.h"
#include "drawing/overlay/OverlayFrames.h"
#include "drawing/overlay/ToolsLayer.h"
#include "drawing/scene/DrawScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingBackend.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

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

// Seconds of the unit: a screen-size texture blended over the whole frame, flushed and finished.
// Measured once per run, before the first figure.
double blendSeconds() {
    static const double seconds = [] {
        engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
        engine::Image picture(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                picture.setPixel(x, y, {uint8_t(x), uint8_t(y), uint8_t(x ^ y), uint8_t(128 + (x & 127))});
        engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::createWithImage(picture);
        const engine::AffineTransform identity;
        const auto blend = [&] {
            renderer->addTexturedRect(texture.get(), identity, engine::Rect(0, 0, kWidth, kHeight),
                                      engine::Rect(0, 1, 1, -1), engine::Color4B::WHITE,
                                      engine::BlendFunc::ALPHA_PREMULTIPLIED);
            renderer->flush();
            finish();
        };
        for (int i = 0; i < 5; ++i) blend();
        // The median of several batches: one batch that the machine slowed (or a lucky one) would
        // move every ratio of the run with it.
        constexpr int kBatches = 9, kRounds = 10;
        std::vector<double> batches;
        for (int b = 0; b < kBatches; ++b) {
            const auto start = Clock::now();
            for (int i = 0; i < kRounds; ++i) blend();
            batches.push_back(std::chrono::duration<double>(Clock::now() - start).count() / kRounds);
        }
        renderer->endFrame();
        std::nth_element(batches.begin(), batches.begin() + kBatches / 2, batches.end());
        return batches[kBatches / 2];
    }();
    return seconds;
}

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A page on the stage, and a point inside a region that is not the background.
struct Page {
    DrawScene* page = nullptr;
    engine::Vec2 inside;
};

// The page is pushed over an empty scene (as over the picture chooser), which it returns to when
// it leaves. The page before it is gone first: a page unloads its picture's atlas when it dies.
Page openPage() {
    Page p;
    auto* director = engine::Director::getInstance();
    director->popToRootScene();
    engine::Scene* base = engine::Scene::create();
    if (director->getRunningScene()) director->replaceScene(base);
    else director->runWithScene(base);
    director->mainLoop(kStep);
    engine::Scene* scene = DrawScene::createScene();
    if (!scene) return p;
    p.page = static_cast<DrawScene*>(scene->getChildren().back());
    director->pushScene(scene);
    director->mainLoop(kStep);
    // Well inside a region: the hit test is coarse (7% of the screen), so a point near a border
    // may name a region whose exact pixels lie beside it.
    auto wellInside = [&](const engine::Vec2& at) {
        const int region = p.page->getTouchedSprite(at);
        if (region == 0) return false;
        for (float dx : {-40.0f, 0.0f, 40.0f})
            for (float dy : {-40.0f, 0.0f, 40.0f})
                if (p.page->getTouchedSprite(at + engine::Vec2{dx, dy}) != region) return false;
        return true;
    };
    for (float y = 0.3f; y < 0.7f && p.inside == engine::Vec2{}; y += 0.02f) {
        for (float x = 0.2f; x < 0.6f; x += 0.01f) {
            const engine::Vec2 at{x * kWidth, y * kHeight};
            if (wellInside(at)) { p.inside = at; break; }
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

void report(benchmark::State& state, double seconds, double iterations, double goal) {
    state.counters["ratio"] = (seconds / std::max(1.0, iterations)) / blendSeconds();
    state.counters["goal"] = goal;
    state.counters["blend_ms"] = blendSeconds() * 1e3;
}

engine::Director* director() { return engine::Director::getInstance(); }

// One frame step as the host runs it, finished on the GPU.
void frame() {
    director()->mainLoop(kStep);
    finish();
}

// Touches as the host delivers them: into the view, handled in the next frame step.
void touchView(void (engine::GLView::*phase)(int, const intptr_t[], const float[], const float[]), engine::Vec2 at) {
    const intptr_t id = 1;
    const engine::Vec2 px = engine::pointsToFramePixels(*stage().view, at);
    (stage().view.get()->*phase)(1, &id, &px.x, &px.y);
}

// A point of the page whose region has the smallest rectangle that is at most `share` of the
// screen (the background for share 1); the page's own point when none is found.
engine::Vec2 pointInRegionOfShare(const Page& p, double share) {
    const double screen = double(kWidth) * kHeight;
    engine::Vec2 best = p.inside;
    double bestArea = -1;
    for (float y = 0.05f; y < 0.95f; y += 0.02f) {
        for (float x = 0.02f; x < 0.8f; x += 0.01f) {
            const engine::Vec2 at{x * kWidth, y * kHeight};
            const int region = p.page->getTouchedSprite(at);
            const engine::Rect r = p.page->regionRect(region);
            const double area = double(r.size.width) * r.size.height;
            if (share >= 1 ? region == 0 : (region != 0 && area <= share * screen && area > bestArea)) {
                if (share >= 1) return at;
                // Well inside: the coarse hit test names the same region around it.
                bool inside = true;
                for (float d : {-12.0f, 12.0f})
                    inside = inside && p.page->getTouchedSprite(at + engine::Vec2{d, d}) == region;
                if (inside) { best = at; bestArea = area; }
            }
        }
    }
    return best;
}

void StillPageFrame(benchmark::State& state) {
    if (!ready(state)) return;
    blendSeconds();
    Page p = openPage();
    if (!p.page) { state.SkipWithError("the page could not be opened"); return; }
    for (int i = 0; i < 120; ++i) director()->mainLoop(kStep);   // the opening settles
    const uint64_t drawn = director()->getDrawnFrames();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        frame();
        seconds += since(start);
    }
    report(state, seconds, double(state.iterations()), 0.01);   // a step that draws costs a blend or more
    state.counters["frames_drawn"] = double(director()->getDrawnFrames() - drawn) / double(state.iterations());
}
BENCHMARK(StillPageFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void MarkerStrokeFrame(benchmark::State& state) {
    if (!ready(state)) return;
    blendSeconds();
    Page p = openPage();
    if (!p.page) { state.SkipWithError("the page could not be opened"); return; }
    p.page->getToolsLayer()->selectTool(0, false);
    engine::Vec2 at = p.inside;
    touchView(&engine::GLView::handleTouchesBegin, at);
    frame();
    double seconds = 0;
    int n = 0;
    for (auto _ : state) {
        const float dx = (n++ % 20 < 10) ? 20.0f : -20.0f;   // back and forth inside the region
        at = at + engine::Vec2{dx, 3.0f * float((n % 7) - 3)};
        const auto start = Clock::now();
        touchView(&engine::GLView::handleTouchesMove, at);
        frame();
        seconds += since(start);
    }
    touchView(&engine::GLView::handleTouchesEnd, at);
    frame();
    report(state, seconds, double(state.iterations()), 1.5);
}
BENCHMARK(MarkerStrokeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void PageFrame(benchmark::State& state) {
    if (!ready(state)) return;
    blendSeconds();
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
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine::Director::requestRedraw();   // drawn in full, as when anything moves
        frame();
        seconds += since(start);
    }
    p.page->onTouchEnded(touch.get(), nullptr);
    report(state, seconds, double(state.iterations()), 3.0);
}
BENCHMARK(PageFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The touch that starts `tool` at `at` and every frame until its pixels are on screen (the frame
// that handles the touch draws them: the canvases are complete when the touch callback returns).
void timeStartToScreen(benchmark::State& state, int tool, double share, double goal) {
    if (!ready(state)) return;
    blendSeconds();
    Page p = openPage();
    if (!p.page) { state.SkipWithError("the page could not be opened"); return; }
    p.page->getToolsLayer()->selectTool(tool, false);
    const engine::Vec2 at = pointInRegionOfShare(p, share);
    const engine::Rect rect = p.page->regionRect(p.page->getTouchedSprite(at));
    double seconds = 0;
    for (auto _ : state) {
        const uint64_t drawn = director()->getDrawnFrames();
        const auto start = Clock::now();
        touchView(&engine::GLView::handleTouchesBegin, at);
        frame();
        seconds += since(start);
        state.PauseTiming();
        if (director()->getDrawnFrames() == drawn) state.SkipWithError("no frame showed the touch");
        touchView(&engine::GLView::handleTouchesEnd, at);
        settle();   // past the 0.01 s guard
        p.page->undoButtonPressed();   // the same start every time
        settle();
        state.ResumeTiming();
    }
    report(state, seconds, double(state.iterations()), goal);
    state.counters["region_share"] = double(rect.size.width) * rect.size.height / (double(kWidth) * kHeight);
}

void FillSmallRegion(benchmark::State& state) { timeStartToScreen(state, 4, 0.25, 2.0); }
BENCHMARK(FillSmallRegion)->Unit(benchmark::kMillisecond)->UseRealTime();

void FillAnyRegion(benchmark::State& state) { timeStartToScreen(state, 4, 1.0, 5.0); }
BENCHMARK(FillAnyRegion)->Unit(benchmark::kMillisecond)->UseRealTime();

void PatternStart(benchmark::State& state) { timeStartToScreen(state, 6, 0.25, 3.0); }
BENCHMARK(PatternStart)->Unit(benchmark::kMillisecond)->UseRealTime();

void TouchToPixels(benchmark::State& state) {
    if (!ready(state)) return;
    blendSeconds();
    int onScreen = 0, tries = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Page p = openPage();   // a fresh page: nothing a benchmark before left can matter
        if (!p.page) { state.SkipWithError("the page could not be opened"); return; }
        p.page->getToolsLayer()->selectTool(0, false);
        settle();
        const engine::Image before = stage().view->readPixels();
        state.ResumeTiming();
        const auto start = Clock::now();
        touchView(&engine::GLView::handleTouchesBegin, p.inside);
        frame();
        seconds += since(start);
        state.PauseTiming();
        // The stamp tints the region's pixel under the finger in the frame buffer.
        const engine::Image after = stage().view->readPixels();
        const size_t at = (size_t(kHeight - 1 - int(p.inside.y)) * kWidth + size_t(p.inside.x)) * 4;
        onScreen += !std::equal(before.getData() + at, before.getData() + at + 4, after.getData() + at);
        ++tries;
        touchView(&engine::GLView::handleTouchesEnd, p.inside);
        settle();
        state.ResumeTiming();
    }
    report(state, seconds, double(state.iterations()), 3.0);   // the frame a stroke starts in: any page frame
    state.counters["stamp_on_screen_same_frame"] = tries ? double(onScreen) / tries : 0;
}
BENCHMARK(TouchToPixels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void SaveLongestFrame(benchmark::State& state) {
    if (!ready(state)) return;
    blendSeconds();
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Page p = openPage();
        if (!p.page) { state.SkipWithError("the page could not be opened"); return; }
        settle();
        auto touch = engine::makeRef<engine::Touch>();
        touch->setTouchInfo(1, p.inside);
        p.page->getToolsLayer()->selectTool(4, false);
        p.page->onTouchBegan(touch.get(), nullptr);   // something to save
        settle();
        state.ResumeTiming();
        auto start = Clock::now();
        p.page->saveButtonPressed();
        frame();
        longest = std::max(longest, since(start));
        for (int i = 0; i < 10; ++i) {   // the frames after it, while the files are written
            start = Clock::now();
            frame();
            longest = std::max(longest, since(start));
        }
    }
    state.counters["ratio"] = longest / blendSeconds();
    state.counters["goal"] = 2.0;
    state.counters["blend_ms"] = blendSeconds() * 1e3;
}
BENCHMARK(SaveLongestFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The frame in which a popup opens (its first step of the opening animation), in milliseconds:
// the time a child waits after the touch. The tools popup is opened once before, so that its
// pattern and shine images, read once per page, are not counted; every opening after a closing
// counts what the popup loads then. No goal: the figure is compared between builds. `tool` is the
// tool chosen while the palette popup opens (6 pattern and 5 shine: it shows their swatches).
void popupOpening(benchmark::State& state, bool palette, int tool) {
    if (!ready(state)) return;
    blendSeconds();
    Page p = openPage();
    if (!p.page) { state.SkipWithError("the page could not be opened"); return; }
    ToolsLayer* tools = p.page->getToolsLayer();
    tools->selectTool(tool, false);
    const auto show = [&](bool visible) {
        if (palette) tools->setPalettePopupVisible(visible, true);
        else tools->setToolsPopupVisible(visible, true);
    };
    const auto closeFully = [&] {
        show(false);
        for (int i = 0; i < int(ToolsLayer::kPopupSeconds / kStep) + 10; ++i) frame();   // past the closing
    };
    tools->setToolsPopupVisible(true, false);
    settle();
    tools->setToolsPopupVisible(false, false);
    settle();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        show(true);
        frame();
        seconds += since(start);
        state.PauseTiming();
        closeFully();
        state.ResumeTiming();
    }
    state.counters["opening_ms"] = seconds / double(std::max<int64_t>(1, state.iterations())) * 1e3;
    state.counters["blend_ms"] = blendSeconds() * 1e3;
}

void PalettePopupOpening(benchmark::State& state) { popupOpening(state, true, 0); }
BENCHMARK(PalettePopupOpening)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The same with the pattern (6) or the shine tool (5) chosen: the popup shows their 49 swatches.
void ImagePalettePopupOpening(benchmark::State& state) { popupOpening(state, true, int(state.range(0))); }
BENCHMARK(ImagePalettePopupOpening)->Arg(6)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void ToolsPopupOpening(benchmark::State& state) { popupOpening(state, false, 0); }
BENCHMARK(ToolsPopupOpening)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// A pattern (Arg 6) or shine (Arg 5) chosen in its open palette popup: the finger down and up on a
// swatch, as the page forwards them, and the frame that shows the new icon, popup image and
// palette button image, in milliseconds. Each try opens the popup afresh (untimed) and chooses
// another position. No goal: compared between builds.
void ImageColourChosen(benchmark::State& state) {
    if (!ready(state)) return;
    blendSeconds();
    Page p = openPage();
    if (!p.page) { state.SkipWithError("the page could not be opened"); return; }
    ToolsLayer* tools = p.page->getToolsLayer();
    const int tool = int(state.range(0));
    tools->setToolsPopupVisible(true, false);   // the tools' images, once per page
    settle();
    tools->setToolsPopupVisible(false, false);
    tools->selectTool(tool, false);
    settle();
    double seconds = 0;
    int position = 1;
    for (auto _ : state) {
        state.PauseTiming();
        tools->setPalettePopupVisible(true, false);
        settle();
        const engine::Node* swatch = tools->getSwatches().at(size_t(position)).get();
        const engine::Vec2 at = swatch->getParent()->convertToWorldSpace(swatch->getPosition());
        state.ResumeTiming();
        const auto start = Clock::now();
        tools->touchBegan(at);
        tools->touchEnded(at);
        frame();
        seconds += since(start);
        state.PauseTiming();
        if (tools->getToolPosition(tool) != position) { state.SkipWithError("the swatch was not chosen"); return; }
        for (int i = 0; i < int(ToolsLayer::kPopupSeconds / kStep) + 10; ++i) frame();   // past the closing
        position = position % 48 + 1;
        state.ResumeTiming();
    }
    state.counters["choice_ms"] = seconds / double(std::max<int64_t>(1, state.iterations())) * 1e3;
    state.counters["blend_ms"] = blendSeconds() * 1e3;
}
BENCHMARK(ImageColourChosen)->Arg(6)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The read of one of the overlay's atlases (decode, upload, frames), in milliseconds: what the
// page's first frame pays for tools-layer, a popup's opening for its popup-tools or popup-palette,
// and a pattern or shine choice for its colour's tools atlas. Arg: the index in
// overlay_frames::kAtlases, then pattern 1's and shine 1's tools atlases.
const char* benchAtlas(int64_t index) {
    const int64_t own = int64_t(std::size(overlay_frames::kAtlases));
    return index < own ? overlay_frames::kAtlases[index] : overlay_frames::toolsAtlas(index == own, 1);
}

void OverlayAtlasRead(benchmark::State& state) {
    if (!ready(state)) return;
    const char* plist = benchAtlas(state.range(0));
    state.SetLabel(plist);
    auto& frames = engine::SpriteFrameCache::getInstance();
    std::string image = plist;
    image.replace(image.size() - 6, 6, ".png");
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool ok = frames.addSpriteFramesWithFile(plist);
        finish();
        seconds += since(start);
        if (!ok) { state.SkipWithError("the atlas could not be read"); return; }
        state.PauseTiming();
        frames.removeSpriteFramesFromFile(plist);
        if (engine::Texture2D* t = engine::TextureCache::getInstance().getTextureForKey(image))
            engine::TextureCache::getInstance().removeTexture(t);
        state.ResumeTiming();
    }
    state.counters["read_ms"] = seconds / double(std::max<int64_t>(1, state.iterations())) * 1e3;
}
BENCHMARK(OverlayAtlasRead)->DenseRange(0, int(std::size(overlay_frames::kAtlases)) + 1)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
