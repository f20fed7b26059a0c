// ParentsPageData against a real HTTP server on 127.0.0.1: the index answer, the data document and
// its images with their MD5s, and what the object answers afterwards. Each test serves its own set.
#include "parents/data/ParentsPageData.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "app/BuildSettings.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/FileUtils.h"
#include "engine/net/Md5.h"
#include "tests/engine/net/NetTestSupport.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;
using engine::net::HttpClient;
using engine::net::HttpRequest;
using engine::net::HttpResponse;

namespace {

// The images are byte patterns, not pictures, because these tests compare only bytes and digests.
// kTallShop is served under two names, shop-tall.png and cars.png, so those two files share one
// digest.
const std::string kBanner = net_test::patternBytes(5000, 1);
const std::string kWideShop = net_test::patternBytes(3000, 2);
const std::string kTallShop = net_test::patternBytes(2000, 3);

// A test fills `files` through serveSet, sends the index request and pumps the main loop until the
// data object has worked through the index, the document and the images. The server answers on its
// own threads, so `files` and `hits` are shared under the mutex. The counts in `hits` tell a file
// that was fetched from one that was already on disk.
class ParentsPageDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        engine::Director::getInstance()->setWinSizeWithoutView({1920, 1080});   // proportion 1.78
        // The old instance goes first, so no path of an earlier test carries over. The writable
        // path has to be set before ParentsPageData stores anything, and it points into this
        // test's own folder.
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(tmp / "data");
        fs::create_directories(tmp / "data");
        // The group leaves out the leading slash: a request for /img/banner.png looks up
        // "img/banner.png". The paths given to serve and hitsOf are written the same way.
        server.routes().Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            const std::string path = req.matches[1];
            // Counted before the look-up, so a request that ends in a 404 is a hit as well.
            ++hits[path];
            const auto found = files.find(path);
            if (found == files.end()) {
                res.status = 404;
                return;
            }
            res.set_content(found->second, "application/octet-stream");
        });
        ASSERT_TRUE(server.start());
    }
    void TearDown() override {
        // The data object goes before the client that brings its answers, and the client before
        // the server it talks to.
        ParentsPageData::finalize();
        HttpClient::destroyInstance();
        server.stop();
        engine::Director::reset();
        engine::FileUtils::destroyInstance();
    }

    // Serving a path again replaces its bytes. Tests use this to spoil one part of a set after
    // serveSet has put up a good one.
    void serve(const std::string& path, const std::string& bytes) {
        std::lock_guard<std::mutex> lock(mutex);
        files[path] = bytes;
    }
    // A path that was never requested gives 0, because operator[] adds a zero entry for it.
    int hitsOf(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        return hits[path];
    }

    // A data document in the shape the service writes; the digests are those of the served
    // files unless a test replaces them.
    std::string document(const std::string& bannerMd5, const std::string& featuredBundle = "com.maker.zoo",
                         const std::string& bannerPath = "/img/banner.png") const {
        // Only the featured app's digest, bundle and banner path vary. The other images carry the
        // digests of what serveSet puts up for them, cars.png that of kTallShop, so a mismatch in
        // a test comes from the banner alone.
        return R"({
          "featured_app": {"bundle_id": ")" + featuredBundle + R"(", "title": "New from us", "name": "Zoo Puzzles",
            "description": "Puzzles for little hands", "banner": ")" + server.url(bannerPath) + R"(",
            "banner_md5": ")" + bannerMd5 + R"(", "store_links": {"android": "market://details?id=com.maker.zoo",
            "ios": "https://apps.example/zoo"}},
          "alternative_app": {"bundle_id": "com.maker.cars", "title": "Also from us", "name": "Car Wash",
            "description": "Wash the cars", "banner": ")" + server.url("/img/cars.png") + R"(",
            "banner_md5": ")" + engine::md5Hex(kTallShop) + R"(", "store_links": {"android": "market://details?id=com.maker.cars"}},
          "shop_banner": {"url": "https://shop.example/", "visible": 1, "images": [
            {"width": 1200, "height": 400, "url": ")" + server.url("/img/shop-wide.png") + R"(", "md5": ")" +
               engine::md5Hex(kWideShop) + R"("},
            {"width": 800, "height": 600, "url": ")" + server.url("/img/shop-tall.png") + R"(", "md5": ")" +
               engine::md5Hex(kTallShop) + R"("}
          ]}
        })";
    }
    // Serves the index, the document and every image of `doc`.
    void serveSet(const std::string& doc) {
        serve("data.json", doc);
        // The digest is taken from the very bytes served, so any document passes the check and
        // gets as far as the parser, even one that is not JSON. A test that wants a mismatch
        // serves another index afterwards.
        serve("index", R"({"root": ")" + server.url("/data.json") + R"(", "jsonMD5": ")" + engine::md5Hex(doc) + R"("})");
        // The images are there whether or not the document names them, so a hit count of 0 means
        // that nothing asked for the file, not that it was absent.
        serve("img/banner.png", kBanner);
        serve("img/cars.png", kTallShop);
        serve("img/shop-wide.png", kWideShop);
        serve("img/shop-tall.png", kTallShop);
    }

    // Sends the index request with the data's tag and hands its answer over, as a caller would.
    void requestIndex(const std::string& path = "/index", const std::string& tag = ParentsPageData::kIndexTag) {
        auto request = engine::makeRef<HttpRequest>();
        request->setUrl(server.url(path));
        request->setTag(tag);
        // The counter goes up after the data object has dealt with the response, so a test that
        // waits for a higher count already sees what the answer did.
        request->setResponseCallback([this](HttpClient* client, HttpResponse* response) {
            ParentsPageData::getInstance()->_onHttpRequestCompleted(client, response);
            ++answers;
        });
        HttpClient::getInstance()->send(request.get());
    }
    // Runs the main thread's queue (HTTP and download completions) until `done` or a time-out.
    bool pumpUntil(const std::function<bool()>& done) {
        // The main loop runs before the condition is asked, so `done` sees the work of the same
        // round. False means that the time ran out.
        return net_test::drainUntil([&] {
            engine::Director::getInstance()->mainLoop(0);
            return done();
        });
    }
    void pumpFor(std::chrono::milliseconds span) {
        // The condition never holds, so the loop lasts for the whole span and its time-out is the
        // normal end. Tests call this before they claim that something did not happen.
        net_test::drainUntil([&] {
            engine::Director::getInstance()->mainLoop(0);
            return false;
        }, span);
    }
    std::string stored(const std::string& name) const { return tmp / ("data/" + name); }

    testing_support::TempDir tmp;
    net_test::TestServer server;
    std::mutex mutex;
    std::map<std::string, std::string> files;
    std::map<std::string, int> hits;
    int answers = 0;
};

