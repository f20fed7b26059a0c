// Downloader against a real HTTP server on 127.0.0.1: whole files renamed into place, failures
// and cut transfers that leave nothing behind, one task at a time, and cancellation on destroy.
#include "engine/net/Downloader.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "engine/net/MainThread.h"

using namespace std::chrono_literals;
using engine::net::Downloader;
using engine::net::DownloaderHints;
using engine::net::DownloadTask;
namespace fs = std::filesystem;

namespace {

// 1,572,881 bytes: the extra 17 keep the length off any multiple of 1024, so the last piece is a
// partial one. /cut and /hold-body also send slices of this string, at most its first 262,144
// bytes.
const std::string kFileA = net_test::patternBytes(1536 * 1024 + 17, 1);
const std::string kFileB = net_test::patternBytes(700 * 1024, 2);
const std::string kChunked = net_test::patternBytes(300 * 1024, 3);
constexpr size_t kCutLength = 1024 * 1024;  // announced; the server stops after a quarter

// Two lowercase digits for each byte, high half first, so 0x3f becomes "3f" and the 16 bytes of an
// MD5 digest become 32 characters. The verified download test depends on exactly this spelling.
std::string md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) hex += {"0123456789abcdef"[digest[i] >> 4], "0123456789abcdef"[digest[i] & 15]};
    return hex;
}

// A file that cannot be opened reads as an empty string, the same as an empty file, so compare
// only with contents that are not empty.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file under `root`, as paths relative to it.
std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> files;
    // The directory iterator would throw for a missing folder. Returning an empty set lets a
    // failed download count as leaving nothing behind, whether or not its folder was created.
    if (!fs::exists(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
    return files;
}

// What the callbacks saw. There is no lock: callbacks are expected on the main thread, while the
// test drains completions, and offMainThread records a breach of that. Assigning {} resets
// everything between cases.
struct Events {
    struct Progress { int64_t delta, total, expected; };
    std::vector<std::string> successes;  // identifiers, in order
    // `code` is the downloader's kind of error, `internal` the detail beneath it, such as 404 for
    // a bad status or a curl code for a time-out.
    struct Error { std::string identifier; int code, internal; std::string text; };
    std::vector<Error> errors;
    std::vector<Progress> progress;
    bool offMainThread = false;
    // Counts failures as well, so a wait also ends on an unexpected outcome and the checks after
    // it can report the error instead of a time-out.
    size_t finished() const { return successes.size() + errors.size(); }
};

class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() writes the chosen name over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/zanzo-net-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;

        auto& r = server.routes();
        r.Get("/file/a", [](const httplib::Request&, httplib::Response& res) { res.set_content(kFileA, "image/png"); });
        r.Get("/file/b", [](const httplib::Request&, httplib::Response& res) { res.set_content(kFileB, "image/png"); });
        r.Get(R"(/small/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            const int now = ++active;
            int seen = maxActive.load();
            // Raises maxActive to `now` without losing a higher value from another thread. A
            // failed exchange reloads `seen`: with now = 2 and 3 stored meanwhile, `seen` becomes
            // 3 and the loop ends.
            while (now > seen && !maxActive.compare_exchange_weak(seen, now)) {}
            std::this_thread::sleep_for(30ms);  // long enough for a second task to overlap, were it started
            --active;
            res.set_content("file " + std::string(req.matches[1]), "text/plain");
        });
        r.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= kChunked.size()) {
                    sink.done();
                    return true;
                }
                // 300 KiB go out as nine pieces of 32 KiB and one of 12 KiB; the call after that
                // finds the offset at the end and closes the body with done(). No length is
                // announced, which is why progress reports −1 as expected.
                const size_t n = std::min<size_t>(32 * 1024, kChunked.size() - offset);
                return sink.write(kChunked.data() + offset, n);
            });
        });
        r.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kCutLength, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         // Sixteen writes of 16 KiB reach the quarter, 262,144
                                         // bytes, and the next call gives up. The client has been
                                         // promised 1 MiB, so it must take the short body as a
                                         // failure and not as a complete file.
                                         if (offset >= kCutLength / 4) return false;  // drops the connection
                                         return sink.write(kFileA.data() + offset, 16 * 1024);
                                     });
        });
        r.Get("/hold-body", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kCutLength, "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The first 64 KiB let the client report progress; the
                                         // next call then blocks, which leaves the transfer open
                                         // in the middle until the server is released.
                                         if (offset == 0) return sink.write(kFileA.data(), 64 * 1024);
                                         server.holdUntilReleased();
                                         return false;
                                     });
        });
        r.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            // The error carries a body, so a downloader that ignored the status would save this
            // page as the file.
            res.set_content("error page", "text/html");
        });
        r.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        r.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                if (trickleStop) return false;
                std::this_thread::sleep_for(50ms);   // bytes keep coming: the read time-out never fires
                return sink.write("x", 1);
            });
        });
        r.Get("/redirect-a", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/file/a"); });
        ASSERT_TRUE(server.start());
    }

    void TearDown() override {
        // The order matters. The flag frees a trickling handler, the downloader goes before the
        // drain so that leftover completions are used up while this fixture still exists, and the
        // server must stop here because its handlers use the atomics, which are declared after it
        // and so destroyed before it.
        trickleStop = true;
        downloader.reset();
        engine::net::drainCompletions();
        server.stop();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A downloader whose callbacks record into `events`.
    void makeDownloader(const DownloaderHints& hints = {}) {
        downloader = std::make_unique<Downloader>(hints);
        const auto mainThread = std::this_thread::get_id();
        downloader->onFileTaskSuccess = [this, mainThread](const DownloadTask& task) {
            // The flag stays set once a callback has run on a wrong thread, so later correct calls
            // cannot hide it.
            events.offMainThread |= std::this_thread::get_id() != mainThread;
            events.successes.push_back(task.identifier);
        };
        downloader->onTaskError = [this, mainThread](const DownloadTask& task, int code, int internal, const std::string& text) {
            events.offMainThread |= std::this_thread::get_id() != mainThread;
            events.errors.push_back({task.identifier, code, internal, text});
        };
        downloader->onTaskProgress = [this, mainThread](const DownloadTask&, int64_t delta, int64_t total, int64_t expected) {
            events.offMainThread |= std::this_thread::get_id() != mainThread;
            events.progress.push_back({delta, total, expected});
        };
    }

    bool waitFinished(size_t count) {
        return net_test::drainUntil([&] { return events.finished() >= count; });
    }

    net_test::TestServer server;
    fs::path dir;
    std::unique_ptr<Downloader> downloader;
    Events events;
    std::atomic<int> active{0};
    std::atomic<int> maxActive{0};
    std::atomic<bool> trickleStop{false};
};

