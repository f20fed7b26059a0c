// ShelfData against a shelf service on 127.0.0.1: the load cycle, the verified cache, the scores,
// the failures that leave the shelf unloaded and the names from outside that are refused.
#include "shelf/ShelfData.h"

#include <gtest/gtest.h>

#include "tests/shelf/ShelfTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace shelf_test;
using engine::UserDefault;

namespace {

// Gives each test its own running service and environment, since gtest builds a new fixture object
// for each test. Request counts and published lists therefore do not carry over from one test to
// the next, and a test may compare absolute counts.
class ShelfDataTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test waits on a service that
    // is not listening.
    void SetUp() override { ASSERT_TRUE(service.start()); }

    // The second argument is the base score. The gaps of 10 matter to the tests that rotate: after
    // rotateApps("com.zanzo.a", 3) the scores are 24, 23 and 13, so a stays first by a single
    // point and the expected order does not change.
    nlohmann::json threeApps() {
        return nlohmann::json::array({appRecord("com.zanzo.a", 30), appRecord("com.zanzo.b", 20),
                                      appRecord("com.zanzo.c", 10)});
    }

    // Members are destroyed in reverse order of declaration, which is why service has to stay
    // above env.
    ShelfService service;   // stops after the environment has closed the client's connections
    ShelfEnvironment env;
};

}  // namespace

TEST_F(ShelfDataTest, ALoadCycleFetchesTheListAndEveryImageAndOrdersTheAppsByScore) {
    nlohmann::json apps = threeApps();
    // Its 99 is above the other scores, so if the filter let it through it would be the promoted
    // app and the order check would fail as well.
    apps.push_back(appRecord("com.zanzo.drawing", 99));   // this game: never listed
    service.publish(apps);
    // The capture is created before the data object, so that lines logged from the very start of
    // the load are in it.
    testing_support::LogCapture log;
    auto data = makeData(service);
    ASSERT_TRUE(loadAndWait(*data));

    EXPECT_TRUE(data->isLoaded());
    EXPECT_EQ(order(*data), (std::vector<std::string>{"com.zanzo.a", "com.zanzo.b", "com.zanzo.c"}));
    EXPECT_EQ(data->getPromotedApp().bundleId, "com.zanzo.a");
    EXPECT_EQ(data->getAnalyticsUrl(), service.base() + "/analytics");
    EXPECT_EQ(data->getBadgeFilename(), "badge.png");
    EXPECT_EQ(data->getStoragePath("badge.png"), env.cache() + "badge.png");
    // A sample of each kind (the list, the badge, an icon, a banner) is compared byte for byte
    // with what the service holds.
    for (const char* name : {"shelf.json", "badge.png", "icon-com.zanzo.a.png", "banner-com.zanzo.c.png"})
        EXPECT_EQ(env.cached(name), service.files[name]) << name;
    // A fresh list: every score starts at the base score and is stored.
    for (const ShelfApp& app : data->getApps()) {
        EXPECT_EQ(app.currentScore, app.baseScore);
        // The score is stored under the bundle identifier itself. The default of -1 equals none of
        // the base scores, so a key that was not written fails the check instead of passing by
        // chance.
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey(app.bundleId, -1), app.baseScore);
    }
    EXPECT_TRUE(log.contains("Shelf url: " + service.serviceUrl() + "android/metadata.en.json"));
    EXPECT_TRUE(log.contains("Successfully downloaded icon-com.zanzo.b.png"));
    EXPECT_EQ(service.requestsOf("/shelf/v3/android/metadata.en.json"), 1);
    EXPECT_TRUE(env.filesOutsideCache().empty());
}

