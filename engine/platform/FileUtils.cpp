/*
 * Finds, reads, writes, lists and removes files for the engine. Relative names to read go through
 * an ordered list of search folders and a cache of hits; relative names to write, rename or remove
 * are taken under the writable folder. This state sits in Impl behind one mutex that isn't
 * recursive, so code holding it must use Impl's helpers, not the public methods that lock.
 * Operations that change files purge the cache, since a cached path is returned without a new look
 * at the disk. Writes go through a temporary file; removeStaleTemporaryFiles() clears those left
 * by interrupted runs.
 */
#include "engine/platform/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "engine/base/Log.h"

#ifndef ZANZO_DEFAULT_ASSET_DIR
// A relative value is resolved against the working directory when the FileUtils object is built,
// so a later change of directory doesn't affect it.
#define ZANZO_DEFAULT_ASSET_DIR "assets"
#endif

namespace engine {
namespace {

constexpr const char* kAppFolder = "zanzo-drawing";

// A std::string may hold a NUL that the C library would silently cut the path at.
bool hasNul(const std::string& s) { return s.find('\0') != std::string::npos; }

bool acceptablePath(const std::string& path, const char* operation) {
    if (path.empty()) {
        logAt(LogLevel::Warning, "FileUtils: %s: empty path", operation);
        return false;
    }
    if (hasNul(path)) {
        logAt(LogLevel::Warning, "FileUtils: %s: path contains a NUL byte: %s", operation, path.c_str());
        return false;
    }
    return true;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// Collapses runs of '/' and makes sure the folder path ends with exactly one '/'.
std::string normalizeFolder(const std::string& path) {
    // "/a//b" becomes "/a/b/", and an empty path becomes "/". Later code relies on the closing
    // slash to append a name directly, and on the single form to compare entries as text.
    std::string out;
    out.reserve(path.size() + 1);
    for (char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    if (out.empty() || out.back() != '/') out += '/';
    return out;
}

std::string makeAbsolute(const std::string& path) {
    if (isAbsolute(path)) return path;
    std::error_code ec;
    auto abs = std::filesystem::absolute(path, ec);
    return ec ? path : abs.string();
}

// stat follows symbolic links, so a link to a file counts as a file and a link to a folder as a
// folder. Any stat error reads as false.
bool statMode(const std::string& path, mode_t type) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}
bool isRegularFile(const std::string& path) { return statMode(path, S_IFREG); }
bool isDirectory(const std::string& path) { return statMode(path, S_IFDIR); }

// mkdir -p with the given mode for every folder it creates. errno is left set on failure.
bool makeDirectories(const std::string& path, mode_t mode) {
    // For "/a/b" the prefixes are "", "/a" and "/a/b"; the empty one is skipped. The end of the
    // path closes the last prefix, so no closing slash is needed.
    std::string partial;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        partial = path.substr(0, next);
        pos = next + 1;
        if (partial.empty() || partial == ".") continue;
        if (::mkdir(partial.c_str(), mode) != 0 && errno != EEXIST) return false;
        // EEXIST also covers a plain file of that name, so the kind is checked here, and ENOTDIR
        // gives the caller a fitting reason to log.
        if (!isDirectory(partial)) {
            errno = ENOTDIR;
            return false;
        }
    }
    return true;
}

std::string parentFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped; a call
// interrupted by a signal (EINTR) is tried again. With size 0 data isn't touched and may be null.
bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Fills a vector or string and leaves errno set on failure for the caller's message. After a
// failed read out may hold partial contents, so callers clear it.
template <typename Container>
bool readWholeFile(const std::string& path, Container& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        // close may change errno, so the reason is saved first. A folder can be opened for reading
        // without an error, which is why the kind is checked after open.
        const int saved = !statted ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = saved;
        return false;
    }
    out.clear();
    out.resize(static_cast<size_t>(st.st_size));
    size_t used = 0;
    for (;;) {
        // This also runs for a file that did not grow: a read of 0 bytes would return 0 just like
        // the end of the file, so the final read needs room. A 10-byte file fills 10, grows to
        // 4106, reads 0 and is cut back to 10.
        if (used == out.size()) out.resize(out.size() + 4096);   // the file grew since fstat
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + used, out.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(used);
    return true;
}

// Takes HOME if it is absolute, otherwise the user's entry in the password database; "" when
// neither gives an absolute path. The return copies pw_dir out of the local buffer that holds it.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    struct passwd pw;
    struct passwd* result = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &result) == 0 && result && result->pw_dir &&
        result->pw_dir[0] == '/')
        return result->pw_dir;
    return "";
}

