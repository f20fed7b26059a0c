/*
 * Runs the settings store against real SQLite files in a folder made for each test, reading values
 * back through a new instance as the next start of the program would. The fixture resets two
 * process-wide singletons and sets the writable path before the first getInstance(), which decides
 * where the database goes. Later tests turn to hard conditions: several threads, a writer killed
 * mid-write, damaged or foreign files, and places that cannot be opened or written. Those prepare
 * the file while no UserDefault has it open, then check the values, the log text and the bytes
 * left on disk. Forked children report through exit codes.
 */
#include "engine/platform/UserDefault.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <map>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/LogCapture.h"

using engine::FileUtils;
using engine::UserDefault;
using testing_support::readFileDirectly;
using testing_support::TempDir;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    // Both singletons outlive a test, so each test starts by dropping what an earlier one may have
    // left. The store is not opened here: tests do that themselves, some after preparing the file
    // first.
    void SetUp() override {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setWritablePath(tmp / "data");
        dbPath = tmp / "data/settings.sqlite";
    }
    // Runs before tmp is destroyed, so the database is closed by the time its folder is removed.
    void TearDown() override {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }

    // As at the next start of the program.
    UserDefault* restart() {
        // Dropping the instance closes its connection, so what is read afterwards has to come from
        // the file and not from memory.
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }

    // A connection of our own, so the check does not trust the code under test.
    static std::string integrityCheck(const std::string& path) {
        sqlite3* db = nullptr;
        // Stays as it is when the open or the prepare fails, so any failure differs from the "ok"
        // that callers compare with.
        std::string result = "cannot open";
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            // A sound database gives one row, "ok"; otherwise the rows describe problems, and the
            // first is enough to fail the test with a reason.
            if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW)
                result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // The statement goes before the connection, since sqlite3_close refuses to close while
            // a statement is still alive. A null statement is accepted.
            sqlite3_finalize(stmt);
        }
        // Called after a failed open too, because SQLite usually hands out a handle even then and
        // it has to be released.
        sqlite3_close(db);
        return result;
    }

    TempDir tmp;
    std::string dbPath;
};

}  // namespace

TEST_F(UserDefaultTest, ValuesOfEveryTypeSurviveARestart) {
    // The explicit length 3 keeps the zero byte and the b; built from the literal alone, the
    // string would end after "a".
    const std::string withNul("a\0b", 3);
    const std::string big(100000, 'x');
    auto* ud = UserDefault::getInstance();
    EXPECT_TRUE(ud->getBoolForKey("background_music_enabled", true));
    EXPECT_EQ(ud->getStringForKey("application_locale", "en"), "en");

    struct IntCase { const char* key; int value; };
    const IntCase ints[] = {{"zero", 0}, {"minus", -1}, {"min", INT_MIN}, {"max", INT_MAX}};
    struct StringCase { const char* key; std::string value; };
    const StringCase strings[] = {{"empty", ""}, {"plain", "fr"}, {"unicode", "日本語 ü"},
                                  {"nul", withNul}, {"big", big}, {"bad-utf8", "\xff\xfe"}};
    for (const auto& c : ints) ASSERT_TRUE(ud->setIntegerForKey(c.key, c.value));
    for (const auto& c : strings) ASSERT_TRUE(ud->setStringForKey(c.key, c.value));
    ASSERT_TRUE(ud->setBoolForKey("on", true));
    ASSERT_TRUE(ud->setBoolForKey("off", false));
    // One third has no exact binary or short decimal form, so the exact comparison after the
    // restart fails if any bit is lost on the way.
    ASSERT_TRUE(ud->setFloatForKey("third", 1.0f / 3.0f));
    ASSERT_TRUE(ud->setFloatForKey("huge", -3.0e38f));
    ASSERT_TRUE(ud->setDoubleForKey("tenth", 0.1));
    // The smallest positive double, a subnormal: rounding it or flushing it to zero would show.
    ASSERT_TRUE(ud->setDoubleForKey("tiny", 4.9e-324));
    ud->flush();

    ud = restart();
    EXPECT_EQ(ud->getDatabasePath(), dbPath);
    // The default 7 is none of the stored values, so a lost key cannot pass for a kept one. The
    // checks below choose their defaults in the same way.
    for (const auto& c : ints) EXPECT_EQ(ud->getIntegerForKey(c.key, 7), c.value) << c.key;
    for (const auto& c : strings) EXPECT_EQ(ud->getStringForKey(c.key, "default"), c.value) << c.key;
    EXPECT_TRUE(ud->getBoolForKey("on", false));
    EXPECT_FALSE(ud->getBoolForKey("off", true));
    EXPECT_EQ(ud->getFloatForKey("third"), 1.0f / 3.0f);
    EXPECT_EQ(ud->getFloatForKey("huge"), -3.0e38f);
    EXPECT_EQ(ud->getDoubleForKey("tenth"), 0.1);
    EXPECT_EQ(ud->getDoubleForKey("tiny"), 4.9e-324);
}

