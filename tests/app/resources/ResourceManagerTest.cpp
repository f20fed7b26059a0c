// The resource unpacking over real files: zip fixtures written by the test into a temporary asset
// root, a temporary writable folder with its settings store, a recording host for the alerts.
#include "app/resources/ResourceManager.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "app/host/HostBridge.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "tests/app/RecordingHostBridge.h"
#include "tests/app/ScratchFolders.h"
#include "tests/app/resources/ZipFixture.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/LogCapture.h"

using engine::FileUtils;
using engine::UserDefault;
using testing_support::readFileDirectly;
using testing_support::ZipEntry;
namespace fs = std::filesystem;

namespace {

// Every delegate call as one line: "rate 0.5", "completed", "failed".
struct RecordingDelegate : ResourceManagerDelegate {
    std::vector<std::string> calls;
    std::vector<float> rates;
    void onUncompressingRateUpdated(float rate) override {
        rates.push_back(rate);
        calls.push_back("rate");
    }
    void onUncompressingCompleted() override { calls.push_back("completed"); }
    void onUncompressingFailed() override { calls.push_back("failed"); }
};

const std::vector<ZipEntry> kThreeEntries = {
    {"sounds/a.wav", "first entry"},
    {"sounds/deeper/b.mp3", std::string(20000, 'b') + "tail"},   // more than one 8192-byte chunk
    {"readme.txt", "stored as it is", true},
};

class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::useScratchFolders(tmp);
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
        engine::Director::reset();
    }

    void putArchive(const std::vector<ZipEntry>& entries) {
        fs::create_directories(tmp / "assets/compressable");
        ASSERT_TRUE(testing_support::writeZip(tmp / "assets/compressable/compressed.zip", entries));
    }
    void putListing(const std::string& version, const std::vector<std::string>& names) {
        std::string text = "# resource archive\nVersion: " + version;
        for (const std::string& name : names) text += "\n" + name;
        tmp.put("assets/compressable/compressed.txt", text);
    }
    void putBoth(const std::string& version, const std::vector<ZipEntry>& entries) {
        putArchive(entries);
        std::vector<std::string> names;
        for (const ZipEntry& e : entries) names.push_back(e.name);
        putListing(version, names);
    }

    // One whole run on the worker, then the main thread's queue, as the frame loop would drain it.
    RecordingDelegate run() {
        RecordingDelegate delegate;
        {
            ResourceManager manager(&delegate);
            manager.uncompress();
            manager.waitForWorker();
            engine::Director::getInstance()->getScheduler()->runFunctionsToBePerformedInMainThread();
            state = manager.getState();
            error = manager.getError();
        }
        return delegate;
    }

    std::string unpacked(const std::string& name) const { return tmp / ("data/compressable/" + name); }
    bool exists(const std::string& name) const { return fs::exists(unpacked(name)); }
    std::string storedVersion() { return UserDefault::getInstance()->getStringForKey("compressed_data_version", ""); }
    bool stagingEmpty() const {
        std::error_code ec;
        return !fs::exists(tmp / "data/compressable-staging") || fs::is_empty(tmp / "data/compressable-staging", ec);
    }

    testing_support::TempDir tmp;
    std::shared_ptr<testing_support::RecordingHostBridge> host = std::make_shared<testing_support::RecordingHostBridge>();
    ScopedHostBridge scopedHost{host};
    UncompressingState state = UncompressingNotStarted;
    UncompressingError error = UncompressingNoError;
};

TEST_F(ResourceManagerTest, FirstStartUnpacksEveryEntryWithRatesFromZero) {
    putBoth("v1", kThreeEntries);
    const RecordingDelegate d = run();

    EXPECT_EQ(state, UncompressingFinished);
    EXPECT_EQ(d.calls, (std::vector<std::string>{"rate", "rate", "rate", "completed"}));
    EXPECT_EQ(d.rates, (std::vector<float>{0.0f, 1.0f / 3, 2.0f / 3}));
    for (const ZipEntry& e : kThreeEntries) EXPECT_EQ(readFileDirectly(unpacked(e.name)), e.data) << e.name;
    EXPECT_EQ(storedVersion(), "v1");
    EXPECT_EQ(readFileDirectly(tmp / "data/compressed.txt"), readFileDirectly(tmp / "assets/compressable/compressed.txt"));
    EXPECT_EQ(readFileDirectly(tmp / "data/compressed.zip"), readFileDirectly(tmp / "assets/compressable/compressed.zip"));
    EXPECT_TRUE(stagingEmpty());
    EXPECT_TRUE(host->calls.empty());   // no alert
}