// Tries XDG_DATA_HOME, then .local/share in the home folder, then the temporary folder. A relative
// XDG_DATA_HOME is ignored. Users share the temporary folder, so the user id in the name keeps
// theirs apart.
std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return normalizeFolder(std::string(xdg) + "/" + kAppFolder);
    const std::string home = homeFolder();
    if (!home.empty()) return normalizeFolder(home + "/.local/share/" + kAppFolder);
    std::error_code ec;
    const std::string tmp = std::filesystem::temp_directory_path(ec).string();
    std::string fallback =
        normalizeFolder((ec ? std::string("/tmp") : tmp) + "/" + kAppFolder + "-" + std::to_string(::getuid()));
    logAt(LogLevel::Warning, "FileUtils: no home folder; writing under %s", fallback.c_str());
    return fallback;
}

// Keeps temporary names apart within the process; the process id in the name does so between
// processes.
std::atomic<unsigned> g_temporaryCounter{0};

// Taken while the program loads, before any file of this run is written.
const std::chrono::system_clock::time_point g_processStart = std::chrono::system_clock::now();

constexpr std::string_view kTemporaryMark = ".tmp-";

// ".NAME.tmp-PID-N" beside `target` (a full path).
std::string temporaryPathFor(const std::string& folder, const std::string& base) {
    return folder + "/." + base + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
           std::to_string(g_temporaryCounter.fetch_add(1));
}

bool allDigits(std::string_view s) {
    return !s.empty() && s.size() <= 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process id of a temporary name, or -1 when the name is not one.
long temporaryNameOwner(std::string_view name) {
    // ".save.json.tmp-4242-7" has the mark at index 10 and the tail "4242-7", so the owner is
    // 4242. A mark below index 2 would leave no base name. rfind takes the last mark, so a base
    // name that contains one itself still parses.
    if (name.size() < 2 || name[0] != '.') return -1;
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark < 2) return -1;
    const std::string_view tail = name.substr(mark + kTemporaryMark.size());
    const size_t dash = tail.find('-');
    if (dash == std::string_view::npos || !allDigits(tail.substr(0, dash)) || !allDigits(tail.substr(dash + 1)))
        return -1;
    return std::stol(std::string(tail.substr(0, dash)));
}

// Signal 0 sends nothing and only tests whether the process exists; EPERM means it does but may
// not be signalled by this user. Values of 0 or less are kept from kill, where they address groups
// of processes.
bool isOtherRunningProcess(long pid) {
    if (pid <= 0 || pid == static_cast<long>(::getpid())) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Function-local statics are built on first use, so getInstance() also works while other static
// objects are being set up. The slot is used only under this mutex.
std::mutex& instanceMutex() { static std::mutex m; return m; }
std::unique_ptr<FileUtils>& instanceSlot() { static std::unique_ptr<FileUtils> p; return p; }

}  // namespace

// The state behind a FileUtils, guarded by mutex. root and the search paths are kept in
// normalizeFolder() form, so a name can be appended directly and duplicates are found by comparing
// text.
struct FileUtils::Impl {
    mutable std::mutex mutex;
    std::string root;
    std::vector<std::string> searchPaths;
    mutable std::unordered_map<std::string, std::string> cache;   // name -> full path (hits only)
    mutable std::string writablePath;                            // "" until first asked for
    mutable bool writableFailureLogged = false;

