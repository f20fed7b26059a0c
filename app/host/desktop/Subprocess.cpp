/*
 * Starts child processes with posix_spawnp and collects what they leave behind. Both public
 * functions go through spawn, which builds the argument array and fixes the child's standard
 * streams and signal state. runProgram then reads the child's stdout from a pipe and polls for its
 * exit, with a single deadline spanning both phases. launchProgram hands the wait to a detached
 * thread and returns at once.
 */
#include "app/host/desktop/Subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/base/Log.h"

extern char** environ;

namespace {

// Spawns argv with stdin and stderr on /dev/null and stdout on `stdoutFd` (or /dev/null when -1),
// every signal at its default and none blocked. Returns the child's id, or -1.
pid_t spawn(const std::vector<std::string>& argv, int stdoutFd, bool newSession) {
    if (argv.empty() || argv[0].empty()) {
        engine::logAt(engine::LogLevel::Error, "DesktopHost: no program to start");
        return -1;
    }
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    // The array borrows argv's own characters, so argv must stay unchanged until posix_spawnp
    // returns. The const_cast only satisfies the C signature.
    for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // dup2 leaves close-on-exec off on the copy, so the child keeps its stdout although both pipe
    // ends are O_CLOEXEC.
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // A blocked mask and ignored signals survive exec, so without these two attributes the program
    // would inherit whatever this process has blocked or ignored.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (newSession) flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&attributes, flags);

    pid_t pid = -1;
    // posix_spawnp returns the error number itself and does not report through errno.
    const int error = posix_spawnp(&pid, argv[0].c_str(), &actions, &attributes, pointers.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        engine::logAt(engine::LogLevel::Error, "DesktopHost: cannot start %s: %s", argv[0].c_str(), std::strerror(error));
        return -1;
    }
    return pid;
}

// Blocks until the child is reaped, restarting when a signal interrupts it. Gives the raw wait
// status, or -1 when there is no such child to wait for.
int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

}  // namespace

std::optional<std::string> runProgram(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                                      size_t maxOutput) {
    int pipeFds[2];
    // Close-on-exec keeps other programs started meanwhile from inheriting the write end, which
    // would hold back the end of output.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        engine::logAt(engine::LogLevel::Error, "DesktopHost: no pipe for a program: %s", std::strerror(errno));
        return std::nullopt;
    }
    const pid_t pid = spawn(argv, pipeFds[1], false);
    // Our copy of the write end has to go before reading starts: while it is open, read would
    // never report the end of output.
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        return std::nullopt;
    }

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    std::string output;
    bool failed = false;
    const char* why = "";
    for (;;) {
        // Computed afresh on each round, so neither a signal nor a trickle of output extends the
        // limit: with 5000 ms allowed and 1200 ms gone, poll gets at most 3800.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) { failed = true; why = "took too long"; break; }
        pollfd readable{pipeFds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) { failed = true; why = "cannot be read"; break; }
        if (ready == 0) continue;   // the deadline is checked at the top
        char buffer[4096];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) { failed = true; why = "cannot be read"; break; }
        if (n == 0) break;   // end of output
        // Tested before appending: with a limit of 65536 and 65000 bytes held, a read of 536 still
        // fits and one of 537 fails the run.
        if (output.size() + static_cast<size_t>(n) > maxOutput) { failed = true; why = "wrote too much"; break; }
        output.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);

    // The output has ended; the program may still run for a moment (or forever).
    int status = 0;
    // waitpid has no timeout, so the exit is polled every 2 ms against the same deadline.
    while (!failed) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {   // reaped elsewhere: the id may be another process's now
            engine::logAt(engine::LogLevel::Error, "DesktopHost: lost track of %s", argv[0].c_str());
            return std::nullopt;
        }
        if (Clock::now() >= deadline) { failed = true; why = "took too long"; break; }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (failed) {
        // The child has not been reaped on this path, so its id still belongs to it. The kill must
        // come first, or waitFor could block on a program that never ends.
        kill(pid, SIGKILL);
        waitFor(pid);
        engine::logAt(engine::LogLevel::Error, "DesktopHost: %s %s and was stopped", argv[0].c_str(), why);
        return std::nullopt;
    }
    // The log shows the raw wait status, not the exit code: on Linux an exit with 1 is logged as
    // 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        engine::logAt(engine::LogLevel::Error, "DesktopHost: %s failed (status %d)", argv[0].c_str(), status);
        return std::nullopt;
    }
    return output;
}

bool launchProgram(const std::vector<std::string>& argv) {
    const pid_t pid = spawn(argv, -1, true);
    if (pid < 0) return false;
    // Without this wait the ended program would remain a zombie for as long as this process runs.
    std::thread([pid] { waitFor(pid); }).detach();
    return true;
}
