/*
 * Brings the packaged archive's files into the writable folder on a worker thread and reports back
 * on the main thread. uncompress starts _checkFiles, which copies listing and archive, lets
 * _readListing fill the queue _entries, and has _unpackEntries inflate, verify and rename each
 * queued entry in turn. A run that is not stopped ends in one call of _onUncompressingFinish, made
 * by whichever step settles the outcome; a step that returns false leaves its caller nothing more
 * to do. Delegate calls travel through _post and the shared Link, so they can outlive the manager.
 */
#include "app/resources/ResourceManager.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <regex>

#include "app/host/HostCalls.h"
#include "app/locale/Locale.h"
#include "app/sound/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

using engine::FileUtils;
using engine::LogLevel;
using engine::logAt;

namespace {

// Partly written entries live here until they are complete; emptied at the start of every run,
// so whatever a killed run left behind goes with the next one.
constexpr const char* kStagingFolder = "compressable-staging/";
constexpr const char* kStagingFile = "entry.part";

std::string writablePath() { return FileUtils::getInstance()->getWritablePath(); }   // ends with '/'

// Lines end at '\n'; a last piece without one is a line too, an empty piece after the last '\n'
// is not.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Writes all of `size` bytes; false on a short write (a full disk, a file size limit).
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        // A signal that arrives before any byte is written is no failure, so the same bytes are
        // tried again. A result of 0 does count as one, or the loop might never end.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Closes the zip and its open entry on every way out of the walk.
struct ZipHandle {
    unzFile zip = nullptr;
    bool entryOpen = false;
    // minizip wants the open entry closed before the archive, hence the order.
    ~ZipHandle() {
        if (entryOpen) unzCloseCurrentFile(zip);
        if (zip) unzClose(zip);
    }
    // Clears the flag even when the close fails, so the destructor does not close the entry again.
    // The caller needs the result, as a CRC mismatch shows up only here.
    int closeEntry() {
        entryOpen = false;
        return unzCloseCurrentFile(zip);
    }
};

// Owns one file descriptor. After an explicit close fd is -1, so the destructor's own close does
// nothing.
struct FileHandle {
    int fd = -1;
    ~FileHandle() { close(); }
    bool close() {
        if (fd < 0) return true;
        const bool ok = ::close(fd) == 0;
        fd = -1;
        return ok;
    }
};

}  // namespace

ResourceManager::ResourceManager(ResourceManagerDelegate* delegate)
    : _link(std::make_shared<Link>()), _hasDelegate(delegate != nullptr),
      _scheduler(engine::Director::getInstance()->getScheduler()) {
    logAt(LogLevel::Info, "ResourceManager::ResourceManager()");
    _link->delegate = delegate;
    _link->owner = this;
}

// The stop flag comes first, or the join would last until the whole archive is unpacked. Functions
// still queued hold the Link themselves and find the null owner there.
ResourceManager::~ResourceManager() {
    _stopRequested = true;
    waitForWorker();
    _link->owner = nullptr;
}

void ResourceManager::uncompress() {
    logAt(LogLevel::Info, "ResourceManager::uncompress");
    logAt(LogLevel::Info, "ResourceManager::PRODUCTION");
    // While the worker runs the state still reads UncompressingNotStarted, so joinable is what
    // turns a second call away; after the run the state does it.
    if (getState() != UncompressingNotStarted || _worker.joinable()) return;
    _worker = std::thread([this] { _checkFiles(); });
}

void ResourceManager::waitForWorker() {
    // A thread that joins itself would deadlock or throw, so a call from the worker returns at
    // once.
    if (_worker.joinable() && _worker.get_id() != std::this_thread::get_id()) _worker.join();
}

void ResourceManager::addSearchPath(const std::string& path) {
    FileUtils::getInstance()->addSearchPath(_uncompressingPath() + path);
}

std::string ResourceManager::_uncompressingPath() { return writablePath() + "compressable/"; }

void ResourceManager::_clearCacheFolder() { FileUtils::getInstance()->removeDirectory(_uncompressingPath()); }

void ResourceManager::_createDirectoryIfNeed(const std::string& filePath) {
    const size_t slash = filePath.find_last_of("/\\");
    if (slash == std::string::npos) return;
    const std::string folder = filePath.substr(0, slash);
    FileUtils* files = FileUtils::getInstance();
    if (!folder.empty() && !files->isDirectoryExist(folder)) files->createDirectory(folder);
}

