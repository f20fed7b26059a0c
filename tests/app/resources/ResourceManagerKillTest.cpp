// Kills at random moments of unpacking leave every unpacked file whole, and the next start leaves
// every entry of its archive in place and no temporary or staging file. The unpacking runs in a fresh
// process (this program again, running only the disabled case below) that unpacks, round after
// round, one of two archive versions into the same writable folder (a new version empties the
// folder; a same-version round finds two entries removed); the test kills it at a random moment
// after its first round and checks what it left and what the next start makes of it.
// ZANZO_KILL_ROUNDS sets the number of kills (scripts/kill-test runs 500).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>

#include "app/resources/ResourceManager.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "tests/app/resources/ZipFixture.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/KillAtRandom.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;
using testing_support::readFileDirectly;

namespace {

using Entries = std::map<std::string, std::string>;   // name → contents

// Two versions of one archive: names shared with other contents, and names of one version only.
// The contents are random bytes (they compress to nothing otherwise, and copying the archive is a
// moment worth killing in too), a few chunks each.
Entries versionEntries(char version) {
    std::mt19937 random(static_cast<unsigned>(version));
    const std::vector<std::string> names =
        version == 'a' ? std::vector<std::string>{"sounds/a.wav", "sounds/deeper/b.mp3", "music/c.mp3", "d.txt"}
                       : std::vector<std::string>{"sounds/a.wav", "music/c.mp3", "e.ogg"};
    Entries entries;
    for (const std::string& name : names) {
        std::string data(std::uniform_int_distribution<size_t>(150000, 400000)(random), '\0');
        for (char& c : data) c = static_cast<char>(random());
        entries[name] = data;
    }
    return entries;
}

// An asset root (a folder of `tmp`) with the archive and its listing of `version`.
void writeAssetRoot(const testing_support::TempDir& tmp, const std::string& folder, char version) {
    const std::string root = tmp / folder;
    std::vector<testing_support::ZipEntry> zipEntries;
    std::string listing = "# resource archive\nVersion: " + std::string(1, version);
    for (const auto& [name, data] : versionEntries(version)) {
        zipEntries.push_back({name, data});
        listing += "\n" + name;
    }
    fs::create_directories(root + "/compressable");
    ASSERT_TRUE(testing_support::writeZip(root + "/compressable/compressed.zip", zipEntries));
    tmp.put(folder + "/compressable/compressed.txt", listing);
}

void useFolders(const std::string& root, const std::string& data) {
    engine::FileUtils::destroyInstance();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(root + "/");
    engine::FileUtils::getInstance()->setWritablePath(data + "/");
}

// One whole unpacking run on this thread, as the intro's worker does it.
UncompressingState unpackOnce() {
    ResourceManager manager(nullptr);
    manager._checkFiles();
    return manager.getState();
}

}  // namespace

TEST(ResourceManagerKill, DISABLED_UnpacksForeverIntoTheGivenFolder) {
    const char* folder = std::getenv("ZANZO_UNPACK_KILL_DIR");
    const char* ready = std::getenv("ZANZO_UNPACK_KILL_FD");   // a byte after each round
    ASSERT_TRUE(folder && ready);
    const std::string data = std::string(folder) + "/data";
    for (int round = 0;; ++round) {
        const bool newer = (round / 2) % 2 == 1;   // a, a, b, b, a, ...
        useFolders(std::string(folder) + (newer ? "/assets-b" : "/assets-a"), data);
        engine::UserDefault::getInstance()->reopen(data + "/settings.sqlite");
        if (round % 2 == 1) {   // the same version again, with two entries missing
            const Entries entries = versionEntries(newer ? 'b' : 'a');
            fs::remove(data + "/compressable/" + entries.begin()->first);
            fs::remove(data + "/compressable/" + entries.rbegin()->first);
        }
        ASSERT_EQ(unpackOnce(), UncompressingFinished);
        if (::write(std::atoi(ready), "x", 1) != 1) return;
    }
}

TEST(ResourceManagerKill, KillsWhileUnpackingLeaveEveryFileWholeAndTheNextStartCompletes) {
    const char* roundsVar = std::getenv("ZANZO_KILL_ROUNDS");
    const int rounds = roundsVar ? std::max(1, std::atoi(roundsVar)) : 40;   // about 0.1 s a kill
    testing_support::TempDir shared;
    const std::string top = shared.path() + "kill", data = top + "/data";
    writeAssetRoot(shared, "kill/assets-a", 'a');
    writeAssetRoot(shared, "kill/assets-b", 'b');
    fs::create_directories(data);
    const Entries a = versionEntries('a'), b = versionEntries('b');
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        ASSERT_TRUE(testing_support::killAtRandom("ResourceManagerKill.DISABLED_UnpacksForeverIntoTheGivenFolder",
                                                  {"ZANZO_UNPACK_KILL_DIR=" + top}, "ZANZO_UNPACK_KILL_FD",
                                                  std::chrono::microseconds(60000), random));
        // The kill came somewhere in the next few rounds: copying the archive, emptying the
        // folder, writing an entry.

        // What the kill left: every unpacked file is one version's entry, whole.
        const fs::path unpacked = data + "/compressable";
        if (fs::exists(unpacked))
            for (const auto& entry : fs::recursive_directory_iterator(unpacked)) {
                if (!entry.is_regular_file()) continue;
                const std::string name = fs::relative(entry.path(), unpacked).string();
                const std::string contents = readFileDirectly(entry.path().string());
                const bool whole = (a.count(name) && a.at(name) == contents) || (b.count(name) && b.at(name) == contents);
                EXPECT_TRUE(whole) << name << " is torn or unknown (" << contents.size() << " bytes)";
            }

        // The next start, with either version: its stale files go, and every entry is in place.
        const bool newer = std::uniform_int_distribution<int>(0, 1)(random) == 1;
        useFolders(top + (newer ? "/assets-b" : "/assets-a"), data);
        engine::FileUtils::getInstance()->removeStaleTemporaryFiles(std::chrono::system_clock::now());
        {
            testing_support::LogCapture log;
            ASSERT_TRUE(engine::UserDefault::getInstance()->reopen(data + "/settings.sqlite"));
            ASSERT_EQ(unpackOnce(), UncompressingFinished);
            engine::UserDefault::destroyInstance();
            EXPECT_FALSE(log.contains("corrupt")) << "the settings were damaged";
        }
        const Entries& expected = newer ? b : a;
        Entries found;
        for (const auto& entry : fs::recursive_directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            EXPECT_FALSE(engine::FileUtils::isTemporaryFileName(name)) << name << " stayed";
            EXPECT_EQ(entry.path().string().find("compressable-staging"), std::string::npos) << "the staging folder stayed";
            if (entry.is_regular_file() && entry.path().string().rfind(unpacked.string() + "/", 0) == 0)
                found[fs::relative(entry.path(), unpacked).string()] = readFileDirectly(entry.path().string());
        }
        EXPECT_TRUE(found == expected) << "the unpacking folder holds " << found.size() << " files, not the "
                                       << expected.size() << " entries of version " << (newer ? 'b' : 'a');
        const std::string root = top + (newer ? "/assets-b" : "/assets-a");
        EXPECT_EQ(readFileDirectly(data + "/compressed.zip"), readFileDirectly(root + "/compressable/compressed.zip"));
    }
    engine::FileUtils::destroyInstance();
    engine::Director::reset();
}