TEST_F(ResourceManagerTest, LaterStartsUnpackOnlyWhatIsMissing) {
    putBoth("v1", kThreeEntries);
    run();
    const auto before = fs::last_write_time(unpacked("readme.txt"));

    const RecordingDelegate same = run();
    EXPECT_EQ(same.calls, std::vector<std::string>{"completed"});   // nothing to do, no rate

    fs::remove(unpacked("sounds/deeper/b.mp3"));
    const RecordingDelegate one = run();
    EXPECT_EQ(one.calls, (std::vector<std::string>{"rate", "completed"}));
    EXPECT_EQ(one.rates, std::vector<float>{0.0f});
    EXPECT_EQ(readFileDirectly(unpacked("sounds/deeper/b.mp3")), kThreeEntries[1].data);
    EXPECT_EQ(fs::last_write_time(unpacked("readme.txt")), before);   // left alone
}

TEST_F(ResourceManagerTest, NewVersionEmptiesTheFolderAndUnpacksEverything) {
    putBoth("v1", kThreeEntries);
    run();
    tmp.put("data/compressable/stale.txt", "from an older archive");

    putBoth("v2", {{"sounds/a.wav", "newer"}});
    const RecordingDelegate d = run();
    EXPECT_EQ(d.calls, (std::vector<std::string>{"rate", "completed"}));
    EXPECT_EQ(readFileDirectly(unpacked("sounds/a.wav")), "newer");
    EXPECT_FALSE(exists("stale.txt"));
    EXPECT_FALSE(exists("readme.txt"));
    EXPECT_EQ(storedVersion(), "v2");
}

