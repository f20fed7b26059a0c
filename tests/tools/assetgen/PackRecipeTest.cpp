/*
 * Reads pack recipes from JSON and checks what comes back: the real catalogue, a run of malformed
 * texts and a small valid recipe. The latter two are written to scratch directories, so they don't
 * depend on the repository's assets. Reading and completeness are separate steps: readPackRecipe
 * accepts a recipe with two packs, and checkFullCatalogue then turns it down.
 */
#include "tools/assetgen/pictures/PackRecipe.h"

#include "tests/tools/assetgen/AssetgenTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using namespace assetgen::pictures;
namespace fs = std::filesystem;

TEST(PackRecipe, TheCatalogueHasNinePacksOfSixteenDistinctPictures) {
    std::vector<PackRecipe> packs;
    std::string error;
    const fs::path art = assetgen_test::repoDir() / "node_modules" / "openmoji";
    ASSERT_TRUE(readPackRecipe(assetgen_test::repoDir() / "assets" / "packs.json", art, packs, error)) << error;
    ASSERT_TRUE(checkFullCatalogue(packs, error)) << error;
    const char* const names[] = {"zoo", "dolls", "school", "music", "cars", "food", "halloween", "christmas", "dinosaurs"};
    std::set<fs::path> seen;
    for (const PackRecipe& pack : packs) {
        // The id is the index, so the names must stay in id order: id 0 is zoo and id 8 is
        // dinosaurs.
        EXPECT_EQ(pack.name, names[pack.id]);
        for (const PictureRecipe& p : pack.pictures) {
            // The set outlives the pack loop, so a picture used in two different packs fails as
            // well as one repeated within a pack.
            EXPECT_TRUE(seen.insert(p.svg).second) << p.svg << " appears twice";
            EXPECT_FALSE(p.name.empty()) << p.svg;
            // Without the installed artwork the existence check is skipped, while names and
            // duplicates are still checked.
            if (fs::exists(art)) {
                EXPECT_TRUE(fs::exists(p.svg)) << p.svg;
            }
        }
    }
}

TEST(PackRecipe, MalformedRecipesAreRefused) {
    const fs::path dir = assetgen_test::scratchDir("recipes");
    const char* const cases[] = {
        "not json",
        R"({"pack": []})",
        R"({"packs": [{"name": "zoo", "pictures": []}]})",
        R"({"packs": [{"id": 0, "pictures": [{"code": "1F981", "file": "a.svg"}]}]})",
        R"({"packs": [{"id": 0, "pictures": [{"name": "nothing"}]}]})",
        R"({"packs": [{"id": 0, "pictures": [{"code": "../../etc/passwd"}]}]})",
        R"({"packs": [{"id": 0, "pictures": [{"code": "1f981"}]}]})",
        R"({"packs": [{"id": 0, "pictures": [{"file": "../outside.svg"}]}]})",
        R"({"packs": [{"id": 0, "pictures": [{"file": "sub/a.svg"}]}]})",
        R"({"packs": [{"id": 0, "pictures": [{"file": "a.png"}]}]})",
        R"({"packs": [{"id": 0, "pictures": []}, {"id": 0, "pictures": []}]})",
        R"({"packs": [{"id": 0, "pictures": [{"code": "1F4EF", "replaces": "headphones"}]}]})",
        R"({"packs": [{"id": 0, "pictures": [{"code": "1F4EF", "why": "its band is open"}]}]})",
        R"({"packs": [{"id": 0, "pictures": [{"code": "1F4EF", "replaces": "headphones", "why": ""}]}]})",
        R"({"packs": [{"id": 0, "pictures": [{"code": "1F4EF", "replaces": 3, "why": "its band is open"}]}]})",
    };
    for (const char* text : cases) {
        const fs::path path = dir / "recipe.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is read; each case overwrites the last.
        std::ofstream(path) << text;
        std::vector<PackRecipe> packs;
        std::string error;
        EXPECT_FALSE(readPackRecipe(path, dir, packs, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(PackRecipe, CodesAndFilesResolveAndTheFullCatalogueIsChecked) {
    const fs::path dir = assetgen_test::scratchDir("recipe-ok");
    // The first literal needs the x delimiter because its text holds )" after 1F3A7, which would
    // end a plain raw string there.
    std::ofstream(dir / "recipe.json")
        << R"x({"packs": [{"id": 3, "pictures": [{"file": "b.svg", "replaces": "a (1F3A7)", "why": "open lines"}]},)x"
           R"( {"id": 1, "name": "dolls", "pictures": [{"code": "1F9DA-200D-2640-FE0F"}]}]})";
    std::vector<PackRecipe> packs;
    std::string error;
    ASSERT_TRUE(readPackRecipe(dir / "recipe.json", "/art", packs, error)) << error;
    ASSERT_EQ(packs.size(), 2u);
    // The file lists id 3 before id 1, so index 0 is the second pack written.
    EXPECT_EQ(packs[0].id, 1);  // sorted by id
    EXPECT_EQ(packs[0].pictures[0].svg, fs::path("/art/color/svg/1F9DA-200D-2640-FE0F.svg"));
    // A "file" entry resolves beside the recipe, whereas a "code" entry resolves under color/svg
    // in the art directory.
    EXPECT_EQ(packs[1].pictures[0].svg, dir / "b.svg");
    EXPECT_EQ(packs[1].pictures[0].replaces, "a (1F3A7)");
    EXPECT_EQ(packs[1].pictures[0].why, "open lines");
    EXPECT_TRUE(packs[0].pictures[0].replaces.empty());
    EXPECT_FALSE(checkFullCatalogue(packs, error));
    EXPECT_NE(error.find("9 packs"), std::string::npos);
}
