// The headless runner's script and size arguments.
#include "hosts/desktop/HostScript.h"

#include <gtest/gtest.h>

using zanzo_host::parseScript;
using zanzo_host::parseSize;
using zanzo_host::ScriptCommand;

// Checks the two text parsers of the headless runner without opening a window or running a scene.
// Scripts go through parseScript, which either yields the commands in order or fills an error
// string, and sizes go through parseSize, which writes two ints and answers whether the text was
// valid.
TEST(HostScript, ParsesEveryCommand) {
    std::string error;
    const auto commands = parseScript(
        "# a comment\n"
        "\n"
        "tap 10 20\n"
        "  drag 50% 25% 75.5 100 0.5  \n"
        "wait 1.25\n"
        "shot out/page.png\n"
        "key back\n",
        error);
    // Has to be an ASSERT: the lines below dereference the result, which holds nothing when
    // parsing fails.
    ASSERT_TRUE(commands) << error;
    ASSERT_EQ(commands->size(), 5u);
    const ScriptCommand& tap = (*commands)[0];
    EXPECT_EQ(tap.kind, ScriptCommand::Kind::Tap);
    EXPECT_EQ(tap.line, 3);
    EXPECT_FLOAT_EQ(tap.x1.resolve(1000), 10);
    EXPECT_FLOAT_EQ(tap.y1.resolve(1000), 20);
    const ScriptCommand& drag = (*commands)[1];
    EXPECT_EQ(drag.kind, ScriptCommand::Kind::Drag);
    EXPECT_FLOAT_EQ(drag.x1.resolve(1920), 960);   // 50 % of the width
    EXPECT_FLOAT_EQ(drag.y1.resolve(1080), 270);
    // Without a percent sign the number is taken as points: resolving against 1920 leaves 75.5 as
    // it is.
    EXPECT_FLOAT_EQ(drag.x2.resolve(1920), 75.5f);
    EXPECT_FLOAT_EQ(drag.seconds, 0.5f);
    EXPECT_FLOAT_EQ((*commands)[2].seconds, 1.25f);
    EXPECT_EQ((*commands)[3].file, "out/page.png");
    EXPECT_EQ((*commands)[4].kind, ScriptCommand::Kind::Key);
}

TEST(HostScript, RejectsBadLinesWithTheirNumber) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"tap 1\n", "line 1: tap takes X Y"},
        {"tap 1 2 3\n", "line 1: tap takes X Y"},
        {"wait 1\ntap x 2\n", "line 2: tap takes X Y"},
        {"tap 5%% 2\n", "line 1: tap takes X Y"},
        {"drag 1 2 3 4\n", "line 1: drag takes"},
        {"drag 1 2 3 4 -1\n", "line 1: drag takes"},
        {"wait 1e9\n", "line 1: wait takes"},
        {"wait nan\n", "line 1: wait takes"},
        {"shot picture.jpg\n", "line 1: shot takes FILE.png"},
        {"shot\n", "line 1: shot takes FILE.png"},
        {"key home\n", "line 1: key takes back"},
        {"\n\nclick 1 2\n", "line 3: unknown command click"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseScript(c.script, error)) << c.script;
        // rfind from position 0 can match only at the very start, so this is a prefix test; a case
        // may leave out the end of a long message.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << " gave " << error;
    }
    // A script without commands is valid: the result is present but holds an empty list, unlike
    // the absent result of a bad line.
    std::string error;
    const auto empty = parseScript("", error);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(HostScript, ParsesSizes) {
    int w = 0, h = 0;
    EXPECT_TRUE(parseSize("1920x1080", w, h));
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    // The separator must stand between two plain positive numbers: 0x10 is refused as a width of
    // zero, and 10 x10 for its space.
    for (const char* bad : {"1920", "x1080", "1920x", "0x10", "-5x10", "10x10x10", "axb", "99999x10", "10 x10"}) {
        EXPECT_FALSE(parseSize(bad, w, h)) << bad;
    }
}
