// The headless runner: scripts drive touches, frames, the back key and screenshots.
#include "hosts/desktop/ScriptRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/LayerColor.h"
#include "tests/hosts/desktop/RunProgram.h"
#include "tests/support/SceneHarness.h"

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

TEST(ScriptRunner, ADragFollowsAPathOfSeveralPiecesAtAnEvenSpeed) {
    SceneHarness h(64, 32);
    ASSERT_TRUE(h.ok());
    Recorder r;
    r.build();
    engine::Director::getInstance()->runWithScene(r.scene);
    ScriptRunner runner(h.view(), SceneHarness::kStep, nullptr);
    ASSERT_TRUE(runner.firstFrame());
    // 32 points right, then 16 up: 48 points in 6 moves of 8.
    ASSERT_TRUE(runner.drag({{8, 8}, {40, 8}, {40, 24}}, 0.1f));
    const std::vector<engine::Vec2> expected = {{16, 8}, {24, 8}, {32, 8}, {40, 8}, {40, 16}, {40, 24}};
    EXPECT_EQ(r.moves, expected);
    EXPECT_EQ(runner.framesRun(), 1 + 1 + 6 + 1);

    const struct {
        std::vector<engine::Vec2> path;
        float fraction;
        engine::Vec2 point;
    } cases[] = {
        {{{0, 0}, {10, 0}, {10, 30}}, 0.5f, {10, 10}},
        {{{0, 0}, {10, 0}, {10, 30}}, 1.5f, {10, 30}},    // clamped to the end
        {{{0, 0}, {10, 0}, {10, 30}}, -1.0f, {0, 0}},     // and to the start
        {{{5, 5}, {5, 5}, {9, 5}}, 0.5f, {7, 5}},         // a piece of no length is passed over
        {{{3, 4}, {3, 4}}, 0.5f, {3, 4}},                 // a path of no length stays put
        {{{2, 2}}, 0.25f, {2, 2}},
    };
    for (const auto& c : cases) {
        const engine::Vec2 p = zanzo_host::pointAlongPath(c.path, c.fraction);
        EXPECT_FLOAT_EQ(p.x, c.point.x) << c.fraction;
        EXPECT_FLOAT_EQ(p.y, c.point.y) << c.fraction;
    }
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

using desktop_testing::runProgram;

TEST(DesktopProgram, AHeadlessScriptedRunStartsWithTheIntroThenTheMainMenu) {
    RenderScratchDir dir;
    std::filesystem::create_directories(dir.file("no-assets"));
    std::ofstream(dir.file("shot.script")) << "# take a picture of the first scene and of the one after it\n"
                                           << "wait 0.1\n"
                                           << "shot " << dir.file("intro.png") << "\n"
                                           << "wait 2.0\n"
                                           << "shot " << dir.file("menu.png") << "\n";
    // No --start: the game's own first scene. Without an asset tree the intro has no logo and
    // nothing to unpack, so its white page fades into the main menu, whose sky needs nothing from
    // the tree (the art that is missing is logged and left out).
    ASSERT_EQ(runProgram({"--headless", "--size", "120x80", "--assets", dir.file("no-assets"), "--data-dir",
                          dir.file("data"), "--script", dir.file("shot.script")}),
              0);
    Image intro, menu;
    ASSERT_TRUE(intro.initWithImageFile(dir.file("intro.png")));
    EXPECT_EQ(intro.getWidth(), 120);
    EXPECT_EQ(intro.getHeight(), 80);
    EXPECT_TRUE(pixelNear(intro, 60, 10, {255, 255, 255, 255}, 2));
    ASSERT_TRUE(menu.initWithImageFile(dir.file("menu.png")));
    EXPECT_TRUE(pixelNear(menu, 60, 10, {132, 214, 245, 255}, 2));
    EXPECT_TRUE(pixelNear(menu, 110, 40, {132, 214, 245, 255}, 2));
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
    std::ofstream(dir.file("ok.script")) << "wait 0\n";
    EXPECT_EQ(runProgram({"--headless", "--script", dir.file("bad.script")}), 2);
    EXPECT_EQ(runProgram({"--headless", "--script", dir.file("missing.script")}), 2);
    EXPECT_EQ(runProgram({"--size", "big"}), 2);
    EXPECT_EQ(runProgram({"--frobnicate"}), 2);
    EXPECT_EQ(runProgram({"--help"}), 0);
    // Start scenes: an unknown name, a missing name, and arguments the scene does not take.
    EXPECT_EQ(runProgram({"--headless", "--start", "no-such-scene"}), 2);
    EXPECT_EQ(runProgram({"--headless", "--start"}), 2);
    const std::string ok = dir.file("ok.script");
    EXPECT_EQ(runProgram({"--script", ok, "--data-dir", dir.file("data"), "--start", "shell-gallery", "xx"}), 2);
    EXPECT_EQ(runProgram({"--script", ok, "--data-dir", dir.file("data"), "--start", "debug-gallery", "extra"}), 2);
    // The words after the name end at the next option, which still counts.
    EXPECT_EQ(runProgram({"--start", "debug-gallery", "--frobnicate"}), 2);
    // The headless demo colours a picture, and a script is no demo; neither makes a demo folder.
    EXPECT_EQ(runProgram({"--headless", "--data-dir", dir.file("data"), "--start", "debug-gallery"}), 2);
    EXPECT_EQ(runProgram({"--demo-dir", dir.file("shots"), "--script", ok}), 2);
    EXPECT_EQ(runProgram({"--demo-dir"}), 2);
    EXPECT_FALSE(std::filesystem::exists(dir.file("data/demo-1")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("shots")));
}
