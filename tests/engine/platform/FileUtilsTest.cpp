/*
 * Runs FileUtils against real files: search-path lookup and its cache, whole-file reads and
 * writes, folder operations, name checks and the removal of left-over temporary files. The fixture
 * recreates the singleton around a test and points it at two folders inside a TempDir, `assets/`
 * for relative search paths and `data` for relative writes. Tests lay out files directly, act
 * through FileUtils, and often check the disk directly as well, so that a cached or misread result
 * cannot hide a wrong one. Log lines are checked through LogCapture where a failure has to be
 * reported or a query has to stay quiet.
 */
#include "engine/platform/FileUtils.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "tests/engine/platform/TempDir.h"
#include "tests/support/LogCapture.h"

using engine::FileUtils;
using testing_support::readFileDirectly;
using testing_support::TempDir;

namespace {

// Every test starts from a fresh FileUtils whose asset root and writable folder are in a
// temporary folder.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops whatever search paths, cached lookups and folders an earlier user of the singleton
        // left behind.
        FileUtils::destroyInstance();
        fu = FileUtils::getInstance();
        // The slash at the end is deliberate: FileUtils returns folders in that form, so expected
        // paths can be built by plain concatenation.
        root = tmp / "assets/";
        std::filesystem::create_directories(root);
        fu->setDefaultResourceRootPath(root);
        fu->setWritablePath(tmp / "data");
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    // Lists one level only. The names are sorted because directory iteration has no defined order,
    // so callers can compare against a sorted list.
    std::vector<std::string> namesIn(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir tmp;
    // Not owned. It dangles once destroyInstance() has run, so a test that recreates the singleton
    // has to call getInstance() again.
    FileUtils* fu = nullptr;
    std::string root;
};

// Sets or unsets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        // Copied into a string at once, since changing the environment may invalidate the pointer
        // that getenv() returned.
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // An empty `_old` means the variable did not exist, so it is unset again rather than set to an
    // empty value.
    ~ScopedEnv() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name has to outlive the object; the tests pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace

TEST_F(FileUtilsTest, SearchPathsResolveInOrderAndChangesInvalidateTheCache) {
    tmp.put("assets/a.txt", "root");
    tmp.put("assets/res/a.txt", "res");
    tmp.put("assets/res/b.txt", "res");
    tmp.put("outside/a.txt", "outside");
    tmp.put("outside/c.txt", "outside");
    const std::string outside = tmp / "outside/";

    EXPECT_EQ(fu->getSearchPaths(), std::vector<std::string>{root});
    fu->addSearchPath("res");
    fu->addSearchPath(tmp.path() + "/outside//");   // absolute; separators tidied
    fu->addSearchPath("res");                       // already there: not added twice
    // "res" was expanded against the root, and the doubled slash of the absolute path was reduced
    // to one. The second "res" changed neither the list nor the order.
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{root, root + "res/", outside}));

    testing_support::LogCapture log;
    struct Case { std::string name, expected; };
    const Case cases[] = {
        {"a.txt", root + "a.txt"},                  // first entry wins
        {"b.txt", root + "res/b.txt"},
        {"c.txt", outside + "c.txt"},
        {outside + "a.txt", outside + "a.txt"},     // absolute and present: unchanged
        {outside + "zzz.txt", ""},
        {"missing.txt", ""},
        {"res", ""},                                // a folder is not a file
    };
    // These lookups also fill the cache, which the next steps rely on: `a.txt` is now remembered
    // as the one in the root.
    for (const auto& c : cases) EXPECT_EQ(fu->fullPathForFilename(c.name), c.expected) << c.name;
    EXPECT_TRUE(log.contains("FileUtils: file not found: missing.txt"));

    fu->addSearchPath(outside, true);               // moves to the front; the cached a.txt is stale
    EXPECT_EQ(fu->getSearchPaths().front(), outside);
    EXPECT_EQ(fu->fullPathForFilename("a.txt"), outside + "a.txt");

    // Replaces the whole list, and the root itself drops out. `a.txt` then comes from `res/`, and
    // `c.txt`, which exists only in the outside folder, is no longer found.
    fu->setSearchPaths({"res"});
    EXPECT_EQ(fu->getSearchPaths(), std::vector<std::string>{root + "res/"});
    EXPECT_EQ(fu->fullPathForFilename("a.txt"), root + "res/a.txt");
    EXPECT_EQ(fu->fullPathForFilename("c.txt"), "");
}