// A file that cannot be opened reads as an empty string, so comparing it with the served bytes
// fails for a missing file too.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ParentsPageDataTest, AValidSetIsDownloadedCheckedAndRead) {
    serveSet(document(engine::md5Hex(kBanner)));
    ParentsPageData* data = ParentsPageData::getInstance();
    int loads = 0;
    // Counting the calls shows that the callback comes once for the whole set, not once for each
    // file.
    data->setLoadCallback([&] { ++loads; });
    testing_support::LogCapture log;
    requestIndex();
    ASSERT_TRUE(pumpUntil([&] { return data->isLoaded(); })) << "never loaded";
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(readFile(stored("data.json")), files["data.json"]);
    EXPECT_EQ(readFile(stored("banner.png")), kBanner);
    // 1920 × 1080 (1.78): 1200 / 400 = 3 lies more than 1 above and passes, 800 / 600 = 1 passes too;
    // the last one that passes wins.
    EXPECT_EQ(readFile(stored("shop-tall.png")), kTallShop);
    EXPECT_FALSE(fs::exists(stored("shop-wide.png")));
    EXPECT_TRUE(log.contains("Start download banner.png"));
    EXPECT_TRUE(log.contains("Successfully downloaded shop-tall.png"));

    // The texts come from the document, but the banner is given as the path of the stored copy,
    // not as its address. Of the two store links the one for Android is expected here.
    const FeaturedAppData app = data->getFeaturedAppData();
    EXPECT_EQ(app.bannerPath, stored("banner.png"));
    EXPECT_EQ(app.title, "New from us");
    EXPECT_EQ(app.name, "Zoo Puzzles");
    EXPECT_EQ(app.description, "Puzzles for little hands");
    EXPECT_EQ(app.storeLink, "market://details?id=com.maker.zoo");
    EXPECT_EQ(app.bundleId, "com.maker.zoo");
    const ShopData shop = data->getShopData();
    EXPECT_EQ(shop.url, "https://shop.example/");
    // The document writes the flag as the number 1, which has to be read as true.
    EXPECT_TRUE(shop.visible);
    EXPECT_EQ(shop.bannerPath, stored("shop-tall.png"));

    // A second cycle finds every file in place and fetches nothing but the index.
    ParentsPageData::finalize();
    // finalize drops the object but leaves its files, so the new one starts unloaded and can
    // compare what is on disk with the digests. Only the index has none, hence its second hit.
    data = ParentsPageData::getInstance();
    requestIndex();
    ASSERT_TRUE(pumpUntil([&] { return data->isLoaded(); }));
    EXPECT_EQ(hitsOf("data.json"), 1);
    EXPECT_EQ(hitsOf("img/banner.png"), 1);
    EXPECT_EQ(hitsOf("img/shop-tall.png"), 1);
    EXPECT_EQ(hitsOf("index"), 2);
}