// The two data objects stand for two runs of the game. The inner block destroys the first before
// the second is made, so the second has to take its files from the cache and its scores from
// UserDefault.
TEST_F(ShelfDataTest, ANextRunReusesTheVerifiedCacheAndKeepsTheStoredScores) {
    service.publish(threeApps());
    {
        auto first = makeData(service);
        ASSERT_TRUE(loadAndWait(*first));
        first->rotateApps("com.zanzo.a", 3);   // a: 30 - 6, b and c: + 3
    }
    // The metadata request is not part of this count: the test of unusable metadata answers
    // expects 0 file requests after its metadata requests were served. Equality after the second
    // load therefore means that neither the list nor an image was fetched again.
    const int fetched = service.fileRequests();
    testing_support::LogCapture log;
    auto second = makeData(service);
    ASSERT_TRUE(loadAndWait(*second));
    EXPECT_TRUE(second->isLoaded());
    EXPECT_EQ(service.fileRequests(), fetched) << "nothing is downloaded again";
    EXPECT_TRUE(log.contains("File icon-com.zanzo.a.png is already downloaded and valid. Skipping..."));
    EXPECT_EQ(order(*second), (std::vector<std::string>{"com.zanzo.a", "com.zanzo.b", "com.zanzo.c"}));
    // A map keyed by bundle identifier makes the comparison independent of the list order, which
    // has its own check above.
    std::map<std::string, int> scores;
    for (const ShelfApp& app : second->getApps()) scores[app.bundleId] = app.currentScore;
    // 30 - 6 = 24, 20 + 3 = 23 and 10 + 3 = 13. Had the second run reset the scores, they would be
    // 30, 20 and 10, so the values tell the two outcomes apart.
    EXPECT_EQ(scores, (std::map<std::string, int>{{"com.zanzo.a", 24}, {"com.zanzo.b", 23}, {"com.zanzo.c", 13}}));
}

TEST_F(ShelfDataTest, ANewAppOrANewListResetsEveryScoreToItsBase) {
    service.publish(threeApps());
    {
        auto first = makeData(service);
        ASSERT_TRUE(loadAndWait(*first));
        // Moves the stored scores away from the base scores (24, 23 and 13 against 30, 20 and 10).
        // Without this step the later comparison with baseScore would hold even if no reset took
        // place.
        first->rotateApps("com.zanzo.a", 3);
    }
    // An app without a stored score (its key gone) resets all of them, even with the cached list.
    UserDefault::getInstance()->deleteValueForKey("com.zanzo.c");
    {
        auto second = makeData(service);
        ASSERT_TRUE(loadAndWait(*second));
        // a and b still had stored scores of 24 and 23. They must be back at 30 and 20, so one
        // missing key resets the whole list and not just the app it belongs to.
        for (const ShelfApp& app : second->getApps()) EXPECT_EQ(app.currentScore, app.baseScore) << app.bundleId;
        // Disturbs the scores again before the third run: from 30, 20 and 10 they go to a 33, b 14
        // and c 13, so the second reset can be told from scores that were merely kept.
        second->rotateApps("com.zanzo.b", 3);
    }
    // A new list with one more app is downloaded: the scores start afresh too.
    nlohmann::json apps = threeApps();
    apps.push_back(appRecord("com.zanzo.d", 5));
    service.publish(apps);
    auto third = makeData(service);
    // The app d has no stored score yet, and a, b and c have ones that differ from their base;
    // after the load the four must agree with their base scores.
    ASSERT_TRUE(loadAndWait(*third));
    EXPECT_EQ(third->getApps().size(), 4u);
    for (const ShelfApp& app : third->getApps()) EXPECT_EQ(app.currentScore, app.baseScore) << app.bundleId;
}

