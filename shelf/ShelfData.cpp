/*
 * Loads the shelf in a chain of steps, each started by the one before. The metadata gives the URLs
 * and the digest of shelf.json, which is taken from the cache if it matches and downloaded
 * otherwise. Its app list is filtered, scored and sorted, and then the badge, icons and banners
 * are checked or fetched one at a time. _filesValid gathers whether they are good, and _finalize
 * tells the owner that the queue is done. Scores live in the settings store under the bundle
 * identifiers, where rotateApps updates them to change the order.
 */
#include "shelf/ShelfData.h"

#include <algorithm>
#include <utility>

#include <rapidjson/error/en.h>

#include "app/BuildSettings.h"
#include "app/host/HostCalls.h"
#include "app/locale/Locale.h"
#include "app/text/TextUtils.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/net/Md5.h"
#include "shelf/JsonMembers.h"
#include "shelf/Shelf.h"

using engine::FileUtils;
using engine::UserDefault;
using engine::net::Downloader;
using engine::net::HttpClient;
using engine::net::HttpRequest;
using engine::net::HttpResponse;

namespace {

std::string& serviceBaseUrlOverride() {
    static std::string url;
    return url;
}

std::string withTrailingSlash(std::string url) {
    // An empty URL stays empty, because the callers take empty to mean "not set".
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

// A bundle identifier in reverse-domain form: letters, digits, '.', '_' and '-', with at least one
// dot. The identifier is also the settings key of the app's score, and this form can never be one
// of the game's own settings keys (none has a dot).
bool isBundleIdentifier(const std::string& id) {
    if (id.empty() || id.size() > 255 || id.find('.') == std::string::npos || id.front() == '.') return false;
    return std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    });
}

}  // namespace

void ShelfData::setServiceBaseUrl(const std::string& url) { serviceBaseUrlOverride() = withTrailingSlash(url); }

std::string ShelfData::getServiceBaseUrl() {
    return serviceBaseUrlOverride().empty() ? std::string(BuildSettings::kShelfServiceBaseUrl) : serviceBaseUrlOverride();
}

ShelfData::ShelfData() : ShelfData(Settings{}) {}

ShelfData::ShelfData(Settings settings) : _settings(std::move(settings)), _alive(std::make_shared<ShelfData*>(this)) {
    // The base URL is fixed here; a later setServiceBaseUrl affects only objects built after it.
    if (_settings.serviceBaseUrl.empty()) _settings.serviceBaseUrl = getServiceBaseUrl();
    _settings.serviceBaseUrl = withTrailingSlash(_settings.serviceBaseUrl);
    if (_settings.ownBundleId.empty()) _settings.ownBundleId = BuildSettings::kBundleIdentifier;
    // Asked for when the list is parsed, not now, so a country code set in the meantime is used.
    if (!_settings.countryCode) _settings.countryCode = [] { return Shelf::getInstance()->getCountryCode(); };
    _writablePath = _settings.cacheFolder.empty() ? FileUtils::getInstance()->getWritablePath() + kCacheFolder
                                                  : withTrailingSlash(_settings.cacheFolder);
    engine::net::DownloaderHints hints;
    hints.connectTimeout = _settings.limits.connectTimeout;
    hints.readTimeout = _settings.limits.readTimeout;
    hints.totalTimeout = _settings.limits.totalTimeout;
    hints.maxFileSize = _settings.limits.maxFileBytes;
    _downloader = std::make_unique<Downloader>(hints);
    _document.SetObject();
    init();
}

ShelfData::~ShelfData() = default;

bool ShelfData::init() {
    _metadataRefreshed = false;
    return true;
}

void ShelfData::startLoad() { _requestShelfMetadata(); }

// Gives a copy of the front app, the best ranked after _sortApps. An empty list gives a default
// ShelfApp, whose file names are empty.
ShelfApp ShelfData::getPromotedApp() const { return _apps.empty() ? ShelfApp() : _apps.front(); }

std::string ShelfData::getStoragePath(const std::string& fileName) const {
    // Names come from the service; only plain ones are ever joined (others give "").
    return FileUtils::isPlainFileName(fileName) ? _writablePath + fileName : std::string();
}

// ---- the load cycle ----