void ResourceManager::_checkFiles() {
    logAt(LogLevel::Info, "ResourceManager::checkFiles()");
    FileUtils* files = FileUtils::getInstance();
    std::string listingPath = files->fullPathForFilename(kListingName);
    // A package without a listing, or further down without an archive, counts as a finished run
    // with no error, so the delegate still hears of completion.
    if (listingPath.empty() || !files->isFileExist(listingPath)) {
        logAt(LogLevel::Info, "ResourceManager:checkFiles file not found %s",
              listingPath.empty() ? kListingName : listingPath.c_str());
        return _onUncompressingFinish(UncompressingFinished, UncompressingNoError);
    }
    std::string archivePath = files->fullPathForFilename(kArchiveName);
    if (archivePath.empty() || !files->isFileExist(archivePath)) {
        logAt(LogLevel::Info, "ResourceManager:checkFiles file not found %s",
              archivePath.empty() ? kArchiveName : archivePath.c_str());
        return _onUncompressingFinish(UncompressingFinished, UncompressingNoError);
    }

    logAt(LogLevel::Info, "ResourceManager::platform is not iOS, so copy archive files from assets to documents folder");
    const std::string listingCopy = writablePath() + "compressed.txt";
    const std::string archiveCopy = writablePath() + "compressed.zip";
    // The listing is read whole: a text file of entry names has no business being megabytes.
    const int64_t listingSize = files->getFileSize(listingPath);
    if (listingSize < 0 || static_cast<uint64_t>(listingSize) > kMaxListingBytes) {
        logAt(LogLevel::Error, "ResourceManager: the listing %s is %lld bytes, more than %zu", listingPath.c_str(),
              static_cast<long long>(listingSize), kMaxListingBytes);
        return _onUncompressingFinish(UncompressingFailed, UncompressingIOError);
    }
    // A copy that cannot be written (a full disk) is a failed run, not a run on stale copies.
    if (!files->writeStringToFile(files->getStringFromFile(listingPath), listingCopy) ||
        !files->writeDataToFile(files->getDataFromFile(archivePath), archiveCopy)) {
        logAt(LogLevel::Error, "ResourceManager: could not copy the archive files into %s", writablePath().c_str());
        return _onUncompressingFinish(UncompressingFailed, UncompressingOutOfSpace);
    }
    logAt(LogLevel::Info, "ResourceManager:checkFiles %s, %s", listingCopy.c_str(), archiveCopy.c_str());
    files->removeDirectory(writablePath() + kStagingFolder);   // what a killed run left behind

    if (!_readListing(listingCopy)) return;
    // Nothing is queued when the listing has no version line, names no entry, or names only files
    // already in place; all of these are successes.
    if (_entries.empty()) {
        excludeDirectoryFromBackup(_uncompressingPath());
        return _onUncompressingFinish(UncompressingFinished, UncompressingNoError);
    }
    // False here means a reported failure or a stop. A stop reports nothing and leaves the state
    // at UncompressingNotStarted.
    if (!_unpackEntries(archiveCopy)) return;
    excludeDirectoryFromBackup(_uncompressingPath());
    _onUncompressingFinish(UncompressingFinished, UncompressingNoError);
}

bool ResourceManager::_readListing(const std::string& listingPath) {
    FileUtils* files = FileUtils::getInstance();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const std::string storedVersion = settings->getStringForKey(kVersionKey, "");
    _entries.clear();

    static const std::regex versionPattern("Version: (.*)", std::regex::ECMAScript);
    const std::vector<std::string> lines = splitLines(files->getStringFromFile(listingPath));
    std::string version;
    size_t line = 0;
    // Stops with line just past the version line, where the entry names begin. A "Version: " with
    // nothing behind it does not count, and the search goes on.
    for (; line < lines.size() && version.empty(); ++line) {
        std::smatch match;
        if (std::regex_search(lines[line], match, versionPattern)) version = match[1].str();
        if (version.empty())
            logAt(LogLevel::Info, "ResourceManager: version not updated, localVersion %s, currentVersion %s",
                  storedVersion.c_str(), version.c_str());
    }
    if (version.empty()) return true;   // no version line: nothing to unpack

    // Every name is checked before anything is removed, stored or written.
    std::vector<std::string> names;
    for (; line < lines.size(); ++line) {
        if (lines[line].empty()) {
            logAt(LogLevel::Warning, "ResourceManager: skipping an empty line %zu of %s", line + 1, listingPath.c_str());
            continue;
        }
        if (!FileUtils::isConfinedName(lines[line])) {
            logAt(LogLevel::Error, "ResourceManager: refusing the entry name \"%s\" (line %zu)", lines[line].c_str(),
                  line + 1);
            _onUncompressingFinish(UncompressingFailed, UncompressingIOError);
            return false;
        }
        names.push_back(lines[line]);
    }

    bool updated = false;
    if (version != storedVersion) {
        logAt(LogLevel::Info, "ResourceManager: version updated, localVersion %s, currentVersion %s",
              storedVersion.c_str(), version.c_str());
        // Emptying comes before storing the version. A run killed between the two sees the old
        // version next time and empties the folder again; the other way round, old files would
        // pass for the new version's.
        _clearCacheFolder();
        settings->setStringForKey(kVersionKey, version);
        updated = true;
    } else {
        logAt(LogLevel::Info, "ResourceManager: version not updated, localVersion %s, currentVersion %s",
              storedVersion.c_str(), version.c_str());
    }
    const std::string folder = _uncompressingPath();
    for (const std::string& name : names) {
        // With an unchanged version this resumes an interrupted run: of a, b and c with only a in
        // place, b and c are queued. After a version change all names are queued, so an old file
        // that survived the removal is replaced too.
        if (!updated && files->isFileExist(folder + name)) continue;
        _entries.push_back(name);
    }
    return true;
}

