// The fonts: each name the game opens is a TrueType file copied unchanged from an installed font.
#include <gtest/gtest.h>

#include "tests/tools/assetgen_sounds/AudioProbe.h"
#include "tools/assetgen/fonts/Fonts.h"

namespace {

namespace fs = std::filesystem;

TEST(Fonts, EveryFontTheGameOpensIsAnInstalledTrueTypeFileCopiedUnchanged) {
    const auto out = probe::freshDir("fonts");
    ASSERT_TRUE(assetgen::generateFonts({out, ZANZO_REPO_ASSETS_DIR, {}, false, 1}));
    std::vector<std::string> targets;
    for (const auto& choice : assetgen::fontChoices()) {
        SCOPED_TRACE(choice.target);
        targets.push_back(choice.target);
        const std::string bytes = probe::readFile(out / choice.target);
        EXPECT_TRUE(assetgen::isTrueTypeFont(bytes));
        // The copy equals the first candidate that is installed.
        const auto source = std::find_if(choice.candidates.begin(), choice.candidates.end(),
                                         [](const fs::path& p) { return fs::exists(p); });
        ASSERT_NE(source, choice.candidates.end());
        EXPECT_EQ(bytes, probe::readFile(*source));
    }
    EXPECT_EQ(targets, (std::vector<std::string>{"fonts/Inter-Bold.ttf", "fonts/Inter-Regular.ttf",
                                                 "shelf/positype.ttf", "shelf/positype_medium.ttf"}));
}

TEST(Fonts, RecognisesTrueTypeButNotOpenTypeCff) {
    EXPECT_TRUE(assetgen::isTrueTypeFont(std::string("\x00\x01\x00\x00", 4) + std::string(20, '\0')));
    EXPECT_TRUE(assetgen::isTrueTypeFont("true" + std::string(20, '\0')));
    EXPECT_FALSE(assetgen::isTrueTypeFont("OTTO" + std::string(20, '\0')));
    EXPECT_FALSE(assetgen::isTrueTypeFont(std::string("\x00\x01\x00\x00", 4)));  // too short to be a font
}

}  // namespace