    // Caller holds the mutex.
    std::string resolveEntry(const std::string& path) const {
        return isAbsolute(path) ? normalizeFolder(path) : normalizeFolder(root + path);
    }

    // Caller holds the mutex.
    std::string lookup(const std::string& filename) const {
        if (isAbsolute(filename)) return isRegularFile(filename) ? filename : std::string();
        // A hit isn't checked again, so the cache must be cleared after a change to the search
        // paths or to files. Misses aren't stored, so a file that appears later is found.
        if (auto it = cache.find(filename); it != cache.end()) return it->second;
        for (const std::string& entry : searchPaths) {
            std::string candidate = entry + filename;
            if (isRegularFile(candidate)) {
                cache.emplace(filename, candidate);
                return candidate;
            }
        }
        return {};
    }

    // Caller holds the mutex.
    const std::string& writable() const {
        // The path is returned even when the folder can't be created, so the result alone doesn't
        // tell a caller that it exists.
        if (writablePath.empty()) writablePath = defaultWritablePath();
        // Checked on every call, so a folder removed while running comes back; logged once per path.
        if (!isDirectory(writablePath) && !makeDirectories(writablePath, 0700) && !writableFailureLogged) {
            writableFailureLogged = true;
            logAt(LogLevel::Error, "FileUtils: cannot create the writable folder %s: %s", writablePath.c_str(),
                  std::strerror(errno));
        }
        return writablePath;
    }
};

// The pointer is valid until destroyInstance(); a later call builds a new object with the default
// root as its one search path and an empty cache.
FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new FileUtils());
    return slot.get();
}

void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot().reset();
}

FileUtils::FileUtils() : _impl(std::make_unique<Impl>()) {
    _impl->root = normalizeFolder(makeAbsolute(ZANZO_DEFAULT_ASSET_DIR));
    _impl->searchPaths.push_back(_impl->root);
}

FileUtils::~FileUtils() = default;

// The old root's entry is replaced where it stands, so its priority stays. Entries added relative
// to the old root keep the full path they got then.
void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    if (!acceptablePath(path, "setDefaultResourceRootPath")) return;
    std::lock_guard<std::mutex> lock(_impl->mutex);
    const std::string newRoot = normalizeFolder(makeAbsolute(path));
    for (auto& entry : _impl->searchPaths)
        if (entry == _impl->root) entry = newRoot;
    _impl->root = newRoot;
    _impl->cache.clear();
}

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->root;
}

// Order is priority: lookup() takes the first folder that has the file. An entry already listed
// moves to the start when front is set and otherwise stays where it is. The folder needn't exist.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (hasNul(path)) {
        logAt(LogLevel::Warning, "FileUtils: addSearchPath: path contains a NUL byte");
        return;
    }
    std::lock_guard<std::mutex> lock(_impl->mutex);
    const std::string entry = _impl->resolveEntry(path);
    auto& list = _impl->searchPaths;
    auto it = std::find(list.begin(), list.end(), entry);
    if (it != list.end()) {
        if (!front) return;
        list.erase(it);
    }
    if (front)
        list.insert(list.begin(), entry);
    else
        list.push_back(entry);
    _impl->cache.clear();
}

// Replaces the whole list. The root isn't added by itself, so after an empty argument relative
// names find nothing. Of equal entries the first keeps its place.
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    std::vector<std::string> list;
    for (const auto& path : paths) {
        if (hasNul(path)) {
            logAt(LogLevel::Warning, "FileUtils: setSearchPaths: skipping a path with a NUL byte");
            continue;
        }
        std::string entry = _impl->resolveEntry(path);
        if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(std::move(entry));
    }
    _impl->searchPaths = std::move(list);
    _impl->cache.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->searchPaths;
}

namespace {
bool hasControlCharacter(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}
}  // namespace

