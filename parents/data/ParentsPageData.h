#pragma once
// ParentsPageData: promotional content for the parents' area, kept by one object for the process:
// one featured app of ours (banner, title, name, description, store link) and one shop banner (an
// image chosen by the screen's proportions, a link, a visibility flag).
//
// One load cycle: the index answer (HTTP tag "parentspage") names the data document's URL and its
// MD5; the document is fetched unless the copy in the writable directory already has that digest;
// the document names the images and their MD5s, and every image whose copy does not match is
// fetched, one after another. Every file is checked against its digest after the download too: a
// file that does not match is removed and ends the cycle like a failed download. Downloaded
// files are stored under the last segment of their URL, which must be a plain file name
// (FileUtils::isPlainFileName); any other name is refused with a log line, so nothing is written
// outside the writable directory.
//
// Nothing in the game starts a cycle: initialize, startLoad and _requestDataHash do nothing, and
// no screen reads the data. The steps are public so that a future caller (and the tests) can run
// them: send the index request with the tag kIndexTag and hand its answer to
// _onHttpRequestCompleted. Main thread only; HTTP and download completions arrive there.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/base/RapidJson.h"

namespace engine::net {
class Downloader;
class HttpClient;
class HttpResponse;
}  // namespace engine::net

struct FeaturedAppData {
    std::string bannerPath;    // the banner's file in the writable directory
    std::string title;
    std::string name;
    std::string description;
    std::string storeLink;     // the store address for this platform
    std::string bundleId;
};

struct ShopData {
    std::string bannerPath;    // the chosen image's file; the writable directory itself when none
    bool visible = false;
    std::string url;           // where the banner leads
};

struct ShopBannerData {
    std::string url;           // the image's address
    std::string md5;           // its digest, lowercase hexadecimal
};

class ParentsPageData {
public:
    static constexpr const char* kIndexTag = "parentspage";
    static constexpr int64_t kMaxDocumentBytes = int64_t{1024} * 1024;   // a larger data document is refused

    static ParentsPageData* getInstance();   // made on first use
    static void finalize();                  // deletes it; pending downloads are cancelled

    virtual bool init();                     // the platform key "android"
    void initialize() {}
    void startLoad() {}

    bool isLoaded() const { return _loaded && _queueBuilt; }
    void setLoadCallback(std::function<void()> callback) { _loadCallback = std::move(callback); }

    // Read from the data document as it stands; empty values while there is none. A member that
    // is missing or of another type reads as empty (or 0).
    FeaturedAppData getFeaturedAppData() const;
    ShopData getShopData() const;
    // The last image of "shop_banner"."images" whose whole-number width ÷ height lies less than
    // 1.0 below the screen's width ÷ height; empty when none does.
    ShopBannerData getBetterShopBannerBySize() const;

    // The text after the last '/' or '\\' of `url`; the whole text when it has neither.
    static std::string getFileNameFromUrl(const std::string& url);

    // ---- the steps of a cycle ----
    void _requestDataHash() {}
    void _onHttpRequestCompleted(engine::net::HttpClient* client, engine::net::HttpResponse* response);
    void _validateDataHash(const std::string& digest);
    // The stored file `name` exists, is not empty and has exactly the digest `digest` (not empty).
    bool _fileIsValid(const std::string& name, const std::string& digest) const;
    void _buildDownloadQueue();
    void _downloadNextItem();
    void _finalize();
    void _downloadFile(const std::string& url, std::function<void()> onSuccess, std::function<void()> onError);

    const std::deque<std::string>& getDownloadQueue() const { return _downloadQueue; }
    const std::string& getDataUrl() const { return _dataUrl; }

    ParentsPageData(const ParentsPageData&) = delete;
    ParentsPageData& operator=(const ParentsPageData&) = delete;

protected:
    ParentsPageData();
    virtual ~ParentsPageData();

private:
    const rapidjson::Value* _chosenApp() const;
    // The stored file for the last segment of `url`; "" (logged) when that is no plain file name.
    std::string _storedPathOf(const std::string& url) const;
    // Queues `url` unless its stored copy matches `digest`.
    void _queueUnlessValid(const std::string& url, const std::string& digest);

    static ParentsPageData* _instance;

    std::function<void()> _loadCallback;
    std::string _dataUrl;
    rapidjson::Document _document;
    std::string _platform;
    std::string _writablePath;
    std::unique_ptr<engine::net::Downloader> _downloader;
    std::deque<std::string> _downloadQueue;
    bool _loaded = false;
    bool _queueBuilt = false;
    std::map<std::string, std::string> _expectedDigests;   // URL -> MD5 of what is queued
};
