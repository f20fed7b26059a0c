#pragma once
// Shared pieces of the shelf tests: a shelf service on 127.0.0.1 (cpp-httplib) whose metadata,
// files and misbehaviour each test sets, a host whose installed apps the test chooses, a fresh
// writable folder and settings store per test, and a pump that runs network completions on this
// ("main") thread until a condition holds.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "app/GameLayer.h"
#include "app/host/HostBridge.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/net/HttpClient.h"
#include "engine/net/MainThread.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/net/Md5.h"
#include "shelf/Shelf.h"
#include "shelf/ShelfAnalytics.h"
#include "shelf/ShelfData.h"

namespace shelf_test {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A host with no store and no window: canOpenApplication answers from `installed`, opened apps
// are noted.
class ShelfTestHost final : public HostBridge {
public:
    std::set<std::string> installed;
    std::vector<std::string> opened;   // "bundle url"

    void setHardwareAccelerated(bool) override {}
    bool isInternetAvailable() override { return true; }
    bool saveImageToGallery(const std::string&) override { return false; }
    void showAlert(const std::string&, const std::string&) override {}
    void openApplication(const std::string& bundleId, const std::string& url) override {
        opened.push_back(bundleId + " " + url);
    }
    bool canOpenApplication(const std::string& bundleId) override { return installed.count(bundleId) > 0; }
    std::string getSystemVersion() override { return "test"; }
    bool isDeviceTablet() override { return false; }
    std::string getCurrentBuildVersion() override { return "1"; }
    std::string getDeviceModel() override { return "test"; }
    void showRateMeDialog(const RateMeDialogTexts&) override {}
    void setIdleTimerDisabled(bool) override {}
    void setLandscapeOrientation() override {}
    void setPortraitOrientation() override {}
    void setMultiTouchEnabled(bool) override {}
    std::string getApplicationVersion() override { return "1"; }
    void manageNotifications() override {}
    bool isAppForeground() override { return true; }
    void showLocalNotification(const std::string&, int, int) override {}
    void cancelLocalNotification(int) override {}
    StoreFrontCodes getStoreFront() override { return storeFront; }
    StoreFrontCodes storeFront;
};

// One app record of shelf.json.
inline nlohmann::json appRecord(const std::string& id, int score, nlohmann::json countries = nullptr) {
    nlohmann::json app = {{"bundleId", id},
                          {"title", "Title " + id},
                          {"description", "About " + id},
                          {"featured_title", "Featured " + id},
                          {"featured_description", "All about " + id},
                          {"icon", "icon-" + id + ".png"},
                          {"banner", "banner-" + id + ".png"},
                          {"url", "https://store.example/" + id},
                          {"score", score}};
    if (!countries.is_null()) app["countries"] = countries;
    return app;
}

// The shelf service: GET <base>android/metadata.<lang>.json answers `metadata` (status
// `metadataStatus`, after `metadataDelay`), GET /files/<name> answers files[name]; POST
// /analytics records the body and answers `analyticsStatus`. Every GET is counted by path.
class ShelfService {
public:
    std::mutex mutex;   // guards everything below while the server runs
    std::string metadataBody;   // when empty, made from shelf.json (see publish)
    int metadataStatus = 200;
    std::chrono::milliseconds metadataDelay{0};
    bool metadataTrickles = false;   // the answer never ends: a space every 100 ms
    std::map<std::string, std::string> files;          // name -> bytes
    std::map<std::string, std::string> servedInstead;  // name -> bytes sent instead of files[name]
    std::set<std::string> cutShort;                    // names whose body stops half-way
    std::set<std::string> endless;                     // names whose body never ends
    std::map<std::string, int> requests;               // path -> GETs
    std::vector<std::string> analyticsBodies;
    int analyticsStatus = 200;
    std::function<void()> onAnalytics;                 // runs in the handler before it answers

