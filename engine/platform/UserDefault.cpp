#include "engine/platform/UserDefault.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// The type tag stored next to each value: a read with another type gives the default, so a bool
// is never read back as an int by accident.
// Integer is a 32-bit int, Integer64 a 64-bit one (both are SQLite integers; the type says which
// getter wrote them, so a 64-bit value is never cut to 32 bits by getIntegerForKey).
enum class ValueType : int { None = 0, Bool = 1, Integer = 2, Float = 3, Double = 4, String = 5, Integer64 = 6 };

const char* typeName(int type) {
    switch (static_cast<ValueType>(type)) {
        case ValueType::Bool: return "bool";
        case ValueType::Integer: return "integer";
        case ValueType::Float: return "float";
        case ValueType::Double: return "double";
        case ValueType::String: return "string";
        case ValueType::Integer64: return "64-bit integer";
        case ValueType::None: break;
    }
    return "unknown";
}

constexpr const char* kMemory = ":memory:";

bool isCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isUnwritable(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

bool fileExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::mutex& instanceMutex() { static std::mutex m; return m; }
std::unique_ptr<UserDefault>& instanceSlot() { static std::unique_ptr<UserDefault> p; return p; }

}  // namespace

struct UserDefault::Impl {
    std::mutex mutex;
    sqlite3* db = nullptr;
    sqlite3_stmt* selectStmt = nullptr;
    sqlite3_stmt* upsertStmt = nullptr;
    sqlite3_stmt* deleteStmt = nullptr;
    std::string path;   // the file in use, kMemory, or "" before the first open

    // Corrupt: damaged or not a database. Foreign: a database, but not laid out as this store's.
    enum class OpenResult { Ok, Corrupt, Foreign, Failed };

    ~Impl() { close(); }

    void close() {
        sqlite3_finalize(selectStmt);
        sqlite3_finalize(upsertStmt);
        sqlite3_finalize(deleteStmt);
        selectStmt = upsertStmt = deleteStmt = nullptr;
        if (db && sqlite3_close(db) != SQLITE_OK)
            logAt(LogLevel::Error, "UserDefault: closing %s: %s", path.c_str(), sqlite3_errmsg(db));
        db = nullptr;
    }

    // Runs one statement that may return rows; `row` sees each of them. Returns the final code.
    int run(const char* sql, const std::function<void(sqlite3_stmt*)>& row = {}) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            if (row) row(stmt);
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    OpenResult tryOpen(const std::string& file, std::string& why) {
        close();
        path = file;
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        auto fail = [&](int code) {
            why = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
            const OpenResult result = isCorruption(code) ? OpenResult::Corrupt : OpenResult::Failed;
            close();
            return result;
        };
        if (rc != SQLITE_OK) return fail(rc);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 5000);   // another process (a test, a tool) may hold the lock briefly

        // Judged before anything is written, so that a file which is not ours stays as it was.
        Layout layout = Layout::Missing;
        if ((rc = readLayout(layout)) != SQLITE_OK) return fail(rc);
        if (layout == Layout::Other) {
            why = "its settings table is laid out differently";
            close();
            return OpenResult::Foreign;
        }