TEST_F(FileUtilsTest, PurgeAndWritesMakeNewFilesVisible) {
    tmp.put("assets/res/b.txt", "res");
    fu->addSearchPath("res");
    // Puts the `res/` result in the cache. The root comes earlier in the search order, so a new
    // `b.txt` there should win as soon as the cached entry is gone.
    ASSERT_EQ(fu->fullPathForFilename("b.txt"), root + "res/b.txt");

    tmp.put("assets/b.txt", "root");                // created behind FileUtils' back
    fu->purgeCachedEntries();
    EXPECT_EQ(fu->fullPathForFilename("b.txt"), root + "b.txt");

    // The cached path is the very file being removed; if the entry survived, the next lookup would
    // return a path that no longer exists.
    ASSERT_TRUE(fu->removeFile(root + "b.txt"));     // through FileUtils: no purge needed
    EXPECT_EQ(fu->fullPathForFilename("b.txt"), root + "res/b.txt");
    // The opposite case: `res/b.txt` is cached and still exists, but the new file in the root
    // takes precedence, so a write has to invalidate lookups too.
    ASSERT_TRUE(fu->writeStringToFile("again", root + "b.txt"));
    EXPECT_EQ(fu->fullPathForFilename("b.txt"), root + "b.txt");
}

TEST_F(FileUtilsTest, NewRootReplacesTheRootEntry) {
    tmp.put("assets2/x.png", "x");
    fu->addSearchPath("res");
    fu->setDefaultResourceRootPath(tmp / "assets2");
    const std::string root2 = tmp / "assets2/";
    EXPECT_EQ(fu->getDefaultResourceRootPath(), root2);
    fu->addSearchPath("fonts");
    // Only the root's own entry changed. "res" was expanded when it was added and stays under the
    // old root, while "fonts", added later, goes under the new one. Neither folder exists here, so
    // entries are accepted without a check on disk.
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{root2, root + "res/", root2 + "fonts/"}));
    EXPECT_EQ(fu->fullPathForFilename("x.png"), root2 + "x.png");
}

TEST_F(FileUtilsTest, ExistenceAndSize) {
    tmp.put("assets/res/four.txt", "four");
    tmp.put("assets/empty.txt", "");
    fu->addSearchPath("res");
    testing_support::LogCapture log;

    EXPECT_TRUE(fu->isFileExist("four.txt"));
    EXPECT_TRUE(fu->isFileExist(root + "res/four.txt"));
    EXPECT_FALSE(fu->isFileExist("res"));
    EXPECT_FALSE(fu->isFileExist("nothing.txt"));
    EXPECT_FALSE(fu->isFileExist(""));
    EXPECT_TRUE(fu->isDirectoryExist("res"));
    EXPECT_TRUE(fu->isDirectoryExist(root));
    EXPECT_FALSE(fu->isDirectoryExist("four.txt"));
    EXPECT_FALSE(fu->isDirectoryExist(root + "res/four.txt"));
    EXPECT_EQ(fu->getFileSize("four.txt"), 4);
    EXPECT_EQ(fu->getFileSize("empty.txt"), 0);
    // -1 keeps a missing file apart from an empty one, whose size is 0.
    EXPECT_EQ(fu->getFileSize("nothing.txt"), -1);
    EXPECT_TRUE(log.lines().empty()) << "existence tests are quiet";
}