TEST_F(ShelfDataTest, AMetadataRequestWithoutAUsableAnswerStopsTheCycleAtOnce) {
    service.publish(threeApps());
    // The two cases with an error status send this valid body, so the status alone has to stop
    // them. The other cases answer 200, so there the body alone has to.
    const std::string good = service.metadataBody;
    const struct {
        const char* what;
        int status;
        std::string body;
        const char* logLine;   // "" for a silent failure
    } cases[] = {
        {"a server error", 500, good, ""},
        {"not found", 404, good, ""},
        {"an empty body", 200, "", "Received empty JSON"},
        {"a body that is not JSON", 200, "<html>hello</html>", "Can't parse response JSON"},
        {"no md5", 200, R"({"root":"http://127.0.0.1:1/files"})", "Received invalid JSON"},
        {"a root that is not a string", 200, R"({"root":7,"md5":"0123"})", "Received invalid JSON"},
        {"an array", 200, "[1,2]", "Received invalid JSON"},
    };
    for (const auto& c : cases) {
        {
            // The service is already running, so its answer is changed under its mutex. The block
            // ends before the load starts, so the lock is not held while the test waits for the
            // request to be served.
            std::lock_guard<std::mutex> lock(service.mutex);
            service.metadataStatus = c.status;
            service.metadataBody = c.body;
        }
        // The request counter runs on through the cases, so the wait below looks for a rise above
        // this value and not for a fixed number.
        const int before = service.requestsOf("/shelf/v3/android/metadata.en.json");
        testing_support::LogCapture log;
        auto data = makeData(service);
        bool finished = false;
        data->setLoadCallback([&] { finished = true; });
        data->startLoad();
        ASSERT_TRUE(pumpUntil([&] { return service.requestsOf("/shelf/v3/android/metadata.en.json") > before; }));
        // Nothing signals a cycle that was given up, and the load callback must not come, so
        // loadAndWait is of no use here. Once the request has arrived, the extra 300 ms give a
        // wrong callback or a wrong file request time to show up.
        pumpFor(300ms);
        EXPECT_FALSE(finished) << c.what;
        EXPECT_FALSE(data->isLoaded()) << c.what;
        // The count is not reset between the cases, so 0 here also covers the cases before this
        // one.
        EXPECT_EQ(service.fileRequests(), 0) << c.what;
        // Looks at the first character: it is the terminating zero for "", and the silent failures
        // then skip the log check.
        if (*c.logLine) {
            EXPECT_TRUE(log.contains(c.logLine)) << c.what;
        }
    }
}

TEST_F(ShelfDataTest, OfflineTheShelfStaysUnloaded) {
    // The settings are filled in by hand because makeData takes the service, while this test needs
    // a base URL that does not lead to it.
    ShelfData::Settings settings;
    settings.serviceBaseUrl = "http://127.0.0.1:" + std::to_string([] {
        httplib::Server probe;   // a port that was free a moment ago and has nobody listening now
        return probe.bind_to_any_port("127.0.0.1");
    }()) + "/shelf/v3/";
    settings.countryCode = [] { return std::string("DE"); };
    ShelfData data(std::move(settings));
    bool finished = false;
    data.setLoadCallback([&] { finished = true; });
    data.startLoad();
    // There is no event to wait for when the expected result is that nothing happens, so the test
    // pumps for a fixed time and then looks.
    pumpFor(1500ms);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(data.isLoaded());
}

TEST_F(ShelfDataTest, WithoutDigestsInTheListNoImageIsFetchedAndTheShelfNeverLoads) {
    // Only the image digests in shelf.json are left out. The metadata still carries the digest of
    // shelf.json itself, so the list is fetched and accepted.
    service.publish(threeApps(), /*withMd5=*/false);
    testing_support::LogCapture log;
    auto data = makeData(service);
    // The load callback says that the queue has come to its end, not that the shelf is usable. A
    // file without a digest is passed over and the queue goes on, whereas a failed download stops
    // it before the callback. That is why isLoaded() has to be asked separately.
    ASSERT_TRUE(loadAndWait(*data));   // the queue runs through
    EXPECT_FALSE(data->isLoaded());
    EXPECT_EQ(service.fileRequests(), 1) << "only shelf.json, which the metadata's digest verifies";
    EXPECT_TRUE(log.contains("File badge.png has no MD5 in shelf.json. Not downloaded"));
}

TEST_F(ShelfDataTest, AWrongDigestOrACutDownloadKeepsTheGoodCachedFile) {
    service.publish(threeApps());
    {
        auto first = makeData(service);
        ASSERT_TRUE(loadAndWait(*first));
        ASSERT_TRUE(first->isLoaded());
    }
    // Both contents are copied before the service's files change, so the later comparison is with
    // the bytes of the first run.
    const std::string goodIcon = env.cached("icon-com.zanzo.a.png");
    const std::string goodBanner = env.cached("banner-com.zanzo.b.png");
    // New images are announced, but one arrives other than its digest says and one is cut short.
    service.files["icon-com.zanzo.a.png"] = "a new icon";
    service.files["banner-com.zanzo.b.png"] = std::string(20000, 'b');
    // The order counts: the new contents are set first, so the digests published here belong to
    // them. servedInstead and cutShort then change only what is sent, which makes the answers
    // disagree with the announced digests or end early.
    service.publish(threeApps());
    service.servedInstead["icon-com.zanzo.a.png"] = "tampered bytes";
    service.cutShort.insert("banner-com.zanzo.b.png");

    testing_support::LogCapture log;
    auto second = makeData(service);
    bool finished = false;
    // loadAndWait would not do here, because the failed download stops the cycle and the callback
    // stays away. The test waits for the log line of the failure instead.
    second->setLoadCallback([&] { finished = true; });
    second->startLoad();
    ASSERT_TRUE(pumpUntil([&] { return log.contains("Can't download banner-com.zanzo.b.png"); }));
    // Leaves time for a callback that wrongly follows the failure, so that the check of finished
    // below means something.
    pumpFor(200ms);
    EXPECT_TRUE(log.contains("File icon-com.zanzo.a.png does not match its MD5. Kept the cached copy"));
    EXPECT_EQ(env.cached("icon-com.zanzo.a.png"), goodIcon);
    EXPECT_EQ(env.cached("banner-com.zanzo.b.png"), goodBanner);
    EXPECT_FALSE(finished) << "a failed download stops the cycle";
    EXPECT_FALSE(second->isLoaded());
    for (const auto& entry : fs::directory_iterator(env.cache())) {
        // extension() gives only the last suffix, so a leftover such as icon.png.tmp shows up as
        // .tmp and fails the check, even though its name contains .png.
        const std::string extension = entry.path().extension().string();
        EXPECT_TRUE(extension == ".png" || extension == ".json") << "a temporary file is left: " << entry.path();
    }
}

TEST_F(ShelfDataTest, ASlowServerOrAnEndlessBodyEndsByTimeOutAndSizeLimit) {
    service.publish(threeApps());
    // Limits are made small so that each of them is reached within the test's own waits. They are
    // handed to makeData and apply to the objects made here only.
    ShelfData::Limits limits;
    limits.connectTimeout = 1;
    limits.readTimeout = 1;
    limits.totalTimeout = 2;
    limits.maxFileBytes = 64 * 1024;
    for (const bool trickle : {false, true}) {
        // A server that says nothing for longer than the read limit, and one that trickles its
        // answer steadily (the read limit never fires) for longer than the whole-request limit.
        {
            std::lock_guard<std::mutex> lock(service.mutex);
            service.metadataDelay = trickle ? 0ms : 4000ms;
            service.metadataTrickles = trickle;
        }
        // A new capture for each pass: the line logged by the silent server must not satisfy the
        // wait for the trickling one.
        testing_support::LogCapture log;
        auto data = makeData(service, "DE", limits);
        data->startLoad();
        // The wait of 3500 ms is shorter than the 4000 ms for which the first server keeps silent.
        // A log line within it therefore comes from the client giving up and not from a late
        // answer.
        EXPECT_TRUE(pumpUntil([&] { return log.contains("HttpClient: GET"); }, 3500ms)) << "trickle " << trickle;
        EXPECT_FALSE(data->isLoaded());
    }
    {
        std::lock_guard<std::mutex> lock(service.mutex);
        // Only the trickling has to be switched off: the last pass had trickle set, so it already
        // put metadataDelay back to 0 ms. The metadata must arrive normally now, or the load would
        // not get as far as the endless icon.
        service.metadataTrickles = false;
        service.endless.insert("icon-com.zanzo.b.png");
    }
    testing_support::LogCapture log;
    auto data = makeData(service, "DE", limits);
    data->startLoad();
    EXPECT_TRUE(pumpUntil([&] { return log.contains("Can't download icon-com.zanzo.b.png"); }, 5000ms));
    EXPECT_FALSE(data->isLoaded());
    // Neither the final name nor the .tmp name may exist: what was received of a body that was
    // given up is not taken for the image, and it does not stay on the disk.
    EXPECT_FALSE(fs::exists(env.cache() + "icon-com.zanzo.b.png"));
    EXPECT_FALSE(fs::exists(env.cache() + "icon-com.zanzo.b.png.tmp"));
}

TEST_F(ShelfDataTest, NamesFromTheServiceThatAreNotPlainFileNamesLeaveTheirAppOut) {
    // The \x01 escape ends at the dot, which is not a hex digit, so the name holds exactly one
    // control character.
    const std::string controlChar = std::string("icon\x01.png");
    const struct { const char* field; std::string value; } hostile[] = {
        {"icon", "../settings.sqlite"}, {"icon", "/etc/passwd"}, {"banner", "sub/banner.png"},
        {"banner", ".hidden.png"}, {"icon", "back\\slash.png"}, {"icon", controlChar},
        {"banner", std::string(129, 'b')}, {"icon", ""},
        {"bundleId", "background_music_enabled"},   // a settings key of the game, not a bundle identifier
    };
    nlohmann::json apps = nlohmann::json::array({appRecord("com.zanzo.good", 50)});
    int n = 0;
    for (const auto& h : hostile) {
        // The counter gives the records identifiers of their own, com.zanzo.bad0 onwards, so none
        // of them can be dropped as a duplicate of another.
        nlohmann::json app = appRecord("com.zanzo.bad" + std::to_string(n++), 10);
        // Just one field is replaced and the others stay valid, so a record that is left out is
        // left out because of this field.
        app[h.field] = h.value;
        apps.push_back(app);
    }
    // The hostile names are in the digest table too, as a careless service would write them.
    service.publish(apps);
    testing_support::LogCapture log;
    auto data = makeData(service);
    ASSERT_TRUE(loadAndWait(*data));
    EXPECT_TRUE(data->isLoaded());
    // A refused record costs only its own app: the good one is still listed and the shelf loads. A
    // bad badge name, tested below, has no such fallback.
    EXPECT_EQ(order(*data), std::vector<std::string>{"com.zanzo.good"});
    EXPECT_TRUE(log.contains("left out"));
    EXPECT_TRUE(env.filesOutsideCache().empty());
    // Scores are stored under the bundle identifier, so an app calling itself
    // background_music_enabled would overwrite that setting with its score. Getting the default of
    // -7 back shows that nothing was written under the key.
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("background_music_enabled", -7), -7);
    // A name that is not plain gives an empty string and not a path, so a caller cannot be led out
    // of the cache directory by it.
    EXPECT_EQ(data->getStoragePath("../x"), "");

    // A badge name that is not plain leaves the whole shelf unloaded.
    service.publish(nlohmann::json::array({appRecord("com.zanzo.good", 50)}), true, "../badge.png");
    auto other = makeData(service);
    // As with missing digests, the queue runs to its end and the callback comes, yet the shelf
    // counts as unloaded.
    ASSERT_TRUE(loadAndWait(*other));
    EXPECT_FALSE(other->isLoaded());
    EXPECT_TRUE(env.filesOutsideCache().empty());
}