TEST_F(ResourceManagerTest, ListingWithoutVersionOrFilesCountsAsFinished) {
    struct Case {
        const char* what;
        std::string listing;   // "" = no text file at all
        bool archive;
    };
    const Case cases[] = {
        {"no version line", "sounds/a.wav\nreadme.txt", true},
        {"an empty version", "Version: \nsounds/a.wav", true},
        {"no text file", "", true},
        {"no archive", "Version: v1\nsounds/a.wav", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(tmp / "assets");
        fs::remove_all(tmp / "data/compressable");
        if (c.archive) putArchive(kThreeEntries);
        if (!c.listing.empty()) tmp.put("assets/compressable/compressed.txt", c.listing);
        FileUtils::getInstance()->purgeCachedEntries();
        const RecordingDelegate d = run();
        EXPECT_EQ(state, UncompressingFinished);
        EXPECT_EQ(d.calls, std::vector<std::string>{"completed"});
        EXPECT_FALSE(exists("sounds/a.wav"));
    }
}

TEST_F(ResourceManagerTest, EntryMissingFromTheArchiveFailsWithTheInputOutputAlert) {
    putArchive(kThreeEntries);
    putListing("v1", {"sounds/a.wav", "sounds/not-there.wav", "readme.txt"});
    testing_support::LogCapture log;
    const RecordingDelegate d = run();

    EXPECT_EQ(state, UncompressingFailed);
    EXPECT_EQ(error, UncompressingIOError);
    EXPECT_EQ(d.calls, (std::vector<std::string>{"rate", "failed"}));   // the first entry was done
    EXPECT_EQ(host->calls, std::vector<std::string>{"showAlert RES_IOERR"});
    EXPECT_TRUE(log.contains("ResourceManager: could not locate to file sounds/not-there.wav"));
    EXPECT_TRUE(exists("sounds/a.wav"));
    EXPECT_FALSE(exists("readme.txt"));
}

TEST_F(ResourceManagerTest, ArchiveThatCannotBeOpenedIsDeletedWithItsListing) {
    tmp.put("assets/compressable/compressed.zip", "this is no zip file");
    putListing("v1", {"sounds/a.wav"});
    const RecordingDelegate d = run();
    EXPECT_EQ(error, UncompressingIOError);
    EXPECT_EQ(d.calls, std::vector<std::string>{"failed"});
    EXPECT_FALSE(fs::exists(tmp / "data/compressed.zip"));
    EXPECT_FALSE(fs::exists(tmp / "data/compressed.txt"));
}

TEST_F(ResourceManagerTest, HostileEntryNamesFailBeforeAnythingIsWritten) {
    for (const std::string name : {"../x", "/abs", "a\\b", "C:x", "sub/../../x", "sounds/", "tab\there"}) {
        SCOPED_TRACE(name);
        fs::remove_all(tmp / "data");
        UserDefault::destroyInstance();
        // The archive really holds the entry, so only the name check stands in the way.
        putArchive({{"sounds/a.wav", "fine"}, {name, "hostile"}});
        putListing("v1", {"sounds/a.wav", name});
        FileUtils::getInstance()->purgeCachedEntries();
        const RecordingDelegate d = run();

        EXPECT_EQ(error, UncompressingIOError);
        EXPECT_EQ(d.calls, std::vector<std::string>{"failed"});
        EXPECT_FALSE(exists("sounds/a.wav"));   // not even the good entry
        EXPECT_EQ(storedVersion(), "");        // the version waits for a listing that can be unpacked
        EXPECT_FALSE(fs::exists(tmp / "x"));
        EXPECT_FALSE(fs::exists(tmp / "data/x"));
        EXPECT_FALSE(fs::exists("/abs"));
    }
}

TEST_F(ResourceManagerTest, EntriesBeyondTheirHeaderOrTheSizeCapsFail) {
    const std::string body(30000, 'z');
    struct Case {
        const char* what;
        ZipEntry entry;
        const char* logLine;
    };
    const Case cases[] = {
        // The header claims fewer bytes than the data inflates to (the CRC is the whole data's).
        {"more bytes than the header", {"big.bin", body, false, true, 1000, testing_support::crcOf(body)}, "is damaged"},
        {"a wrong CRC", {"big.bin", body, false, true, body.size(), testing_support::crcOf(body) ^ 1u}, "is damaged"},
        {"an entry above the entry cap", {"big.bin", body, false, true, ResourceManager::kMaxEntryBytes + 1, 0},
         "is too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(tmp / "data");
        UserDefault::destroyInstance();
        putBoth("v1", {c.entry});
        FileUtils::getInstance()->purgeCachedEntries();
        testing_support::LogCapture log;
        const RecordingDelegate d = run();
        EXPECT_EQ(error, UncompressingIOError);
        EXPECT_EQ(d.calls, std::vector<std::string>{"failed"});
        EXPECT_TRUE(log.contains(c.logLine));
        EXPECT_FALSE(exists("big.bin"));
    }

    // Entries each under the entry cap that add up to more than the total cap.
    fs::remove_all(tmp / "data");
    UserDefault::destroyInstance();
    std::vector<ZipEntry> many;
    for (int i = 0; i * ResourceManager::kMaxEntryBytes <= ResourceManager::kMaxUnpackedBytes; ++i)
        many.push_back({"part" + std::to_string(i), "x", false, true, ResourceManager::kMaxEntryBytes, 0});
    putBoth("v1", many);
    FileUtils::getInstance()->purgeCachedEntries();
    testing_support::LogCapture log;
    const RecordingDelegate d = run();
    EXPECT_EQ(error, UncompressingIOError);
    EXPECT_EQ(d.calls, std::vector<std::string>{"failed"});   // refused before the first entry
    EXPECT_TRUE(log.contains("part4 is too large"));
}

// A full disk, simulated by a file size limit: writes beyond it fail (SIGXFSZ ignored) like
// writes to a full disk do.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_saved);
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _oldHandler);
    }

private:
    rlimit _saved{};
    void (*_oldHandler)(int) = nullptr;
};