TEST_F(UserDefaultTest, MissingKeysOtherTypesAndDeletedKeysGiveTheDefault) {
    auto* ud = UserDefault::getInstance();
    testing_support::LogCapture log;
    ASSERT_TRUE(ud->setIntegerForKey("RateUsDialogue_Score", 3));
    // A conversion of 3 would also give true, so the log check below is what shows that the
    // integer was refused as a bool.
    EXPECT_TRUE(ud->getBoolForKey("RateUsDialogue_Score", true));
    EXPECT_EQ(ud->getStringForKey("RateUsDialogue_Score", "d"), "d");
    // Here 2.5 tells the two apart: a converted integer would come back as 3.
    EXPECT_EQ(ud->getFloatForKey("RateUsDialogue_Score", 2.5f), 2.5f);
    EXPECT_EQ(ud->getDoubleForKey("RateUsDialogue_Score", 2.5), 2.5);
    EXPECT_TRUE(log.contains("UserDefault: key RateUsDialogue_Score holds a integer, not a bool"));
    EXPECT_EQ(ud->getIntegerForKey("never-set", 42), 42);

    // A later write with another type replaces the value and its type.
    ASSERT_TRUE(ud->setStringForKey("RateUsDialogue_Score", "three"));
    EXPECT_EQ(ud->getIntegerForKey("RateUsDialogue_Score", -5), -5);
    EXPECT_EQ(ud->getStringForKey("RateUsDialogue_Score"), "three");

    ASSERT_TRUE(ud->deleteValueForKey("RateUsDialogue_Score"));
    EXPECT_EQ(ud->getStringForKey("RateUsDialogue_Score", "gone"), "gone");
    // Deleting a key that was never stored counts as success.
    EXPECT_TRUE(ud->deleteValueForKey("never-set"));
    // Reads through a new instance to show that the deletion reached the file.
    EXPECT_EQ(restart()->getStringForKey("RateUsDialogue_Score", "gone"), "gone");

    // Emptied so that the message looked for below can only come from the calls with an empty key.
    log.clear();
    EXPECT_FALSE(UserDefault::getInstance()->setIntegerForKey("", 1));
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("", 9), 9);
    EXPECT_TRUE(log.contains("UserDefault: empty key"));
}

TEST_F(UserDefaultTest, SixtyFourBitIntegersAreKeptWholeAndReadOld32BitValues) {
    auto* ud = UserDefault::getInstance();
    // The value is 1099511627783, whose low 32 bits are just 7. A getter that cut it would return
    // 7, not the default 5 expected further down.
    const int64_t big = (int64_t{1} << 40) + 7;
    ASSERT_TRUE(ud->setInteger64ForKey("big", big));
    ASSERT_TRUE(ud->setInteger64ForKey("min", INT64_MIN));
    ASSERT_TRUE(ud->setIntegerForKey("old", -123456));
    ud = restart();
    EXPECT_EQ(ud->getInteger64ForKey("big", 0), big);
    EXPECT_EQ(ud->getInteger64ForKey("min", 0), INT64_MIN);
    EXPECT_EQ(ud->getInteger64ForKey("old", 0), -123456) << "a 32-bit value reads as a 64-bit one";
    EXPECT_EQ(ud->getInteger64ForKey("never-set", 9), 9);
    // Never cut to 32 bits: the 32-bit getter gives the default for a 64-bit value.
    EXPECT_EQ(ud->getIntegerForKey("big", 5), 5);
    EXPECT_EQ(ud->getInteger64ForKey("", 3), 3);
}

