#pragma once
// Starting outside programs on the desktop, always without a shell: the arguments reach the
// program exactly as given, so no text of ours (a link, a path) is ever read as a command.
// argv[0] is looked up in PATH; stdin and stderr are /dev/null.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

// Runs the program and waits for it. Returns what it wrote to stdout when it exits with status 0
// within `timeout` and wrote at most `maxOutput` bytes; otherwise (it cannot start, fails, is
// killed at the timeout) nullopt and a log line.
std::optional<std::string> runProgram(const std::vector<std::string>& argv,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(5),
                                      size_t maxOutput = 64 * 1024);

// Starts the program in a session of its own with stdout on /dev/null too, and does not wait; a
// background thread collects its exit. False (and a log line) when it cannot be started.
bool launchProgram(const std::vector<std::string>& argv);
