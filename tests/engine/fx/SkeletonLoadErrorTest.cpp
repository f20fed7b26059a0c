// Load errors: every malformed skeleton or atlas throws std::runtime_error with a message that
// names the fault; the parts of the format we skip only log.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/fx/SkeletonAtlas.h"
#include "engine/fx/SkeletonJson.h"
#include "tests/engine/fx/SkeletonFixture.h"
#include "tests/support/LogCapture.h"

using namespace engine::skel;

namespace {

// The smallest atlas that still parses: one 16 × 16 page with a single 4 × 4 region. The skeleton
// cases lean on "box" being its only region, so "hat" and "lid" are certain to be missing, and on
// "orig" being left out, which makes 4 the default attachment width.
const char* kAtlasOneRegion = "page.png\nsize: 16,16\nbox\n  xy: 0, 0\n  size: 4, 4\n";

// Returns the message of the load error, or a marker text when the skeleton loads. The atlas is
// parsed outside the try block, so a fault in the atlas text escapes to the test instead of
// passing for a skeleton error. An exception that is not a std::runtime_error escapes too and
// fails the test.
std::string readError(const std::string& json, float scale = 1) {
    const Atlas atlas = Atlas::parse(kAtlasOneRegion, "", "page.atlas");
    try {
        SkeletonJson::read(json, atlas, scale, "bad.json");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // The marker must contain none of the expected fragments; that is what makes a file that loads
    // by mistake fail its row.
    return "(no error)";
}

// The same contract for atlas text: the message, or the marker if parsing succeeds. The folder is
// empty because only the error matters here and the parsed atlas is dropped.
std::string atlasError(const std::string& text) {
    try {
        Atlas::parse(text, "", "bad.atlas");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

// Each row holds one fault in an otherwise minimal file, so the message can only come from that
// fault. The fragments quote the offending name where there is one, which checks that the message
// points at the right bone, slot or region.
TEST(SkeletonJson, MalformedFilesThrow) {
    struct Case {
        const char* name;
        std::string json;
        const char* fragment;
    };
    const std::string bones = R"("bones": [{"name": "root"}])";
    // The slot has no setup attachment, so rows that add a skin or an animation do not trip over
    // an unknown attachment first.
    const std::string slot = R"("slots": [{"name": "s", "bone": "root"}])";
    // Wraps one animation body into a complete skeleton with bone "root", slot "s" and event "e";
    // other names used in a body are undeclared. The closing "}}" ends "animations" and the
    // top-level object, so the body must bring its own balanced braces.
    auto anim = [&](const std::string& body) {
        return "{" + bones + "," + slot + R"(, "events": {"e": {}}, "animations": {"a": )" + body + "}}";
    };
    // Some rows depend on a detail. A parent has to be listed before its child, so "arm" after
    // "hand" counts as unknown. 1e300 is a valid double but too large for a float. With "path":
    // "lid" the region is looked up by path, although the attachment's own name, "box", is in the
    // atlas. A setup attachment "box" is refused without a skin that defines it, even though the
    // region exists.
    const Case cases[] = {
        {"not JSON", "{\"bones\": [", "malformed JSON"},
        {"trailing garbage", "{\"bones\": [{\"name\": \"root\"}]} x", "malformed JSON"},
        {"top level array", "[]", "top level must be an object"},
        {"no bones", "{}", "no \"bones\""},
        {"empty bones", R"({"bones": []})", "no \"bones\""},
        {"bone without name", R"({"bones": [{"x": 1}]})", "needs a \"name\""},
        {"unknown parent", R"({"bones": [{"name": "root"}, {"name": "hand", "parent": "arm"}]})",
         "unknown parent bone \"arm\" of bone \"hand\""},
        {"parent after child",
         R"({"bones": [{"name": "hand", "parent": "arm"}, {"name": "arm"}]})", "unknown parent bone \"arm\""},
        {"two bones of one name", R"({"bones": [{"name": "root"}, {"name": "root"}]})", "two bones"},
        {"number as text", R"({"bones": [{"name": "root", "x": "3"}]})", "\"x\" must be a number"},
        {"number too large", R"({"bones": [{"name": "root", "x": 1e300}]})", "out of range"},
        {"slot on unknown bone", "{" + bones + R"(, "slots": [{"name": "s", "bone": "leg"}]})", "unknown bone \"leg\""},
        {"slot without bone", "{" + bones + R"(, "slots": [{"name": "s"}]})", "needs a \"bone\""},
        {"bad slot colour", "{" + bones + R"(, "slots": [{"name": "s", "bone": "root", "color": "ff00zz00"}]})",
         "not hexadecimal"},
        {"short slot colour", "{" + bones + R"(, "slots": [{"name": "s", "bone": "root", "color": "fff"}]})",
         "not RRGGBBAA"},
        {"missing atlas region",
         "{" + bones + "," + slot + R"(, "skins": {"default": {"s": {"hat": {"width": 4, "height": 4}}}}})",
         "missing atlas region \"hat\""},
        {"path to a missing region",
         "{" + bones + "," + slot + R"(, "skins": {"default": {"s": {"box": {"path": "lid"}}}}})",
         "missing atlas region \"lid\""},
        {"skin on unknown slot", "{" + bones + "," + slot + R"(, "skins": {"default": {"t": {}}}})",
         "unknown slot \"t\""},
        {"skins as an array", "{" + bones + "," + slot + R"(, "skins": [{"name": "default"}]})",
         "\"skins\" must be an object"},
        {"setup attachment not in the skin",
         "{" + bones + R"(, "slots": [{"name": "s", "bone": "root", "attachment": "box"}]})",
         "unknown attachment \"box\" of slot \"s\""},
        {"keys out of order", anim(R"({"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}})"),
         "out of time order"},
        {"negative time", anim(R"({"bones": {"root": {"rotate": [{"time": -1}]}}})"), "must not be negative"},
        {"unknown bone in animation", anim(R"({"bones": {"leg": {"rotate": [{"time": 0}]}}})"),
         "unknown bone \"leg\""},
        {"unknown slot in animation", anim(R"({"slots": {"t": {"color": [{"time": 0}]}}})"), "unknown slot \"t\""},
        {"unknown curve", anim(R"({"bones": {"root": {"rotate": [{"time": 0, "curve": "bouncy"}]}}})"),
         "unknown curve \"bouncy\""},
        {"curve of three numbers", anim(R"({"bones": {"root": {"rotate": [{"time": 0, "curve": [0, 0, 1]}]}}})"),
         "\"curve\" must be"},
        {"unknown attachment key", anim(R"({"slots": {"s": {"attachment": [{"time": 0, "name": "x"}]}}})"),
         "unknown attachment \"x\""},
        {"undeclared event", anim(R"({"events": [{"time": 0, "name": "boom"}]})"), "unknown event \"boom\""},
        {"event without name", anim(R"({"events": [{"time": 0}]})"), "needs a \"name\""},
        {"event string not a string", anim(R"({"events": [{"time": 0, "name": "e", "string": 3}]})"),
         "\"string\" must be a string"},
        {"timeline not an array", anim(R"({"bones": {"root": {"rotate": {"time": 0}}}})"), "array of keys"},
        {"zero scale", "{" + bones + "}", "scale must be a positive number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The JSON of the "zero scale" row is valid; its fault is the scale argument, picked here
        // by the row's name. Renaming the row would load it at scale 1 and yield no error.
        const std::string message = readError(c.json, std::string(c.name) == "zero scale" ? 0.0f : 1.0f);
        EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
        // A row that loaded has already failed above; the guard spares it a second, misleading
        // failure about the prefix.
        if (message != "(no error)") {
            // rfind with position 0 can match only at the very start, so a result of 0 means that
            // the message begins with the file's name.
            EXPECT_EQ(message.rfind("Skeleton \"bad.json\": ", 0), 0u) << message;
        }
    }
}

TEST(SkeletonJson, UnsupportedPartsAreSkippedWithALogLine) {
    // The capture has to exist before the read, since the log lines are written while the file is
    // being read.
    testing_support::LogCapture log;
    const Atlas atlas = Atlas::parse(kAtlasOneRegion, "", "page.atlas");
    const auto data = SkeletonJson::read(R"({
        "bones": [{"name": "root"}],
        "slots": [{"name": "s", "bone": "root", "attachment": "box"}],
        "skins": {
          "default": {"s": {"box": {}, "hull": {"type": "boundingbox", "vertexCount": 3}}},
          "winter": {"s": {"box": {}}}
        },
        "animations": {"a": {
          "bones": {"root": {"shear": [{"time": 0, "x": 3}], "rotate": [{"time": 1, "angle": 5}]}},
          "drawOrder": []
        }}
    })", atlas, 1, "partial.json");
    // Only "box" of the default skin is left: "hull" is dropped for its type, and the "box" of
    // "winter" goes with its whole skin.
    EXPECT_EQ(data->attachments.size(), 1u);
    // The region's original size is the default width and height.
    EXPECT_FLOAT_EQ(data->attachments[0].width, 4);
    ASSERT_EQ(data->animations.size(), 1u);
    // The rotate timeline survives its skipped shear neighbour, and its single key at 1 s sets the
    // duration.
    EXPECT_EQ(data->animations[0].boneTimelines.size(), 1u);
    EXPECT_FLOAT_EQ(data->animations[0].duration, 1);
    EXPECT_TRUE(log.contains("skin \"winter\" ignored"));
    EXPECT_TRUE(log.contains("of type \"boundingbox\" ignored"));
    EXPECT_TRUE(log.contains("shear timeline ignored"));
    EXPECT_TRUE(log.contains("\"drawOrder\" ignored"));
}

TEST(SkeletonAtlas, ReadsPagesAndRegions) {
    // The blank line made by the leading "\n" ends the first page. Without it "second.png" would
    // be read as another region, as a bare line after a page's fields names one.
    const Atlas atlas = Atlas::parse(std::string(fx_fixture::kAtlas) +
                                         "\nsecond.png\nsize: 8, 8\nfilter: Nearest,Nearest\ndot\n  xy: 7,7\n  size: 1,1\n",
                                     "dir", "two.atlas");
    ASSERT_EQ(atlas.pages().size(), 2u);
    EXPECT_EQ(atlas.pages()[0].file, "dir/fixture.png");
    EXPECT_EQ(atlas.pages()[0].width, 64);
    EXPECT_TRUE(atlas.pages()[0].linearFilter);
    EXPECT_FALSE(atlas.pages()[1].linearFilter);
    const AtlasRegion* arm = atlas.findRegion("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_TRUE(arm->rotated);
    EXPECT_EQ(arm->x, 32);
    // Width is the first number of "size" as written, 8, and is not swapped for the rotated
    // storage, which takes 4 × 8 on the page.
    EXPECT_EQ(arm->width, 8);
    EXPECT_EQ(arm->originalHeight, 6);
    EXPECT_EQ(arm->offsetY, 2);
    // The region ends exactly on the page's edge, 7 + 1 = 8, which is still inside. Its page index
    // counts from 0 in file order.
    const AtlasRegion* dot = atlas.findRegion("dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->page, 1);
    EXPECT_EQ(dot->originalWidth, 1);  // "orig" defaults to "size"
    EXPECT_EQ(atlas.findRegion("nothing"), nullptr);
}

// The names cover a step up, an absolute path, a path that goes down one folder and then up two,
// and a backslash. A refused page is kept with an empty file name rather than removed, and parsing
// goes on.
TEST(SkeletonAtlas, APageNameOutsideTheAtlasFolderIsRefusedWithALogLine) {
    for (const char* name : {"../x.png", "/etc/x.png", "a/../../x.png", "a\\x.png"}) {
        // A fresh capture for each name, so that a line logged for an earlier one cannot satisfy
        // the check.
        testing_support::LogCapture log;
        const Atlas atlas = Atlas::parse(std::string(name) + "\nsize: 4,4\nbox\n  xy: 0,0\n  size: 1,1\n", "dir", "a.atlas");
        ASSERT_EQ(atlas.pages().size(), 1u) << name;
        EXPECT_EQ(atlas.pages()[0].file, "") << name;
        EXPECT_NE(atlas.findRegion("box"), nullptr) << "its regions stay, undrawn";
        EXPECT_TRUE(log.contains("lies outside its folder")) << name;
    }
    // Subfolders are allowed: the name is joined to the atlas folder. A page without regions is
    // valid as well.
    EXPECT_EQ(Atlas::parse("sub/x.png\nsize: 4,4\n", "dir", "a.atlas").pages()[0].file, "dir/sub/x.png");
}

TEST(SkeletonAtlas, MalformedAtlasesThrow) {
    struct Case {
        const char* name;
        const char* text;
        const char* fragment;
    };
    // The range rows work out as follows. At x 2 a width of 3 reaches 5 on a page 4 wide, while
    // the height, 2 + 1 = 3, fits. A 2 × 2 region cannot come from a 1 × 1 original. In a 3 × 3
    // original it fits by size, but offset 2 pushes it to 2 + 2 = 4.
    const Case cases[] = {
        {"empty", "", "no page"},
        {"field before a page", "size: 4,4\n", "expected a page's texture file"},
        {"region before the page size", "p.png\nr\n  xy: 0,0\n  size: 1,1\n", "needs a positive \"size\" before"},
        {"page without size", "p.png\nformat: RGBA8888\n", "needs a positive \"size\""},
        {"region without xy", "p.png\nsize: 4,4\nr\n  size: 1,1\n", "needs \"xy\" and \"size\""},
        {"not an integer", "p.png\nsize: 4,4\nr\n  xy: 0,x\n  size: 1,1\n", "not an integer"},
        {"one number", "p.png\nsize: 4,4\nr\n  xy: 0\n  size: 1,1\n", "needs 2 integers"},
        {"three numbers", "p.png\nsize: 4,4\nr\n  xy: 0,0,0\n  size: 1,1\n", "needs 2 integers"},
        {"outside the page", "p.png\nsize: 4,4\nr\n  xy: 2,2\n  size: 3,1\n", "outside its page"},
        {"rotated outside the page", "p.png\nsize: 4,4\nr\n  rotate: true\n  xy: 0,0\n  size: 1,5\n",
         "outside its page"},
        {"bad rotate", "p.png\nsize: 4,4\nr\n  rotate: maybe\n  xy: 0,0\n  size: 1,1\n", "\"rotate\" must be"},
        {"orig too small", "p.png\nsize: 4,4\nr\n  xy: 0,0\n  size: 2,2\n  orig: 1,1\n", "does not fit inside"},
        {"offset pushes out", "p.png\nsize: 4,4\nr\n  xy: 0,0\n  size: 2,2\n  orig: 3,3\n  offset: 2,0\n",
         "does not fit inside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = atlasError(c.text);
        // Only the fragment is compared, so the rest of an atlas message can be reworded freely.
        EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
    }
}