TEST_F(ParentsPageDataTest, AnImageThatFailsItsMd5IsRemovedAndTheSetIsNotLoaded) {
    // The server still sends kBanner, so the download itself succeeds and only the comparison of
    // digests fails.
    serveSet(document(engine::md5Hex("some other picture")));
    ParentsPageData* data = ParentsPageData::getInstance();
    testing_support::LogCapture log;
    requestIndex();
    ASSERT_TRUE(pumpUntil([&] { return log.contains("banner.png does not match its MD5"); }));
    // The log line comes before the end of the story: these 200 ms give a cycle that wrongly went
    // on the time to load or to fetch the next image.
    pumpFor(std::chrono::milliseconds(200));
    EXPECT_FALSE(data->isLoaded());
    EXPECT_FALSE(fs::exists(stored("banner.png"))) << "a file that is not what the document names is not kept";
    // The banner has left the queue although it failed, and the shop image behind it is the one
    // entry still there.
    EXPECT_EQ(data->getDownloadQueue().size(), 1u) << "the rest waits for a new cycle";
    EXPECT_EQ(hitsOf("img/shop-tall.png"), 0);
}

TEST_F(ParentsPageDataTest, ADocumentThatFailsItsMd5IsNotRead) {
    serveSet(document(engine::md5Hex(kBanner)));
    // Replaces the index of serveSet: the document stays as it was, while the announced digest
    // belongs to other bytes.
    serve("index", R"({"root": ")" + server.url("/data.json") + R"(", "jsonMD5": ")" + engine::md5Hex("older") + R"("})");
    ParentsPageData* data = ParentsPageData::getInstance();
    testing_support::LogCapture log;
    requestIndex();
    ASSERT_TRUE(pumpUntil([&] { return log.contains("data.json does not match its MD5"); }));
    pumpFor(std::chrono::milliseconds(200));
    EXPECT_FALSE(data->isLoaded());
    EXPECT_FALSE(fs::exists(stored("data.json")));
    // The image addresses stand in the document, so a document that is refused must not lead to a
    // single image request.
    EXPECT_EQ(hitsOf("img/banner.png"), 0);
    EXPECT_EQ(data->getFeaturedAppData().name, "");
}

TEST_F(ParentsPageDataTest, AMissingFileStopsTheCycleWithItsNameInTheLog) {
    serveSet(document(engine::md5Hex(kBanner)));
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The document still names the banner with its right digest, but the server now answers
        // 404 for it.
        files.erase("img/banner.png");
    }
    ParentsPageData* data = ParentsPageData::getInstance();
    testing_support::LogCapture log;
    requestIndex();
    ASSERT_TRUE(pumpUntil([&] { return log.contains("Can't download banner.png"); }));
    pumpFor(std::chrono::milliseconds(200));
    EXPECT_FALSE(data->isLoaded());
    // The banner was first in the queue and is gone from it; the shop image was never started, as
    // its hit count shows.
    EXPECT_EQ(data->getDownloadQueue(), std::deque<std::string>{server.url("/img/shop-tall.png")});
    EXPECT_EQ(hitsOf("img/shop-tall.png"), 0);
}

