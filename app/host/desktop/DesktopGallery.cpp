/*
 * Copies a PNG into a folder of the user's pictures so that it appears there whole or not at all.
 * The source is opened and checked first, then the target folder is worked out from the home
 * folder and created, and only then is anything written. The bytes go through a hidden temporary
 * file beside the final name, because a rename works only within one file system. A small guard
 * closes the descriptors on early returns; the temporary file has no such guard, so each failure
 * after its creation must unlink it by hand.
 */
#include "app/host/desktop/DesktopGallery.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/host/desktop/Subprocess.h"
#include "app/text/TextUtils.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kGalleryFolder = "Zanzo Drawing";
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Bounds the search for a free name, so a folder with too many pictures of one second ends in an
// error.
constexpr int kMaxNameTries = 1000;

// The size test keeps a lone "/": "/home/user//" becomes "/home/user", while "/" stays as it is.
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Closes a file descriptor when it goes out of scope.
struct FileDescriptor {
    int fd = -1;
    explicit FileDescriptor(int value) : fd(value) {}
    ~FileDescriptor() { if (fd >= 0) close(fd); }
    // A copy would close the same number twice, and by then that number could belong to another
    // open file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
};

// One write may take fewer bytes than offered, so the rest is offered again until nothing is left.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        // A signal came before any byte was written; nothing is lost, so the same write is
        // repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Copies everything from `in` to `out`; returns the number of bytes, or -1.
long long copyBytes(int in, int out) {
    std::vector<char> buffer(64 * 1024);
    long long total = 0;
    for (;;) {
        const ssize_t n = read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) return total;
        if (!writeAll(out, buffer.data(), static_cast<size_t>(n))) return -1;
        total += n;
    }
}

// Attempt 1 gives the plain name, attempt 2 adds " (2)" before ".png".
std::string pictureName(std::time_t stamp, int attempt) {
    std::tm local{};
    localtime_r(&stamp, &local);
    char base[64];
    std::strftime(base, sizeof base, "Drawing %Y-%m-%d %H-%M-%S", &local);
    return std::string(base) + (attempt > 1 ? " (" + inttostr(attempt) + ")" : "") + ".png";
}

// Gives `temporary` the name `target` unless that name exists. 0 on success, else an errno value.
int renameWithoutReplacing(const std::string& temporary, const std::string& target) {
    // The kernel tests for the name and renames in one step, so no other program can take the name
    // in between.
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL and ENOSYS mean the flag or the call is not supported here; other errors, EEXIST
    // among them, go to the caller.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without RENAME_NOREPLACE: a hard link fails on an existing name too.
    if (link(temporary.c_str(), target.c_str()) == 0) {
        // The file now has two names; removing the temporary one leaves only the target.
        unlink(temporary.c_str());
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP) return errno;
    // Neither (some FUSE and FAT folders): check, then rename; the window is one check wide.
    struct stat existing;
    // lstat also finds a symbolic link that points nowhere, so such a name counts as taken.
    if (lstat(target.c_str(), &existing) == 0) return EEXIST;
    return std::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::string desktopHomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return withoutTrailingSlashes(home);
    // Holds the strings that `entry` points to, so it must live until pw_dir has been copied.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with `found` still null, so both are tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return withoutTrailingSlashes(found->pw_dir);
    return {};
}

std::string desktopPicturesDirectory() {
    const std::string home = desktopHomeDirectory();
    if (home.empty()) return {};
    if (const auto answer = runProgram({"xdg-user-dir", "PICTURES"})) {
        std::string folder = withoutTrailingSlashes(rtrim(*answer));
        // Both sides have lost their trailing slashes, so comparing them as text is enough.
        if (!folder.empty() && folder[0] == '/' && folder != home) return folder;
    }
    return home + "/Pictures";
}

std::string copyToDesktopGallery(const std::string& source, std::time_t stamp) {
    FileDescriptor in(open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat sourceInfo;
    // Only a regular file has a size that the finished copy can be compared with.
    if (in.fd < 0 || fstat(in.fd, &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) {
        engine::logAt(engine::LogLevel::Error, "DesktopHost: cannot read the picture %s", source.c_str());
        return {};
    }
    unsigned char signature[sizeof kPngSignature] = {};
    // pread leaves the file position at 0, so copyBytes later starts with the first byte. A file
    // under eight bytes fails the length test.
    if (pread(in.fd, signature, sizeof signature, 0) != static_cast<ssize_t>(sizeof signature) ||
        std::memcmp(signature, kPngSignature, sizeof signature) != 0) {
        engine::logAt(engine::LogLevel::Error, "DesktopHost: %s is not a PNG picture", source.c_str());
        return {};
    }

    const std::string pictures = desktopPicturesDirectory();
    if (pictures.empty()) {
        engine::logAt(engine::LogLevel::Error, "DesktopHost: no home folder for the gallery");
        return {};
    }
    const std::string folder = pictures + "/" + kGalleryFolder;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::logAt(engine::LogLevel::Error, "DesktopHost: cannot create %s: %s", folder.c_str(), error.message().c_str());
        return {};
    }

    std::string temporary = folder + "/.saving-XXXXXX";
    // mkostemp writes the chosen name over the X's, so `temporary` holds the real path from here
    // on.
    FileDescriptor out(mkostemp(temporary.data(), O_CLOEXEC));
    if (out.fd < 0) {
        engine::logAt(engine::LogLevel::Error, "DesktopHost: cannot write in %s: %s", folder.c_str(), std::strerror(errno));
        return {};
    }
    const long long copied = copyBytes(in.fd, out.fd);
    struct stat copyInfo;
    // The order matters: the count is compared, the data flushed, the stored size checked, and
    // then the owner-only mode that mkostemp sets is widened to 0644.
    const bool complete = copied == static_cast<long long>(sourceInfo.st_size) && fsync(out.fd) == 0 &&
                          fstat(out.fd, &copyInfo) == 0 && copyInfo.st_size == sourceInfo.st_size &&
                          fchmod(out.fd, 0644) == 0;
    // Closed by hand because close can still report a failed write; -1 then keeps the guard from
    // closing it again.
    const int closed = close(out.fd);
    out.fd = -1;
    if (!complete || closed != 0) {
        engine::logAt(engine::LogLevel::Error, "DesktopHost: copying %s into %s failed", source.c_str(), folder.c_str());
        unlink(temporary.c_str());
        return {};
    }

    for (int attempt = 1; attempt <= kMaxNameTries; ++attempt) {
        std::string target = folder + "/" + pictureName(stamp, attempt);
        const int result = renameWithoutReplacing(temporary, target);
        if (result == 0) {
            FileDescriptor directory(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (directory.fd >= 0) fsync(directory.fd);   // the new name survives a power cut
            return target;
        }
        // Only a taken name is worth another attempt; a different error would return for the next
        // name too.
        if (result != EEXIST) {
            engine::logAt(engine::LogLevel::Error, "DesktopHost: cannot name %s: %s", target.c_str(), std::strerror(result));
            unlink(temporary.c_str());
            return {};
        }
    }
    unlink(temporary.c_str());
    engine::logAt(engine::LogLevel::Error, "DesktopHost: no free picture name in %s", folder.c_str());
    return {};
}