    ShelfService() {
        _server.set_keep_alive_max_count(1);   // no idle connection holds stop() up
        _server.Get(R"(/shelf/v3/android/metadata\.([\w-]+)\.json)", [this](const httplib::Request& req, httplib::Response& res) {
            std::chrono::milliseconds delay;
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++requests[req.path];
                delay = metadataDelay;
            }
            if (delay.count() > 0) waitOrStop(delay);
            std::lock_guard<std::mutex> lock(mutex);
            if (metadataTrickles) {
                res.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
                    if (_stopping) return false;
                    std::this_thread::sleep_for(100ms);
                    return sink.write(" ", 1);
                });
                return;
            }
            res.status = metadataStatus;
            res.set_content(metadataBody, "application/json");
        });
        _server.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string name = req.matches[1];
            std::lock_guard<std::mutex> lock(mutex);
            ++requests[req.path];
            if (endless.count(name)) {
                res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                    if (_stopping) return false;
                    const std::string chunk(1024, 'x');
                    std::this_thread::sleep_for(2ms);
                    return sink.write(chunk.data(), chunk.size());
                });
                return;
            }
            auto it = files.find(name);
            if (it == files.end()) {
                res.status = 404;
                return;
            }
            std::string body = servedInstead.count(name) ? servedInstead[name] : it->second;
            if (cutShort.count(name)) {
                const size_t length = body.size();
                res.set_content_provider(length, "application/octet-stream",
                                         [body](size_t offset, size_t, httplib::DataSink& sink) {
                                             if (offset >= body.size() / 2) return false;   // the connection drops
                                             sink.write(body.data(), body.size() / 2);
                                             return true;
                                         });
                return;
            }
            res.set_content(body, "application/octet-stream");
        });
        _server.Post("/analytics", [this](const httplib::Request& req, httplib::Response& res) {
            std::function<void()> hook;
            {
                std::lock_guard<std::mutex> lock(mutex);
                analyticsBodies.push_back(req.body);
                hook = onAnalytics;
            }
            if (hook) hook();
            std::lock_guard<std::mutex> lock(mutex);
            res.status = analyticsStatus;
        });
    }
    ~ShelfService() { stop(); }

    bool start() {
        _port = _server.bind_to_any_port("127.0.0.1");
        if (_port <= 0) return false;
        _thread = std::thread([this] { _server.listen_after_bind(); });
        for (int i = 0; i < 5000 && !_server.is_running(); ++i) std::this_thread::sleep_for(1ms);
        return _server.is_running();
    }
    void stop() {
        _stopping = true;
        if (_thread.joinable()) {
            _server.stop();
            _thread.join();
        }
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(_port); }
    std::string serviceUrl() const { return base() + "/shelf/v3/"; }

    // Publishes shelf.json made of `apps` (with a badge and the MD5 of every file) and the files
    // themselves (small distinct bytes per name), and the metadata that points at them.
    void publish(const nlohmann::json& apps, bool withMd5 = true, const std::string& badge = "badge.png") {
        std::lock_guard<std::mutex> lock(mutex);
        nlohmann::json md5 = nlohmann::json::object();
        auto addFile = [&](const std::string& name) {
            if (!files.count(name)) files[name] = "bytes of " + name;
            md5[name] = engine::md5Hex(files[name]);
        };
        addFile(badge);
        for (const auto& app : apps) {
            if (app.contains("icon") && app["icon"].is_string()) addFile(app["icon"]);
            if (app.contains("banner") && app["banner"].is_string()) addFile(app["banner"]);
        }
        nlohmann::json shelf = {{"apps", apps}, {"badge", badge}};
        if (withMd5) shelf["md5"] = md5;
        files["shelf.json"] = shelf.dump();
        nlohmann::json metadata = {{"root", base() + "/files"},
                                   {"md5", engine::md5Hex(files["shelf.json"])},
                                   {"al_endpoint", base() + "/analytics"}};
        metadataBody = metadata.dump();
    }

    int requestsOf(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        return requests[path];
    }
    int fileRequests() {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const auto& [path, count] : requests)
            if (path.rfind("/files/", 0) == 0) n += count;
        return n;
    }

private:
    void waitOrStop(std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        while (!_stopping && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
    }

    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::atomic<bool> _stopping{false};
};

// Runs completions on this thread (the module's queue and the director's) until `done` holds or
// `limit` passes; answers done().
inline bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 15000ms) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        engine::net::drainCompletions();
        engine::Director::getInstance()->getScheduler()->runFunctionsToBePerformedInMainThread();
        if (done() || std::chrono::steady_clock::now() >= deadline) return done();
        std::this_thread::sleep_for(2ms);
    }
}
inline void pumpFor(std::chrono::milliseconds span) { pumpUntil([] { return false; }, span); }

