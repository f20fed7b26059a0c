// SpriteFrameCache: reading atlas property lists (docs/atlas-format.md), skipping bad frames, and
// the removal rules.
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/GLHarness.h"
#include "tests/support/LogCapture.h"

using engine::Rect;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using testing_support::GLHarness;
using testing_support::LogCapture;
using testing_support::RenderScratchDir;

namespace {

// Builds one entry of the frames dictionary. The strings go in as given, without XML escaping, so
// malformed numbers such as "{{a,b},{c,d}}" reach the reader untouched; names must therefore avoid
// & and <. An empty colorRect still writes the sourceColorRect key, with an empty string as its
// value.
std::string frameEntry(const std::string& name, const std::string& frame, const std::string& offset, bool rotated,
                       const std::string& colorRect, const std::string& sourceSize) {
    return "<key>" + name + "</key><dict>"
           "<key>frame</key><string>" + frame + "</string>"
           "<key>offset</key><string>" + offset + "</string>"
           "<key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
           "<key>sourceColorRect</key><string>" + colorRect + "</string>"
           "<key>sourceSize</key><string>" + sourceSize + "</string></dict>\n";
}

// Wraps the joined frame entries into a complete property list. The metadata size is fixed at
// {64,32}, the size of the atlas.png that SetUp saves, so a test that needs another atlas size
// can't use this helper as it is. Pass a format other than 2 to test how the reader treats it.
std::string plist(const std::string& frames, const std::string& texture, int format = 2) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict><key>frames</key><dict>\n" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>" + texture +
           "</string><key>size</key><string>{64,32}</string></dict></dict></plist>\n";
}

// The cache is a singleton shared by the whole process, yet the tests compare
// getSpriteFrameCount() with exact totals, so each of them relies on finding it empty at the
// start.
class SpriteFrameCacheTest : public ::testing::Test {
protected:
    // The atlas must be on disk before a plist that names it is loaded. Its 64 × 32 size is the
    // limit that the frame rectangles below are measured against; its pixels are not looked at. A
    // failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        engine::Image atlas(64, 32);
        ASSERT_TRUE(atlas.saveToFile(dir.file("atlas.png")));
    }
    // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
    // the file closed before the cache opens it. A subfolder in the name has to exist already.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir.file(name)) << text; }

    GLHarness gl{4, 4};
    RenderScratchDir dir;
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
};

}  // namespace