TEST_F(UserDefaultTest, KeysAreDataNeverSql) {
    // Bundle identifiers of promoted apps come from a web service and become keys.
    const std::string keys[] = {"com.example.app", "x'); DROP TABLE settings; --", "\" OR 1=1 --",
                                "%s%n%x", "key with\nnewline", "?1"};
    auto* ud = UserDefault::getInstance();
    // Stored before the hostile keys, so that a key run as SQL which dropped or changed the table
    // would show up as a wrong or missing 4.
    ASSERT_TRUE(ud->setIntegerForKey("current_pack_id", 4));
    // Each key gets its own number, 100 to 105, so keys that were cut short or mixed up would
    // return a neighbour's value.
    for (size_t i = 0; i < std::size(keys); ++i) ASSERT_TRUE(ud->setIntegerForKey(keys[i], int(i) + 100));
    ud = restart();
    EXPECT_EQ(ud->getIntegerForKey("current_pack_id"), 4);
    for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(ud->getIntegerForKey(keys[i]), int(i) + 100) << keys[i];
}

TEST_F(UserDefaultTest, UsableFromManyThreadsAtOnce) {
    constexpr int kThreads = 4, kWrites = 50;
    auto* ud = UserDefault::getInstance();
    std::vector<std::thread> threads;
    // One slot per thread, so the counters need no lock; they are read only after every thread has
    // been joined.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kWrites; ++i) {
                const std::string key = "t" + std::to_string(t) + "-" + std::to_string(i);
                // Keys carry the thread number, so no other thread touches them: "t2-7" must hold
                // 14 straight after the write and again after the restart.
                if (!ud->setIntegerForKey(key, i * t)) ++failures[t];
                if (ud->getIntegerForKey(key, -1) != i * t) ++failures[t];
                // The result is ignored because it depends on timing; the call is there to read a
                // key while the main thread is writing it.
                ud->getStringForKey("shared");
            }
        });
    }
    for (int i = 0; i < kWrites; ++i) ud->setStringForKey("shared", std::to_string(i));
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
    ud = restart();
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(ud->getIntegerForKey("t" + std::to_string(t) + "-" + std::to_string(i), -1), i * t);
    // Only the main thread writes this key, in order, so the last value has to be "49".
    EXPECT_EQ(ud->getStringForKey("shared"), std::to_string(kWrites - 1));
}

