#pragma once
// ResourceManager: unpacks the packaged resource archive "compressable/compressed.zip" into the
// writable folder "compressable/" on a worker thread, while the intro plays.
//
// The companion text file "compressable/compressed.txt" holds the archive's version on the first
// line that matches "Version: (.*)" and, on every line after it, one entry name exactly as stored
// in the zip. Both files are copied into the writable folder on every run; when the version
// differs from the one stored under "compressed_data_version" the unpacking folder is emptied and
// every entry is unpacked, otherwise only the entries whose files are missing.
//
// Safety of what the archive says (it is outside input):
// - every entry name must pass FileUtils::isConfinedName before anything is written; one that
//   does not (absolute, "..", backslash, drive letter, control character) fails the run with the
//   input/output error, so nothing is ever written outside the unpacking folder;
// - an entry is written under a temporary name in a staging folder next to the unpacking folder
//   and renamed into place only when it is complete and synced, so a failed or killed run never
//   leaves a partial file under an entry's name (the version is stored first, so such a file
//   would otherwise be kept for ever);
// - an entry bigger than kMaxEntryBytes, listed entries that add up to more than
//   kMaxUnpackedBytes, an entry that gives more bytes than its header says or fails its CRC
//   check fail the run with the input/output error.
//
// Threads: uncompress() and the delegate live on the main thread; the worker uses FileUtils and
// UserDefault (both lock internally, so they are safe against the main thread's use) and hands
// every rate and the result to the main thread through the director's run-on-main-thread queue.
// The destructor asks a running worker to stop at its next chunk (its temporary file is removed)
// and waits for it; results posted but not yet run are dropped.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {
class Scheduler;
}

enum UncompressingState : int { UncompressingNotStarted = 0, UncompressingFinished = 2, UncompressingFailed = 3 };
enum UncompressingError : int { UncompressingNoError = 0, UncompressingOutOfSpace = 1, UncompressingIOError = 3 };

// Told on the main thread; rates run from 0 after the first entry to (n - 1) / n after the last.
class ResourceManagerDelegate {
public:
    virtual ~ResourceManagerDelegate() = default;
    virtual void onUncompressingRateUpdated(float rate) = 0;
    virtual void onUncompressingCompleted() = 0;   // after preloadSounds()
    virtual void onUncompressingFailed() = 0;      // after the alert ("RES_NOSPACE" or "RES_IOERR")
};

class ResourceManager {
public:
    static constexpr const char* kVersionKey = "compressed_data_version";
    static constexpr const char* kListingName = "compressable/compressed.txt";
    static constexpr const char* kArchiveName = "compressable/compressed.zip";
    static constexpr size_t kChunkBytes = 8192;
    static constexpr uint64_t kMaxEntryBytes = 64ull << 20;      // one unpacked entry
    static constexpr uint64_t kMaxUnpackedBytes = 256ull << 20;  // every listed entry together
    static constexpr size_t kMaxListingBytes = 1u << 20;         // the text file

    // `delegate` is not owned and must outlive the manager (or be cleared with setDelegate).
    explicit ResourceManager(ResourceManagerDelegate* delegate);
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Starts the worker when the state is still "not started"; later calls do nothing (a failed
    // manager stays failed: a fresh run needs a fresh manager).
    void uncompress();
    UncompressingState getState() const { return static_cast<UncompressingState>(_state.load()); }
    UncompressingError getError() const { return static_cast<UncompressingError>(_error.load()); }
    // Waits for the worker to end (tests, benchmarks); its posted results still wait in the queue.
    void waitForWorker();
    // Null stops every later delegate call (main thread).
    void setDelegate(ResourceManagerDelegate* delegate) { _link->delegate = delegate; }

    static void addSearchPath(const std::string& path);   // unpacking folder + path, at the end
    static std::string _uncompressingPath();              // writable path + "compressable/"
    static void _clearCacheFolder();                      // removes the unpacking folder
    // Creates the folder of `filePath` (the part before its last '/' or '\\') with its parents.
    static void _createDirectoryIfNeed(const std::string& filePath);

    // The worker's whole run (public so that tests can run it on their own thread).
    void _checkFiles();

private:
    // What the main thread's side needs; it outlives the manager while posted functions wait.
    struct Link {
        ResourceManagerDelegate* delegate = nullptr;
        ResourceManager* owner = nullptr;
    };

    void _onUncompressingFinish(UncompressingState state, UncompressingError error);
    void _postRate(float rate);
    // The listed entries still to unpack, with the version handling; false and the finish when
    // the run ends here.
    bool _readListing(const std::string& listingPath);
    bool _unpackEntries(const std::string& archivePath);
    void _post(std::function<void(ResourceManagerDelegate&)> call);

    std::shared_ptr<Link> _link;
    bool _hasDelegate;
    std::atomic<int> _state{UncompressingNotStarted};
    std::atomic<int> _error{UncompressingNoError};
    std::atomic<bool> _stopRequested{false};
    std::thread _worker;
    engine::RefPtr<engine::Scheduler> _scheduler;   // kept while the worker may post to it
    std::vector<std::string> _entries;              // worker only
};