// These tests need neither service nor environment. They have a suite name of their own because
// gtest does not allow TEST and TEST_F to be mixed within one suite.
TEST(ShelfListTest, TheCountryFilterAndTheOwnBundle) {
    const nlohmann::json shelf = {
        {"badge", "badge.png"},
        {"apps", nlohmann::json::array({
                     appRecord("com.zanzo.everywhere", 1),
                     appRecord("com.zanzo.empty", 1, nlohmann::json::array()),
                     appRecord("com.zanzo.germany", 1, {"de", "FR"}),   // upper-cased when read
                     appRecord("com.zanzo.us", 1, {"US"}),
                     appRecord("com.zanzo.drawing", 1),
                     appRecord("com.zanzo.odd", 1, {7, "DE"}),          // elements that are not strings are left out
                 })}};
    // An absent country list and an empty one both mean everywhere, so those two apps are in all
    // four rows. For "DE", germany matches through its upper-cased "de", and odd matches because
    // its "DE" remains once the 7 is dropped. The caller's own code is not upper-cased, so "de"
    // matches no app that has a country list.
    const struct { const char* country; std::vector<std::string> listed; } cases[] = {
        {"DE", {"com.zanzo.everywhere", "com.zanzo.empty", "com.zanzo.germany", "com.zanzo.odd"}},
        {"US", {"com.zanzo.everywhere", "com.zanzo.empty", "com.zanzo.us"}},
        {"de", {"com.zanzo.everywhere", "com.zanzo.empty"}},   // the comparison is exact
        {"", {"com.zanzo.everywhere", "com.zanzo.empty"}},
    };
    for (const auto& c : cases) {
        // The three outputs are new for each call, so what one country listed cannot leak into the
        // next result.
        rapidjson::Document document;
        std::vector<ShelfApp> apps;
        std::string badge;
        ASSERT_TRUE(ShelfData::parseShelfList(shelf.dump(), "com.zanzo.drawing", c.country, document, apps, badge));
        std::vector<std::string> ids;
        for (const ShelfApp& app : apps) ids.push_back(app.bundleId);
        EXPECT_EQ(ids, c.listed) << c.country;
        EXPECT_EQ(badge, "badge.png");
    }
}

