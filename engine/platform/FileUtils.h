#pragma once
// FileUtils: where the engine finds packaged assets and where it may write.
//
// Reading: a name that is not absolute is looked up in an ordered list of search paths; the first
// entry that holds a regular file of that name wins. Relative search paths resolve under the asset
// root (ZANZO_DEFAULT_ASSET_DIR unless set), which is itself the first entry of the default list.
// Entries are kept as absolute folder paths ending with '/', with runs of '/' collapsed to one.
//
// Writing: mutating operations take a path; a relative one is taken under the writable directory.
// Whole-file writes are atomic (temporary file in the same folder, fsync, rename): the target holds
// either its old or its new contents, never a mix.
//
// Errors: a log line with the prefix "FileUtils: " and false, "" or an empty result; nothing throws.
// Names are used only as paths (never handed to a shell). Safe to call from any thread.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();   // tests: forgets every setting; the next getInstance starts afresh

    // --- asset root and search paths ---
    void setDefaultResourceRootPath(const std::string& path);   // replaces the old root's entry
    std::string getDefaultResourceRootPath() const;              // ends with '/'
    // Appends (or with front, prepends) one entry; an entry already in the list is not added twice
    // (with front it moves to the front).
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);  // exactly these entries, in order
    std::vector<std::string> getSearchPaths() const;

    // Absolute name: returned unchanged when it exists. Otherwise the first search path entry that
    // holds a regular file of that name, followed by the name. "" and a log line when not found.
    // Results are cached; changing the search paths or writing through FileUtils clears the cache.
    std::string fullPathForFilename(const std::string& filename) const;
    void purgeCachedEntries();

    // --- existence and size (names go through the search paths like fullPathForFilename) ---
    bool isFileExist(const std::string& filename) const;        // regular files only; no log line
    bool isDirectoryExist(const std::string& dirPath) const;
    int64_t getFileSize(const std::string& filename) const;     // bytes; -1 when missing

    // --- whole-file reads: empty result and a log line when the file cannot be read ---
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;

    // --- writes (relative paths under the writable directory); false and a log line on failure ---
    bool writeStringToFile(const std::string& contents, const std::string& path);
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path);
    bool writeDataToFile(const void* data, size_t size, const std::string& path);
    bool createDirectory(const std::string& dirPath);            // with missing parents; true if it exists
    // Removes a directory and everything in it; symbolic links inside are removed, not followed.
    // True when the directory no longer exists; false (and nothing removed) for a non-directory.
    bool removeDirectory(const std::string& dirPath);
    bool removeFile(const std::string& path);                    // not for directories
    bool renameFile(const std::string& oldPath, const std::string& newPath);   // replaces newPath
    bool renameFile(const std::string& dirPath, const std::string& oldName, const std::string& newName);
    // Entries of a directory as full paths, sorted; directories end with '/'. Empty when missing.
    std::vector<std::string> listFiles(const std::string& dirPath) const;

    // --- names from outside (asset files, archives, downloads, host messages) ---
    // A relative name that stays inside the folder it is joined to: not empty, at most 1024 bytes,
    // no leading '/', no drive letter ("C:"), no backslash, no control character, and no empty, "."
    // or ".." component. Subfolders ("a/b.png") are fine.
    static bool isConfinedName(const std::string& name);
    // One plain file name: not empty, at most 128 bytes, no '/' or '\\', no leading '.', no control
    // character.
    static bool isPlainFileName(const std::string& name);
    // `folder` (with one '/' added when missing) followed by `name` when isConfinedName(name), else
    // "" and a log line naming both. The one join for every name read from outside.
    static std::string joinConfined(const std::string& folder, const std::string& name);

    // --- temporary files of interrupted writes ---
    // A whole-file write goes through ".NAME.tmp-PID-N" beside its target; a kill or a power loss
    // mid-write leaves that file behind. Removes such files in the writable folder and its
    // subfolders (links not followed) last changed before `startedAt` and not of another process
    // that is still running. Nothing else is touched. Returns how many went; each one is logged.
    int removeStaleTemporaryFiles(std::chrono::system_clock::time_point startedAt = processStartTime());
    static bool isTemporaryFileName(const std::string& name);   // the pattern above, name only
    // When this program started (when the engine was loaded, to be exact).
    static std::chrono::system_clock::time_point processStartTime();

    // --- writable directory ---
    // Default $XDG_DATA_HOME/zanzo-drawing/ (an absolute XDG_DATA_HOME only), else
    // ~/.local/share/zanzo-drawing/. Created (mode 0700) on first use; always ends with '/'.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);              // the desktop program's --data-dir

    ~FileUtils();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

private:
    FileUtils();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
