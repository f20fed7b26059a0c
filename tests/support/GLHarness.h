#pragma once
// Test harness for drawing: a headless GLES 2 context of a chosen size with a renderer whose
// default target is the context's frame buffer (one point = one pixel), plus pixel assertions
// that save the actual pixels as a PNG when they fail.
//
// Pixel coordinates in the assertions count from the bottom-left pixel, like world points on
// the screen and in render targets at factor 1. Images themselves keep the top row first.
// Failure images go to $ZANZO_TEST_OUTPUT (the build's tests/output by default), named after the
// test: <Suite>.<Test>-<n>.png.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/base/Math.h"
#include "engine/platform/HeadlessGLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {
// gtest prints colours as (r, g, b, a).
inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine

namespace testing_support {

class GLHarness {
public:
    // Opens a context with a width × height pixel frame buffer, cleared to transparent black.
    // Check ok() (ASSERT_TRUE(gl.ok())) before drawing.
    explicit GLHarness(int width = 64, int height = 64);
    ~GLHarness();
    GLHarness(const GLHarness&) = delete;
    GLHarness& operator=(const GLHarness&) = delete;

    bool ok() const { return _renderer != nullptr; }
    int width() const { return _width; }
    int height() const { return _height; }
    engine::Renderer& renderer() { return *_renderer; }
    engine::HeadlessGLContext& context() { return *_context; }

    // Flushes, then reads the frame buffer (premultiplied, top row first).
    engine::Image readScreen();

private:
    int _width, _height;
    std::unique_ptr<engine::HeadlessGLContext> _context;
    std::unique_ptr<engine::Renderer> _renderer;
};

std::string colorToString(engine::Color4B c);

// The pixel at (x, y from the bottom) is within `tolerance` of `expected` in every channel.
::testing::AssertionResult pixelNear(const engine::Image& image, int x, int y, engine::Color4B expected,
                                     int tolerance = 0);
// Every pixel of the rectangle (bottom-left origin, pixels) is within `tolerance` of `expected`.
::testing::AssertionResult regionNear(const engine::Image& image, int x, int y, int width, int height,
                                      engine::Color4B expected, int tolerance = 0);
// Writes the image for a failing test and answers the path (empty when it cannot be written).
std::string saveFailureImage(const engine::Image& image);
// Where test files go: $ZANZO_TEST_OUTPUT, else the build's tests/output (created on demand).
std::string testOutputDir();

// A fresh folder under /tmp for files a drawing test writes, removed with everything in it.
class RenderScratchDir {
public:
    RenderScratchDir();
    ~RenderScratchDir();
    RenderScratchDir(const RenderScratchDir&) = delete;
    RenderScratchDir& operator=(const RenderScratchDir&) = delete;
    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

}  // namespace testing_support
