// The headless runner: scripts drive touches, frames, the back key and screenshots.
#include "hosts/desktop/ScriptRunner.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/LayerColor.h"
#include "tests/support/SceneHarness.h"

extern char** environ;

using engine::Color4B;
using engine::Image;
using testing_support::pixelNear;
using testing_support::regionNear;
using testing_support::RenderScratchDir;
using testing_support::SceneHarness;
using zanzo_host::parseScript;
using zanzo_host::ScriptRunner;

namespace {

// A scene that records what the script does: a touch turns a 4 × 4 square green where it began and
// red where it ended; the back key turns the whole screen blue.
struct Recorder {
    engine::Scene* scene = nullptr;
    engine::LayerColor* background = nullptr;
    std::vector<engine::Vec2> moves;
    int frames = 0;

    void build() {
        scene = engine::Scene::create();
        background = engine::LayerColor::create({0, 0, 0, 255});
        scene->addChild(background);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) { mark(t->getLocation(), {0, 255, 0, 255}); return true; };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { moves.push_back(t->getLocation()); };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) { mark(t->getLocation(), {255, 0, 0, 255}); };
        scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, background);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event*) {
            if (key == engine::EventKeyboard::KeyCode::KEY_BACK) background->setColor({0, 0, 255});
        };
        scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, background);
    }
    void mark(engine::Vec2 p, Color4B c) {
        auto* square = engine::LayerColor::create(c, 4, 4);
        square->setPosition(p.x - 2, p.y - 2);
        scene->addChild(square, 1);
    }
};

std::vector<zanzo_host::ScriptCommand> parse(const char* text) {
    std::string error;
    auto commands = parseScript(text, error);
    EXPECT_TRUE(commands) << error;
    return commands ? *commands : std::vector<zanzo_host::ScriptCommand>{};
}

}  // namespace

TEST(ScriptRunner, TouchesKeysAndShotsReachTheScene) {
    SceneHarness h(64, 32);
    ASSERT_TRUE(h.ok());
    Recorder r;
    r.build();
    engine::Director::getInstance()->runWithScene(r.scene);
    RenderScratchDir dir;
    std::vector<std::string> shots;
    ScriptRunner runner(h.view(), SceneHarness::kStep, [&](const std::string& path) {
        shots.push_back(path);
        return h.view().saveFrameToFile(path);
    });
    const std::string script = "tap 8 8\n"
                               "drag 25% 50% 75% 50% 0.1\n"   // (16, 16) to (48, 16) in 6 frames
                               "wait 0.5\n"
                               "shot " + dir.file("a.png") + "\n"
                               "key back\n"
                               "shot " + dir.file("b.png") + "\n";
    ASSERT_TRUE(runner.run(parse(script.c_str())));
    // 1 first frame, tap 2, drag 1 + 6 + 1, wait 30, key 1.
    EXPECT_EQ(runner.framesRun(), 42);
    ASSERT_EQ(r.moves.size(), 6u);
    EXPECT_EQ(r.moves.back(), engine::Vec2(48, 16));
    EXPECT_EQ(r.moves.front(), engine::Vec2(16 + 32 / 6.0f, 16));

    Image a;
    ASSERT_TRUE(a.initWithImageFile(dir.file("a.png")));
    EXPECT_TRUE(regionNear(a, 6, 6, 4, 4, {255, 0, 0, 255}));     // the tap ended there (red over green)
    EXPECT_TRUE(regionNear(a, 14, 14, 4, 4, {0, 255, 0, 255}));   // the drag began there
    EXPECT_TRUE(regionNear(a, 46, 14, 4, 4, {255, 0, 0, 255}));   // and ended there
    EXPECT_TRUE(pixelNear(a, 30, 30, {0, 0, 0, 255}));
    Image b;
    ASSERT_TRUE(b.initWithImageFile(dir.file("b.png")));
    EXPECT_TRUE(pixelNear(b, 30, 30, {0, 0, 255, 255}));          // after the back key
}

TEST(ScriptRunner, AFailedShotStopsTheScript) {
    SceneHarness h(16, 16);
    ASSERT_TRUE(h.ok());
    Recorder r;
    r.build();
    engine::Director::getInstance()->runWithScene(r.scene);
    ScriptRunner runner(h.view(), SceneHarness::kStep, [](const std::string&) { return false; });
    EXPECT_FALSE(runner.run(parse("shot x.png\nwait 10\n")));
    EXPECT_EQ(runner.framesRun(), 1);   // the wait never ran
}

