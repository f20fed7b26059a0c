// The four steps together: everything the game names is found the way the game finds it, a
// second build changes nothing, and two builds give the same bytes.
#include <gtest/gtest.h>

#include <map>

#include "tests/tools/assetgen_sounds/AudioProbe.h"
#include "tools/assetgen/archive/Archive.h"
#include "tools/assetgen/archive/RequiredFiles.h"
#include "tools/assetgen/desktop/DesktopIcons.h"
#include "tools/assetgen/drawart/DrawingArt.h"
#include "tools/assetgen/fonts/Fonts.h"
#include "tools/assetgen/menuart/MenuArt.h"
#include "tools/assetgen/sounds/Sounds.h"
#include "tools/assetgen/strings/Strings.h"

namespace {

namespace fs = std::filesystem;

// Each step stands to the left of && so that it runs even after an earlier one failed; with ok
// first, a failure would skip all later steps. The drawing art is not part of this and is built
// separately where a test needs it.
bool buildAll(const assetgen::BuildContext& ctx) {
    bool ok = assetgen::generateSounds(ctx);
    ok = assetgen::generateStrings(ctx) && ok;
    ok = assetgen::generateFonts(ctx) && ok;
    ok = assetgen::generateMenuArt(ctx) && ok;
    ok = assetgen::generateDesktopIcons(ctx) && ok;
    return assetgen::generateArchive(ctx) && ok;
}

// Paths are stored relative to the root, so trees in different folders can be compared. The map
// sorts them, which makes the order of the directory walk irrelevant.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = probe::readFile(e.path());
    }
    return files;
}

TEST(Tree, EveryRequiredFileIsFoundAndAMissingOneIsNamed) {
    const auto out = probe::freshDir("tree");
    const assetgen::BuildContext ctx{out, ZANZO_REPO_ASSETS_DIR, ZANZO_REPO_ART_DIR, true, 2};
    ASSERT_TRUE(buildAll(ctx));
    ASSERT_TRUE(assetgen::generateDrawingArt(ctx));  // the colouring page's files are on the list too
    bool ok = false;
    // Comparing with an empty list instead of testing for emptiness makes a failure print the
    // names. ok starts out false, so the true expected next must come from this call.
    EXPECT_EQ(assetgen::findMissingRequiredFiles(ctx, ok), std::vector<std::string>{});
    EXPECT_TRUE(ok);
    EXPECT_TRUE(assetgen::checkRequiredFiles(ctx));

    // A plain file, a strings file and an archived sound (the archive rebuilt without it).
    fs::remove(out / "sounds/intro/hat_pop.wav");
    fs::remove(out / "localization/Thai/Localized.strings");
    // The list must match exactly, including its order. The sound appears without its "sounds/"
    // folder, while the strings file appears with its full path.
    EXPECT_EQ(assetgen::findMissingRequiredFiles(ctx, ok),
              (std::vector<std::string>{"intro/hat_pop.wav", "localization/Thai/Localized.strings"}));
    EXPECT_FALSE(assetgen::checkRequiredFiles(ctx));
    fs::remove(out / "compressable/compressed.zip");
    // Without the archive more files are gone than the two removed above, so the test looks for a
    // few names instead of comparing the whole list.
    const auto missing = assetgen::findMissingRequiredFiles(ctx, ok);
    EXPECT_NE(std::find(missing.begin(), missing.end(), "click.wav"), missing.end());
    EXPECT_NE(std::find(missing.begin(), missing.end(), "bg_menu.mp3"), missing.end());
    EXPECT_NE(std::find(missing.begin(), missing.end(), "compressable/compressed.zip"), missing.end());
}

TEST(Tree, TwoFullBuildsGiveIdenticalBytesAndARebuildTouchesNothing) {
    const auto a = probe::freshDir("tree-a"), b = probe::freshDir("tree-b");
    ASSERT_TRUE(buildAll({a, ZANZO_REPO_ASSETS_DIR, ZANZO_REPO_ART_DIR, false, 2}));
    // The second tree is built with one job instead of two, so bytes that depend on how the work
    // is shared out would differ.
    ASSERT_TRUE(buildAll({b, ZANZO_REPO_ASSETS_DIR, ZANZO_REPO_ART_DIR, false, 1}));
    const auto first = snapshot(a);
    EXPECT_EQ(first, snapshot(b));
    // Two trees that are both nearly empty would also be equal; the lower bound rules that out.
    EXPECT_GE(first.size(), 80u);  // 40 plain sounds, 42 strings files, the lists, fonts, archive

    std::map<std::string, fs::file_time_type> times;
    // Times are taken before the rebuild. Writing a file again with the same bytes would still
    // move its time, which a comparison of contents could not show.
    for (const auto& [name, bytes] : first) times[name] = fs::last_write_time(a / name);
    ASSERT_TRUE(buildAll({a, ZANZO_REPO_ASSETS_DIR, ZANZO_REPO_ART_DIR, false, 2}));
    for (const auto& [name, time] : times) EXPECT_EQ(fs::last_write_time(a / name), time) << name;
}

}  // namespace
