// A frame that draws what the previous frame drew allocates nothing in the renderer: the vertex
// and batch buffers and the GL vertex buffer are reused.
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/render/RenderTarget.h"
#include "tests/support/GLHarness.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// Counts every C++ allocation of this test program while g_counting is set. (GCC cannot see that
// these replace the global operators, hence its mismatched new/delete warning.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
void* countedAlloc(std::size_t size) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
}  // namespace
// Every unaligned form, so that whatever one form allocates another frees consistently.
void* operator new(std::size_t size) {
    if (void* p = countedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = countedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedAlloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

TEST(QuietFrame, RepeatingAFrameAllocatesNothingInTheRenderer) {
    testing_support::GLHarness gl(64, 64);
    ASSERT_TRUE(gl.ok());
    auto& r = gl.renderer();
    engine::Image image(4, 4);
    image.fill(engine::Color4B::WHITE);
    auto a = engine::Texture2D::createWithImage(image), b = engine::Texture2D::createWithImage(image);
    auto canvas = engine::RenderTarget::create(r, 32, 32, 1);
    ASSERT_TRUE(a && b && canvas);
    const engine::AffineTransform identity;
    auto frame = [&] {
        canvas->begin();
        for (int i = 0; i < 200; ++i) {
            r.addTexturedRect(a.get(), identity, engine::Rect(float(i % 32), 0, 2, 2), engine::Rect(0, 0, 1, 1),
                              engine::Color4B::WHITE, engine::BlendFunc::ALPHA_PREMULTIPLIED);
        }
        canvas->end();
        for (int i = 0; i < 3000; ++i) {
            engine::Texture2D* t = (i / 100) % 2 ? a.get() : b.get();   // 30 batches
            r.addTexturedRect(t, identity, engine::Rect(float(i % 64), float(i / 64), 1, 1), engine::Rect(0, 0, 1, 1),
                              engine::Color4B::WHITE, engine::BlendFunc::ALPHA_PREMULTIPLIED);
            if (i % 500 == 0) r.addSolidRect(identity, engine::Rect(0, 0, 3, 3), engine::Color4B::BLACK,
                                             engine::BlendFunc::DISABLE);
        }
        r.flush();
        r.endFrame();
    };
    frame();   // the first frame grows the buffers
    frame();
    g_allocations = 0;
    g_counting = true;
    frame();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(r.getFrameStats().quads, 3206u);
}