namespace {
// Runs the desktop program with arguments (no shell), in the folder `cwd` when one is given, and
// answers its exit status.
int runProgram(const std::vector<std::string>& args, const std::string& cwd = "") {
    std::vector<char*> argv;
    std::string program = ZANZO_DESKTOP_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(DesktopProgram, AHeadlessScriptedRunWritesItsScreenshot) {
    RenderScratchDir dir;
    std::ofstream(dir.file("paint.script")) << "# paint one stroke across the middle and take a picture\n"
                                            << "drag 10% 50% 90% 50% 0.25\n"
                                            << "wait 0.1\n"
                                            << "shot " << dir.file("shot.png") << "\n";
    ASSERT_EQ(runProgram({"--headless", "--size", "120x80", "--data-dir", dir.file("data"), "--script",
                          dir.file("paint.script")}),
              0);
    Image shot;
    ASSERT_TRUE(shot.initWithImageFile(dir.file("shot.png")));
    EXPECT_EQ(shot.getWidth(), 120);
    EXPECT_EQ(shot.getHeight(), 80);
    // The demo page is white and the first stroke is painted in the first colour of its palette.
    EXPECT_TRUE(pixelNear(shot, 60, 40, {230, 57, 70, 255}, 2));
    EXPECT_TRUE(pixelNear(shot, 60, 10, {255, 255, 255, 255}));
}

TEST(DesktopProgram, ARelativeShotIsWrittenInTheCurrentFolder) {
    RenderScratchDir dir;
    std::filesystem::create_directories(dir.file("here"));
    std::ofstream(dir.file("here/shot.script")) << "shot pictures-are-here.png\n";
    ASSERT_EQ(runProgram({"--headless", "--size", "32x32", "--data-dir", dir.file("data"), "--script", "shot.script"},
                         dir.file("here")),
              0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("here/pictures-are-here.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("data/pictures-are-here.png")));
}

TEST(DesktopProgram, StartSceneOfAnotherPartOfTheGameRunsInTheLaunchedApplication) {
    RenderScratchDir dir;
    // An asset tree of two files: the circle image of the run-time shapes and German texts.
    Image circle(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float dx = x + 0.5f - 32, dy = y + 0.5f - 32;
            circle.setPixel(x, y, dx * dx + dy * dy <= 32 * 32 ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 0, 0});
        }
    const std::vector<uint8_t> png = circle.encodePNG();
    std::filesystem::create_directories(dir.file("assets/localization/German"));
    std::ofstream(dir.file("assets/white-circle.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    std::ofstream(dir.file("assets/localization/German/Localized.strings")) << "loading = Wird geladen\n";
    std::ofstream(dir.file("shot.script")) << "shot " << dir.file("gallery.png") << "\n";

    // The shell's gallery registers itself in a file nothing else refers to: it is there only
    // when the program links the game's parts whole.
    ASSERT_EQ(runProgram({"--headless", "--size", "640x360", "--assets", dir.file("assets"), "--data-dir",
                          dir.file("data"), "--script", dir.file("shot.script"), "--start", "shell-gallery", "de"}),
              0);
    Image shot;
    ASSERT_TRUE(shot.initWithImageFile(dir.file("gallery.png")));
    EXPECT_TRUE(pixelNear(shot, 550, 238, {131, 56, 236, 255}, 2));   // the circle, drawn from the image
    EXPECT_TRUE(pixelNear(shot, 90, 238, {230, 57, 70, 255}, 2));     // the rounded rectangle
    EXPECT_TRUE(pixelNear(shot, 630, 150, {250, 246, 238, 255}, 2));  // the page
    // The launch ran: the rate-us counters went into the settings store of the data folder.
    EXPECT_TRUE(std::filesystem::exists(dir.file("data/settings.sqlite")));
}

TEST(DesktopProgram, BadArgumentsAndScriptsExitWithStatusTwo) {
    RenderScratchDir dir;
    std::ofstream(dir.file("bad.script")) << "tap 1\n";
    EXPECT_EQ(runProgram({"--headless", "--script", dir.file("bad.script")}), 2);
    EXPECT_EQ(runProgram({"--headless", "--script", dir.file("missing.script")}), 2);
    EXPECT_EQ(runProgram({"--size", "big"}), 2);
    EXPECT_EQ(runProgram({"--frobnicate"}), 2);
    EXPECT_EQ(runProgram({"--help"}), 0);
    // Start scenes: an unknown name, a missing name, and arguments the scene does not take.
    EXPECT_EQ(runProgram({"--headless", "--start", "no-such-scene"}), 2);
    EXPECT_EQ(runProgram({"--headless", "--start"}), 2);
    EXPECT_EQ(runProgram({"--headless", "--data-dir", dir.file("data"), "--start", "shell-gallery", "xx"}), 2);
    EXPECT_EQ(runProgram({"--headless", "--data-dir", dir.file("data"), "--start", "demo", "extra"}), 2);
    // The words after the name end at the next option, which still counts.
    EXPECT_EQ(runProgram({"--start", "demo", "--frobnicate"}), 2);
}