// A fresh writable folder (the shelf cache lives in it), settings store and host per test.
class ShelfEnvironment {
public:
    ShelfEnvironment() {
        char pattern[] = "/tmp/zanzo-shelf-XXXXXX";
        root = mkdtemp(pattern) ? pattern : "";
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(root + "/data/");
        host = std::make_shared<ShelfTestHost>();
        _previousHost = setHostBridge(host);
    }
    ~ShelfEnvironment() {
        Shelf::finalize();
        ShelfAnalytics::getInstance().reset();
        engine::net::HttpClient::destroyInstance();
        setHostBridge(std::move(_previousHost));
        engine::UserDefault::destroyInstance();
        ShelfData::setServiceBaseUrl("");
        std::error_code ec;
        if (!root.empty()) fs::remove_all(root, ec);
    }

    std::string cache() const { return root + "/data/" + ShelfData::kCacheFolder; }
    std::string cached(const std::string& name) const {
        std::ifstream in(cache() + name, std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("(missing)");
    }
    // Every file under the test's folder outside the shelf cache, other than the settings store.
    std::vector<std::string> filesOutsideCache() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_directory()) continue;
            const std::string path = entry.path().string();
            if (path.rfind(cache(), 0) == 0) continue;
            if (entry.path().filename().string().rfind(engine::UserDefault::kDatabaseFileName, 0) == 0) continue;
            found.push_back(path);
        }
        return found;
    }

    std::string root;
    std::shared_ptr<ShelfTestHost> host;

private:
    std::shared_ptr<HostBridge> _previousHost;
};

// A ShelfData of the test service for the country `country`, with short time-outs.
inline std::unique_ptr<ShelfData> makeData(const ShelfService& service, const std::string& country = "DE",
                                           ShelfData::Limits limits = {}) {
    ShelfData::Settings settings;
    settings.serviceBaseUrl = service.serviceUrl();
    settings.countryCode = [country] { return country; };
    settings.limits = limits;
    return std::make_unique<ShelfData>(std::move(settings));
}

// Starts a load cycle and waits until it loaded or (for `failedWithin`) a while has passed.
inline bool loadAndWait(ShelfData& data, std::chrono::milliseconds limit = 15000ms) {
    bool finished = false;
    data.setLoadCallback([&] { finished = true; });
    data.startLoad();
    const bool ok = pumpUntil([&] { return finished; }, limit);
    data.setLoadCallback(nullptr);
    return ok;
}

inline std::vector<std::string> order(const ShelfData& data) {
    std::vector<std::string> ids;
    for (const ShelfApp& app : data.getApps()) ids.push_back(app.bundleId);
    return ids;
}

}  // namespace shelf_test

namespace shelf_test {

// Bytes of a file of the sample shelf service the asset tool builds beside the asset tree (real
// PNG images, for tests that draw the badge or the screen).
inline std::string sampleServiceFile(const std::string& name) {
    std::ifstream in(std::string(ZANZO_TEST_ASSET_DIR) + "/../shelf-service/" + name, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

// Apps whose icons, banners and badge are real images (the sample service's, reused).
inline nlohmann::json drawableApps(ShelfService& service, int count) {
    static const char* const kSamples[] = {"puzzles", "piano", "farm", "stories"};
    nlohmann::json apps = nlohmann::json::array();
    std::lock_guard<std::mutex> lock(service.mutex);
    service.files["badge.png"] = sampleServiceFile("badge.png");
    for (int i = 0; i < count; ++i) {
        const std::string sample = kSamples[i % 4];
        nlohmann::json app = appRecord("com.zanzo.app" + std::to_string(i), 100 - 10 * i);
        app["title"] = "App " + std::to_string(i);
        service.files[app["icon"].get<std::string>()] = sampleServiceFile("icon-" + sample + ".png");
        service.files[app["banner"].get<std::string>()] = sampleServiceFile("banner-" + sample + ".png");
        apps.push_back(app);
    }
    return apps;
}

// A plain GameLayer to carry the badge.
class MenuLayer : public GameLayer {
public:
    static MenuLayer* create() {
        auto* layer = new MenuLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
};

}  // namespace shelf_test
