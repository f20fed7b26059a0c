// Fuzzes the settings store's opening of a database whose write-ahead log (the "-wal" file) is
// damaged: the main file is a good store, the input is its log. The log's header and frame
// checksums and salts are recomputed first (and the page size set to the store's unless the
// input's high bit of byte 8 says otherwise), so that mutations reach the pages SQLite replays
// instead of stopping at a checksum. Whatever the log holds, opening never crashes, reads give a
// value or the default, and a value stored afterwards is there again after a reopen.
//
// Seeds: logs of real writes to that same store, made by this program itself with
// ZANZO_WAL_SEEDS=FOLDER (it writes them there and exits).
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

constexpr uint32_t kPageSize = 4096;

std::string folder() {
    static const std::string dir = [] {
        const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        return base + "/zanzo-wal-fuzz-" + std::to_string(::getpid()) + "/";
    }();
    return dir;
}

std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  static_cast<std::streamsize>(bytes.size()));
}

// The store as the program leaves it after a few settings: a checkpointed file in log mode.
const std::vector<uint8_t>& baseDatabase() {
    static const std::vector<uint8_t> bytes = [] {
        std::filesystem::create_directories(folder());
        const std::string file = folder() + "base.sqlite";
        engine::UserDefault* store = engine::UserDefault::getInstance();
        store->reopen(file);
        store->setIntegerForKey("current_pack_id", 3);
        store->setStringForKey("application_locale", "de");
        store->setBoolForKey("background_music_enabled", false);
        store->setDoubleForKey("RateUsDialoguePreferencesKey_LastShownTime", 1.5e9);
        engine::UserDefault::destroyInstance();
        return readAll(file);
    }();
    return bytes;
}

uint32_t get32(const uint8_t* p, bool bigEndian) {
    return bigEndian ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                     : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
void put32BigEndian(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// SQLite's log checksum: pairs of 32-bit words, in the byte order the magic number names.
void checksum(const uint8_t* data, size_t size, bool bigEndian, uint32_t& s0, uint32_t& s1) {
    for (size_t i = 0; i + 8 <= size; i += 8) {
        s0 += get32(data + i, bigEndian) + s1;
        s1 += get32(data + i + 4, bigEndian) + s0;
    }
}

std::vector<uint8_t> withGoodChecksums(const uint8_t* bytes, size_t size) {
    std::vector<uint8_t> wal(bytes, bytes + size);
    if (wal.size() < 32) return wal;
    const bool bigEndian = (wal[3] & 1) != 0;
    put32BigEndian(&wal[0], 0x377f0682u | (bigEndian ? 1u : 0u));
    put32BigEndian(&wal[4], 3007000);
    if ((wal[8] & 0x80) == 0) put32BigEndian(&wal[8], kPageSize);
    const uint32_t pageSize = get32(&wal[8], true);
    uint32_t s0 = 0, s1 = 0;
    checksum(wal.data(), 24, bigEndian, s0, s1);
    put32BigEndian(&wal[24], s0);
    put32BigEndian(&wal[28], s1);
    if (pageSize < 512 || pageSize > 65536) return wal;
    for (size_t at = 32; at + 24 + pageSize <= wal.size(); at += 24 + pageSize) {
        std::copy(&wal[16], &wal[24], &wal[at + 8]);   // the header's salts
        checksum(&wal[at], 8, bigEndian, s0, s1);
        checksum(&wal[at + 24], pageSize, bigEndian, s0, s1);
        put32BigEndian(&wal[at + 16], s0);
        put32BigEndian(&wal[at + 20], s1);
    }
    return wal;
}

// Logs of real writes: a connection that never checkpoints writes, and its log is copied as it is.
void writeSeeds(const std::string& out) {
    std::filesystem::create_directories(out);
    const std::string file = folder() + "seed.sqlite";
    const char* steps[] = {
        "INSERT OR REPLACE INTO settings VALUES ('current_pack_id', 2, 7)",
        "INSERT OR REPLACE INTO settings VALUES ('store_front_cc', 5, CAST('GB' AS BLOB))",
        "DELETE FROM settings WHERE key = 'application_locale'",
        "INSERT OR REPLACE INTO settings VALUES ('com.example.app', 2, 1)",
    };
    for (size_t n = 1; n <= std::size(steps); ++n) {
        writeAll(file, baseDatabase());
        std::filesystem::remove(file + "-wal");
        std::filesystem::remove(file + "-shm");
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
        for (size_t i = 0; i < n; ++i) sqlite3_exec(db, steps[i], nullptr, nullptr, nullptr);
        writeAll(out + "/writes-" + std::to_string(n) + ".wal", readAll(file + "-wal"));
        sqlite3_close(db);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!std::getenv("ZANZO_FUZZ_LOG")) engine::setLogSink([](engine::LogLevel, const std::string&) {});
    (void)folder();   // made before the handler below, so that it is still there when that runs
    std::atexit([] {
        engine::UserDefault::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(folder(), ec);
    });
    if (const char* out = std::getenv("ZANZO_WAL_SEEDS")) {
        writeSeeds(out);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string file = folder() + engine::UserDefault::kDatabaseFileName;
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file + suffix, ec);
    for (const auto& entry : std::filesystem::directory_iterator(folder(), ec))   // moved-aside files
        if (entry.path().filename().string().rfind("settings.sqlite.", 0) == 0) std::filesystem::remove(entry.path(), ec);
    writeAll(file, baseDatabase());
    writeAll(file + "-wal", withGoodChecksums(bytes, size));

    engine::UserDefault* store = engine::UserDefault::getInstance();
    const bool onDisk = store->reopen(file);
    (void)store->getIntegerForKey("current_pack_id", 7);
    (void)store->getStringForKey("application_locale", "en");
    (void)store->getBoolForKey("background_music_enabled", true);
    (void)store->getDoubleForKey("RateUsDialoguePreferencesKey_LastShownTime", 0.5);
    if (!store->setIntegerForKey("fuzz.written", 4242)) __builtin_trap();
    if (store->getIntegerForKey("fuzz.written") != 4242) __builtin_trap();
    if (onDisk && (!store->reopen(file) || store->getIntegerForKey("fuzz.written") != 4242)) __builtin_trap();
    engine::UserDefault::destroyInstance();
    return 0;
}