void ShelfData::_requestShelfMetadata() {
    // With the base "x/" and the short code "DE" this gives "x/android/metadata.de.json".
    const std::string url =
        _settings.serviceBaseUrl + "android" + "/metadata." + tolower(Locale::shortCode()) + ".json";
    engine::log("Shelf url: %s", url.c_str());
    auto request = engine::makeRef<HttpRequest>();
    request->setUrl(url);
    request->setRequestType(HttpRequest::Type::GET);
    request->setTag(kRequestTag);
    request->setTimeoutForConnect(_settings.limits.connectTimeout);
    request->setTimeoutForRead(_settings.limits.readTimeout);
    request->setTimeoutForTotal(_settings.limits.totalTimeout);
    request->setMaxResponseSize(_settings.limits.maxMetadataBytes);
    request->setResponseCallback([alive = std::weak_ptr<ShelfData*>(_alive)](HttpClient* client, HttpResponse* response) {
        // The request can outlive this object. Once _alive is destroyed the weak pointer no longer
        // locks, so a late response is dropped instead of reaching a deleted ShelfData.
        if (auto self = alive.lock()) (*self)->_onHttpRequestCompleted(client, response);
    });
    HttpClient::getInstance()->send(request.get());
}

bool ShelfData::parseMetadata(const char* body, size_t size, Metadata& out) {
    rapidjson::Document metadata;
    metadata.Parse(body, size);
    if (metadata.HasParseError()) {
        engine::log("Can't parse response JSON");
        return false;
    }
    auto string = [&](const char* name) -> const rapidjson::Value* {
        const rapidjson::Value* value = jsonMember(metadata, name);
        return value && value->IsString() ? value : nullptr;
    };
    // Only root and md5 are required. A missing data member becomes empty and makes _downloadFile
    // use the root plus the file name; a missing al_endpoint means that no events are posted.
    if (!metadata.IsObject() || !string("root") || !string("md5")) {
        engine::log("Received invalid JSON");
        return false;
    }
    auto text = [&](const char* name) {
        const rapidjson::Value* v = string(name);
        return v ? std::string(v->GetString(), v->GetStringLength()) : std::string();
    };
    out.root = text("root");
    out.md5 = text("md5");
    out.data = text("data");
    out.alEndpoint = text("al_endpoint");
    return true;
}

void ShelfData::_onHttpRequestCompleted(HttpClient*, HttpResponse* response) {
    // A failed request ends the cycle here. Cached files alone do not load the shelf, because the
    // digest that shelf.json is checked against comes with the metadata.
    if (!response || !response->isSucceed() || response->getResponseCode() != 200) return;
    const std::vector<char>& body = response->getResponseData();
    if (body.empty()) {
        engine::log("Received empty JSON");
        return;
    }
    if (!response->getHttpRequest() || response->getHttpRequest()->getTag() != kRequestTag) return;
    Metadata metadata;
    if (!parseMetadata(body.data(), body.size(), metadata)) return;
    _rootUrl = metadata.root + "/";
    _dataUrl = metadata.data;
    _analyticsUrl = metadata.alEndpoint;
    _validateShelfMetadata(metadata.md5);
}

void ShelfData::_validateShelfMetadata(const std::string& digest) {
    // A cached copy with the right digest is read as it is, which lets the stored scores stand.
    // Otherwise _metadataRefreshed makes _readShelfDocument put the apps back to their base scores
    // once the new list has arrived.
    if (_fileIsValid(kShelfFileName, digest)) {
        _buildDownloadQueue();
        return;
    }
    _metadataRefreshed = true;
    // Verified against the metadata's digest before it replaces the cached copy; a failure leaves
    // the shelf unloaded, silently.
    _downloadFile(kShelfFileName, _dataUrl, digest, [this] { _buildDownloadQueue(); }, [](int) {});
}

bool ShelfData::_fileIsValid(const std::string& name, const std::string& digest) const {
    const std::string path = getStoragePath(name);
    // Without a digest a file counts as not valid, so one that cannot be checked is not taken as
    // good.
    if (path.empty() || digest.empty()) return false;
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(path) || files->getFileSize(path) <= 0) return false;
    // An exact comparison: the expected digest has to use the same letter case as md5HexOfFile.
    return engine::md5HexOfFile(path) == digest;
}