// Judges the text alone, without a look at the disk. Whole parts "." and ".." are refused, while
// "a..b" passes. Backslashes and a drive prefix such as "C:" are refused because Windows gives
// them a meaning in paths.
bool FileUtils::isConfinedName(const std::string& name) {
    if (name.empty() || name.size() > 1024 || name[0] == '/') return false;
    if (name.find('\\') != std::string::npos || hasControlCharacter(name)) return false;
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    size_t start = 0;
    // The <= lets the loop run once more after a closing slash: "a/" gives "a" and then an empty
    // part, which is refused. "a//b" fails the same way.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string_view part(name.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Accepts a single name without folders, of at most 128 bytes. The ban on a leading '.' covers
// ".", ".." and the names temporaryPathFor() makes.
bool FileUtils::isPlainFileName(const std::string& name) {
    return !name.empty() && name.size() <= 128 && name[0] != '.' &&
           name.find_first_of("/\\") == std::string::npos && !hasControlCharacter(name);
}

// Returns "" for a refused name, so callers must test the result before using it as a path. With
// an empty folder the name comes back as it is.
std::string FileUtils::joinConfined(const std::string& folder, const std::string& name) {
    if (!isConfinedName(name)) {
        logAt(LogLevel::Warning, "FileUtils: refused the name \"%s\": it would leave %s", name.c_str(),
              folder.empty() ? "its folder" : folder.c_str());
        return {};
    }
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (!acceptablePath(filename, "fullPathForFilename")) return {};
    std::string found;
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        found = _impl->lookup(filename);
    }
    if (found.empty()) logAt(LogLevel::Warning, "FileUtils: file not found: %s", filename.c_str());
    return found;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->cache.clear();
}

// Same lookup as fullPathForFilename(), but a missing file isn't logged.
bool FileUtils::isFileExist(const std::string& filename) const {
    if (filename.empty() || hasNul(filename)) return false;
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return !_impl->lookup(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    if (dirPath.empty() || hasNul(dirPath)) return false;
    if (isAbsolute(dirPath)) return isDirectory(dirPath);
    std::lock_guard<std::mutex> lock(_impl->mutex);
    for (const auto& entry : _impl->searchPaths)
        if (isDirectory(entry + dirPath)) return true;
    return false;
}

// -1 stands for any failure, which keeps it apart from an empty file's 0. A cached path whose file
// has since gone also ends as -1, because stat fails.
int64_t FileUtils::getFileSize(const std::string& filename) const {
    if (filename.empty() || hasNul(filename)) return -1;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        path = _impl->lookup(filename);
    }
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

// An empty result can mean an empty file, a missing one or a failed read; only the log tells them
// apart.
std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<uint8_t> data;
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) return data;
    if (!readWholeFile(path, data)) {
        logAt(LogLevel::Error, "FileUtils: cannot read %s: %s", path.c_str(), std::strerror(errno));
        data.clear();
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string text;
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) return text;
    if (!readWholeFile(path, text)) {
        logAt(LogLevel::Error, "FileUtils: cannot read %s: %s", path.c_str(), std::strerror(errno));
        text.clear();
    }
    return text;
}

bool FileUtils::writeStringToFile(const std::string& contents, const std::string& path) {
    return writeDataToFile(contents.data(), contents.size(), path);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) {
    return writeDataToFile(data.data(), data.size(), path);
}

