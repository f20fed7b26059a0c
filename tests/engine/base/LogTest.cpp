/*
 * Checks that formatted lines reach the capturing sink whole and that lines below the set level do
 * not.
 */
#include "engine/base/Log.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

TEST(Log, SinkReceivesFormattedLinesAboveLevel) {
    testing_support::LogCapture capture;
    engine::log("picture %d of %s", 3, "zoo");
    engine::setLogLevel(engine::LogLevel::Warning);
    engine::logAt(engine::LogLevel::Info, "dropped");
    engine::logAt(engine::LogLevel::Error, "kept %s", std::string(300, 'x').c_str());
    engine::setLogLevel(engine::LogLevel::Debug);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "picture 3 of zoo");
    // The 5 characters of "kept " plus 300 x's: nothing is cut off.
    EXPECT_EQ(lines[1].size(), 305u);
}