TEST_F(ParentsPageDataTest, HostileFileNamesAreRefusedAndNothingLandsOutsideTheFolder) {
    // A banner whose last segment is "..", a shop image whose name is empty, a document named ".".
    std::string doc = document(engine::md5Hex(kBanner), "com.maker.zoo", "/img/..");
    serveSet(doc);
    ParentsPageData* data = ParentsPageData::getInstance();
    testing_support::LogCapture log;
    requestIndex();
    // A refused name drops that one file and not the set: the shop image is still fetched and the
    // data counts as loaded.
    ASSERT_TRUE(pumpUntil([&] { return data->isLoaded(); }));
    EXPECT_TRUE(log.contains("its name is not a plain file name"));
    EXPECT_EQ(hitsOf("img/.."), 0) << "never fetched, so never stored";
    std::set<std::string> outside;
    // Lists the parent of the data folder, where a file stored as ".." plus a name would turn up.
    for (const auto& entry : fs::directory_iterator(tmp.path())) outside.insert(entry.path().filename().string());
    EXPECT_EQ(outside, (std::set<std::string>{"data"}));
    EXPECT_EQ(data->getFeaturedAppData().bannerPath, tmp / "data/") << "no file: the folder itself";

    ParentsPageData::finalize();
    data = ParentsPageData::getInstance();
    // The last segments are "..", an empty name and ".hidden", so a leading dot is enough for a
    // refusal. Here it is the document itself that is refused, and nothing gets loaded.
    for (const char* root : {"/..", "/", "/.hidden"}) {
        serve("bad-index", R"({"root": ")" + server.url(root) + R"(", "jsonMD5": "abc"})");
        log.clear();
        // There is no load to wait for, so the test waits for the answer to be handled instead.
        const int before = answers;
        requestIndex("/bad-index");
        ASSERT_TRUE(pumpUntil([&] { return answers > before; }));
        pumpFor(std::chrono::milliseconds(100));
        EXPECT_TRUE(log.contains("its name is not a plain file name")) << root;
        EXPECT_FALSE(data->isLoaded());
    }
}

TEST_F(ParentsPageDataTest, IndexAnswersItCannotUseAreLogged) {
    ParentsPageData* data = ParentsPageData::getInstance();
    struct Case { const char* body; const char* tag; const char* line; };
    // The bodies fail one step later each time: empty, not JSON, a root that is a number, an array
    // in place of the object. The last one has a tag that is not the data's own, so it has no log
    // line to expect.
    for (const Case& c : {Case{"", ParentsPageData::kIndexTag, "Received empty JSON"},
                          Case{"{not json", ParentsPageData::kIndexTag, "Can't parse response JSON"},
                          Case{R"({"root": 5, "jsonMD5": "x"})", ParentsPageData::kIndexTag, "Received invalid JSON"},
                          Case{R"(["root"])", ParentsPageData::kIndexTag, "Received invalid JSON"},
                          Case{R"({"root": "x"})", "shelf", nullptr}}) {
        serve("odd", c.body);
        testing_support::LogCapture log;
        const int before = answers;
        requestIndex("/odd", c.tag);
        ASSERT_TRUE(pumpUntil([&] { return answers > before; }));
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line)) << c.body;
        }
        // Holds for the foreign tag as well, although that body does carry a root.
        EXPECT_TRUE(data->getDataUrl().empty()) << c.body;
    }
    // A 404 is dropped without a word.
    testing_support::LogCapture log;
    // The capture above is a new one, so the JSON lines of the earlier cases cannot be found in
    // it.
    const int before = answers;
    requestIndex("/nothing-here");
    ASSERT_TRUE(pumpUntil([&] { return answers > before; }));
    EXPECT_FALSE(log.contains("JSON"));
}

TEST_F(ParentsPageDataTest, ADocumentThatIsNotJsonIsLoggedAndNothingIsQueued) {
    // serveSet announces the digest of this very text, so it passes that check and fails only in
    // the parser.
    serveSet("<html>maintenance</html>");
    ParentsPageData* data = ParentsPageData::getInstance();
    testing_support::LogCapture log;
    requestIndex();
    ASSERT_TRUE(pumpUntil([&] { return log.contains("can't parse data.json"); }));
    EXPECT_FALSE(data->isLoaded());
    EXPECT_TRUE(data->getDownloadQueue().empty());
    EXPECT_EQ(data->getShopData().url, "");
}

