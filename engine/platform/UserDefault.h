#pragma once
// UserDefault: the persistent settings store, a typed key-value table in one SQLite database file
// in the writable folder (FileUtils::getWritablePath() + kDatabaseFileName).
//
// Every set is one committed transaction by the time it returns, so a crash, a kill or a power
// loss never loses a stored value or leaves a half-written one; flush() has nothing left to do.
// A get of a missing key, or of a key stored with another type, gives the default.
// Files the store cannot use heal themselves, each step logged with the prefix "UserDefault: ":
// - corrupt, or not a database: moved aside (name + ".corrupt-N"), and a new file starts with
//   every setting that can still be read of the old one;
// - a database whose "settings" table is laid out otherwise: the same, as name + ".foreign-N";
// - one that cannot be written (a read-only file or folder, also found out by a later write):
//   an in-memory store starting with the settings read from the file, so they still apply;
//   changes last for this run and the file is left as it is;
// - one that cannot be read at all: an empty in-memory store for this run.
// Keys and values only ever travel as bound SQL parameters.
//
// The database opens on first use, so the writable folder can be chosen before. Safe from any
// thread. Do not fork while the database is open (SQLite connections must not cross a fork).
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class UserDefault {
public:
    static constexpr const char* kDatabaseFileName = "settings.sqlite";

    static UserDefault* getInstance();
    static void destroyInstance();   // closes the database; the next getInstance opens it again

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    // A 64-bit integer; one stored with setIntegerForKey reads back too.
    int64_t getInteger64ForKey(const std::string& key, int64_t defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    // True once the value is stored: durably in the file, or for this run in an in-memory store
    // (see above); false (and a log line) when it could not be.
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setInteger64ForKey(const std::string& key, int64_t value);
    bool setFloatForKey(const std::string& key, float value);
    bool setDoubleForKey(const std::string& key, double value);
    bool setStringForKey(const std::string& key, const std::string& value);
    bool deleteValueForKey(const std::string& key);   // true also when the key was not there

    void flush() {}   // every write is already durable

    // Closes the database and opens the one at databasePath ("" = the default file). True when a
    // database file is in use afterwards, false when it fell back to memory.
    bool reopen(const std::string& databasePath = "");
    std::string getDatabasePath();   // the file in use, or ":memory:" after a fallback

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    UserDefault();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