// Replaces the target in one step: the data goes to a temporary file, is synced, and takes the
// target's name by rename, so a failed write leaves the old contents in place. The temporary file
// sits in the target's own folder because rename doesn't work across file systems. Apart from the
// writable folder itself, missing folders aren't created.
bool FileUtils::writeDataToFile(const void* data, size_t size, const std::string& path) {
    if (!acceptablePath(path, "write")) return false;
    const std::string target = isAbsolute(path) ? path : getWritablePath() + path;
    if (target.back() == '/') {
        logAt(LogLevel::Error, "FileUtils: cannot write %s: not a file name", target.c_str());
        return false;
    }
    const std::string folder = parentFolder(target);
    const std::string base = target.substr(target.find_last_of('/') + 1);
    const std::string temporary = temporaryPathFor(folder, base);

    // O_EXCL refuses a name that already exists, so two writers can't share one temporary file.
    // The process's umask reduces the mode.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        logAt(LogLevel::Error, "FileUtils: cannot write %s: %s", target.c_str(), std::strerror(errno));
        return false;
    }
    // fsync comes before the rename; otherwise a crash could leave the target's name on contents
    // that never reached the disk. errno is saved at once because close may change it.
    const bool written = writeAll(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
    const int writeError = errno;
    // close can report a late write error, so it too must succeed before the old file is replaced.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        logAt(LogLevel::Error, "FileUtils: cannot write %s: %s", target.c_str(),
              std::strerror(written ? errno : writeError));
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        logAt(LogLevel::Error, "FileUtils: cannot write %s: %s", target.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable. The new contents are already in place, so a failure here
    // is only worth a warning.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0 || ::fsync(dirFd) != 0)
        logAt(LogLevel::Warning, "FileUtils: cannot sync folder %s: %s", folder.c_str(), std::strerror(errno));
    if (dirFd >= 0) ::close(dirFd);
    purgeCachedEntries();
    return true;
}

