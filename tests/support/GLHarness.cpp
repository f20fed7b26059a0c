/*
 * Sets up off-screen GL drawing for tests and judges the pixels that come out. A harness object
 * creates the context first and builds the renderer on it, and reading the screen needs both. The
 * pixel checks work on any image, not just the harness's screen. When a colour comparison fails,
 * they save the image to the output folder and add its path to the assertion message. The scratch
 * folder helper stands apart from this and ties a temporary directory to an object's lifetime.
 */
#include "tests/support/GLHarness.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

namespace testing_support {

GLHarness::GLHarness(int width, int height) : _width(width), _height(height) {
    // Software rendering everywhere, so that every machine computes the same pixels.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // The variable has to be in the environment before the context loads the GL driver; the final
    // 0 keeps a value that is already set. If creation fails, the renderer stays null, which is
    // what ok() reports.
    _context = engine::HeadlessGLContext::create(width, height);
    if (!_context) return;
    _renderer = engine::Renderer::create(_context->getTargetInfo());
}

GLHarness::~GLHarness() {
    // Cached textures are GL objects of this context: free them while it is current.
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    // The renderer was built on the context's target, so it goes first and the context last.
    _renderer.reset();
    _context.reset();
}

// Dereferences both pointers, so call it only after ok() has returned true.
engine::Image GLHarness::readScreen() { return _renderer->readPixels(_context->getTargetInfo()); }

std::string colorToString(engine::Color4B c) {
    std::ostringstream s;
    engine::PrintTo(c, &s);
    return s.str();
}

std::string testOutputDir() {
    const char* env = std::getenv("ZANZO_TEST_OUTPUT");
    // A variable that is set but empty counts as unset.
    std::string dir = env && *env ? env : std::string(ZANZO_TEST_BINARY_DIR) + "/output";
    std::error_code ec;
    // With the error code, a failed creation does not throw here; it shows up later as an image
    // that cannot be saved.
    std::filesystem::create_directories(dir, ec);
    return dir;
}

std::string saveFailureImage(const engine::Image& image) {
    // Shared by all tests of the process, so numbers don't restart per test: A.x-1.png may be
    // followed by B.y-2.png.
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "no-test";
    for (char& ch : name) {
        // Parameterised test names contain slashes, which would otherwise be read as folders:
        // "P/S.T/0" becomes "P_S.T_0".
        if (ch == '/' || ch == ' ') ch = '_';
    }
    const std::string path = testOutputDir() + "/" + name + "-" + std::to_string(++counter) + ".png";
    return image.saveToFile(path) ? path : std::string();
}

RenderScratchDir::RenderScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zanzo-render-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern then holds the real path. On failure the
    // path stays empty, and the destructor removes nothing.
    if (mkdtemp(pattern.data()) != nullptr) _path = pattern;
}

RenderScratchDir::~RenderScratchDir() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
}

namespace {

// The bound is inclusive: with tolerance 2, an expected 100 accepts 98 to 102.
bool near(engine::Color4B a, engine::Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

::testing::AssertionResult failWithImage(const engine::Image& image, const std::string& message) {
    const std::string path = saveFailureImage(image);
    return ::testing::AssertionFailure() << message << (path.empty() ? "" : "; actual pixels in " + path);
}

}  // namespace

::testing::AssertionResult pixelNear(const engine::Image& image, int x, int y, engine::Color4B expected,
                                     int tolerance) {
    if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight()) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is outside the "
                                             << image.getWidth() << "x" << image.getHeight() << " image";
    }
    // Rows are stored top first, so y is flipped: in a 64-pixel-high image, y = 0 reads row 63.
    const engine::Color4B actual = image.getPixel(x, image.getHeight() - 1 - y);
    if (near(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    std::ostringstream s;
    s << "pixel (" << x << ", " << y << " from the bottom) is " << colorToString(actual) << ", expected "
      << colorToString(expected) << " +-" << tolerance;
    return failWithImage(image, s.str());
}

::testing::AssertionResult regionNear(const engine::Image& image, int x, int y, int width, int height,
                                      engine::Color4B expected, int tolerance) {
    int wrong = 0, firstX = 0, firstY = 0;
    engine::Color4B first;
    for (int py = y; py < y + height; ++py) {
        for (int px = x; px < x + width; ++px) {
            const engine::Color4B actual = image.getPixel(px, image.getHeight() - 1 - py);
            if (px < 0 || py < 0 || px >= image.getWidth() || py >= image.getHeight() ||
                !near(actual, expected, tolerance)) {
                // Only the first mismatch is kept, in scan order: lowest row, then leftmost pixel.
                if (wrong++ == 0) { firstX = px; firstY = py; first = actual; }
            }
        }
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    std::ostringstream s;
    s << wrong << " of " << width * height << " pixels of (" << x << ", " << y << ", " << width << "x" << height
      << ") differ from " << colorToString(expected) << " +-" << tolerance << "; first at (" << firstX << ", "
      << firstY << "): " << colorToString(first);
    return failWithImage(image, s.str());
}

}  // namespace testing_support
