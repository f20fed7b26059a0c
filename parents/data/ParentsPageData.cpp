/*
 * Turns the answer to the index request into a parsed data document and banner images on disk,
 * then answers questions about them. The index gives the document's URL and MD5; a matching local
 * copy is used as it is, otherwise the document is downloaded. Parsing it fills a queue with the
 * banners that are absent or differ, and these are fetched one after another until the load
 * callback runs. The getters read the same _document, so before a successful parse they find no
 * entries.
 */
#include "parents/data/ParentsPageData.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/net/Downloader.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/FileUtils.h"
#include "engine/net/Md5.h"

using engine::LogLevel;
using rapidjson::Value;

ParentsPageData* ParentsPageData::_instance = nullptr;

namespace {

// Null, a non-object and a missing name all give null, which lets lookups be nested without checks
// between them. The pointer leads into the document and is dead once that is parsed again.
const Value* member(const Value* object, const char* name) {
    if (!object || !object->IsObject()) return nullptr;
    const auto found = object->FindMember(name);
    return found == object->MemberEnd() ? nullptr : &found->value;
}

std::string stringOf(const Value* object, const char* name) {
    const Value* value = member(object, name);
    return value && value->IsString() ? std::string(value->GetString(), value->GetStringLength()) : std::string();
}

// A missing value, a string such as "3" or a fraction counts as 0, so callers cannot tell these
// from a real 0.
int64_t integerOf(const Value* object, const char* name) {
    const Value* value = member(object, name);
    return value && value->IsInt64() ? value->GetInt64() : 0;
}

}  // namespace

ParentsPageData* ParentsPageData::getInstance() {
    if (!_instance) _instance = new ParentsPageData();
    return _instance;
}

// Pointers handed out by getInstance dangle after this; the next call makes a fresh object with
// nothing loaded.
void ParentsPageData::finalize() {
    delete _instance;
    _instance = nullptr;
}

ParentsPageData::ParentsPageData()
    : _writablePath(engine::FileUtils::getInstance()->getWritablePath()),
      _downloader(std::make_unique<engine::net::Downloader>()) {
    _platform.clear();
    _loadCallback = nullptr;
    init();   // the constructor's own init: what a subclass's would add does not run here
}

ParentsPageData::~ParentsPageData() = default;

bool ParentsPageData::init() {
    // This is the key under which getFeaturedAppData looks up the app's entry in store_links.
    _platform = "android";
    return true;
}