TEST_F(FileUtilsTest, WholeFilesRoundTripUnderAnyName) {
    // Holds each of the 256 byte values once, so handling that stops at NUL or translates line
    // ends would change the contents.
    std::string binary(256, '\0');
    for (int i = 0; i < 256; ++i) binary[static_cast<size_t>(i)] = static_cast<char>(i);
    const std::string big(1 << 20, 'z');
    struct Case { std::string name, contents; };
    const Case cases[] = {
        {"plain.txt", "hello"},
        {"empty.bin", ""},
        {"binary.bin", binary},
        {"big.bin", big},
        {"with space and 'quotes\".txt", "q"},
        {"a;b&&c|d $(touch pwned) `touch pwned2`.txt", "shell characters are only characters"},
        {"日本語-ü.txt", "unicode"},
    };
    const std::string folder = tmp / "out/";
    ASSERT_TRUE(fu->createDirectory(folder));
    std::vector<std::string> expectedNames;
    for (const auto& c : cases) {
        ASSERT_TRUE(fu->writeStringToFile(c.contents, folder + c.name)) << c.name;
        // The file is read directly as well as through FileUtils, so an error made the same way in
        // writing and reading cannot cancel itself out.
        EXPECT_EQ(readFileDirectly(folder + c.name), c.contents) << c.name;
        EXPECT_EQ(fu->getStringFromFile(folder + c.name), c.contents) << c.name;
        const auto data = fu->getDataFromFile(folder + c.name);
        EXPECT_EQ(std::string(data.begin(), data.end()), c.contents) << c.name;
        expectedNames.push_back(c.name);
    }
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(namesIn(folder), expectedNames) << "no temporary files, nothing else created";

    // Relative write paths land in the writable folder; relative reads go through the search paths.
    ASSERT_TRUE(fu->writeDataToFile(std::vector<uint8_t>{1, 2, 3}, "saved.bin"));
    EXPECT_EQ(readFileDirectly(tmp / "data/saved.bin"), std::string("\1\2\3"));
    // Relative reads look in the search paths, so the writable folder is added as one before
    // `saved.bin` is read back by its bare name.
    fu->addSearchPath(fu->getWritablePath());
    EXPECT_EQ(fu->getDataFromFile("saved.bin"), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(FileUtilsTest, ReadFailuresGiveEmptyResultsAndALogLine) {
    std::filesystem::create_directories(tmp / "folder");
    testing_support::LogCapture log;
    EXPECT_TRUE(fu->getDataFromFile("missing.bin").empty());
    EXPECT_TRUE(log.contains("FileUtils: file not found: missing.bin"));
    EXPECT_EQ(fu->getStringFromFile(tmp / "folder"), "");
    // Passed to a C function, this three-byte name would end after "a" and could open a different
    // file, so it has to be refused, with a log line that gives the reason.
    EXPECT_EQ(fu->getStringFromFile(std::string("a\0b", 3)), "");
    EXPECT_TRUE(log.contains("NUL byte"));
}

TEST_F(FileUtilsTest, FailedWriteLeavesTheOldFileWhole) {
    const std::string folder = tmp / "out/";
    const std::string target = tmp.put("out/drawing.png", "old contents");

    // A file-size limit makes the write fail halfway through, as a full disk would.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The limits apply to a whole process, and an unprivileged process cannot raise its hard limit
    // again, so they are set in a child. SIGXFSZ would by default kill it; ignored, the write
    // returns an error instead. The exit status is 0 when the write was correctly reported as
    // failed and 1 when it claimed success, and `_exit` keeps the child from running the test
    // program's exit handlers.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // At most 4096 bytes fit in a file, while the write below asks for 100,000, so it starts
        // normally and breaks off partway.
        struct rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool ok = FileUtils::getInstance()->writeStringToFile(std::string(100000, 'n'), target);
        ::_exit(ok ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Rules out a child killed by a signal, whose exit status would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the short write was reported as success";
    EXPECT_EQ(readFileDirectly(target), "old contents");
    // The unfinished temporary file has to be gone too, not just the target left intact.
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"drawing.png"});

    testing_support::LogCapture log;
    std::filesystem::create_directories(folder + "a-folder/inner");
    tmp.put("plain-file", "x");
    const std::string bad[] = {
        tmp / "no-such-folder/x.txt",   // missing parent folder
        folder + "a-folder",            // the target is a folder
        tmp / "plain-file/x.txt",       // the parent is a file
        folder,                         // no file name
    };
    for (const auto& path : bad) {
        // Cleared for each path, so a message from the previous one cannot satisfy the check.
        log.clear();
        EXPECT_FALSE(fu->writeStringToFile("new", path)) << path;
        EXPECT_TRUE(log.contains("FileUtils: cannot write")) << path;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder + "a-folder/inner"));
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"a-folder", "drawing.png"}));
}