TEST(ShelfListTest, AnAppRecordTakesOnlyMembersOfTheRightType) {
    rapidjson::Document record;
    // title is a number, score a string and countries a string where an array is expected. Each of
    // them falls back to its default without spoiling the members that are right.
    record.Parse(R"({"bundleId":"com.x.y","title":5,"score":"12","icon":"i.png","countries":"DE"})");
    const ShelfApp app(record);
    EXPECT_EQ(app.bundleId, "com.x.y");
    EXPECT_EQ(app.title, "");
    EXPECT_EQ(app.baseScore, 0);
    EXPECT_EQ(app.icon, "i.png");
    EXPECT_TRUE(app.countries.empty());
    // A record that has just been read has -1 here and not its base score; the load cycle gives it
    // a stored score or the base score later.
    EXPECT_EQ(app.currentScore, -1);
}

TEST_F(ShelfDataTest, InstalledAppsSortBehindUnlessTheirScoreIsMoreThan100Higher) {
    service.publish(nlohmann::json::array({appRecord("com.zanzo.installed.same", 20), appRecord("com.zanzo.free", 20),
                                           appRecord("com.zanzo.installed.high", 121),
                                           appRecord("com.zanzo.installed.edge", 119)}));
    // The installed apps are set before the load, because the ordering checked below depends on
    // them.
    env.host->installed = {"com.zanzo.installed.same", "com.zanzo.installed.high", "com.zanzo.installed.edge"};
    auto data = makeData(service);
    // An app that is not installed ranks 100 above its score, so free has 20 + 100 = 120. The
    // scores 121 and 119 lie directly on either side of it, which pins both the size of the bonus
    // and the direction of the comparison.
    ASSERT_TRUE(loadAndWait(*data));
    // Ranks: high 121, free 120, edge 119, same 20.
    EXPECT_EQ(order(*data), (std::vector<std::string>{"com.zanzo.installed.high", "com.zanzo.free",
                                                      "com.zanzo.installed.edge", "com.zanzo.installed.same"}));
    EXPECT_TRUE(data->getApps()[0].installed);
    EXPECT_FALSE(data->getApps()[1].installed);
}