// The document goes back to the caller with the list because _digestFor later reads the file
// digests from it. On false the apps may still be filled, as when only the badge name is bad.
bool ShelfData::parseShelfList(const std::string& text, const std::string& ownBundleId, const std::string& country,
                               rapidjson::Document& document, std::vector<ShelfApp>& apps, std::string& badge) {
    apps.clear();
    badge.clear();
    document.Parse(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        engine::log("Can't parse shelf.json: %s",
                    document.HasParseError() ? rapidjson::GetParseError_En(document.GetParseError()) : "not an object");
        // Leaves an object without members, so that later look-ups such as _digestFor simply find
        // nothing.
        document.SetObject();
        return false;
    }
    const rapidjson::Value* list = jsonMember(document, "apps");
    if (list && list->IsArray()) {
        for (const rapidjson::Value& record : list->GetArray()) {
            ShelfApp app(record);
            // The game's own app and apps for other countries are skipped before the name checks,
            // so they cause no warning.
            if (app.bundleId == ownBundleId) continue;
            if (!app.isListedIn(country)) continue;
            // These values become a settings key and file names in the cache. A bad one costs the
            // shelf this app, not the whole list.
            if (!isBundleIdentifier(app.bundleId) || !FileUtils::isPlainFileName(app.icon) ||
                !FileUtils::isPlainFileName(app.banner)) {
                engine::logAt(engine::LogLevel::Warning,
                              "Shelf: app \"%s\" left out: its bundle identifier or file names are not plain names",
                              app.bundleId.c_str());
                continue;
            }
            apps.push_back(std::move(app));
        }
    }
    const rapidjson::Value* badgeMember = jsonMember(document, "badge");
    if (badgeMember && badgeMember->IsString()) badge = badgeMember->GetString();
    if (!FileUtils::isPlainFileName(badge)) {
        engine::logAt(engine::LogLevel::Warning, "Shelf: the badge \"%s\" is not a plain file name", badge.c_str());
        badge.clear();
        return false;
    }
    return true;
}

bool ShelfData::_readShelfDocument(const std::string& text) {
    const bool usable = parseShelfList(text, _settings.ownBundleId, _settings.countryCode(), _document, _apps,
                                       _badgeFileName);
    bool reset = _metadataRefreshed;
    for (ShelfApp& app : _apps) {
        app.installed = canOpenApplication(app.bundleId);
        app.currentScore = UserDefault::getInstance()->getIntegerForKey(app.bundleId, -1);
        // -1 stands for no stored score. A single app without one, or with a score that rotation
        // has taken below zero, resets the whole list to the base scores.
        if (app.currentScore < 0) reset = true;
    }
    if (reset) resetAppsScores();
    _sortApps();
    return usable;
}

void ShelfData::_buildDownloadQueue() {
    const std::string path = getStoragePath(kShelfFileName);
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        engine::log("Can't read shelf.json. File does not exists");
        return;
    }
    const bool readable = _readShelfDocument(files->getStringFromFile(path));
    if (readable) {
        _downloadQueue.push_back(_badgeFileName);
        for (const ShelfApp& app : _apps) {
            _downloadQueue.push_back(app.icon);
            _downloadQueue.push_back(app.banner);
        }
    }
    // A shelf.json that cannot be used loads nothing that could be shown.
    _filesValid = readable;
    // Comes after _filesValid is set, because with every file already cached this call runs
    // straight through to _finalize.
    _downloadNextItem();
}

std::string ShelfData::_digestFor(const std::string& name) const {
    const rapidjson::Value* md5 = jsonMember(_document, "md5");
    const rapidjson::Value* entry = md5 ? jsonMember(*md5, name.c_str()) : nullptr;
    if (!entry || !entry->IsString()) return {};
    return std::string(entry->GetString(), entry->GetStringLength());
}