// A writer process stores values in a loop and is killed at an arbitrary moment, several times
// over the same database. Every value whose write had returned must be there afterwards, and the
// database must be sound.
TEST_F(UserDefaultTest, KilledWriterLosesNoCommittedValue) {
    // The large values span several database pages, so a kill often lands inside a write.
    constexpr int kKeys = 37, kRounds = 4, kReportsBeforeKill = 150;
    constexpr size_t kBigValue = 20000;
    std::map<int, int> lastCommitted;   // key index -> highest value reported as committed
    int highest = -1;
    for (int round = 0; round < kRounds; ++round) {
        UserDefault::destroyInstance();   // no open connection may cross the fork
        // The child sends each number through this pipe once its writes have returned, which tells
        // the parent what must survive the kill.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            auto* ud = UserDefault::getInstance();
            // Without this check a store that had fallen back to memory would accept every write
            // and the test would prove nothing about the file.
            if (!ud->reopen() || ud->getDatabasePath() != dbPath) ::_exit(2);
            // Each round starts above all earlier ones (0, 1000000, 2000000...), so a newer value
            // is always a larger one and "not lost" can be tested with >=.
            for (int i = round * 1000000;; ++i) {
                const std::string k = std::to_string(i % kKeys);
                // Four separate writes, int first. A kill between them leaves the int one step
                // ahead of the others, so each value is later compared with the last report and
                // not with its siblings.
                if (!ud->setIntegerForKey("int" + k, i) || !ud->setStringForKey("str" + k, std::to_string(i)) ||
                    !ud->setDoubleForKey("dbl" + k, i + 0.5) ||
                    !ud->setStringForKey("big" + k, std::string(kBigValue, char('a' + i % 26))))
                    ::_exit(3);
                // Reported only after all four writes returned. So small a pipe write is not
                // split, so the parent never reads half a number.
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
            }
        }
        ::close(fds[1]);
        int value = 0, reports = 0;
        bool killed = false;
        // Ends when the child is dead and the pipe is drained, which works because the parent has
        // closed its own writing end. Numbers still queued at the kill are read too and count as
        // committed.
        while (::read(fds[0], &value, sizeof value) == sizeof value) {
            lastCommitted[value % kKeys] = value;
            highest = std::max(highest, value);
            // Equality sends the signal once, while the loop goes on reading. At 150 reports every
            // one of the 37 keys has been overwritten at least three times.
            if (++reports == kReportsBeforeKill) {
                ::kill(child, SIGKILL);
                killed = true;
            }
        }
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(killed) << "the writer stopped early, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer failed, status " << status;

        // Done before the engine opens the file, so it judges what the kill left and not what a
        // reopening may have repaired.
        EXPECT_EQ(integrityCheck(dbPath), "ok") << "round " << round;
        auto* ud = UserDefault::getInstance();
        ASSERT_TRUE(ud->reopen());
        // The map is kept across rounds, so values from earlier rounds must survive the later
        // kills as well.
        for (const auto& [k, committed] : lastCommitted) {
            const std::string key = std::to_string(k);
            const int stored = ud->getIntegerForKey("int" + key, -1);
            // The writer may have committed the next value before it could report it.
            EXPECT_GE(stored, committed) << "round " << round << " key " << key;
            // Suppose the last report is 149. The writer may already have stored 150 under key 2,
            // whose last reported value is 113; 150 passes both bounds, while a number from
            // nowhere would not.
            EXPECT_LE(stored, highest + kKeys);
            EXPECT_EQ(stored % kKeys, k);
            // The default "-1" makes a missing value fail the comparison below instead of making
            // stoi throw.
            const int text = std::stoi(ud->getStringForKey("str" + key, "-1"));
            EXPECT_GE(text, committed) << "round " << round << " key " << key;
            EXPECT_GE(ud->getDoubleForKey("dbl" + key, -1), committed + 0.5) << "round " << round << " key " << key;
            const std::string big = ud->getStringForKey("big" + key);
            EXPECT_EQ(big.size(), kBigValue) << "round " << round << " key " << key;
            // Each write fills the value with one letter, so parts of two writes would show as two
            // letters. An empty value passes here and is caught by the size check.
            EXPECT_EQ(big, std::string(big.size(), big.empty() ? 'a' : big[0])) << "a torn value";
        }
    }
}