// Zeros inflate to far more than the archive holds, so the archive copies fit under the limit.
const std::vector<ZipEntry> kLargeSecondEntry = {
    {"sounds/small.wav", "small"},
    {"sounds/large.wav", std::string(400000, '\0')},
};
constexpr rlim_t kLimitBytes = 100000;

TEST_F(ResourceManagerTest, FullStorageFailsWithTheNoSpaceAlertAndLeavesNoPartialFile) {
    putBoth("v1", kLargeSecondEntry);
    UserDefault::getInstance()->getStringForKey("compressed_data_version", "");   // the database exists
    RecordingDelegate d;
    {
        FileSizeLimit limit(kLimitBytes);
        d = run();
    }
    EXPECT_EQ(state, UncompressingFailed);
    EXPECT_EQ(error, UncompressingOutOfSpace);
    EXPECT_EQ(d.calls, (std::vector<std::string>{"rate", "failed"}));
    EXPECT_EQ(host->calls, std::vector<std::string>{"showAlert RES_NOSPACE"});
    EXPECT_TRUE(exists("sounds/small.wav"));
    EXPECT_FALSE(exists("sounds/large.wav"));

    // With room again, the next start unpacks the missing entry only (the version is stored).
    host->clear();
    const RecordingDelegate again = run();
    EXPECT_EQ(again.calls, (std::vector<std::string>{"rate", "completed"}));
    EXPECT_EQ(readFileDirectly(unpacked("sounds/large.wav")), kLargeSecondEntry[1].data);
}

// Runs in the death test's child: SIGXFSZ's default action kills the process in the middle of a
// write beyond the limit, as a kill would.
void unpackUnderAFileSizeLimitThatKills() {
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = kLimitBytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    ResourceManager manager(nullptr);
    manager._checkFiles();
    std::exit(0);
}

TEST_F(ResourceManagerTest, KilledRunLeavesNoPartialFileUnderTheEntryName) {
    putBoth("v1", kLargeSecondEntry);
    // The child below gets its own connection to the settings store (none may cross a fork).
    UserDefault::destroyInstance();
    EXPECT_EXIT(unpackUnderAFileSizeLimitThatKills(), ::testing::KilledBySignal(SIGXFSZ), "");

    EXPECT_TRUE(exists("sounds/small.wav"));
    EXPECT_FALSE(exists("sounds/large.wav"));
    EXPECT_EQ(storedVersion(), "v1");
    const RecordingDelegate d = run();
    EXPECT_EQ(d.calls, (std::vector<std::string>{"rate", "completed"}));
    EXPECT_EQ(readFileDirectly(unpacked("sounds/large.wav")), kLargeSecondEntry[1].data);
    EXPECT_TRUE(stagingEmpty());
}

TEST_F(ResourceManagerTest, RunsOnceAndStopsAWorkerWhenDestroyed) {
    putBoth("v1", kThreeEntries);
    RecordingDelegate delegate;
    {
        ResourceManager manager(&delegate);
        manager.uncompress();
        manager.uncompress();   // a second call does nothing
        manager.waitForWorker();
        EXPECT_EQ(manager.getState(), UncompressingFinished);
    }
    // The manager is gone before the frame loop ran its results: they are dropped, not run on a
    // dead manager's delegate.
    engine::Director::getInstance()->getScheduler()->runFunctionsToBePerformedInMainThread();
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(ResourceManagerTest, SearchPathAndCreateDirectoryHelpers) {
    ResourceManager::addSearchPath("sounds");
    const auto paths = FileUtils::getInstance()->getSearchPaths();
    EXPECT_EQ(paths.back(), tmp / "data/compressable/sounds/");

    ResourceManager::_createDirectoryIfNeed(tmp / "data/one/two/file.txt");
    EXPECT_TRUE(fs::is_directory(tmp / "data/one/two"));
    ResourceManager::_createDirectoryIfNeed("no-folder-part");   // nothing to make, no crash
    tmp.put("data/compressable/x", "x");
    ResourceManager::_clearCacheFolder();
    EXPECT_FALSE(fs::exists(tmp / "data/compressable"));
}

}  // namespace