TEST_F(FileUtilsTest, DirectoryOperations) {
    testing_support::LogCapture log;
    // Relative paths are under the writable folder.
    ASSERT_TRUE(fu->createDirectory("compressable/sounds/deep"));
    const std::string base = fu->getWritablePath() + "compressable/";
    EXPECT_TRUE(fu->isDirectoryExist(base + "sounds/deep"));
    EXPECT_TRUE(fu->createDirectory(base + "sounds"));   // already there
    ASSERT_TRUE(fu->writeStringToFile("1", base + "one.txt"));
    ASSERT_TRUE(fu->writeStringToFile("2", base + "sounds/two.wav"));
    // `one.txt` is a file, so no folder can be created below it.
    EXPECT_FALSE(fu->createDirectory(base + "one.txt/sub"));

    // Entries are full paths in name order and folders end in a slash. `two.wav` is missing from
    // the list because subfolders are not entered.
    EXPECT_EQ(fu->listFiles(base), (std::vector<std::string>{base + "one.txt", base + "sounds/"}));
    EXPECT_TRUE(fu->listFiles(base + "missing").empty());

    // Renames replace the target; the three-argument form works inside one folder.
    ASSERT_TRUE(fu->writeStringToFile("3", base + "three.txt"));
    // `one.txt` already holds "1"; reading "3" from it afterwards shows that the rename replaced
    // it.
    ASSERT_TRUE(fu->renameFile(base + "three.txt", base + "one.txt"));
    EXPECT_EQ(readFileDirectly(base + "one.txt"), "3");
    ASSERT_TRUE(fu->renameFile(base, "one.txt", "uno.txt"));
    EXPECT_EQ(readFileDirectly(base + "uno.txt"), "3");
    EXPECT_FALSE(fu->renameFile(base + "gone.txt", base + "x.txt"));

    // The two removal functions do not stand in for each other: a folder is refused here, and a
    // file is refused by removeDirectory() below.
    EXPECT_FALSE(fu->removeFile(base + "sounds"));        // a folder
    EXPECT_FALSE(fu->removeFile(base + "gone.txt"));
    EXPECT_FALSE(fu->removeDirectory(base + "uno.txt"));  // a file
    EXPECT_TRUE(std::filesystem::exists(base + "uno.txt"));
    ASSERT_TRUE(fu->removeFile(base + "uno.txt"));

    // A symbolic link inside a removed folder goes; what it points at stays.
    const std::string keep = tmp.put("keep/precious.txt", "precious");
    // Following this link during the removal would delete `keep/precious.txt`, which lies outside
    // the removed folder; only the link itself may go.
    std::filesystem::create_directory_symlink(tmp / "keep", base + "sounds/link");
    ASSERT_TRUE(fu->removeDirectory("compressable"));
    EXPECT_FALSE(std::filesystem::exists(base));
    EXPECT_EQ(readFileDirectly(keep), "precious");
    // Removing a missing folder counts as success, since the wanted state already holds;
    // removeFile() on a missing file returned false above.
    EXPECT_TRUE(fu->removeDirectory(base));                // already gone
    EXPECT_FALSE(fu->removeDirectory("/"));
    EXPECT_FALSE(fu->removeDirectory(""));
}

TEST_F(FileUtilsTest, WritablePathFollowsTheEnvironmentAndIsCreated) {
    // An empty optional stands for a variable that is not set at all.
    struct Case { std::optional<std::string> xdg; std::string expected; };
    const Case cases[] = {
        {tmp / "xdg", tmp / "xdg/zanzo-drawing/"},
        {std::string("relative/xdg"), tmp / "home/.local/share/zanzo-drawing/"},   // not absolute: ignored
        {std::nullopt, tmp / "home/.local/share/zanzo-drawing/"},
    };
    ScopedEnv home("HOME", tmp / "home");
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        // SetUp() gave the current instance an explicit writable path. A new one has none and has
        // to work it out from the environment set for this case.
        FileUtils::destroyInstance();
        const std::string path = FileUtils::getInstance()->getWritablePath();
        EXPECT_EQ(path, c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(path)) << path;
        // The second and third cases expect the same folder. Without this removal the third would
        // find it already there and would not show that it gets created.
        std::filesystem::remove_all(path);
    }
    FileUtils::getInstance()->setWritablePath(tmp / "chosen");
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), tmp / "chosen/");
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "chosen"));
}

TEST_F(FileUtilsTest, UsableFromManyThreadsAtOnce) {
    tmp.put("assets/shared.txt", "shared");
    constexpr int kThreads = 4, kFiles = 40;
    std::vector<std::thread> threads;
    // One slot per thread, so the threads count failures without a lock, and the totals are
    // compared only after they have been joined.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value because the loop goes on changing it while the thread runs.
        threads.emplace_back([&, t] {
            const std::string folder = "t" + std::to_string(t) + "/";
            if (!fu->createDirectory(folder)) ++failures[t];
            for (int i = 0; i < kFiles; ++i) {
                const std::string name = folder + std::to_string(i);
                const std::string text = name + "-contents";
                if (!fu->writeStringToFile(text, name)) ++failures[t];
                if (fu->getStringFromFile(fu->getWritablePath() + name) != text) ++failures[t];
                // None of the "extra" folders exists, so `shared.txt` must keep resolving to the
                // root even while some of them stand before it in the list.
                if (fu->fullPathForFilename("shared.txt") != root + "shared.txt") ++failures[t];
            }
        });
    }
    // Changes the search paths from this thread while the others look files up. Seven names rotate
    // through 200 calls, and even values of `i` ask for the front, so entries are added, found
    // again and moved, and cached lookups go stale along the way.
    for (int i = 0; i < 200; ++i) fu->addSearchPath("extra" + std::to_string(i % 7), i % 2 == 0);
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
}

