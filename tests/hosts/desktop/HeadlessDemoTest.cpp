// The headless program's built-in demo, end to end: the program colours the first picture of the
// built asset tree, saves it, opens it again, and leaves its screenshots and the saved drawing.
#include "hosts/desktop/HeadlessDemo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/render/Image.h"
#include "tests/hosts/desktop/RunProgram.h"
#include "tests/support/GLHarness.h"

using desktop_testing::runProgram;
using engine::Color4B;
using engine::Image;
using testing_support::RenderScratchDir;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 480, kHeight = 360;

bool near(Color4B a, Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A straight-alpha pixel over white paper.
Color4B overWhite(Color4B c) {
    auto mix = [&](int v) { return static_cast<uint8_t>((v * c.a + 255 * (255 - c.a) + 127) / 255); };
    return {mix(c.r), mix(c.g), mix(c.b), 255};
}

bool whitish(Color4B c) { return c.r > 245 && c.g > 245 && c.b > 245; }

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string shotFile(const std::string& folder, const std::string& name) {
    const auto& names = zanzo_host::demoShotNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] != name) continue;
        char file[64];
        std::snprintf(file, sizeof file, "%03zu-%s.png", i + 1, name.c_str());
        return folder + "/" + file;
    }
    ADD_FAILURE() << "the demo takes no screenshot " << name;
    return "";
}

// Of the pixels for which `where` holds, the share for which `holds` does too (0 when none).
template <typename Where, typename Holds>
double share(Where where, Holds holds) {
    int all = 0, yes = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (where(x, y)) {
                ++all;
                if (holds(x, y)) ++yes;
            }
    return all ? double(yes) / all : 0;
}

// Sets an environment variable for the child processes started while it lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace

TEST(HeadlessDemo, ColoursThePictureSavesItAndBringsTheDrawingBack) {
    const std::string assets = ZANZO_TEST_ASSET_DIR;
    if (!fs::exists(assets + "/pack1/image-1-1.plist"))
        GTEST_SKIP() << "the demo needs the built asset tree, which is not at " << assets << " (scripts/build makes it)";
    RenderScratchDir dir;
    const std::string shots = dir.file("shots"), data = dir.file("data");
    ASSERT_EQ(runProgram({"--headless", "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight), "--data-dir",
                          data, "--demo-dir", shots},
                         "", dir.file("stdout.txt")),
              0);
    EXPECT_NE(readFile(dir.file("stdout.txt")).find("Demo screenshots: " + fs::absolute(shots).string()),
              std::string::npos)
        << readFile(dir.file("stdout.txt"));

    std::map<std::string, Image> images;
    for (const std::string& name : zanzo_host::demoShotNames()) {
        Image& image = images[name];
        ASSERT_TRUE(image.initWithImageFile(shotFile(shots, name))) << name;
        ASSERT_EQ(image.getWidth(), kWidth) << name;
        ASSERT_EQ(image.getHeight(), kHeight) << name;
    }
    Image saved;
    ASSERT_TRUE(saved.initWithImageFile(data + "/saved-drawing-image-pack0-level0.png"));
    ASSERT_EQ(saved.getWidth(), kWidth);
    ASSERT_EQ(saved.getHeight(), kHeight);
    EXPECT_TRUE(fs::exists(data + "/saved-icon-image-pack0-level0.png"));

    const Image &open = images["open"], &stroke = images["stroke"], &undone = images["undo"],
                &reopened = images["reopened"];
    auto all = [](int, int) { return true; };
    // Paper: white on the blank page at the start, so neither the outline nor the overlay.
    auto paper = [&](int x, int y) { return whitish(open.getPixel(x, y)); };
    // Colour of the saved drawing on paper: opaque and not white.
    auto coloured = [&](int x, int y) {
        const Color4B c = saved.getPixel(x, y);
        return paper(x, y) && c.a == 255 && !whitish(c);
    };
    // The page shows the saved drawing there (on the white page under it).
    auto savedShows = [&](const Image& shot) {
        return [&](int x, int y) { return near(shot.getPixel(x, y), overWhite(saved.getPixel(x, y)), 8); };
    };
    // The demo coloured a good part of the screen (the fill alone takes a large region), the page
    // showed it before saving and shows it again after reopening.
    EXPECT_GT(share(all, coloured), 0.15);
    EXPECT_GT(share(coloured, savedShows(undone)), 0.9);
    EXPECT_GT(share(coloured, savedShows(reopened)), 0.9);
    // Everything the page gained on paper is in the saved drawing (but for flying particles).
    auto painted = [&](int x, int y) { return paper(x, y) && !whitish(undone.getPixel(x, y)); };
    EXPECT_GT(share(painted, [&](int x, int y) { return saved.getPixel(x, y).a == 255; }), 0.95);
    // The stroke that was undone is not: where it showed, the saved drawing is what the undo left.
    auto undoneStroke = [&](int x, int y) { return paper(x, y) && !near(stroke.getPixel(x, y), undone.getPixel(x, y), 24); };
    EXPECT_GT(share(all, undoneStroke), 0.005);
    EXPECT_GT(share(undoneStroke, savedShows(undone)), 0.8);
}

TEST(HeadlessDemo, APictureThatCannotBeOpenedStopsTheDemoInItsOwnFolders) {
    RenderScratchDir dir;
    fs::create_directories(dir.file("no-assets"));
    const std::vector<std::string> args = {"--headless", "--size", "64x48", "--assets", dir.file("no-assets"),
                                           "--data-dir", dir.file("data")};
    // Each run gets a new folder in the data folder, and a demo that stops says so.
    EXPECT_EQ(runProgram(args, "", dir.file("first.txt")), 1);
    EXPECT_EQ(runProgram(args, "", dir.file("second.txt")), 1);
    EXPECT_TRUE(fs::is_directory(dir.file("data/demo-1")));
    EXPECT_TRUE(fs::is_directory(dir.file("data/demo-2")));
    EXPECT_EQ(readFile(dir.file("first.txt")).find("Demo screenshots"), std::string::npos);

    // Without a data folder, the demo's folder is a new one in the temporary folder and holds
    // the demo's data: nothing goes to the player's own data folder.
    fs::create_directories(dir.file("tmp"));
    fs::create_directories(dir.file("home"));
    int status = -1;
    {
        ScopedEnvironment temp("TMPDIR", dir.file("tmp")), home("HOME", dir.file("home")),
            xdg("XDG_DATA_HOME", dir.file("home"));
        status = runProgram({"--headless", "--size", "64x48", "--assets", dir.file("no-assets")});
    }
    EXPECT_EQ(status, 1);
    std::vector<fs::path> made;
    for (const auto& entry : fs::directory_iterator(dir.file("tmp"))) made.push_back(entry.path());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].filename().string().rfind("zanzo-drawing-demo-", 0), 0u) << made[0];
    EXPECT_TRUE(fs::exists(made[0] / "data" / "settings.sqlite"));
    EXPECT_TRUE(fs::is_empty(dir.file("home")));
}