// Creates missing parents as well, and a folder that exists already counts as success. The umask
// reduces the mode, whereas the writable folder is created with 0700.
bool FileUtils::createDirectory(const std::string& dirPath) {
    if (!acceptablePath(dirPath, "createDirectory")) return false;
    const std::string path = isAbsolute(dirPath) ? dirPath : getWritablePath() + dirPath;
    if (!makeDirectories(path, 0777)) {
        logAt(LogLevel::Error, "FileUtils: cannot create folder %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    purgeCachedEntries();
    return true;
}

// Removes the folder with its contents. A folder that doesn't exist counts as success, so the call
// can be repeated.
bool FileUtils::removeDirectory(const std::string& dirPath) {
    if (!acceptablePath(dirPath, "removeDirectory")) return false;
    const std::string path = isAbsolute(dirPath) ? dirPath : getWritablePath() + dirPath;
    if (normalizeFolder(path) == "/") {
        logAt(LogLevel::Error, "FileUtils: refusing to remove the root folder");
        return false;
    }
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        logAt(LogLevel::Error, "FileUtils: cannot remove folder %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        logAt(LogLevel::Error, "FileUtils: cannot remove folder %s: not a folder", path.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::remove_all(path, ec);   // removes symbolic links, never follows them
    // Purged before the error is looked at, because a failed removal may already have deleted some
    // files.
    purgeCachedEntries();
    if (ec) {
        logAt(LogLevel::Error, "FileUtils: cannot remove folder %s: %s", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

// Unlike in removeDirectory(), a missing file is a failure here. unlink removes a symbolic link
// itself and leaves its target alone.
bool FileUtils::removeFile(const std::string& filePath) {
    if (!acceptablePath(filePath, "removeFile")) return false;
    const std::string path = isAbsolute(filePath) ? filePath : getWritablePath() + filePath;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        logAt(LogLevel::Error, "FileUtils: cannot remove %s: it is a folder", path.c_str());
        return false;
    }
    if (::unlink(path.c_str()) != 0) {
        logAt(LogLevel::Error, "FileUtils: cannot remove %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    purgeCachedEntries();
    return true;
}

bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) {
    if (!acceptablePath(oldPath, "renameFile") || !acceptablePath(newPath, "renameFile")) return false;
    // getWritablePath() creates the folder if needed, so it is called only when one of the paths
    // is relative.
    const std::string writable = (isAbsolute(oldPath) && isAbsolute(newPath)) ? std::string() : getWritablePath();
    const std::string from = isAbsolute(oldPath) ? oldPath : writable + oldPath;
    const std::string to = isAbsolute(newPath) ? newPath : writable + newPath;
    // An existing file at the new path is replaced; a move to another file system fails.
    if (::rename(from.c_str(), to.c_str()) != 0) {
        logAt(LogLevel::Error, "FileUtils: cannot rename %s to %s: %s", from.c_str(), to.c_str(),
              std::strerror(errno));
        return false;
    }
    purgeCachedEntries();
    return true;
}

// Both names are taken under dirPath: "saves", "a", "b" renames saves/a to saves/b. With an empty
// dirPath the names are passed on unchanged, so relative ones fall under the writable folder.
bool FileUtils::renameFile(const std::string& dirPath, const std::string& oldName, const std::string& newName) {
    const std::string folder = dirPath.empty() || dirPath.back() == '/' ? dirPath : dirPath + "/";
    return renameFile(folder + oldName, folder + newName);
}

// For a relative path only the first search folder that has it is listed; the others aren't merged
// in. Each result starts with the listed folder's path, and folders end with '/'.
std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> entries;
    if (!acceptablePath(dirPath, "listFiles")) return entries;
    std::string folder;
    if (isAbsolute(dirPath)) {
        folder = dirPath;
    } else {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        for (const auto& entry : _impl->searchPaths)
            if (isDirectory(entry + dirPath)) {
                folder = entry + dirPath;
                break;
            }
    }
    DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (!dir) {
        logAt(LogLevel::Warning, "FileUtils: cannot list folder %s", dirPath.c_str());
        return entries;
    }
    folder = normalizeFolder(folder);
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        std::string full = folder + e->d_name;
        if (isDirectory(full)) full += '/';
        entries.push_back(std::move(full));
    }
    ::closedir(dir);
    // readdir promises no order, so sorting is what makes the result repeatable.
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool FileUtils::isTemporaryFileName(const std::string& name) { return temporaryNameOwner(name) >= 0; }

std::chrono::system_clock::time_point FileUtils::processStartTime() { return g_processStart; }

// Walks the writable folder and its subfolders. A file goes only if its name parses as a temporary
// one, its writer isn't another running process, it is a regular file and it was last changed
// before startedAt. Returns the number removed.
int FileUtils::removeStaleTemporaryFiles(std::chrono::system_clock::time_point startedAt) {
    const std::string root = getWritablePath();
    const auto started = std::chrono::duration_cast<std::chrono::nanoseconds>(startedAt.time_since_epoch());
    int removed = 0;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(root, std::filesystem::directory_options::skip_permission_denied, ec);
    for (const std::filesystem::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long owner = temporaryNameOwner(name);
        // This process's own id passes the test, because an earlier run may have had the same
        // number; the time check below spares the files of this run.
        if (owner < 0 || isOtherRunningProcess(owner)) continue;
        struct stat st;
        const std::string path = it->path().string();
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const auto changed = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
        if (changed >= started) continue;   // written during this run
        if (::unlink(path.c_str()) == 0) {
            ++removed;
            logAt(LogLevel::Info, "FileUtils: removed %s, left by an interrupted write", path.c_str());
        } else {
            logAt(LogLevel::Warning, "FileUtils: cannot remove the stale %s: %s", path.c_str(), std::strerror(errno));
        }
    }
    if (ec) logAt(LogLevel::Warning, "FileUtils: cannot look for stale temporary files in %s: %s", root.c_str(),
                  ec.message().c_str());
    if (removed > 0) purgeCachedEntries();
    return removed;
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->writable();
}

// Doesn't create the folder; writable() does so at the next use. The flag is cleared so that a
// failure with the new path is logged too.
void FileUtils::setWritablePath(const std::string& path) {
    if (!acceptablePath(path, "setWritablePath")) return;
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->writablePath = normalizeFolder(makeAbsolute(path));
    _impl->writableFailureLogged = false;
}

}  // namespace engine