// "img/banner.png" gives "banner.png", text without a separator comes back whole, and a URL ending
// in a slash gives an empty name. A query string stays part of the name.
std::string ParentsPageData::getFileNameFromUrl(const std::string& url) {
    const size_t slash = url.find_last_of("/\\");
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

std::string ParentsPageData::_storedPathOf(const std::string& url) const {
    const std::string name = getFileNameFromUrl(url);
    if (!engine::FileUtils::isPlainFileName(name)) {
        engine::logAt(LogLevel::Warning, "ParentsPageData: refusing to store \"%s\": its name is not a plain file name",
                      url.c_str());
        return "";
    }
    return engine::FileUtils::joinConfined(_writablePath, name);
}

// ---- the index answer and the data document ------------------------------------------------------

void ParentsPageData::_onHttpRequestCompleted(engine::net::HttpClient*, engine::net::HttpResponse* response) {
    if (!response || response->getResponseCode() != 200) return;
    const std::vector<char>& body = response->getResponseData();
    if (body.empty()) {
        engine::log("Received empty JSON");
        return;
    }
    if (!response->getHttpRequest() || response->getHttpRequest()->getTag() != kIndexTag) return;

    rapidjson::Document index;
    index.Parse(body.data(), body.size());
    if (index.HasParseError()) {
        engine::log("Can't parse response JSON");
        return;
    }
    const Value* root = member(&index, "root");
    const Value* digest = member(&index, "jsonMD5");
    if (!root || !root->IsString() || !digest || !digest->IsString()) {
        engine::log("Received invalid JSON");
        return;
    }
    // Copied out because the index is local to this call, while later steps and their callbacks
    // still need the URL.
    _dataUrl = root->GetString();
    _validateDataHash(digest->GetString());
}

void ParentsPageData::_validateDataHash(const std::string& digest) {
    const std::string name = getFileNameFromUrl(_dataUrl);
    if (_storedPathOf(_dataUrl).empty()) return;
    if (_fileIsValid(name, digest)) {
        _buildDownloadQueue();
        return;
    }
    // The callback copies name and digest, as it can run after this function has returned. If the
    // download fails, the load ends here without the load callback.
    _downloadFile(
        _dataUrl,
        [this, name, digest] {
            // A document that is not the one the index describes is not used.
            if (!digest.empty() && !_fileIsValid(name, digest)) {
                engine::logAt(LogLevel::Warning, "ParentsPageData: %s does not match its MD5; removed", name.c_str());
                std::error_code ec;
                std::filesystem::remove(_storedPathOf(_dataUrl), ec);
                return;
            }
            _buildDownloadQueue();
        },
        [] {});
}

// An empty digest proves nothing and counts as not valid, so such a file is fetched again. The
// cheap checks come before hashing, and the digests must agree in letter case too.
bool ParentsPageData::_fileIsValid(const std::string& name, const std::string& digest) const {
    if (digest.empty() || !engine::FileUtils::isPlainFileName(name)) return false;
    const std::string path = engine::FileUtils::joinConfined(_writablePath, name);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
    // file_size reports failure through ec and returns a huge value, not 0, so both tests are
    // needed.
    if (std::filesystem::file_size(path, ec) == 0 || ec) return false;
    const auto actual = engine::md5HexOfFile(path);
    return actual && *actual == digest;
}

// The featured app may be this very app; then the alternative takes its place. Either can be null,
// which the lookup helpers accept.
const Value* ParentsPageData::_chosenApp() const {
    const Value* featured = member(&_document, "featured_app");
    if (stringOf(featured, "bundle_id") == BuildSettings::kBundleIdentifier) return member(&_document, "alternative_app");
    return featured;
}

void ParentsPageData::_queueUnlessValid(const std::string& url, const std::string& digest) {
    if (url.empty() || _storedPathOf(url).empty()) return;
    if (_fileIsValid(getFileNameFromUrl(url), digest)) return;
    _downloadQueue.push_back(url);
    _expectedDigests[url] = digest;
}

void ParentsPageData::_buildDownloadQueue() {
    const std::string name = getFileNameFromUrl(_dataUrl);
    const std::string path = _storedPathOf(_dataUrl);
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) {
        engine::log("Can't read %s. File does not exists", name.c_str());
        return;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > static_cast<uintmax_t>(kMaxDocumentBytes)) {
        engine::logAt(LogLevel::Warning, "ParentsPageData: %s is larger than %lld bytes; not read", name.c_str(),
                      static_cast<long long>(kMaxDocumentBytes));
        return;
    }
    // The extra parentheses keep this from being read as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    _document.Parse(text.data(), text.size());
    if (_document.HasParseError() || !_document.IsObject()) {
        engine::logAt(LogLevel::Warning, "ParentsPageData: can't parse %s as a JSON object", name.c_str());
        _document.SetNull();
        return;
    }

    _downloadQueue.clear();
    _expectedDigests.clear();
    const Value* app = _chosenApp();
    _queueUnlessValid(stringOf(app, "banner"), stringOf(app, "banner_md5"));
    const ShopBannerData shop = getBetterShopBannerBySize();
    _queueUnlessValid(shop.url, shop.md5);

    // Set before the first download because a failure in it resets the flag, and _downloadFile may
    // report one before it returns.
    _queueBuilt = true;
    _downloadNextItem();
}

// ---- downloads -----------------------------------------------------------------------------------