bool ResourceManager::_unpackEntries(const std::string& archivePath) {
    FileUtils* files = FileUtils::getInstance();
    auto fail = [this](UncompressingError error) {
        _onUncompressingFinish(UncompressingFailed, error);
        return false;
    };
    ZipHandle archive;
    archive.zip = unzOpen64(archivePath.c_str());
    unz_global_info64 global{};
    if (!archive.zip || unzGetGlobalInfo64(archive.zip, &global) != UNZ_OK) {
        logAt(LogLevel::Error, "ResourceManager: error while opening file %s ", archivePath.c_str());
        // Closed by hand so that the copy is no longer open when it is removed; the null below
        // keeps the destructor from closing it again.
        if (archive.zip) unzClose(archive.zip);
        archive.zip = nullptr;
        files->removeFile(writablePath() + "compressed.zip");
        files->removeFile(writablePath() + "compressed.txt");
        return fail(UncompressingIOError);
    }

    // The headers' sizes are checked before anything is inflated, so no archive can fill the disk
    // (entries missing from the archive fail below, in their turn).
    uint64_t total = 0;
    for (const std::string& entry : _entries) {
        unz_file_info64 info{};
        // The 1 asks for a case-sensitive match. unzLocateFile also makes the entry the archive's
        // current one, which the info, open and read calls work on.
        if (unzLocateFile(archive.zip, entry.c_str(), 1) != UNZ_OK ||
            unzGetCurrentFileInfo64(archive.zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            continue;
        total += info.uncompressed_size;
        // Entries of 60 MiB pass up to the fourth (240) and fail at the fifth (300, over 256). A
        // size so huge that total wraps is still caught by the first test.
        if (info.uncompressed_size > kMaxEntryBytes || total > kMaxUnpackedBytes) {
            logAt(LogLevel::Error, "ResourceManager: %s is too large (%llu bytes, %llu in all so far)", entry.c_str(),
                  static_cast<unsigned long long>(info.uncompressed_size), static_cast<unsigned long long>(total));
            return fail(UncompressingIOError);
        }
    }

    const std::string staging = writablePath() + kStagingFolder;
    if (!files->createDirectory(staging)) return fail(UncompressingIOError);
    const std::string stagingFile = staging + kStagingFile;
    const std::string folder = _uncompressingPath();
    std::vector<char> buffer(kChunkBytes);
    const size_t n = _entries.size();
    for (size_t i = 0; i < n; ++i) {
        const std::string& entry = _entries[i];
        if (unzLocateFile(archive.zip, entry.c_str(), 1) != UNZ_OK) {
            logAt(LogLevel::Error, "ResourceManager: could not locate to file %s", entry.c_str());
            return fail(UncompressingIOError);
        }
        char nameBuffer[512];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(archive.zip, &info, nameBuffer, sizeof nameBuffer, nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
            logAt(LogLevel::Error, "ResourceManager: could not read file info %s", entry.c_str());
            return fail(UncompressingIOError);
        }
        if (unzOpenCurrentFile(archive.zip) != UNZ_OK) {
            logAt(LogLevel::Error, "ResourceManager: could not open file %s", entry.c_str());
            return fail(UncompressingIOError);
        }
        // From here the destructor closes the entry too, which the return on a stop relies on.
        archive.entryOpen = true;

        // An empty destination is caught below together with a failed open; until then
        // _createDirectoryIfNeed finds no separator in it and creates nothing.
        const std::string destination = FileUtils::joinConfined(folder, entry);
        _createDirectoryIfNeed(destination);
        FileHandle out;
        out.fd = ::open(stagingFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (destination.empty() || out.fd < 0) {
            logAt(LogLevel::Error, "ResourceManager: could not open destination file %s", destination.c_str());
            archive.closeEntry();
            return fail(UncompressingIOError);
        }
        uint64_t written = 0;
        bool complete = false;
        while (!complete) {
            // Looked at before every read of at most 8192 bytes. The way out is a plain false and
            // not fail, since only the destructor sets the flag and there is no outcome to report.
            if (_stopRequested) {
                out.close();
                files->removeFile(stagingFile);
                logAt(LogLevel::Info, "ResourceManager: stopped before %s was complete", entry.c_str());
                return false;
            }
            const int read = unzReadCurrentFile(archive.zip, buffer.data(), static_cast<unsigned>(buffer.size()));
            if (read < 0) {
                logAt(LogLevel::Error, "ResourceManager: process error %d", read);
                archive.closeEntry();
                return fail(UncompressingIOError);
            }
            // 0 is the end of the data, not proof of a whole entry; the count and the CRC are
            // checked after the loop.
            if (read == 0) {
                complete = true;
                break;
            }
            // Counted before writing, so bytes beyond the announced size never reach the disk.
            // With a header of 10000 bytes, a first chunk of 8192 passes and a second one makes
            // 16384 and fails. The size limits above rest on the headers and need this.
            written += static_cast<uint64_t>(read);
            if (written > info.uncompressed_size) {
                logAt(LogLevel::Error, "ResourceManager: %s holds more than its header's %llu bytes", entry.c_str(),
                      static_cast<unsigned long long>(info.uncompressed_size));
                archive.closeEntry();
                return fail(UncompressingIOError);
            }
            if (!writeAll(out.fd, buffer.data(), static_cast<size_t>(read))) {
                logAt(LogLevel::Error, "ResourceManager: could not write %s: %s", entry.c_str(), std::strerror(errno));
                archive.closeEntry();
                return fail(UncompressingOutOfSpace);
            }
        }
        // The CRC is checked on close, once the whole entry was read.
        if (const int closed = archive.closeEntry(); closed != UNZ_OK || written != info.uncompressed_size) {
            logAt(LogLevel::Error, "ResourceManager: %s is damaged (error %d, %llu of %llu bytes)", entry.c_str(),
                  closed, static_cast<unsigned long long>(written),
                  static_cast<unsigned long long>(info.uncompressed_size));
            return fail(UncompressingIOError);
        }
        // Synced before the rename, or a power cut could leave the final name on a file whose data
        // never reached the disk. Some file systems report a write error only at close.
        if (::fsync(out.fd) != 0 || !out.close()) {
            logAt(LogLevel::Error, "ResourceManager: could not write %s: %s", entry.c_str(), std::strerror(errno));
            return fail(UncompressingOutOfSpace);
        }
        // The last step for an entry, because a file under this name makes the next run with the
        // same version skip it.
        if (!files->renameFile(stagingFile, destination)) return fail(UncompressingIOError);
        if (_hasDelegate) {
            // With four entries the delegate hears 0, 0.25, 0.5 and 0.75; the end is told by
            // onUncompressingCompleted, not by a rate of 1.
            const float rate = static_cast<float>(i) / static_cast<float>(n);
            logAt(LogLevel::Info, "ResourceManager: rate %f", rate);
            _postRate(rate);
        }
    }
    files->removeDirectory(staging);
    files->purgeCachedEntries();   // the search paths' cache may know the files of an older version
    return true;
}

void ResourceManager::_post(std::function<void(ResourceManagerDelegate&)> call) {
    // The queued function holds the Link and not this, as it may run after the manager is gone. It
    // reads owner and delegate on the main thread, where they are also changed, so they need no
    // lock.
    std::shared_ptr<Link> link = _link;
    _scheduler->performFunctionInMainThread([link, call = std::move(call)] {
        if (link->owner && link->delegate) call(*link->delegate);
    });
}

void ResourceManager::_postRate(float rate) {
    _post([rate](ResourceManagerDelegate& delegate) { delegate.onUncompressingRateUpdated(rate); });
}

void ResourceManager::_onUncompressingFinish(UncompressingState state, UncompressingError error) {
    // The error is stored first, so whoever sees the state turn to failed also reads the matching
    // error.
    _error = error;
    _state = state;
    // Fixed at construction, so the worker need not read _link->delegate, which the main thread
    // may replace. A manager built without a delegate posts nothing, and preloadSounds is not run
    // for it either.
    if (!_hasDelegate) return;
    if (state == UncompressingFailed) {
        _post([error](ResourceManagerDelegate& delegate) {
            // Looked up inside the posted function because Locale belongs to the main thread.
            const std::string text = Locale::localizedString(error == UncompressingOutOfSpace ? "RES_NOSPACE" : "RES_IOERR", "");
            // The callback runs when the host call returns: the delegate hears of it at once.
            showAlert(text, Locale::localizedString("Ok", ""), [&delegate] { delegate.onUncompressingFailed(); });
        });
    } else {
        _post([](ResourceManagerDelegate& delegate) {
            preloadSounds();
            delegate.onUncompressingCompleted();
        });
    }
}