        // WAL: a commit appends to the log, a crash leaves the main file untouched, and readers do
        // not block the writer. synchronous=FULL syncs the log at every commit, so a committed
        // setting survives a power loss as well as a crash (NORMAL would only guarantee the
        // latter). Settings are written a few times per session, so the extra sync costs nothing
        // that matters.
        std::string mode;
        if ((rc = run("PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) {
                 if (const auto* text = sqlite3_column_text(s, 0)) mode = reinterpret_cast<const char*>(text);
             })) != SQLITE_OK)
            return fail(rc);
        if (mode != "wal" && file != kMemory)
            logAt(LogLevel::Warning, "UserDefault: %s: journal mode is %s, not wal", file.c_str(), mode.c_str());
        if ((rc = run("PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
        if ((rc = run("CREATE TABLE IF NOT EXISTS settings ("
                      " key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID")) != SQLITE_OK)
            return fail(rc);
        // The full check, not quick_check: only it sees rows out of key order or a NULL type (a
        // damaged log can replay such a page), after which a value stored is not the one read.
        // The store is a few pages, so it costs next to nothing.
        std::string check;
        if ((rc = run("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
                 const auto* text = sqlite3_column_text(s, 0);
                 if (check.empty() && text) check = reinterpret_cast<const char*>(text);
             })) != SQLITE_OK)
            return fail(rc);
        if (check != "ok") {
            why = "integrity check: " + check;
            close();
            return OpenResult::Corrupt;
        }
        if ((rc = sqlite3_prepare_v2(db, "SELECT type, value FROM settings WHERE key = ?1", -1, &selectStmt,
                                     nullptr)) != SQLITE_OK ||
            (rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)",
                                     -1, &upsertStmt, nullptr)) != SQLITE_OK ||
            (rc = sqlite3_prepare_v2(db, "DELETE FROM settings WHERE key = ?1", -1, &deleteStmt, nullptr)) !=
                SQLITE_OK) {
            why = sqlite3_errmsg(db);
            close();
            return OpenResult::Foreign;   // the layout check passed, yet our statements do not fit
        }
        return OpenResult::Ok;
    }

    // Whether "settings" is missing, ours (a table of exactly the columns key, its primary key,
    // type and value) or something else. Returns SQLite's code of the reads.
    enum class Layout { Missing, Own, Other };
    int readLayout(Layout& layout) {
        std::string type;
        int rc = run("SELECT type FROM sqlite_master WHERE name = 'settings'", [&](sqlite3_stmt* s) {
            if (const auto* text = sqlite3_column_text(s, 0)) type = reinterpret_cast<const char*>(text);
        });
        if (rc != SQLITE_OK) return rc;
        if (type.empty()) {
            layout = Layout::Missing;
            return SQLITE_OK;
        }
        std::map<std::string, int> columns;   // name -> position in the primary key
        rc = run("PRAGMA table_info(settings)", [&](sqlite3_stmt* s) {
            const auto* name = sqlite3_column_text(s, 1);
            columns[name ? reinterpret_cast<const char*>(name) : ""] = sqlite3_column_int(s, 5);
        });
        if (rc != SQLITE_OK) return rc;
        const bool own = type == "table" && columns == std::map<std::string, int>{{"key", 1}, {"type", 0}, {"value", 0}};
        layout = own ? Layout::Own : Layout::Other;
        return SQLITE_OK;
    }

    // Copies every readable setting of `file` (opened read-only, with `uriOptions`) into the open
    // store, in one transaction; a damaged file gives the rows before the damage. Returns how many.
    int copyReadableSettings(const std::string& file, const char* uriOptions) {
        sqlite3* source = nullptr;
        const std::string uri = fileUri(file) + "?" + uriOptions;
        int copied = 0;
        if (sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK) {
            sqlite3_stmt* rows = nullptr;
            if (sqlite3_prepare_v2(source, "SELECT key, type, value FROM settings", -1, &rows, nullptr) == SQLITE_OK) {
                run("BEGIN");
                while (sqlite3_step(rows) == SQLITE_ROW) {
                    const int type = sqlite3_column_int(rows, 1);
                    const int keyBytes = sqlite3_column_bytes(rows, 0);
                    const void* key = sqlite3_column_blob(rows, 0);
                    if (!key || keyBytes <= 0 || type < static_cast<int>(ValueType::Bool) ||
                        type > static_cast<int>(ValueType::String))
                        continue;
                    sqlite3_bind_text64(upsertStmt, 1, static_cast<const char*>(key), static_cast<sqlite3_uint64>(keyBytes),
                                        SQLITE_TRANSIENT, SQLITE_UTF8);
                    sqlite3_bind_int(upsertStmt, 2, type);
                    sqlite3_bind_value(upsertStmt, 3, sqlite3_column_value(rows, 2));
                    if (sqlite3_step(upsertStmt) == SQLITE_DONE) ++copied;
                    sqlite3_reset(upsertStmt);
                    sqlite3_clear_bindings(upsertStmt);
                }
                if (run("COMMIT") != SQLITE_OK) {
                    run("ROLLBACK");
                    copied = 0;
                }
            }
            sqlite3_finalize(rows);
        }
        sqlite3_close(source);
        return copied;
    }

    // A file name as an SQLite URI: the characters URIs give a meaning are escaped.
    static std::string fileUri(const std::string& file) {
        std::string uri = "file:";
        for (const char c : file) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '%' || c == '?' || c == '#' || u < 0x21 || u >= 0x7f) {
                char escaped[4];
                std::snprintf(escaped, sizeof escaped, "%%%02X", u);
                uri += escaped;
            } else {
                uri += c;
            }
        }
        return uri;
    }

    // Moves a database this store cannot use (and its log) out of the way, as "<file>.<kind>-N";
    // nothing else in the folder is touched. Returns the new name, or "" when it could not move.
    std::string moveAside(const std::string& file, const char* kind) {
        std::string aside;
        for (int n = 1;; ++n) {
            aside = file + "." + kind + "-" + std::to_string(n);
            if (!fileExists(aside) && !fileExists(aside + "-wal")) break;
        }
        if (std::rename(file.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
            logAt(LogLevel::Error, "UserDefault: cannot move %s aside: %s", file.c_str(), std::strerror(errno));
            return {};
        }
        std::rename((file + "-wal").c_str(), (aside + "-wal").c_str());
        ::unlink((file + "-shm").c_str());   // only an index of the log; rebuilt on open
        logAt(LogLevel::Error, "UserDefault: moved the %s database to %s; starting anew with what it holds",
              kind, aside.c_str());
        return aside;
    }

    // After a move aside: the settings that can still be read from the old file go into the new.
    void keepReadableSettings(const std::string& aside) {
        const int kept = copyReadableSettings(aside, "mode=ro");
        ::unlink((aside + "-shm").c_str());   // made by the read; the moved file stays as it was
        logAt(kept > 0 ? LogLevel::Info : LogLevel::Warning, "UserDefault: kept %d setting%s of %s", kept,
              kept == 1 ? "" : "s", aside.c_str());
    }

    // Opens `file`. One that is corrupt or not laid out as ours is moved aside and replaced by a
    // new one holding what could be read of it; one that cannot be written gives way to an
    // in-memory store that starts with its settings; one that cannot be read at all, to an empty
    // in-memory store. Leaves a usable connection in every case.
    bool open(const std::string& file) {
        std::string why;
        OpenResult result = tryOpen(file, why);
        for (int attempt = 0; attempt < 2 && (result == OpenResult::Corrupt || result == OpenResult::Foreign); ++attempt) {
            const bool corrupt = result == OpenResult::Corrupt;
            logAt(LogLevel::Error, "UserDefault: database %s is %s (%s)", file.c_str(),
                  corrupt ? "corrupt" : "not a settings store of this program", why.c_str());
            const std::string aside = moveAside(file, corrupt ? "corrupt" : "foreign");
            if (aside.empty()) break;
            result = tryOpen(file, why);
            if (result == OpenResult::Ok) keepReadableSettings(aside);
        }
        if (result == OpenResult::Ok && sqlite3_db_readonly(db, "main") == 1) {
            why = "the file is read-only";
            result = OpenResult::Failed;
        }
        if (result == OpenResult::Ok) return true;
        close();
        openReadOnlyCopy(file, why);
        return false;
    }

    // The store cannot write `file`: an in-memory store starting with the settings it can read
    // of it, so that they still apply; changes last for this run.
    void openReadOnlyCopy(const std::string& file, const std::string& why) {
        std::string memoryWhy;
        if (tryOpen(kMemory, memoryWhy) != OpenResult::Ok) {
            logAt(LogLevel::Error, "UserDefault: cannot open an in-memory store either (%s)", memoryWhy.c_str());
            return;
        }
        // A read-only open sees the log of a run that was cut short; one of a log-mode database
        // whose folder is read-only needs "immutable" (the log's index cannot be made there).
        if (!fileExists(file)) {
            logAt(LogLevel::Error, "UserDefault: cannot open %s (%s); settings will not be kept after this run",
                  file.c_str(), why.c_str());
            return;
        }
        int kept = copyReadableSettings(file, "mode=ro");
        if (kept == 0) kept = copyReadableSettings(file, "immutable=1");
        logAt(LogLevel::Error, "UserDefault: cannot write %s (%s); its %d saved setting%s apply, and changes "
              "last until the program ends", file.c_str(), why.c_str(), kept, kept == 1 ? "" : "s");
    }

    bool ensureOpen() {
        if (!db) open(path.empty() ? FileUtils::getInstance()->getWritablePath() + kDatabaseFileName : path);
        return db != nullptr;
    }

    // A statement hit corruption while running: start over with a new file holding what can be
    // read of the old one, as on open.
    void recover(int rc) {
        logAt(LogLevel::Error, "UserDefault: database %s is corrupt (%s)", path.c_str(), sqlite3_errstr(rc));
        const std::string file = path;
        close();
        if (file == kMemory) {
            open(kMemory);
            return;
        }
        const std::string aside = moveAside(file, "corrupt");
        if (aside.empty() || !open(file)) return;
        keepReadableSettings(aside);
    }

    // A write found the file read-only (a folder made read-only, a full or remounted disk): carry
    // on in memory from what the file holds, so this run keeps its changes.
    void switchToMemory(int rc) {
        const std::string file = path;
        close();
        openReadOnlyCopy(file, sqlite3_errstr(rc));
    }

    // Looks the key up; calls `read` with the value column when it holds `type` (or `alsoAccepted`).
    // Caller holds the lock.
    void get(const std::string& key, ValueType type, const std::function<void(sqlite3_stmt*)>& read,
             ValueType alsoAccepted = ValueType::None) {
        if (key.empty()) {
            logAt(LogLevel::Warning, "UserDefault: empty key; using the default");
            return;
        }
        if (!ensureOpen()) return;
        sqlite3_bind_text64(selectStmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        const int rc = sqlite3_step(selectStmt);
        if (rc == SQLITE_ROW) {
            const int stored = sqlite3_column_int(selectStmt, 0);
            if (stored == static_cast<int>(type) || (alsoAccepted != ValueType::None && stored == static_cast<int>(alsoAccepted)))
                read(selectStmt);
            else
                logAt(LogLevel::Warning, "UserDefault: key %s holds a %s, not a %s; using the default", key.c_str(),
                      typeName(stored), typeName(static_cast<int>(type)));
        }
        sqlite3_reset(selectStmt);
        sqlite3_clear_bindings(selectStmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            logAt(LogLevel::Error, "UserDefault: reading %s: %s", key.c_str(), sqlite3_errstr(rc));
            if (isCorruption(rc)) recover(rc);
        }
    }

    // Runs `stmt` (upsert or delete) with the key bound as ?1 and `bind` binding the rest; one
    // statement in autocommit mode is one transaction. Retries once after recovering from
    // corruption. Caller holds the lock.
    bool write(const std::string& key, sqlite3_stmt* Impl::*which, const std::function<void(sqlite3_stmt*)>& bind) {
        if (key.empty()) {
            logAt(LogLevel::Warning, "UserDefault: empty key; nothing stored");
            return false;
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!ensureOpen()) return false;
            sqlite3_stmt* stmt = this->*which;
            sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            if (bind) bind(stmt);
            const int rc = sqlite3_step(stmt);
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            if (rc == SQLITE_DONE) return true;
            logAt(LogLevel::Error, "UserDefault: storing %s: %s", key.c_str(), sqlite3_errstr(rc));
            if (isUnwritable(rc) && path != kMemory) {
                switchToMemory(rc);
                continue;
            }
            if (!isCorruption(rc)) return false;
            recover(rc);
        }
        return false;
    }

    bool set(const std::string& key, ValueType type, const std::function<void(sqlite3_stmt*)>& bindValue) {
        return write(key, &Impl::upsertStmt, [&](sqlite3_stmt* s) {
            sqlite3_bind_int(s, 2, static_cast<int>(type));
            bindValue(s);
        });
    }
};

