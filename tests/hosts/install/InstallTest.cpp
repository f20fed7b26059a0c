// The installed game: `cmake --install` into a temporary prefix gives the program, its asset tree,
// the desktop entry, the metainfo, the icons and the credits in their usual places; the desktop's
// own validators accept the entry and the metainfo; and the installed program plays its headless
// demo from there with the build folder out of sight.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "hosts/desktop/HeadlessDemo.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

// Runs `args` (args[0] found on PATH) with its standard output and error in `output`, and answers
// its exit status (-1 when it could not start or did not exit).
int run(const std::vector<std::string>& args, const std::string& output) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One prefix for the whole suite: installing the tree takes a moment.
class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/zanzo-install-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        prefix = root / "prefix";
        const std::string log = (root / "install.log").string();
        installStatus = run({ZANZO_CMAKE_COMMAND, "--install", ZANZO_BUILD_DIR, "--prefix", prefix.string()}, log);
        if (installStatus != 0) std::fprintf(stderr, "%s", readText(log).c_str());
    }
    static void TearDownTestSuite() {
        std::error_code error;
        fs::remove_all(root, error);
    }
    void SetUp() override { ASSERT_EQ(installStatus, 0) << "cmake --install failed"; }

    static inline fs::path root, prefix;
    static inline int installStatus = -1;
};

const std::string kId = ZANZO_DESKTOP_ID;

TEST_F(InstallTest, EveryPieceLandsInItsUsualPlace) {
    const fs::path files[] = {
        prefix / "bin/zanzo-drawing",
        prefix / "share/zanzo-drawing/window-icon.png",
        prefix / "share/zanzo-drawing/fonts/Inter-Regular.ttf",
        prefix / "share/zanzo-drawing/compressable/compressed.zip",
        prefix / "share/applications" / (kId + ".desktop"),
        prefix / "share/metainfo" / (kId + ".metainfo.xml"),
        prefix / "share/doc/zanzo-drawing/NOTICE",
    };
    for (const fs::path& f : files) EXPECT_TRUE(fs::is_regular_file(f)) << f;
    EXPECT_EQ(::access((prefix / "bin/zanzo-drawing").c_str(), X_OK), 0);
    // The icons are installed for the theme, not kept a second time in the asset tree.
    EXPECT_FALSE(fs::exists(prefix / "share/zanzo-drawing/desktop"));
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string n = std::to_string(size);
        const fs::path icon = prefix / "share/icons/hicolor" / (n + "x" + n) / "apps" / (kId + ".png");
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile(icon.string())) << icon;
        EXPECT_EQ(image.getWidth(), size) << icon;
        EXPECT_EQ(image.getHeight(), size) << icon;
        // Opaque in the middle (the tile and the lion), see-through in the corner (the rounding).
        EXPECT_EQ(image.getPixel(size / 2, size / 2).a, 255) << icon;
        EXPECT_LT(image.getPixel(0, 0).a, 128) << icon;
    }
}

TEST_F(InstallTest, TheDesktopValidatorsAcceptTheEntryAndTheMetainfo) {
    const std::string out = (root / "validate.log").string();
    EXPECT_EQ(run({"desktop-file-validate", (prefix / "share/applications" / (kId + ".desktop")).string()}, out), 0)
        << readText(out);
    EXPECT_EQ(run({"appstreamcli", "validate", "--no-net", (prefix / "share/metainfo" / (kId + ".metainfo.xml")).string()},
                  out),
              0)
        << readText(out);
    const std::string entry = readText(prefix / "share/applications" / (kId + ".desktop"));
    EXPECT_NE(entry.find("Categories=Game;Education;KidsGame;"), std::string::npos);
    EXPECT_NE(entry.find("Icon=" + kId + "\n"), std::string::npos);
    const std::string metainfo = readText(prefix / "share/metainfo" / (kId + ".metainfo.xml"));
    EXPECT_NE(metainfo.find("OpenMoji"), std::string::npos);
    EXPECT_NE(metainfo.find("CC-BY-SA-4.0"), std::string::npos);
    EXPECT_EQ(metainfo.find("@PROJECT_VERSION@"), std::string::npos);
}

// The demo of the installed program, run from an unrelated folder. Where a private mount
// namespace can be made, the build folder is covered by an empty one, so nothing can come from
// it; either way the program must say that it took the installed tree.
TEST_F(InstallTest, TheInstalledProgramPlaysItsDemoWithoutTheBuildFolder) {
    const fs::path shots = root / "shots";
    const fs::path program = prefix / "bin/zanzo-drawing";
    const std::string out = (root / "demo.log").string();
    std::vector<std::string> demo = {program.string(), "--headless", "--size", "480x360", "--demo-dir", shots.string()};
    const bool canHide = run({"unshare", "-rm", "true"}, out) == 0;
    int status = -1;
    if (canHide) {
        std::string command = "mount -t tmpfs none \"$0\" && exec \"$@\"";
        std::vector<std::string> hidden = {"unshare", "-rm", "sh", "-c", command, ZANZO_BUILD_DIR};
        hidden.insert(hidden.end(), demo.begin(), demo.end());
        status = run(hidden, out);
    } else {
        status = run(demo, out);
    }
    const std::string log = readText(out);
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find("Desktop: the asset tree is " + (prefix / "share/zanzo-drawing/").string()), std::string::npos)
        << log;
    const auto& names = zanzo_host::demoShotNames();
    ASSERT_FALSE(names.empty());
    size_t coloured = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        char file[64];
        std::snprintf(file, sizeof file, "%03zu-%s.png", i + 1, names[i].c_str());
        engine::Image shot;
        ASSERT_TRUE(shot.initWithImageFile((shots / file).string())) << file;
        EXPECT_EQ(shot.getWidth(), 480);
        EXPECT_EQ(shot.getHeight(), 360);
        if (i + 1 == names.size()) {
            // The last screen shows the game's art, not an empty frame.
            for (int y = 0; y < shot.getHeight(); y += 4)
                for (int x = 0; x < shot.getWidth(); x += 4) {
                    const engine::Color4B c = shot.getPixel(x, y);
                    if (std::abs(c.r - c.g) > 40 || std::abs(c.g - c.b) > 40) ++coloured;
                }
        }
    }
    EXPECT_GT(coloured, 100u) << "the last screenshot has almost no colour";
}

}  // namespace
