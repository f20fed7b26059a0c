// What a label costs when its text changes: laying out and rasterising a parents' area paragraph
// and the language list. The reference is a copy of a bitmap of the same size (a texture upload's
// worth of memory traffic), so the numbers read as "so many bitmap copies".
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/text/TextLayout.h"
#include "engine/text/TextRasterizer.h"

namespace {

const char* const kParagraph =
    "We are a team of parents, designers and developers who care about the development of "
    "children. Our apps help children learn colours and shapes while they play.";

engine::TextStyle paragraphStyle() {
    engine::TextStyle s;
    s.font = engine::FontSpec::family("Inter", 28);
    s.dimensions = engine::Size(600, 0);
    return s;
}

void BM_Reference_CopyBitmap(benchmark::State& state) {
    const engine::TextLayout l = engine::TextLayout::create(kParagraph, paragraphStyle());
    const size_t bytes = static_cast<size_t>(l.size().width * l.size().height * 4);
    std::vector<uint8_t> a(bytes, 1), b(bytes);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_Reference_CopyBitmap);

void BM_LayoutParagraph(benchmark::State& state) {
    const engine::TextStyle s = paragraphStyle();
    for (auto _ : state) benchmark::DoNotOptimize(engine::TextLayout::create(kParagraph, s));
}
BENCHMARK(BM_LayoutParagraph);

void BM_LayoutAndRasterizeParagraph(benchmark::State& state) {
    const engine::TextStyle s = paragraphStyle();
    engine::RgbaBitmap bitmap;
    for (auto _ : state) {
        engine::TextRasterizer::rasterize(engine::TextLayout::create(kParagraph, s), engine::Color4B::WHITE, bitmap);
        benchmark::DoNotOptimize(bitmap.pixels.data());
    }
}
BENCHMARK(BM_LayoutAndRasterizeParagraph);

void BM_LayoutLanguageNames(benchmark::State& state) {
    const char* const names[] = {"العربية", "Български", "Ελληνικά", "עִברִית", "हिन्दी", "日本語",
                                 "한국어", "മലയാളം", "ไทย", "Tiếng Việt", "简体中文", "中國傳統的"};
    engine::TextStyle s;
    s.font = engine::FontSpec::family("Helvetica", 24);
    for (auto _ : state)
        for (const char* n : names) benchmark::DoNotOptimize(engine::TextLayout::create(n, s));
}
BENCHMARK(BM_LayoutLanguageNames);

}  // namespace

BENCHMARK_MAIN();