TEST_F(ParentsPageDataTest, WhenTheFeaturedAppIsThisGameTheAlternativeIsShown) {
    // The featured bundle is now the one this game is built with, which is what makes the data
    // object turn to alternative_app.
    serveSet(document(engine::md5Hex(kBanner), BuildSettings::kBundleIdentifier));
    ParentsPageData* data = ParentsPageData::getInstance();
    requestIndex();
    ASSERT_TRUE(pumpUntil([&] { return data->isLoaded(); }));
    const FeaturedAppData app = data->getFeaturedAppData();
    EXPECT_EQ(app.bundleId, "com.maker.cars");
    EXPECT_EQ(app.name, "Car Wash");
    EXPECT_EQ(app.storeLink, "market://details?id=com.maker.cars");
    EXPECT_EQ(app.bannerPath, stored("cars.png"));
    EXPECT_EQ(hitsOf("img/banner.png"), 0) << "our own banner is never fetched";
}

TEST_F(ParentsPageDataTest, AFileWithoutADigestIsFetchedEveryTime) {
    // An empty digest leaves nothing to compare the stored file with, so the copy from the first
    // cycle does not count in the second.
    serveSet(document(""));
    for (int cycle = 1; cycle <= 2; ++cycle) {
        ParentsPageData::finalize();
        ParentsPageData* data = ParentsPageData::getInstance();
        requestIndex();
        ASSERT_TRUE(pumpUntil([&] { return data->isLoaded(); })) << cycle;
        EXPECT_EQ(hitsOf("img/banner.png"), cycle);
    }
    // The shop image has a digest and stays on disk between the cycles, so only the banner is
    // fetched twice.
    EXPECT_EQ(hitsOf("img/shop-tall.png"), 1);
}

TEST_F(ParentsPageDataTest, TheShopImageFollowsTheScreensProportionInWholeNumbers) {
    struct Case { float w, h; const char* expected; };
    // Images: 1200 × 400 (ratio 3) and 800 × 600 (ratio 1, whole-number quotient of 1.33).
    for (const Case& c : {Case{1920, 1080, "shop-tall.png"},   // 1.78: both pass, the last wins
                          Case{2300, 600, "shop-wide.png"},    // 3.83: only 3 lies within 1
                          Case{4000, 500, ""}}) {              // 8.0: none does
        engine::Director::getInstance()->setWinSizeWithoutView({c.w, c.h});
        ParentsPageData::finalize();
        // Without this the files of the screen before would still match their digests and the hit
        // counts would say nothing about the choice.
        fs::remove_all(tmp / "data");
        serveSet(document(engine::md5Hex(kBanner)));
        ParentsPageData* data = ParentsPageData::getInstance();
        requestIndex();
        ASSERT_TRUE(pumpUntil([&] { return data->isLoaded(); })) << c.w;
        const std::string name = ParentsPageData::getFileNameFromUrl(data->getBetterShopBannerBySize().url);
        EXPECT_EQ(name, c.expected) << c.w;
        if (!*c.expected) {
            EXPECT_EQ(data->getShopData().bannerPath, tmp / "data/") << "the folder itself";
        }
    }
    // One fetch over three screens: only the middle one chose the wide image.
    EXPECT_EQ(hitsOf("img/shop-wide.png"), 1);
}

TEST(ParentsPageDataNames, AFileNameIsTheLastSegmentOfItsUrl) {
    struct Case { const char* url; const char* name; };
    // Both kinds of slash separate, and whichever comes last counts. Without any the whole text is
    // the name, and after a closing slash the name is empty.
    for (const Case& c : {Case{"https://cdn.example/a/b/banner.png", "banner.png"}, Case{"C:\\files\\shop.png", "shop.png"},
                          Case{"https://cdn.example/mixed\\x.png", "x.png"}, Case{"plain.json", "plain.json"},
                          Case{"https://cdn.example/dir/", ""}}) {
        EXPECT_EQ(ParentsPageData::getFileNameFromUrl(c.url), c.name) << c.url;
    }
}

TEST(ParentsPageDataNames, Md5IsTheRfc1321DigestInLowerCase) {
    EXPECT_EQ(engine::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(engine::md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    testing_support::TempDir dir;
    // 307207 bytes are no multiple of 1024, so the last piece read from the file is a short one.
    const std::string big = net_test::patternBytes(300 * 1024 + 7, 9);   // several read pieces
    EXPECT_EQ(engine::md5HexOfFile(dir.put("big.bin", big)), engine::md5Hex(big));
    // A missing file gives no digest at all, which keeps it apart from an empty file with its
    // d41d8... value.
    EXPECT_EQ(engine::md5HexOfFile(dir / "missing.bin"), std::nullopt);
}

}  // namespace