UserDefault* UserDefault::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new UserDefault());
    return slot.get();
}

void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot().reset();
}

UserDefault::UserDefault() : _impl(std::make_unique<Impl>()) {}
UserDefault::~UserDefault() = default;

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    bool value = defaultValue;
    _impl->get(key, ValueType::Bool, [&](sqlite3_stmt* s) { value = sqlite3_column_int(s, 1) != 0; });
    return value;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    int value = defaultValue;
    _impl->get(key, ValueType::Integer, [&](sqlite3_stmt* s) { value = sqlite3_column_int(s, 1); });
    return value;
}

int64_t UserDefault::getInteger64ForKey(const std::string& key, int64_t defaultValue) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    int64_t value = defaultValue;
    // A value stored by setIntegerForKey (32 bits) reads back as it is.
    _impl->get(key, ValueType::Integer64, [&](sqlite3_stmt* s) { value = sqlite3_column_int64(s, 1); },
               ValueType::Integer);
    return value;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    float value = defaultValue;
    _impl->get(key, ValueType::Float, [&](sqlite3_stmt* s) { value = static_cast<float>(sqlite3_column_double(s, 1)); });
    return value;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    double value = defaultValue;
    _impl->get(key, ValueType::Double, [&](sqlite3_stmt* s) { value = sqlite3_column_double(s, 1); });
    return value;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    std::string value = defaultValue;
    _impl->get(key, ValueType::String, [&](sqlite3_stmt* s) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 1));
        value.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    });
    return value;
}

bool UserDefault::setBoolForKey(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->set(key, ValueType::Bool, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value ? 1 : 0); });
}

bool UserDefault::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->set(key, ValueType::Integer, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

bool UserDefault::setFloatForKey(const std::string& key, float value) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->set(key, ValueType::Float, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

bool UserDefault::setInteger64ForKey(const std::string& key, int64_t value) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->set(key, ValueType::Integer64, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); });
}

bool UserDefault::setDoubleForKey(const std::string& key, double value) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->set(key, ValueType::Double, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

bool UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    // Stored as a blob of the exact bytes, so text with a NUL or invalid UTF-8 comes back unchanged.
    return _impl->set(key, ValueType::String, [&](sqlite3_stmt* s) {
        sqlite3_bind_blob64(s, 3, value.data(), value.size(), SQLITE_TRANSIENT);
    });
}

bool UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->write(key, &Impl::deleteStmt, {});
}

bool UserDefault::reopen(const std::string& databasePath) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->close();
    return _impl->open(databasePath.empty() ? FileUtils::getInstance()->getWritablePath() + kDatabaseFileName
                                            : databasePath);
}

std::string UserDefault::getDatabasePath() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->ensureOpen();
    return _impl->path;
}

}  // namespace engine