TEST(FileUtilsNames, OutsideNamesStayInsideTheirFolder) {
    // `confined` expects the name to stay below the folder it is joined to; `plain` expects a
    // single file name. "pages/page1.png" is confined but not plain. Length counts as well: 129
    // characters are too many for a plain name but not for a confined one, and 1025 are too many
    // for both.
    struct Case {
        std::string name;
        bool confined;
        bool plain;
    };
    const Case cases[] = {
        {"icon.png", true, true},
        {"pages/page1.png", true, false},
        {"a.b-c_d 1.png", true, true},
        {"", false, false},
        {"../x.png", false, false},
        {"a/../../x.png", false, false},
        {"a/./b.png", false, false},
        {"a//b.png", false, false},
        {"a/", false, false},
        {"/etc/passwd", false, false},
        {"a\\b", false, false},
        {"C:x", false, true},
        {".hidden", true, false},
        {"..", false, false},
        {std::string("a\nb"), false, false},
        {std::string("a\0b", 3), false, false},
        {std::string(129, 'x'), true, false},
        {std::string(1025, 'x'), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileUtils::isConfinedName(c.name), c.confined) << c.name;
        EXPECT_EQ(FileUtils::isPlainFileName(c.name), c.plain) << c.name;
    }
    // A missing slash is added between folder and name, and the next line shows that an existing
    // one is not doubled.
    EXPECT_EQ(FileUtils::joinConfined("/assets", "a/b.png"), "/assets/a/b.png");
    EXPECT_EQ(FileUtils::joinConfined("/assets/", "b.png"), "/assets/b.png");
    testing_support::LogCapture log;
    // A refused name gives an empty string instead of a path, so callers have to check for that
    // before using the result.
    EXPECT_EQ(FileUtils::joinConfined("/assets/", "../../../x.png"), "");
    EXPECT_TRUE(log.contains("refused the name \"../../../x.png\""));
}

TEST_F(FileUtilsTest, StaleTemporaryFilesOfEarlierRunsGoAndNothingElse) {
    using namespace std::chrono_literals;
    const std::string dead = "999999999";                     // beyond any pid_max: no such process
    const std::string running = std::to_string(::getppid());  // the test's parent is alive
    struct Case {
        std::string name;
        bool old;
        bool removed;
    };
    // A file goes only if its name is a dot, the target's name, `.tmp-`, a process id, a dash and
    // a number, if it is older than the given start, and if the id does not belong to another
    // running process. The test's own id does not protect an old file, because ids are reused.
    const Case cases[] = {
        {".drawing.png.tmp-" + dead + "-3", true, true},
        {"compressable/sounds/.a.mp3.tmp-" + dead + "-0", true, true},   // subfolders too
        {".drawing.png.tmp-" + std::to_string(::getpid()) + "-7", true, true},   // an earlier run with our pid
        {".fresh.png.tmp-" + dead + "-1", false, false},         // written during this run
        {".busy.png.tmp-" + running + "-1", true, false},        // another process is writing it
        {"drawing.png.tmp-" + dead + "-3", true, false},         // not the pattern: no leading dot
        {".drawing.png.tmp-" + dead + "-x", true, false},
        {".drawing.png.tmp-" + dead, true, false},
        {"settings.sqlite-wal", true, false},
        {"drawing.png", true, false},
    };
    const std::string data = fu->getWritablePath();
    for (const Case& c : cases) {
        const std::string path = tmp.put("data/" + c.name, "x");
        // Moves the file's time back by an hour. The start passed in is one minute ago, so these
        // files count as older, while `.fresh.png`, just written, counts as newer and stays.
        if (c.old) std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - 1h);
    }
    std::filesystem::create_directories(data + ".folder.tmp-" + dead + "-1");            // folders stay
    std::filesystem::create_symlink(data + "drawing.png", data + ".link.tmp-" + dead + "-1");   // links too
    const auto started = std::chrono::system_clock::now() - 1min;

    testing_support::LogCapture log;
    // Three cases are marked as removed, one of them in a subfolder, so the count also shows that
    // the search goes below the top level.
    EXPECT_EQ(fu->removeStaleTemporaryFiles(started), 3);
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(data + c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(data + ".folder.tmp-" + dead + "-1"));
    EXPECT_TRUE(std::filesystem::is_symlink(data + ".link.tmp-" + dead + "-1"));
    EXPECT_TRUE(log.contains("left by an interrupted write"));
    // A second run finds nothing more to remove, so the files that were spared stay spared.
    EXPECT_EQ(fu->removeStaleTemporaryFiles(started), 0);
    EXPECT_LE(FileUtils::processStartTime(), std::chrono::system_clock::now());
}
