/*
 * Starts real command-line programs, which must be installed where the tests run. runProgram waits
 * and answers the program's output, or nullopt when there is none to trust; launchProgram only
 * answers whether the start worked.
 */
#include "app/host/desktop/Subprocess.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(Subprocess, ArgumentsReachTheProgramWithoutAShell) {
    // Were a shell involved, the quotes, ";" and "$(...)" would be read as commands.
    const auto output = runProgram({"printf", "%s|%s|%s", "a b;echo x", "$(id)", "'\"*"});
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ(*output, "a b;echo x|$(id)|'\"*");
}

TEST(Subprocess, FailuresAnswerNothing) {
    testing_support::LogCapture log;
    EXPECT_EQ(runProgram({"zanzo-no-such-program"}), std::nullopt);
    EXPECT_TRUE(log.contains("DesktopHost: cannot start zanzo-no-such-program"));
    EXPECT_EQ(runProgram({}), std::nullopt);
    EXPECT_EQ(runProgram({"false"}), std::nullopt);                       // exit status 1
    EXPECT_TRUE(log.contains("DesktopHost: false failed"));
    // The limit of 50 ms is far below the 30 s sleep, so the test itself ends quickly.
    EXPECT_EQ(runProgram({"sleep", "30"}, 50ms), std::nullopt);           // stopped at the timeout
    EXPECT_TRUE(log.contains("DesktopHost: sleep took too long and was stopped"));
    // The last argument limits the output to 1000 bytes. 5000 bytes give nothing, not a cut-off
    // part, while exactly 1000 are still accepted below.
    EXPECT_EQ(runProgram({"head", "-c", "5000", "/dev/zero"}, 5s, 1000), std::nullopt);
    EXPECT_TRUE(log.contains("DesktopHost: head wrote too much"));
    EXPECT_EQ(runProgram({"head", "-c", "1000", "/dev/zero"}, 5s, 1000), std::string(1000, '\0'));
}

TEST(Subprocess, LaunchDoesNotWait) {
    testing_support::LogCapture log;
    EXPECT_TRUE(launchProgram({"true"}));
    // Not waiting for the end does not hide a failed start from the caller.
    EXPECT_FALSE(launchProgram({"zanzo-no-such-program", "https://zanzo.example"}));
    EXPECT_TRUE(log.contains("DesktopHost: cannot start zanzo-no-such-program"));
}
