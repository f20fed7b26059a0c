// The renderer's reference costs, on the headless context (llvmpipe where there is no GPU):
//   FullScreenBlend  one 1920×1080 textured quad blended over the frame: the reference unit that
//                    later benchmarks quote their costs against (measured in the same run).
//   Stamps           small stamps (64×64 points, masked blend) drawn into a 1920×1080 render
//                    texture between one begin and end, as a stroke's move does.
// Each iteration ends with glFinish, so the time is the drawing's, not just its queueing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/HeadlessGLContext.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct Context {
    std::unique_ptr<engine::HeadlessGLContext> gl;
    std::unique_ptr<engine::Renderer> renderer;
    engine::RefPtr<engine::Texture2D> picture, stamp;
};

Context* context() {
    static Context* instance = [] {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        auto* c = new Context();
        c->gl = engine::HeadlessGLContext::create(kWidth, kHeight);
        if (!c->gl) return c;
        c->renderer = engine::Renderer::create(c->gl->getTargetInfo());
        engine::Image picture(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                picture.setPixel(x, y, {uint8_t(x), uint8_t(y), uint8_t(x ^ y), uint8_t(128 + (x & 127))});
        c->picture = engine::Texture2D::createWithImage(picture);
        engine::Image stamp(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int dx = x - 32, dy = y - 32;
                stamp.setPixel(x, y, {255, 255, 255, uint8_t(dx * dx + dy * dy < 900 ? 255 : 0)});
            }
        c->stamp = engine::Texture2D::createWithImage(stamp);
        return c;
    }();
    return instance;
}

void FullScreenBlend(benchmark::State& state) {
    Context* c = context();
    if (!c->renderer || !c->picture) {
        state.SkipWithError("no headless GL context");
        return;
    }
    engine::Renderer& r = *c->renderer;
    const engine::AffineTransform identity;
    for (auto _ : state) {
        r.addTexturedRect(c->picture.get(), identity, engine::Rect(0, 0, kWidth, kHeight), engine::Rect(0, 1, 1, -1),
                          engine::Color4B::WHITE, engine::BlendFunc::ALPHA_PREMULTIPLIED);
        r.flush();
        glFinish();
    }
    r.endFrame();
    state.counters["blends_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["pixels_per_s"] =
        benchmark::Counter(double(state.iterations()) * kWidth * kHeight, benchmark::Counter::kIsRate);
}
BENCHMARK(FullScreenBlend)->Unit(benchmark::kMillisecond)->UseRealTime();   // llvmpipe draws on its own threads

void Stamps(benchmark::State& state) {
    Context* c = context();
    if (!c->renderer || !c->stamp) {
        state.SkipWithError("no headless GL context");
        return;
    }
    engine::Renderer& r = *c->renderer;
    auto canvas = engine::RenderTarget::create(r, kWidth, kHeight, 1);
    const int perMove = static_cast<int>(state.range(0));
    const engine::BlendFunc masked{GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    canvas->clear(1, 1, 1, 1);
    int n = 0;
    for (auto _ : state) {
        canvas->begin();
        for (int i = 0; i < perMove; ++i, ++n) {
            const auto t = engine::AffineTransform::translation(float((n * 7) % (kWidth - 64)), float((n * 3) % (kHeight - 64)));
            r.addTexturedRect(c->stamp.get(), t, engine::Rect(0, 0, 64, 64), engine::Rect(0, 0, 1, 1),
                              engine::premultipliedColor({200, 40, 90}, 255), masked);
        }
        canvas->end();
        glFinish();
    }
    r.endFrame();
    state.counters["stamps_per_s"] =
        benchmark::Counter(double(state.iterations()) * perMove, benchmark::Counter::kIsRate);
}
BENCHMARK(Stamps)->Arg(1)->Arg(32)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