TEST_F(DownloaderTest, FileArrivesWholeWithGrowingProgress) {
    const struct { const char* name; const char* path; const std::string* body; int64_t expected; } cases[] = {
        {"with a length", "/file/a", &kFileA, int64_t(kFileA.size())},
        {"chunked, length unknown", "/chunked", &kChunked, -1},
        {"after a redirect", "/redirect-a", &kFileA, int64_t(kFileA.size())},
    };
    makeDownloader();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events = {};
        const fs::path target = dir / c.name / "deeper" / "picture.png";  // folders created on the way
        auto task = downloader->createDownloadFileTask(server.url(c.path), target.string(), c.name);
        EXPECT_EQ(events.finished(), 0u);  // nothing is called from inside createDownloadFileTask
        ASSERT_TRUE(waitFinished(1));

        ASSERT_EQ(events.successes, std::vector<std::string>{c.name});
        EXPECT_TRUE(events.errors.empty());
        EXPECT_FALSE(events.offMainThread);
        // Using == inside EXPECT_TRUE keeps a mismatch from printing the whole binary body.
        EXPECT_TRUE(readFile(target) == *c.body);
        EXPECT_EQ(filesUnder(target.parent_path()), std::set<std::string>{"picture.png"});  // no temporary left

        ASSERT_FALSE(events.progress.empty());
        int64_t sum = 0, last = 0;
        for (const auto& p : events.progress) {
            EXPECT_GT(p.delta, 0);
            // Totals must rise strictly from zero, and both the sum of the deltas and the last
            // total must equal the body's size, so no byte is missed or reported twice. After a
            // redirect the same holds: the redirect's own answer counts for nothing.
            EXPECT_GT(p.total, last);
            EXPECT_EQ(p.expected, c.expected);
            sum += p.delta;
            last = p.total;
        }
        EXPECT_EQ(sum, int64_t(c.body->size()));
        EXPECT_EQ(last, int64_t(c.body->size()));
    }
}

TEST_F(DownloaderTest, NewDownloadReplacesTheOldFile) {
    const fs::path target = dir / "shelf.json";
    writeFile(target, "old contents");
    makeDownloader();
    downloader->createDownloadFileTask(server.url("/file/b"), target.string(), "b");
    ASSERT_TRUE(waitFinished(1));
    ASSERT_EQ(events.successes.size(), 1u);
    EXPECT_TRUE(readFile(target) == kFileB);
    EXPECT_EQ(filesUnder(dir), std::set<std::string>{"shelf.json"});
}

