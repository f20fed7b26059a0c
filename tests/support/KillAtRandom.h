#pragma once
// Kill tests: runs one disabled test of this program in a child process and kills it at a random
// moment of its work. The child gets `variables` ("NAME=VALUE", replacing the same names of this
// process's environment) and, in `fdVariable`, the write end of a pipe; it writes one byte after
// each round of its work and runs until it is killed. The kill comes 0 to `maxDelay` after the
// child's first byte. The child never outlives the call.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

inline ::testing::AssertionResult killAtRandom(const std::string& disabledTest, std::vector<std::string> variables,
                                               const std::string& fdVariable, std::chrono::microseconds maxDelay,
                                               std::mt19937& random) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return ::testing::AssertionFailure() << "no pipe: " << std::strerror(errno);
    variables.push_back(fdVariable + "=" + std::to_string(pipeFds[1]));
    std::vector<std::string> args = {"/proc/self/exe", "--gtest_also_run_disabled_tests",
                                     "--gtest_filter=" + disabledTest};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        for (const std::string& v : variables)
            replaced = replaced || std::strncmp(*e, v.c_str(), v.find('=') + 1) == 0;
        if (!replaced) envp.push_back(*e);
    }
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);

    pid_t child = -1;
    const int spawned = posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data());
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return ::testing::AssertionFailure() << "could not start the child: " << std::strerror(spawned);
    }
    char byte = 0;
    const bool started = ::read(pipeFds[0], &byte, 1) == 1;
    if (started)
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<long long>(0, maxDelay.count())(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    if (!started) return ::testing::AssertionFailure() << "the child never finished a round of its work";
    if (!WIFSIGNALED(status))
        return ::testing::AssertionFailure() << "the child stopped by itself with " << WEXITSTATUS(status);
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