TEST_F(SpriteFrameCacheTest, ReadsEveryFieldOfAFrame) {
    // A 10×6 trimmed image at (4, 2) inside a 20×12 source: offset (4 + 5 - 10, 6 - (2 + 3)) = (-1, 1).
    write("a.plist", plist(frameEntry("trimmed.png", "{{1,2},{10,6}}", "{-1,1}", false, "{{4,2},{10,6}}", "{20,12}") +
                               frameEntry("turned.png", "{{40,0},{8,20}}", "{0,0}", true, "{{0,0},{8,20}}", "{8,20}") +
                               frameEntry("float.png", "{{0.0,20.0},{5.5,4}}", "{0.25,-0.5}", false,
                                          "{{0,0},{5.5,4}}", "{6.0,5.0}"),
                           "atlas.png"));
    // The path given here is also the key for isSpriteFramesWithFileLoaded() and, in RemovalRules,
    // for removeSpriteFramesFromFile(), so the same string has to be used throughout.
    ASSERT_TRUE(cache.addSpriteFramesWithFile(dir.file("a.plist")));
    EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded(dir.file("a.plist")));
    EXPECT_EQ(cache.getSpriteFrameCount(), 3u);

    SpriteFrame* trimmed = cache.getSpriteFrameByName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getRectInPixels(), Rect(1, 2, 10, 6));
    EXPECT_FALSE(trimmed->isRotated());
    EXPECT_EQ(trimmed->getOffsetInPixels(), engine::Vec2(-1, 1));
    EXPECT_EQ(trimmed->getOriginalSizeInPixels(), engine::Size(20, 12));
    // In the untrimmed image, bottom-left origin: x = sx = 4, y = H - sy - h = 12 - 2 - 6 = 4.
    EXPECT_EQ(trimmed->getTrimmedRectInOriginal(), Rect(4, 4, 10, 6));
    // The plist says just "atlas.png"; the texture is found under the full path, which shows that
    // the name is resolved against the plist's folder and that the frame shares the texture
    // cache's object.
    EXPECT_EQ(trimmed->getTexture(), engine::TextureCache::getInstance().getTextureForKey(dir.file("atlas.png")));

    SpriteFrame* turned = cache.getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getRectInPixels(), Rect(40, 0, 8, 20));   // stored as 20 × 8 from (40, 0)

    // Decimals and whole numbers may be mixed in one string. The colour rectangle alone would give
    // the offset (2.75 - 3, 2.5 - 2) = (-0.25, 0.5), so the expected (0.25, -0.5) can come from
    // nowhere but the offset key. All these fractions are exact in binary, which is why plain
    // equality works.
    SpriteFrame* f = cache.getSpriteFrameByName("float.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getRectInPixels(), Rect(0, 20, 5.5f, 4));
    EXPECT_EQ(f->getOffsetInPixels(), engine::Vec2(0.25f, -0.5f));
    EXPECT_EQ(cache.getSpriteFrameByName("nothing.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, BadFramesAreSkippedAndTheGoodOnesKept) {
    LogCapture log;
    // Each bad entry breaks one rule. A 4 × 4 image in an 8 × 8 source has (8 - 4) / 2 = 2 pixels
    // of play each way, so offset 2 is accepted and 3 is not. "outside.png" ends at 60 + 8 = 68,
    // past the atlas width of 64. "turned-outside.png" would fit unturned, but as stored it ends
    // at 4 + 30 = 34, past the height of 32.
    write("b.plist", plist(frameEntry("good.png", "{{0,0},{4,4}}", "{0,0}", false, "{{0,0},{4,4}}", "{4,4}") +
                               // trimmed into the top-right corner of its 8 × 8 source: the furthest it may go
                               frameEntry("corner.png", "{{4,0},{4,4}}", "{2,2}", false, "{{4,0},{4,4}}", "{8,8}") +
                               frameEntry("offset-outside.png", "{{0,0},{4,4}}", "{3,0}", false, "", "{8,8}") +
                               frameEntry("words.png", "{{a,b},{c,d}}", "{0,0}", false, "", "{4,4}") +
                               frameEntry("short.png", "{{0,0},{4}}", "{0,0}", false, "", "{4,4}") +
                               frameEntry("outside.png", "{{60,0},{8,8}}", "{0,0}", false, "", "{8,8}") +
                               // 30 wide and 4 high shown, stored turned as 4 × 30: taller than 32 from y 4
                               frameEntry("turned-outside.png", "{{0,4},{30,4}}", "{0,0}", true, "", "{30,4}") +
                               frameEntry("negative.png", "{{-1,0},{4,4}}", "{0,0}", false, "", "{4,4}") +
                               frameEntry("bad-offset.png", "{{0,0},{4,4}}", "{x}", false, "", "{4,4}") +
                               frameEntry("source-too-small.png", "{{0,0},{4,4}}", "{0,0}", false, "", "{2,2}"),
                           "atlas.png"));
    // Loading succeeds as long as some frame survives; "all-bad.plist" in the next test shows the
    // opposite result when none does.
    ASSERT_TRUE(cache.addSpriteFramesWithFile(dir.file("b.plist")));
    EXPECT_EQ(cache.getSpriteFrameCount(), 2u);
    EXPECT_NE(cache.getSpriteFrameByName("good.png"), nullptr);
    EXPECT_NE(cache.getSpriteFrameByName("corner.png"), nullptr);
    // Every rejected frame must be named in the log as well as missing from the cache, so that an
    // artist can find the bad entry.
    for (const char* name : {"words.png", "short.png", "outside.png", "turned-outside.png", "negative.png",
                             "bad-offset.png", "source-too-small.png", "offset-outside.png"}) {
        EXPECT_EQ(cache.getSpriteFrameByName(name), nullptr) << name;
        EXPECT_TRUE(log.contains(std::string("frame ") + name)) << name;
    }
}

// Each file fails at a different stage: XML parsing, the missing frames dictionary, the texture,
// the format number, and a sole frame 99 pixels wide in a 64-pixel atlas. "missing.plist" is
// deliberately not written.
TEST_F(SpriteFrameCacheTest, UnreadableFilesAddNothing) {
    write("not-xml.plist", "this is not a plist");
    write("no-frames.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>");
    write("no-texture.plist", plist(frameEntry("x.png", "{{0,0},{4,4}}", "{0,0}", false, "", "{4,4}"), "missing.png"));
    write("format-3.plist", plist(frameEntry("x.png", "{{0,0},{4,4}}", "{0,0}", false, "", "{4,4}"), "atlas.png", 3));
    write("all-bad.plist", plist(frameEntry("x.png", "{{0,0},{99,4}}", "{0,0}", false, "", "{99,4}"), "atlas.png"));
    for (const char* name : {"missing.plist", "not-xml.plist", "no-frames.plist", "no-texture.plist",
                             "format-3.plist", "all-bad.plist"}) {
        // A fresh capture for each file, so a message left by the one before can't satisfy the
        // check. A failed file must not be marked as loaded, or a later attempt would be taken for
        // a repeat and skipped.
        LogCapture log;
        EXPECT_FALSE(cache.addSpriteFramesWithFile(dir.file(name))) << name;
        EXPECT_TRUE(log.contains("SpriteFrameCache: ")) << name;
        EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded(dir.file(name))) << name;
    }
    EXPECT_EQ(cache.getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, ATextureNameOutsideThePlistsFolderIsRefused) {
    // atlas.png exists one level up from sub/, and as an absolute name: neither may be reached.
    std::filesystem::create_directories(dir.file("sub"));
    const std::string frame = frameEntry("x.png", "{{0,0},{4,4}}", "{0,0}", false, "", "{4,4}");
    // The third name goes down into "a" before climbing two levels, so it ends at ../atlas.png
    // without starting with "..". A check of the first characters would miss it.
    for (const std::string& texture : {std::string("../atlas.png"), dir.file("atlas.png"), std::string("a/../../atlas.png")}) {
        // The same plist path is rewritten on each pass. That works because a refused file isn't
        // remembered as loaded.
        write("sub/escape.plist", plist(frame, texture));
        LogCapture log;
        EXPECT_FALSE(cache.addSpriteFramesWithFile(dir.file("sub/escape.plist"))) << texture;
        // The atlas does exist at the place each name points to, so the exact message matters: it
        // shows the path rule refused the name, not a failed read.
        EXPECT_TRUE(log.contains("outside its folder")) << texture;
        EXPECT_EQ(cache.getSpriteFrameCount(), 0u) << texture;
    }
}

TEST_F(SpriteFrameCacheTest, RemovalRules) {
    write("one.plist", plist(frameEntry("a.png", "{{0,0},{4,4}}", "{0,0}", false, "", "{4,4}") +
                                 frameEntry("shared.png", "{{4,0},{4,4}}", "{0,0}", false, "", "{4,4}"),
                             "atlas.png"));
    write("two.plist", plist(frameEntry("b.png", "{{8,0},{4,4}}", "{0,0}", false, "", "{4,4}") +
                                 frameEntry("shared.png", "{{12,0},{4,4}}", "{0,0}", false, "", "{4,4}"),
                             "atlas.png"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile(dir.file("one.plist")));
    ASSERT_TRUE(cache.addSpriteFramesWithFile(dir.file("two.plist")));   // replaces shared.png
    EXPECT_TRUE(cache.addSpriteFramesWithFile(dir.file("two.plist")));   // already loaded: nothing new
    // Three names remain from four entries: a.png, b.png and one shared.png, whose x of 12 comes
    // from two.plist, the later file.
    EXPECT_EQ(cache.getSpriteFrameCount(), 3u);
    EXPECT_EQ(cache.getSpriteFrameByName("shared.png")->getRectInPixels().origin.x, 12);

    cache.removeSpriteFramesFromFile(dir.file("one.plist"));
    EXPECT_EQ(cache.getSpriteFrameByName("a.png"), nullptr);
    EXPECT_NE(cache.getSpriteFrameByName("shared.png"), nullptr);   // belongs to two.plist now
    ASSERT_TRUE(cache.addSpriteFramesWithFile(dir.file("one.plist")));   // can be loaded again
    EXPECT_NE(cache.getSpriteFrameByName("a.png"), nullptr);

    // The extra reference marks b.png as in use. a.png and shared.png are held by the cache alone
    // and are dropped, which leaves a count of 1.
    engine::RefPtr<SpriteFrame> held = cache.getSpriteFrameByName("b.png");
    cache.removeUnusedSpriteFrames();
    EXPECT_EQ(cache.getSpriteFrameCount(), 1u);
    EXPECT_EQ(cache.getSpriteFrameByName("b.png"), held.get());
    // one.plist (which had replaced shared.png again) lost frames, so it is read again on demand;
    // two.plist kept all it still provides.
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded(dir.file("one.plist")));
    EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded(dir.file("two.plist")));
    ASSERT_TRUE(cache.addSpriteFramesWithFile(dir.file("one.plist")));
    EXPECT_NE(cache.getSpriteFrameByName("a.png"), nullptr);
    EXPECT_NE(cache.getSpriteFrameByName("shared.png"), nullptr);

    // A frame added from code belongs to no plist and is removed by name. The local reference
    // keeps it alive, so the pointer stays valid for the comparisons.
    auto own = SpriteFrame::createWithTexture(held->getTexture(), Rect(0, 0, 2, 2));
    cache.addSpriteFrame(own.get(), "own.png");
    EXPECT_EQ(cache.getSpriteFrameByName("own.png"), own.get());
    cache.removeSpriteFrameByName("own.png");
    EXPECT_EQ(cache.getSpriteFrameByName("own.png"), nullptr);
    // Unlike removeUnusedSpriteFrames(), this empties the cache even of frames in use: b.png is
    // still held here and goes too.
    cache.removeSpriteFrames();
    EXPECT_EQ(cache.getSpriteFrameCount(), 0u);
}