TEST_F(DownloaderTest, FailedDownloadLeavesNoFileAndKeepsTheOldOne) {
    const std::string refused = "http://127.0.0.1:" + std::to_string(net_test::unusedPort()) + "/x";
    DownloaderHints small;
    small.maxFileSize = 100 * 1024;
    // Each row runs twice, with and without an old file. An `internal` of −1 means the value is
    // not checked. The last two rows are refused as tasks, yet they too must report through the
    // callback.
    const struct { const char* name; std::string url; DownloaderHints hints; int code; int internal; } cases[] = {
        {"cut mid-body", server.url("/cut"), {}, Downloader::kErrorNetwork, -1},
        {"404", server.url("/status/404"), {}, Downloader::kErrorHttpStatus, 404},
        {"500", server.url("/status/500"), {}, Downloader::kErrorHttpStatus, 500},
        {"redirect loop", server.url("/loop"), {}, Downloader::kErrorNetwork, -1},
        {"connection refused", refused, {}, Downloader::kErrorNetwork, -1},
        {"over the size limit", server.url("/file/a"), small, Downloader::kErrorNetwork, -1},
        {"not http", "ftp://127.0.0.1/x", {}, Downloader::kErrorInvalidTask, 0},
        {"empty URL", "", {}, Downloader::kErrorInvalidTask, 0},
    };
    for (const auto& c : cases) {
        for (bool hadFile : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (hadFile ? ", old file present" : ", no old file"));
            events = {};
            makeDownloader(c.hints);
            const fs::path folder = dir / c.name / (hadFile ? "old" : "none");
            const fs::path target = folder / "banner.png";
            if (hadFile) writeFile(target, "previous banner");
            downloader->createDownloadFileTask(c.url, target.string(), "id");
            ASSERT_TRUE(waitFinished(1));

            ASSERT_EQ(events.errors.size(), 1u);
            EXPECT_TRUE(events.successes.empty());
            EXPECT_FALSE(events.offMainThread);
            EXPECT_EQ(events.errors[0].identifier, "id");
            EXPECT_EQ(events.errors[0].code, c.code) << events.errors[0].text;
            if (c.internal >= 0) {
                EXPECT_EQ(events.errors[0].internal, c.internal);
            }
            EXPECT_FALSE(events.errors[0].text.empty());
            if (hadFile) {
                EXPECT_EQ(readFile(target), "previous banner");
                EXPECT_EQ(filesUnder(folder), std::set<std::string>{"banner.png"});
            } else {
                EXPECT_TRUE(filesUnder(folder).empty());
            }
        }
    }
}

TEST_F(DownloaderTest, TasksRunOneAtATimeInOrder) {
    makeDownloader();
    // Each handler stays active for 30 ms, so tasks started side by side would overlap and raise
    // maxActive above 1.
    for (const char* name : {"one", "two", "three"})
        downloader->createDownloadFileTask(server.url(std::string("/small/") + name), (dir / name).string(), name);
    ASSERT_TRUE(waitFinished(3));
    EXPECT_EQ(events.successes, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(maxActive.load(), 1);
    EXPECT_EQ(readFile(dir / "two"), "file two");
}

TEST_F(DownloaderTest, CallbackMayReplaceItselfAndStartTheNextTask) {
    // The shape of a download cycle: each success installs new callbacks and starts the next file.
    makeDownloader();
    std::vector<std::string> order;
    // Has to be a named std::function, not auto, since the lambda calls itself through the
    // variable.
    std::function<void(int)> downloadNext = [&](int index) {
        if (index == 3) return;
        const std::string name = "item" + std::to_string(index);
        // `name` and `index` are copied because they belong to a call of downloadNext that has
        // returned by the time this runs in a later drain. Since the member is reassigned from
        // inside the callback, the downloader must keep a running callback alive apart from this
        // member.
        downloader->onFileTaskSuccess = [&, name, index](const DownloadTask& task) {
            // Only queues the next download and returns, since no callback runs inside
            // createDownloadFileTask. So item0 is pushed before item1 although the push stands
            // after this call.
            downloadNext(index + 1);  // replaces the callback that is running...
            order.push_back(name + "=" + task.identifier);  // ...which still reads its captures
        };
        downloader->onTaskProgress = nullptr;
        downloader->createDownloadFileTask(server.url("/small/" + name), (dir / name).string(), name);
    };
    downloadNext(0);
    // Waits on `order`, because the replaced success callback no longer fills `events`.
    ASSERT_TRUE(net_test::drainUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"item0=item0", "item1=item1", "item2=item2"}));
    EXPECT_TRUE(events.errors.empty());
    EXPECT_EQ(readFile(dir / "item2"), "file item2");
}

