#pragma once
// ShelfData: the list of the maker's other apps for the cross-promotion shelf, fetched from the
// shelf service and cached with its images in a folder of its own, the shelf cache ("shelf/" in
// the writable directory), with a persistent score per app that orders the shelf.
//
// A load cycle (startLoad): the metadata request for the interface language → "shelf.json" when
// its cached copy does not match the metadata's MD5 → the queue of the badge and every listed
// app's icon and banner → one download at a time, each skipped when its cached copy matches its
// MD5 → loaded. Without an answer to the metadata request the cycle stops at once.
//
// Outside names: every file name read from "shelf.json" (the badge, "icon", "banner") must be a
// plain file name (engine::FileUtils::isPlainFileName); an app with another is left out and a bad
// badge name leaves the shelf unloaded, each with a log line. Nothing is written outside the
// cache folder. Downloads are verified: a file reaches the cache only whole and with the MD5 that
// "shelf.json" (or, for "shelf.json", the metadata) gives it; a file without a digest is not
// fetched. Every request has connect, read and total time-outs and a body size limit (Limits).
//
// Scores live in the settings store, one integer per listed app under its bundle identifier.
// Main thread only: HTTP and download completions arrive on it.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RapidJson.h"

#include "engine/net/Downloader.h"
#include "shelf/ShelfApp.h"

namespace engine::net {
class HttpClient;
class HttpResponse;
}  // namespace engine::net

class ShelfData {
public:
    // Network limits of the shelf's requests: seconds and bytes.
    struct Limits {
        int connectTimeout = 10;
        int readTimeout = 15;                        // without any byte arriving
        int totalTimeout = 60;                       // for one request or one file, whole
        int64_t maxMetadataBytes = 256 * 1024;       // the metadata answer
        int64_t maxFileBytes = 8 * 1024 * 1024;      // "shelf.json" and each image
    };

    struct Settings {
        std::string serviceBaseUrl;                  // empty: getServiceBaseUrl()
        std::string ownBundleId;                     // empty: the build setting
        std::function<std::string()> countryCode;    // the store-front country; null: Shelf's
        std::string cacheFolder;                     // empty: writable path + kCacheFolder
        Limits limits;
    };

    static constexpr const char* kCacheFolder = "shelf/";
    static constexpr const char* kShelfFileName = "shelf.json";
    static constexpr const char* kRequestTag = "shelf";

    // The shelf service base URL for every ShelfData made afterwards: the build setting until
    // replaced (the desktop program's --shelf-url). A missing trailing "/" is added.
    static void setServiceBaseUrl(const std::string& url);
    static std::string getServiceBaseUrl();

    ShelfData();
    explicit ShelfData(Settings settings);
    virtual ~ShelfData();
    ShelfData(const ShelfData&) = delete;
    ShelfData& operator=(const ShelfData&) = delete;

    virtual bool init();   // metadata refreshed = false; true

    void startLoad();
    bool isLoaded() const { return _loaded && _filesValid; }
    void setLoadCallback(std::function<void()> callback) { _loadCallback = std::move(callback); }

    const std::vector<ShelfApp>& getApps() const { return _apps; }   // best first
    std::vector<ShelfApp>& getApps() { return _apps; }               // the screen refreshes `installed`
    ShelfApp getPromotedApp() const;                                  // the first app; the list must not be empty
    std::string getStoragePath(const std::string& fileName) const;    // cache folder + name
    const std::string& getBadgeFilename() const { return _badgeFileName; }
    const std::string& getAnalyticsUrl() const { return _analyticsUrl; }
    bool getRotationHold() const { return _rotationHold; }
    void setRotationHold(bool hold) { _rotationHold = hold; }

    // Moves the app `bundleId` (or, with "", the first app unless the hold is set) down by
    // max((n − 1) × step, step), n the not-installed apps, and every other not-installed app up by
    // step; stores the scores and sorts again.
    void rotateApps(const std::string& bundleId, int step);
    void resetAppsScores();   // every app back to its base score, stored

    // The members of a metadata answer that the cycle uses.
    struct Metadata {
        std::string root;         // "root" (without the "/" the cycle appends)
        std::string md5;          // of "shelf.json"
        std::string data;         // "data" or empty
        std::string alEndpoint;   // "al_endpoint" or empty
    };
    // Parses a metadata answer; false (with the cycle's log line) when it is not JSON or lacks
    // "root" or "md5" as strings.
    static bool parseMetadata(const char* body, size_t size, Metadata& out);

    // "shelf.json" read into the apps the shelf may show, in file order (scores and installed
    // flags not yet set): the own app, apps of other countries and apps whose bundle identifier
    // or file names are not plain are left out (the latter with a log line). `badge` receives the
    // badge file name. False when the text is not a JSON object or the badge name is not plain.
    static bool parseShelfList(const std::string& text, const std::string& ownBundleId, const std::string& country,
                               rapidjson::Document& document, std::vector<ShelfApp>& apps, std::string& badge);

    void _onHttpRequestCompleted(engine::net::HttpClient* client, engine::net::HttpResponse* response);

private:
    void _requestShelfMetadata();
    void _validateShelfMetadata(const std::string& digest);
    bool _fileIsValid(const std::string& name, const std::string& digest) const;
    void _buildDownloadQueue();
    bool _readShelfDocument(const std::string& text);
    void _downloadNextItem();
    void _downloadFile(const std::string& name, const std::string& url, const std::string& digest,
                       std::function<void()> onSuccess, std::function<void(int errorCode)> onError);
    void _downloadFile(const std::string& name, const std::string& digest, std::function<void()> onSuccess,
                       std::function<void(int errorCode)> onError);
    void _finalize();
    void _sortApps();
    std::string _digestFor(const std::string& name) const;

    std::function<void()> _loadCallback;
    std::vector<ShelfApp> _apps;
    bool _rotationHold = false;
    std::string _rootUrl;
    std::string _dataUrl;
    std::string _analyticsUrl;
    rapidjson::Document _document;
    std::string _writablePath;
    std::string _badgeFileName;
    bool _metadataRefreshed = false;
    std::unique_ptr<engine::net::Downloader> _downloader;
    std::deque<std::string> _downloadQueue;
    bool _loaded = false;
    bool _filesValid = false;

    Settings _settings;
    std::shared_ptr<ShelfData*> _alive;   // HTTP completions hold a weak copy: none runs on a dead object
};