void ParentsPageData::_downloadNextItem() {
    if (_downloadQueue.empty()) {
        _loaded = true;
        _finalize();
        return;
    }
    const std::string url = _downloadQueue.front();
    _downloadQueue.pop_front();
    const std::string name = getFileNameFromUrl(url);
    const std::string digest = _expectedDigests[url];
    engine::log("Start download %s", name.c_str());
    _downloadFile(
        url,
        [this, url, name, digest] {
            if (!digest.empty() && !_fileIsValid(name, digest)) {
                engine::logAt(LogLevel::Warning, "ParentsPageData: %s does not match its MD5; removed", name.c_str());
                std::error_code ec;
                std::filesystem::remove(_storedPathOf(url), ec);
                _queueBuilt = false;
                return;
            }
            engine::log("Successfully downloaded %s", name.c_str());
            _downloadNextItem();
        },
        [this, name] {
            engine::log("Can't download %s", name.c_str());
            _queueBuilt = false;
        });
}

void ParentsPageData::_finalize() {
    if (_loadCallback) _loadCallback();
}

// The downloader has one set of callbacks, replaced at each start, so a second download must not
// begin while one is running.
void ParentsPageData::_downloadFile(const std::string& url, std::function<void()> onSuccess,
                                    std::function<void()> onError) {
    const std::string target = _storedPathOf(url);
    if (target.empty()) {
        if (onError) onError();
        return;
    }
    _downloader->onFileTaskSuccess = [onSuccess = std::move(onSuccess)](const engine::net::DownloadTask&) {
        if (onSuccess) onSuccess();
    };
    _downloader->onTaskError = [onError = std::move(onError)](const engine::net::DownloadTask&, int, int,
                                                              const std::string&) {
        if (onError) onError();
    };
    _downloader->onTaskProgress = nullptr;
    _downloader->createDownloadFileTask(url, target, "");
}

// ---- what the document says ----------------------------------------------------------------------

ShopBannerData ParentsPageData::getBetterShopBannerBySize() const {
    ShopBannerData better;
    const Value* images = member(member(&_document, "shop_banner"), "images");
    if (!images || !images->IsArray()) return better;
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    if (screen.height <= 0) return better;
    const double screenRatio = static_cast<double>(screen.width) / static_cast<double>(screen.height);
    for (const Value& image : images->GetArray()) {
        const int64_t width = integerOf(&image, "width");
        const int64_t height = integerOf(&image, "height");
        // integerOf gives 0 for an absent height, so this also keeps the division below from
        // dividing by zero.
        if (height <= 0) {
            engine::logAt(LogLevel::Warning, "ParentsPageData: a shop image without a height is skipped");
            continue;
        }
        // The image's proportion in whole numbers, as the data service writes its rule.
        const int64_t imageRatio = width / height;
        if (screenRatio - static_cast<double>(imageRatio) < 1.0) {
            better.url = stringOf(&image, "url");
            better.md5 = stringOf(&image, "md5");
        }
    }
    return better;
}

FeaturedAppData ParentsPageData::getFeaturedAppData() const {
    FeaturedAppData data;
    const Value* app = _chosenApp();
    if (!app) return data;
    const std::string banner = stringOf(app, "banner");
    const std::string stored = banner.empty() ? "" : _storedPathOf(banner);
    // Without a usable banner the path is the writable directory itself. A file path is given even
    // when the file has not been downloaded, so its presence is not promised.
    data.bannerPath = stored.empty() ? _writablePath : stored;
    data.title = stringOf(app, "title");
    data.name = stringOf(app, "name");
    data.description = stringOf(app, "description");
    data.storeLink = stringOf(member(app, "store_links"), _platform.c_str());
    data.bundleId = stringOf(app, "bundle_id");
    return data;
}

ShopData ParentsPageData::getShopData() const {
    ShopData data;
    const Value* shop = member(&_document, "shop_banner");
    data.url = stringOf(shop, "url");
    const std::string banner = getBetterShopBannerBySize().url;
    const std::string stored = banner.empty() ? "" : _storedPathOf(banner);
    data.bannerPath = stored.empty() ? _writablePath : stored;
    // A whole number other than 0 makes the shop visible; a JSON true is not an integer here and
    // counts as hidden.
    data.visible = integerOf(shop, "visible") != 0;
    return data;
}