TEST_F(ShelfDataTest, RotatingMovesTheAppDownAndTheOthersUpUnlessTheHoldIsSet) {
    service.publish(nlohmann::json::array({appRecord("com.zanzo.a", 30), appRecord("com.zanzo.b", 20),
                                           appRecord("com.zanzo.c", 10), appRecord("com.zanzo.installed", 5)}));
    env.host->installed = {"com.zanzo.installed"};
    auto data = makeData(service);
    ASSERT_TRUE(loadAndWait(*data));
    // Besides collecting the scores, each call checks that the stored value equals the one in
    // memory, so a rotation that forgets to store fails here. The default of -100 is far from any
    // score in this test.
    auto scores = [&] {
        std::map<std::string, int> s;
        for (const ShelfApp& app : data->getApps()) {
            s[app.bundleId] = app.currentScore;
            EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey(app.bundleId, -100), app.currentScore);
        }
        return s;
    };
    // Three not-installed apps, step 1: the first loses 2, the two others gain 1; installed stays.
    data->rotateApps("", 1);
    // An empty identifier means that the shelf was closed without a tap, and the app at the front
    // of the order is the one that moves down.
    EXPECT_EQ(scores(), (std::map<std::string, int>{
                            {"com.zanzo.a", 28}, {"com.zanzo.b", 21}, {"com.zanzo.c", 11}, {"com.zanzo.installed", 5}}));
    EXPECT_EQ(order(*data).front(), "com.zanzo.a");
    // With the hold, closing changes nothing ...
    data->setRotationHold(true);
    data->rotateApps("", 1);
    EXPECT_EQ(scores()["com.zanzo.a"], 28);
    // ... but a tapped app still moves down by (3 − 1) × 3 and the others up by 3.
    data->rotateApps("com.zanzo.b", 3);
    // From 28, 21 and 11: b loses 6 and has 15, a gains 3 and has 31, c gains 3 and has 14. The
    // hold is still set, so it applies to closing only.
    EXPECT_EQ(scores(), (std::map<std::string, int>{
                            {"com.zanzo.a", 31}, {"com.zanzo.b", 15}, {"com.zanzo.c", 14}, {"com.zanzo.installed", 5}}));
    // b has dropped to 15 but is still one point above c, so the order stays as it was. The
    // installed app remains last with its 5.
    EXPECT_EQ(order(*data), (std::vector<std::string>{"com.zanzo.a", "com.zanzo.b", "com.zanzo.c",
                                                      "com.zanzo.installed"}));
    // An installed app that is tapped loses the drop like any other.
    data->rotateApps("com.zanzo.installed", 1);
    // The drop is worked out from the three apps that are not installed, (3 − 1) × 1 = 2, so 5
    // becomes 3.
    EXPECT_EQ(scores()["com.zanzo.installed"], 3);
}