TEST_F(UserDefaultTest, CorruptDatabaseIsMovedAsideAndANewOneKeepsWhatCanBeRead) {
    // keeps: whether the settings before the damage (in key order) are kept in the new file.
    struct Case { const char* what; std::function<void(const std::string&)> damage; bool keeps; };
    const Case cases[] = {
        {"not a database", [](const std::string& path) {
             std::filesystem::remove(path + "-wal");
             // Nothing of the database is left, not even its header, so no setting can be
             // recovered.
             std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(9000, 'G');
         }, false},
        {"a damaged page", [](const std::string& path) {
             // Closing the last connection checkpointed the log into the main file; page 2 onwards
             // holds the table. Overwrite one page in the middle.
             std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
             // Opening for both reading and writing keeps the rest of the file; opening for output
             // alone would have emptied it.
             f.seekp(4096);
             f << std::string(4096, '\xA5');
         }, false},
        {"a damaged last page", [](const std::string& path) {
             // One leaf of the table: the rows of the pages before it can still be read.
             const auto size = static_cast<std::streamoff>(std::filesystem::file_size(path));
             std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
             // Rows are recovered in key order, and "k1" sorts near the front, well before this
             // last page.
             f.seekp(size - 4096);
             f << std::string(4096, '\xA5');
         }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(tmp / "data");
        auto* ud = restart();
        ASSERT_TRUE(ud->reopen());
        // 300 values of 100 bytes need more than seven pages of 4096 bytes, so the table has pages
        // both before and at the damage.
        for (int i = 0; i < 300; ++i) ASSERT_TRUE(ud->setStringForKey("k" + std::to_string(i), std::string(100, 'v')));
        UserDefault::destroyInstance();
        // A file that is not part of the database, to show that moving the corrupt one aside
        // leaves its neighbours alone.
        tmp.put("data/saved-drawing-image-pack0-level0.png", "a drawing");
        c.damage(dbPath);
        const std::string damaged = readFileDirectly(dbPath);

        testing_support::LogCapture log;
        ud = UserDefault::getInstance();
        EXPECT_EQ(ud->getStringForKey("k1", "default"), c.keeps ? std::string(100, 'v') : "default");
        EXPECT_TRUE(log.contains("UserDefault: database " + dbPath + " is corrupt"));
        // The message about 0 settings must appear exactly when nothing was expected to be kept,
        // so this checks both outcomes.
        EXPECT_EQ(log.contains("UserDefault: kept 0 settings"), !c.keeps);
        EXPECT_TRUE(log.contains("moved the corrupt database to " + dbPath + ".corrupt-1"));
        // The file moved aside must hold the damaged bytes unchanged, so that nothing in it is
        // lost by the recovery.
        EXPECT_EQ(readFileDirectly(dbPath + ".corrupt-1"), damaged);
        EXPECT_EQ(readFileDirectly(tmp / "data/saved-drawing-image-pack0-level0.png"), "a drawing");

        ASSERT_TRUE(ud->setIntegerForKey("current_pack_id", 5));
        EXPECT_EQ(restart()->getIntegerForKey("current_pack_id"), 5);
        EXPECT_EQ(UserDefault::getInstance()->getDatabasePath(), dbPath);
    }
}

TEST_F(UserDefaultTest, UnopenableDatabaseFallsBackToMemory) {
    // A plain file where the path needs a folder: nothing can be created below it, whatever rights
    // the test runs with.
    tmp.put("not-a-folder", "file");
    testing_support::LogCapture log;
    auto* ud = UserDefault::getInstance();
    EXPECT_FALSE(ud->reopen(tmp / "not-a-folder/settings.sqlite"));
    EXPECT_TRUE(log.contains("settings will not be kept after this run"));
    EXPECT_EQ(ud->getDatabasePath(), ":memory:");
    ASSERT_TRUE(ud->setBoolForKey("background_music_enabled", false));
    EXPECT_FALSE(ud->getBoolForKey("background_music_enabled", true));
    EXPECT_EQ(readFileDirectly(tmp / "not-a-folder"), "file");
}

namespace {

// Runs a SQL script on a file with a connection of our own.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

}  // namespace

TEST_F(UserDefaultTest, ADatabaseLaidOutOtherwiseIsMovedAsideKeepingWhatItCanRead) {
    // Another program's (or an older) table: extra columns, a missing one, or not a table at all.
    struct Case {
        const char* what;
        const char* sql;
        int keptPack;   // what current_pack_id reads afterwards (-1: nothing kept)
    };
    // The extra-column table has key, type and value, so its 6 can be carried over even beside a
    // row of unknown type, yet its mandatory note column would reject plain inserts. Without a
    // type column nothing says how to read the 6. The view has the right column names but is not a
    // table that takes rows.
    const Case cases[] = {
        {"an extra column",
         "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, note TEXT NOT NULL);"
         "INSERT INTO settings VALUES ('current_pack_id', 2, 6, 'x'), ('bad type', 9, 1, 'y');",
         6},
        {"no type column",
         "CREATE TABLE settings (key TEXT PRIMARY KEY, value); INSERT INTO settings VALUES ('current_pack_id', 6);",
         -1},
        {"a view", "CREATE TABLE t (a); CREATE VIEW settings AS SELECT a AS key, a AS type, a AS value FROM t;", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserDefault::destroyInstance();
        std::filesystem::remove_all(tmp / "data");
        std::filesystem::create_directories(tmp / "data");
        runSql(dbPath, c.sql);
        const std::string foreign = readFileDirectly(dbPath);

        testing_support::LogCapture log;
        auto* ud = UserDefault::getInstance();
        EXPECT_EQ(ud->getIntegerForKey("current_pack_id", -1), c.keptPack);
        EXPECT_TRUE(log.contains("is not a settings store of this program"));
        // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
        EXPECT_TRUE(readFileDirectly(dbPath + ".foreign-1") == foreign) << "moved aside as it was";
        EXPECT_EQ(ud->getDatabasePath(), dbPath);
        ASSERT_TRUE(ud->setIntegerForKey("RateUsDialogue_Score", 2));
        // Emptied so that the last check sees only the messages of the next start.
        log.clear();
        EXPECT_EQ(restart()->getIntegerForKey("RateUsDialogue_Score"), 2);
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("current_pack_id", -1), c.keptPack);
        EXPECT_FALSE(log.contains("UserDefault: database")) << "the next start finds its own store";
    }
}

TEST_F(UserDefaultTest, AStoreThatCannotBeWrittenStillGivesItsSettings) {
    // A data folder made read-only, after a clean exit (the log folded into the file) or after a
    // kill (the log and its index still beside the file, holding the newest values).
    struct Case {
        const char* what;
        bool killed;
    };
    for (const Case& c : {Case{"after a clean exit", false}, Case{"after a kill", true}}) {
        SCOPED_TRACE(c.what);
        UserDefault::destroyInstance();
        std::filesystem::remove_all(tmp / "data");
        std::filesystem::remove_all(tmp / "ro");
        auto* ud = UserDefault::getInstance();
        ASSERT_TRUE(ud->reopen());
        ASSERT_TRUE(ud->setIntegerForKey("current_pack_id", 5));
        ASSERT_TRUE(ud->setBoolForKey("background_music_enabled", false));
        std::filesystem::create_directories(tmp / "ro");
        if (c.killed) {   // copied while the connection is open: the newest value is only in the log
            ASSERT_TRUE(ud->setIntegerForKey("current_pack_id", 6));
            for (const char* suffix : {"", "-wal", "-shm"})
                std::filesystem::copy_file(dbPath + suffix, tmp / (std::string("ro/settings.sqlite") + suffix));
        }
        // After a kill the files were copied before this close, so the copy keeps its log. For a
        // clean exit the copy is made after it, when the main file holds everything.
        UserDefault::destroyInstance();
        if (!c.killed) std::filesystem::copy_file(dbPath, tmp / "ro/settings.sqlite");
        const std::string before = readFileDirectly(tmp / "ro/settings.sqlite");
        // mkdtemp gives access to the owner alone, and the child may run as another user who has
        // to get through this folder.
        std::filesystem::permissions(tmp.path(), std::filesystem::perms(0755));
        for (const auto& entry : std::filesystem::directory_iterator(tmp / "ro"))
            std::filesystem::permissions(entry.path(), std::filesystem::perms(0644));
        // With the folder closed to writing, no log or index can be created beside the file, even
        // by a user who may write to the file itself.
        std::filesystem::permissions(tmp / "ro", std::filesystem::perms(0555));

        // In a child that cannot write there (root writes anywhere: the child gives that up).
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group is changed first, because after giving up the user id the process may no
            // longer do it. Exit code 10 becomes a skipped test in the parent.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
            testing_support::LogCapture log;
            auto* store = UserDefault::getInstance();
            if (store->reopen(tmp / "ro/settings.sqlite")) ::_exit(11);   // not a file in use
            // After a kill the 6 exists only in the copied log, so a reader that looked at the
            // main file alone would give the older 5.
            if (store->getIntegerForKey("current_pack_id", -1) != (c.killed ? 6 : 5)) ::_exit(12);
            if (store->getBoolForKey("background_music_enabled", true)) ::_exit(13);
            if (!log.contains("changes last until the program ends")) ::_exit(14);
            if (!store->setBoolForKey("background_music_enabled", true)) ::_exit(15);
            if (!store->getBoolForKey("background_music_enabled", false)) ::_exit(16);   // for this run
            // Called explicitly because _exit runs no destructors; closing the store is thus part
            // of what must leave the file unchanged.
            UserDefault::destroyInstance();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Restored before any assertion can leave the test, since neither the next case nor tmp
        // could otherwise empty this folder.
        std::filesystem::permissions(tmp / "ro", std::filesystem::perms(0755));
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 10) GTEST_SKIP() << "root here cannot give up its rights, so nothing is read-only";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the step that failed: see the child's exit codes above";
        EXPECT_TRUE(readFileDirectly(tmp / "ro/settings.sqlite") == before) << "the file is left as it is";
    }
}
