/*
 * Runs generatePictures on scratch copies of the fixture sources and judges it by its return value
 * and the files it leaves. Each test builds its context with fixtureContext under a name of its
 * own, so no two share a folder. Snapshots from times() are then compared to see which files a
 * later run rewrote.
 */
#include "tools/assetgen/pictures/PictureStep.h"

#include "tests/tools/assetgen/AssetgenTestSupport.h"
#include "tools/assetgen/Atlas.h"
#include "tools/assetgen/PngReader.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

using namespace assetgen;
namespace fs = std::filesystem;

namespace {

// A copy of the fixture sources, so a test may touch them.
BuildContext fixtureContext(const std::string& name) {
    const fs::path dir = assetgen_test::scratchDir(name);
    fs::create_directories(dir / "src");
    fs::copy(assetgen_test::repoDir() / "assets" / "fixture", dir / "src" / "fixture", fs::copy_options::recursive);
    BuildContext ctx;
    // The output is a subfolder because the contact sheet goes into a folder beside it, which thus
    // stays inside the scratch folder too.
    ctx.outDir = dir / "out";
    ctx.sourceDir = dir / "src";
    ctx.artDir = dir / "no-art";
    ctx.fixture = true;
    ctx.jobs = 2;
    return ctx;
}

// Keys are paths relative to dir. The map keeps them sorted, which the file list comparison in the
// first test relies on.
std::map<std::string, fs::file_time_type> times(const fs::path& dir) {
    std::map<std::string, fs::file_time_type> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = e.last_write_time();
    }
    return out;
}

}  // namespace

TEST(PictureStep, FixtureBuildWritesEveryFileOnceAndTheSameBytesEachTime) {
    const BuildContext ctx = fixtureContext("step-a");
    ASSERT_TRUE(generatePictures(ctx));
    const auto first = times(ctx.outDir);
    std::vector<std::string> expected = {"gallery_icons1.plist", "gallery_icons1.png"};
    for (int l = 1; l <= 3; ++l) {
        for (const char* pattern : {"pack1/img-1-%d-outline.png", "pack1/image-1-%d.plist", "pack1/image-1-%d.png"}) {
            char name[64];
            std::snprintf(name, sizeof name, pattern, l);
            expected.push_back(name);
        }
    }
    // Sorted to match the map's order. The lists must be equal, so an unexpected extra file fails
    // as well as a lost one: 2 gallery files and 3 for each of 3 pictures, 11 in all.
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> written;
    for (const auto& [name, time] : first) written.push_back(name);
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(fs::exists(ctx.outDir.parent_path() / "assetgen-review" / "contact-sheet-fixture.png"));

    // The outline is 1080 pixels high; the previews are frames of the first gallery atlas.
    EXPECT_EQ(readPngFile(ctx.outDir / "pack1" / "img-1-2-outline.png").height, 1080);
    AtlasIndex gallery;
    std::string error;
    ASSERT_TRUE(parseAtlas(assetgen_test::readFile(ctx.outDir / "gallery_icons1.plist"), gallery, error)) << error;
    ASSERT_EQ(gallery.frames.size(), 3u);
    EXPECT_EQ(gallery.frames[0].name, "img-preview-1-1.png");
    EXPECT_EQ(gallery.frames[2].name, "img-preview-1-3.png");
    EXPECT_EQ(gallery.frames[1].sourceWidth, 232);
    EXPECT_EQ(gallery.textureFileName, "gallery_icons1.png");

    // Nothing is rewritten when nothing changed.
    ASSERT_TRUE(generatePictures(ctx));
    EXPECT_EQ(times(ctx.outDir), first);

    // A fresh build elsewhere gives identical files.
    const BuildContext other = fixtureContext("step-b");
    ASSERT_TRUE(generatePictures(other));
    for (const std::string& name : expected) {
        EXPECT_EQ(assetgen_test::readFile(ctx.outDir / name), assetgen_test::readFile(other.outDir / name)) << name;
    }
}

TEST(PictureStep, ChangedSvgRebuildsItsPictureAndThePreviewAtlasOnly) {
    const BuildContext ctx = fixtureContext("step-touch");
    ASSERT_TRUE(generatePictures(ctx));
    const auto before = times(ctx.outDir);
    // Lets the clock move on, so that a file written again gets a time that differs from its
    // snapshot.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const fs::path svg = ctx.sourceDir / "fixture" / "ring.svg";
    // Only the time changes, the bytes stay the same: a newer source alone must bring the rebuild.
    fs::last_write_time(svg, fs::file_time_type::clock::now());
    ASSERT_TRUE(generatePictures(ctx));
    const auto after = times(ctx.outDir);
    for (const auto& [name, time] : after) {
        // Matches five files: the outline, plist and png of picture 1-2, and the plist and png of
        // the gallery atlas.
        const bool rebuilt = name.find("1-2") != std::string::npos || name.find("gallery_icons1") != std::string::npos;
        EXPECT_EQ(time != before.at(name), rebuilt) << name;
    }
}

TEST(PictureStep, BrokenInputFailsTheStep) {
    BuildContext ctx = fixtureContext("step-broken");
    // The temporary stream closes at the end of this statement, so the cut-off SVG is on disk
    // before the step runs.
    std::ofstream(ctx.sourceDir / "fixture" / "thin.svg") << "<svg";
    EXPECT_FALSE(generatePictures(ctx));
    ctx.fixture = false;  // no packs.json in this source folder
    EXPECT_FALSE(generatePictures(ctx));
}