// Works through the queue until a file has to be downloaded, then returns; the download's handlers
// call it again for the rest. Files that are valid already or have no digest are passed over
// inside the loop. An empty queue leads to _finalize even when a file was bad, which only
// _filesValid records.
void ShelfData::_downloadNextItem() {
    while (!_downloadQueue.empty()) {
        const std::string name = _downloadQueue.front();
        _downloadQueue.pop_front();
        engine::log("Start download %s", name.c_str());
        const std::string expected = _digestFor(name);
        if (_fileIsValid(name, expected)) {
            engine::log("File %s is already downloaded and valid. Skipping...", name.c_str());
            continue;
        }
        if (expected.empty()) {
            // Nothing could tell a good copy from a bad one: it is not fetched, and the shelf
            // stays unloaded.
            engine::log("File %s has no MD5 in shelf.json. Not downloaded", name.c_str());
            _filesValid = false;
            continue;
        }
        _downloadFile(
            name, expected,
            [this, name, expected] {
                engine::log("Successfully downloaded %s", name.c_str());
                // The file on disk is hashed once more before it counts, and one earlier failure
                // keeps the flag false.
                _filesValid = _filesValid && _fileIsValid(name, expected);
                _downloadNextItem();
            },
            [this, name](int errorCode) {
                if (errorCode == Downloader::kErrorChecksum) {
                    // The cached copy (if any) stays; the queue runs on, the shelf stays unloaded.
                    engine::log("File %s does not match its MD5. Kept the cached copy", name.c_str());
                    _filesValid = false;
                    _downloadNextItem();
                    return;
                }
                // Other errors stop the chain: no further file is requested and _finalize is not
                // reached from here.
                engine::log("Can't download %s", name.c_str());
                _filesValid = false;
            });
        return;
    }
    _loaded = true;
    _finalize();
}

void ShelfData::_downloadFile(const std::string& name, const std::string& url, const std::string& digest,
                              std::function<void()> onSuccess, std::function<void(int)> onError) {
    const std::string target = getStoragePath(name);
    // With the root "x/" and no url of its own, "a.png" is fetched from "x/a.png".
    const std::string from = url.empty() ? _rootUrl + name : url;
    // The handlers belong to the downloader, not to the task. A second download started before the
    // first has ended would take over its callbacks, so downloads have to run one at a time.
    _downloader->onFileTaskSuccess = [onSuccess = std::move(onSuccess)](const engine::net::DownloadTask&) {
        if (onSuccess) onSuccess();
    };
    _downloader->onTaskError = [onError = std::move(onError)](const engine::net::DownloadTask&, int errorCode, int,
                                                                const std::string&) {
        if (onError) onError(errorCode);
    };
    _downloader->onTaskProgress = nullptr;
    _downloader->createVerifiedDownloadFileTask(from, target, digest, "");
}

void ShelfData::_downloadFile(const std::string& name, const std::string& digest, std::function<void()> onSuccess,
                              std::function<void(int)> onError) {
    _downloadFile(name, "", digest, std::move(onSuccess), std::move(onError));
}

void ShelfData::_finalize() {
    // Called whether or not the files are valid, so the callback has to check the state itself.
    if (_loadCallback) _loadCallback();
}

// ---- scores ----

void ShelfData::resetAppsScores() {
    for (ShelfApp& app : _apps) {
        app.currentScore = app.baseScore;
        UserDefault::getInstance()->setIntegerForKey(app.bundleId, app.currentScore);
    }
}

void ShelfData::_sortApps() {
    // operator< puts the lowest rank first and the reversal brings the best to the front. An
    // installed app with score 120 comes after a not-installed one with score 50, which ranks 50 +
    // 100 = 150.
    std::stable_sort(_apps.begin(), _apps.end());
    std::reverse(_apps.begin(), _apps.end());
}

// Moves one app down while the other not-installed apps rise by step. The one to drop is the named
// app, or the front app when bundleId is empty. With scores 50, 40 and 30, none installed and step
// 10, the drop is (3 - 1) * 10 = 20; the scores become 30, 50 and 40, so the second app leads and
// the former first comes last.
void ShelfData::rotateApps(const std::string& bundleId, int step) {
    const int64_t notInstalled = std::count_if(_apps.begin(), _apps.end(), [](const ShelfApp& a) { return !a.installed; });
    // With a positive step the drop is at least one step, even when one or no app is not installed
    // and the product would be 0 or negative.
    const int32_t drop = static_cast<int32_t>(std::max<int64_t>((notInstalled - 1) * step, step));
    // The hold blocks only a rotation without a name; a named app is moved regardless. When
    // blocked, the scores stay and the list is just sorted.
    const bool rotates = !bundleId.empty() || !_rotationHold;
    if (rotates && !_apps.empty()) {
        const std::string& loser = bundleId.empty() ? _apps.front().bundleId : bundleId;
        const std::string loserId = loser;   // a copy: the list is changed below
        for (ShelfApp& app : _apps) {
            if (app.bundleId == loserId) app.currentScore -= drop;
            else if (!app.installed) app.currentScore += step;
        }
        // Stored so that the next load continues from these scores.
        for (const ShelfApp& app : _apps) UserDefault::getInstance()->setIntegerForKey(app.bundleId, app.currentScore);
    }
    _sortApps();
}