TEST_F(DownloaderTest, DestroyCancelsTheRunningTaskWithoutCallbacks) {
    const fs::path target = dir / "icon.png";
    writeFile(target, "previous icon");
    makeDownloader();
    // The held task keeps the worker busy, so the second is still waiting when the downloader
    // goes: destruction has to deal with one running and one unstarted task.
    downloader->createDownloadFileTask(server.url("/hold-body"), target.string(), "held");
    downloader->createDownloadFileTask(server.url("/file/b"), (dir / "queued.png").string(), "queued");
    ASSERT_TRUE(net_test::drainUntil([&] { return !events.progress.empty(); }));  // the body is flowing

    downloader.reset();  // returns once the worker has stopped and removed the temporary file
    EXPECT_EQ(filesUnder(dir), std::set<std::string>{"icon.png"});
    EXPECT_EQ(readFile(target), "previous icon");
    // Released only now, so the reset above had to end the transfer while the server was still
    // holding it open.
    server.release();
    const size_t progressBefore = events.progress.size();
    net_test::drainFor(200ms);
    EXPECT_EQ(events.finished(), 0u);
    EXPECT_EQ(events.progress.size(), progressBefore);
}

TEST_F(DownloaderTest, DownloaderMayBeDestroyedInsideItsCallback) {
    makeDownloader();
    downloader->onFileTaskSuccess = [this](const DownloadTask& task) {
        // The identifier is read before reset(), which destroys the downloader and with it the
        // member this lambda was stored in. Nothing captured is used after that.
        events.successes.push_back(task.identifier);
        downloader.reset();
    };
    downloader->createDownloadFileTask(server.url("/small/x"), (dir / "x").string(), "x");
    downloader->createDownloadFileTask(server.url("/small/y"), (dir / "y").string(), "y");
    ASSERT_TRUE(waitFinished(1));
    net_test::drainFor(200ms);
    EXPECT_EQ(events.successes, std::vector<std::string>{"x"});
    EXPECT_FALSE(fs::exists(dir / "y"));
    EXPECT_FALSE(fs::exists(dir / "y.tmp"));
}

}  // namespace

TEST_F(DownloaderTest, AVerifiedDownloadReplacesTheFileOnlyWhenItsDigestMatches) {
    const fs::path target = dir / "icon.png";
    writeFile(target, "the good old icon");
    makeDownloader();
    const std::string right = md5Hex(kFileB);
    // A wrong digest (and an upper-case spelling of the right one: digests are lowercase text).
    std::string upper = right;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Both wrong values have the 32 characters of a real digest, so it is the comparison that must
    // refuse them. The upper-case one differs only if the digest contains a letter from a to f.
    for (const std::string& wrong : {std::string(32, '0'), upper}) {
        events = {};
        downloader->createVerifiedDownloadFileTask(server.url("/file/b"), target.string(), wrong, "wrong");
        ASSERT_TRUE(waitFinished(1));
        ASSERT_EQ(events.errors.size(), 1u);
        // The transfer itself succeeds here; the failure comes from the digest, and it must come
        // before the old file is replaced.
        EXPECT_EQ(events.errors[0].code, Downloader::kErrorChecksum);
        EXPECT_EQ(readFile(target), "the good old icon");
        EXPECT_EQ(filesUnder(dir), std::set<std::string>{"icon.png"}) << "no temporary file is left";
    }
    events = {};
    downloader->createVerifiedDownloadFileTask(server.url("/file/b"), target.string(), right, "right");
    ASSERT_TRUE(waitFinished(1));
    EXPECT_EQ(events.successes, std::vector<std::string>{"right"});
    EXPECT_TRUE(readFile(target) == kFileB);
}

TEST_F(DownloaderTest, ATotalTimeOutEndsADownloadThatTricklesForever) {
    DownloaderHints hints;
    hints.readTimeout = 5;
    // The total limit is below the read limit, and a byte about every 50 ms keeps the read limit
    // from being reached, so the total one has to end this.
    hints.totalTimeout = 1;
    makeDownloader(hints);
    const fs::path target = dir / "slow.bin";
    downloader->createDownloadFileTask(server.url("/trickle"), target.string(), "slow");
    // A downloader that ignored the total limit would make this wait fail after four seconds.
    ASSERT_TRUE(net_test::drainUntil([&] { return events.finished() >= 1; }, 4000ms));
    ASSERT_EQ(events.errors.size(), 1u);
    EXPECT_EQ(events.errors[0].code, Downloader::kErrorNetwork);
    EXPECT_EQ(events.errors[0].internal, int(CURLE_OPERATION_TIMEDOUT));
    EXPECT_FALSE(fs::exists(target));
}
