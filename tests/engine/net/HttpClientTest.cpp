// HttpClient against a real HTTP server on 127.0.0.1: answers, error statuses, time-outs, limits,
// refused schemes and redirects, and the hand-over of completions to the main thread.
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "engine/base/RefPtr.h"
#include "engine/net/MainThread.h"
#include "tests/support/LogCapture.h"

using namespace std::chrono_literals;
using engine::RefPtr;
using engine::makeRef;
using engine::net::HttpClient;
using engine::net::HttpRequest;
using engine::net::HttpResponse;

namespace {

// 8 MiB plus 123 bytes is 8,388,731 bytes. That is above the 1 MiB and 64 KiB limits set in the
// tests below and under the client's own 64 MiB, so `/large` fits by default and fails once a test
// lowers the limit.
const std::string kLarge = net_test::patternBytes(8 * 1024 * 1024 + 123, 7);

// What one callback saw, copied out of the response.
struct Seen {
    // A count rather than a flag, so that a test can tell a single delivery from a repeated one;
    // waitFor() takes any value above zero as done.
    int calls = 0;
    bool succeeded = false;
    // Starts at 0, which is neither an HTTP status nor the -1 that failed transfers report, so a
    // callback that never ran cannot pass for either.
    long code = 0;
    std::string body;
    std::string header;
    std::string echoToken;
    std::string error;
    std::string tag;
    std::thread::id thread;
};

// GoogleTest builds a new fixture for each test, so the server, its port and the counters start
// fresh. The client is a process-wide singleton and does not, which is why TearDown() destroys it;
// otherwise limits and time-outs set in one test would carry over into the next.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = server.routes();
        // Handlers run on the server's threads. This one reports what it received through response
        // headers, because the test can inspect those on its own thread without sharing more
        // state.
        r.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            ++echoHits;
            res.set_header("X-Echo-Token", req.get_header_value("X-Token"));
            res.set_header("X-Saw-Evil", req.has_header("X-Evil") ? "yes" : "no");
            res.set_content("hello GET", "text/plain");
        });
        r.Post("/post", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Got-Type", req.get_header_value("Content-Type"));
            res.set_content(req.body, "application/octet-stream");
        });
        // Answers with the method and the body joined by a colon, so "PUT:payload" shows both at
        // once and "DELETE:" shows that no body arrived.
        auto echoMethod = [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + ":" + req.body, "text/plain");
        };
        r.Put("/method", echoMethod);
        r.Delete("/method", echoMethod);
        // The digits captured from the path become the status: `/status/404` gives 404 with
        // "missing", and any other number gives that status with "broken".
        r.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content(res.status == 404 ? "missing" : "broken", "text/plain");
        });
        r.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the wait, so a test that sees the number rise knows the transfer has
            // reached the server and is now held there.
            ++holdsStarted;
            server.holdUntilReleased();
            res.set_content("late", "text/plain");
        });
        r.Get("/large", [](const httplib::Request&, httplib::Response& res) { res.set_content(kLarge, "application/octet-stream"); });
        r.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/echo"); });
        r.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            // The server keeps calling the provider until it returns false or the connection ends.
            // The body therefore has no end of its own, and `trickleStop` is what lets the handler
            // finish.
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                if (trickleStop) return false;
                std::this_thread::sleep_for(50ms);   // a byte every 50 ms: never quiet long enough for the read time-out
                return sink.write(".", 1);
            });
        });
        r.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        r.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
        r.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("ftp://127.0.0.1:1/x"); });
        // The routes are registered before the server thread starts, so no request can meet a
        // half-filled table. A failed assertion here makes GoogleTest skip the test body.
        ASSERT_TRUE(server.start());
    }

    // The order matters. The trickle is told to end and the client is destroyed while the server
    // still runs. The poster is then removed, because the tests' posters capture locals that are
    // already gone. What is left in the module's queue is drained, and stop() finally releases
    // held handlers before it joins the server thread.
    void TearDown() override {
        trickleStop = true;
        HttpClient::destroyInstance();
        engine::net::setMainThreadPoster(nullptr);
        engine::net::drainCompletions();
        server.stop();
    }

    // A request whose callback records into `seen`.
    RefPtr<HttpRequest> request(const std::string& path, Seen& seen) {
        auto req = makeRef<HttpRequest>();
        req->setUrl(server.url(path));
        // `seen` is captured by reference, so it has to outlive the delivery of the response.
        // Everything is copied out here because the test reads it after the callback has returned.
        req->setResponseCallback([&seen](HttpClient*, HttpResponse* response) {
            ++seen.calls;
            seen.succeeded = response->isSucceed();
            seen.code = response->getResponseCode();
            // Copying by iterator range keeps NUL bytes, which the POST test needs for its body.
            seen.body.assign(response->getResponseData().begin(), response->getResponseData().end());
            seen.header.assign(response->getResponseHeader().begin(), response->getResponseHeader().end());
            // The server sends `X-Echo-Token`; asking for it in lower case also checks that the
            // lookup ignores case.
            seen.echoToken = response->getResponseHeaderValue("x-echo-token");
            seen.error = response->getErrorBuffer();
            seen.tag = response->getHttpRequest()->getTag();
            seen.thread = std::this_thread::get_id();
        });
        return req;
    }

    // Drains on the calling thread, which is how the callback comes to run there, and gives up
    // after drainUntil's 15 seconds. It returns at the first call, so a test that cares about
    // repeats has to check `calls` itself. While a custom poster is installed this drain does not
    // deliver, and such tests run the posted functions themselves.
    bool waitFor(const Seen& seen) {
        return net_test::drainUntil([&] { return seen.calls > 0; });
    }

    net_test::TestServer server;
    // The counters are raised on server threads and read by the test thread, and `trickleStop`
    // goes the other way, hence the atomics.
    std::atomic<int> echoHits{0};
    std::atomic<int> holdsStarted{0};
    std::atomic<bool> trickleStop{false};
};

TEST_F(HttpClientTest, GetDeliversBodyHeadersAndTagOnTheMainThread) {
    Seen seen;
    auto req = request("/echo", seen);
    req->setHeaders({"X-Token: abc123"});
    req->setTag("shelf");
    // However fast the server answers, the callback cannot run before waitFor() drains, so the
    // raised reference count checked next does not depend on timing.
    HttpClient::getInstance()->send(req);
    EXPECT_GT(req->getReferenceCount(), 1u);  // the client holds it while it is on its way

    ASSERT_TRUE(waitFor(seen));
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.succeeded);
    EXPECT_EQ(seen.code, 200);
    EXPECT_EQ(seen.body, "hello GET");
    EXPECT_EQ(seen.echoToken, "abc123");
    // The raw header text starts with the status line, which is why the code can be found in it.
    EXPECT_NE(seen.header.find("HTTP/1.1 200"), std::string::npos);
    EXPECT_TRUE(seen.error.empty());
    EXPECT_EQ(seen.tag, "shelf");
    EXPECT_EQ(seen.thread, std::this_thread::get_id());
    EXPECT_EQ(req->getReferenceCount(), 1u);  // released once the callback has run
}

TEST_F(HttpClientTest, PostSendsItsBodyAndHeaders) {
    // The explicit length matters: the JSON takes 16 bytes, the NUL one and "tail" four, 21 in
    // all. Without it the string would end at the NUL and the test would not show that the body is
    // sent by size.
    const std::string body("{\"events\":[1,2]}\0tail", 21);
    Seen seen;
    auto req = request("/post", seen);
    req->setRequestType(HttpRequest::Type::POST);
    req->setHeaders({"Content-Type: application/json"});
    req->setRequestData(body.data(), body.size());
    HttpClient::getInstance()->send(req);

    ASSERT_TRUE(waitFor(seen));
    EXPECT_EQ(seen.code, 200);
    EXPECT_EQ(seen.body, body);
    // The answer's own type is `application/octet-stream`, so a match can only come from
    // `X-Got-Type`, where the server repeats the type it was sent.
    EXPECT_NE(seen.header.find("application/json"), std::string::npos);
}

TEST_F(HttpClientTest, PutSendsItsBodyAndDeleteNone) {
    // Both requests are given the same data, but the DELETE is expected to leave it out: "DELETE:"
    // ends at the colon.
    const struct { HttpRequest::Type type; const char* expected; } cases[] = {
        {HttpRequest::Type::PUT, "PUT:payload"},
        {HttpRequest::Type::DEL, "DELETE:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Seen seen;
        auto req = request("/method", seen);
        req->setRequestType(c.type);
        req->setRequestData("payload");
        HttpClient::getInstance()->send(req);
        ASSERT_TRUE(waitFor(seen));
        EXPECT_EQ(seen.code, 200);
        EXPECT_EQ(seen.body, c.expected);
    }
}

TEST_F(HttpClientTest, ErrorStatusesCompleteWithTheirCodeAndBody) {
    const struct { const char* path; long code; const char* body; } cases[] = {
        {"/status/404", 404, "missing"},
        {"/status/500", 500, "broken"},
    };
    // An HTTP error is still an answer: a 404 arrives as a success with code 404 and its body,
    // whereas a transfer that breaks reports failure and -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Seen seen;
        HttpClient::getInstance()->send(request(c.path, seen));
        ASSERT_TRUE(waitFor(seen));
        EXPECT_TRUE(seen.succeeded);  // the transfer completed; the status says the rest
        EXPECT_EQ(seen.code, c.code);
        EXPECT_EQ(seen.body, c.body);
    }
}

TEST_F(HttpClientTest, RedirectIsFollowedToTheFinalAnswer) {
    Seen seen;
    HttpClient::getInstance()->send(request("/redirect", seen));
    ASSERT_TRUE(waitFor(seen));
    EXPECT_EQ(seen.code, 200);
    // This text is what `/echo` sends, so the redirect was really followed there.
    EXPECT_EQ(seen.body, "hello GET");
    EXPECT_EQ(seen.header.find("302"), std::string::npos);  // headers of the last response only
}

TEST_F(HttpClientTest, LargeBodyArrivesIntact) {
    Seen seen;
    HttpClient::getInstance()->send(request("/large", seen));
    ASSERT_TRUE(waitFor(seen));
    EXPECT_EQ(seen.code, 200);
    // The size is asserted first, and the contents are compared inside EXPECT_TRUE, so that a
    // mismatch does not print megabytes of binary data.
    ASSERT_EQ(seen.body.size(), kLarge.size());
    EXPECT_TRUE(seen.body == kLarge);
}

TEST_F(HttpClientTest, BodyOverTheSizeLimitFails) {
    // With 1 MiB allowed and over 8 MiB sent, the transfer has to stop partway. The empty body
    // checked below means that the part already received is not handed over.
    HttpClient::getInstance()->setMaxResponseSize(1024 * 1024);
    Seen seen;
    HttpClient::getInstance()->send(request("/large", seen));
    ASSERT_TRUE(waitFor(seen));
    EXPECT_FALSE(seen.succeeded);
    EXPECT_EQ(seen.code, -1);
    EXPECT_TRUE(seen.body.empty());
    EXPECT_FALSE(seen.error.empty());
}

TEST_F(HttpClientTest, ARequestMayAskForASmallerBodyLimitThanTheClients) {
    Seen seen;
    auto req = request("/large", seen);
    // Only the request is limited, to 64 KiB; the client keeps its default, so the failure has to
    // come from the request's value.
    req->setMaxResponseSize(64 * 1024);
    HttpClient::getInstance()->send(req);
    ASSERT_TRUE(waitFor(seen));
    EXPECT_FALSE(seen.succeeded) << "the client's own limit (64 MiB) would let it through";
    EXPECT_EQ(seen.code, -1);
    EXPECT_TRUE(seen.body.empty());
}

TEST_F(HttpClientTest, AnAnswerThatTricklesForeverEndsAtTheTotalTimeout) {
    // Once through the client's limit, once through the request's own.
    for (bool perRequest : {false, true}) {
        SCOPED_TRACE(perRequest ? "request limit" : "client limit");
        // The first pass limits the client to one second. The second sets the client's value to 0
        // and gives the request the limit of 1, so each setting is tested without the other's
        // help.
        HttpClient::getInstance()->setTimeoutForTotal(perRequest ? 0 : 1);
        Seen seen;
        auto req = request("/trickle", seen);
        if (perRequest) req->setTimeoutForTotal(1);
        HttpClient::getInstance()->send(req);
        // `/trickle` never finishes by itself, so the wait is cut to four seconds: ample for a
        // one-second limit, yet short enough to fail quickly if the limit is ignored.
        ASSERT_TRUE(net_test::drainUntil([&] { return seen.calls > 0; }, 4000ms));
        EXPECT_FALSE(seen.succeeded);
        // Leaving out the first letter matches both "Timeout" and "timeout".
        EXPECT_NE(seen.error.find("imeout"), std::string::npos) << seen.error;
    }
}

TEST_F(HttpClientTest, SlowAnswerFailsAfterTheReadTimeout) {
    // Once through the client's time-out, once through the request's own.
    for (bool perRequest : {false, true}) {
        SCOPED_TRACE(perRequest ? "request time-out" : "client time-out");
        // In the second pass the client would wait 60 seconds, but `/hold` lets go after at most
        // 10 and answers "late". If the request's one second were ignored, the transfer would
        // succeed and the checks below would fail.
        HttpClient::getInstance()->setTimeoutForRead(perRequest ? 60 : 1);
        Seen seen;
        auto req = request("/hold", seen);
        if (perRequest) req->setTimeoutForRead(1);
        HttpClient::getInstance()->send(req);
        ASSERT_TRUE(waitFor(seen));
        EXPECT_FALSE(seen.succeeded);
        EXPECT_EQ(seen.code, -1);
        EXPECT_TRUE(seen.body.empty());
        EXPECT_NE(seen.error.find("imeout"), std::string::npos) << seen.error;
    }
}

TEST_F(HttpClientTest, RefusedTransfersFailWithoutAnAnswer) {
    const std::string refused = "http://127.0.0.1:" + std::to_string(net_test::unusedPort()) + "/";
    const struct { const char* name; std::string url; } cases[] = {
        {"redirect loop", server.url("/loop")},
        {"redirect to file:", server.url("/to-file")},
        {"redirect to ftp:", server.url("/to-ftp")},
        {"file: URL", "file:///etc/passwd"},
        {"malformed URL", "http//nowhere"},
        {"empty URL", ""},
        {"connection refused", refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        auto req = request("/", seen);
        // Replaces the address that request() built from the server's port, so the cases can use
        // URLs that point elsewhere or cannot be parsed.
        req->setUrl(c.url);
        HttpClient::getInstance()->send(req);
        // Even a URL that cannot start a transfer is answered through the callback, so a caller
        // has one place to handle failure.
        ASSERT_TRUE(waitFor(seen));
        EXPECT_FALSE(seen.succeeded);
        EXPECT_EQ(seen.code, -1);
        EXPECT_TRUE(seen.body.empty());
        // The redirect cases did receive a 302 with headers before they failed; none of that may
        // show up in a failed response.
        EXPECT_TRUE(seen.header.empty());
        EXPECT_FALSE(seen.error.empty());
        EXPECT_EQ(seen.thread, std::this_thread::get_id());
    }
}

TEST_F(HttpClientTest, HeaderLineWithALineBreakIsDropped) {
    testing_support::LogCapture log;
    Seen seen;
    auto req = request("/echo", seen);
    // Sent as it stands, the second entry would reach the server as two headers, `X-Other: a` and
    // `X-Evil: 1`. The entry is dropped as a whole, while `X-Token` beside it still goes out.
    req->setHeaders({"X-Token: ok", "X-Other: a\r\nX-Evil: 1"});
    HttpClient::getInstance()->send(req);
    ASSERT_TRUE(waitFor(seen));
    EXPECT_EQ(seen.code, 200);
    EXPECT_EQ(seen.echoToken, "ok");
    EXPECT_NE(seen.header.find("X-Saw-Evil: no"), std::string::npos);
    EXPECT_TRUE(log.contains("HttpClient: header line with a line break dropped"));
}

TEST_F(HttpClientTest, RequestStaysAliveWhenTheCallerDropsIt) {
    Seen seen;
    {
        auto req = request("/echo", seen);
        req->setTag("kept");
        HttpClient::getInstance()->send(req);
    }  // the caller's reference is gone; the client's keeps it
    ASSERT_TRUE(waitFor(seen));
    EXPECT_EQ(seen.tag, "kept");
    EXPECT_EQ(seen.code, 200);
}

TEST_F(HttpClientTest, SendImmediateOvertakesAFullQueue) {
    // One more than the client runs in parallel, so every slot is taken and one request waits. The
    // vector has its final size before the callbacks take references to its elements, so these
    // stay valid.
    std::vector<Seen> held(HttpClient::kMaxParallel + 1);
    for (Seen& s : held) HttpClient::getInstance()->send(request("/hold", s));
    // Without this wait the next requests could be sent while a slot is still free, and the order
    // checked below would prove nothing.
    ASSERT_TRUE(net_test::drainUntil([&] { return holdsStarted == int(HttpClient::kMaxParallel); }));

    Seen queued, immediate;
    HttpClient::getInstance()->send(request("/echo", queued));
    HttpClient::getInstance()->sendImmediate(request("/echo", immediate));
    ASSERT_TRUE(waitFor(immediate));
    EXPECT_EQ(immediate.code, 200);
    // Both requests go to `/echo`, so a count of one together with the answer in `immediate` shows
    // which of them got through.
    EXPECT_EQ(echoHits, 1);  // the queued one has not left yet
    EXPECT_EQ(queued.calls, 0);

    // The gate stays open once released, so the extra `/hold` request that starts only now passes
    // straight through.
    server.release();
    ASSERT_TRUE(net_test::drainUntil([&] {
        bool all = queued.calls == 1;
        for (const Seen& s : held) all = all && s.calls == 1;
        return all;
    }));
    for (const Seen& s : held) EXPECT_EQ(s.body, "late");
    EXPECT_EQ(queued.body, "hello GET");
}

TEST_F(HttpClientTest, CompletionsArriveOnlyThroughThePoster) {
    std::mutex mutex;
    std::deque<std::function<void()>> posted;
    std::vector<std::thread::id> postingThreads;
    // Called on whichever thread finishes the transfer, so the queue and the list of thread ids
    // are guarded by the mutex.
    engine::net::setMainThreadPoster([&](std::function<void()> f) {
        std::lock_guard<std::mutex> lock(mutex);
        postingThreads.push_back(std::this_thread::get_id());
        posted.push_back(std::move(f));
    });

    Seen seen;
    HttpClient::getInstance()->send(request("/echo", seen));
    // A separate wait loop instead of drainUntil(), which would empty the module's queue on the
    // way and hide a completion that had wrongly landed there.
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!posted.empty() || std::chrono::steady_clock::now() > deadline) break;
        }
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(engine::net::drainCompletions(), 0u);  // the module's own queue is not used
    EXPECT_EQ(seen.calls, 0);                        // nothing ran before the main thread ran it

    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Taken out under the lock and run after it is released, so a function that posts again
        // would not block on the same mutex.
        batch.swap(posted);
        ASSERT_EQ(postingThreads.size(), 1u);
        EXPECT_NE(postingThreads[0], std::this_thread::get_id());
    }
    for (auto& f : batch) f();
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.code, 200);
    EXPECT_EQ(seen.thread, std::this_thread::get_id());
}

TEST_F(HttpClientTest, DestroyInstanceCancelsWithoutCallbacks) {
    // A poster that only collects, so a finished request's completion can wait undelivered.
    std::mutex mutex;
    std::vector<std::function<void()>> posted;
    engine::net::setMainThreadPoster([&](std::function<void()> f) {
        std::lock_guard<std::mutex> lock(mutex);
        posted.push_back(std::move(f));
    });
    auto postedCount = [&] { std::lock_guard<std::mutex> lock(mutex); return posted.size(); };

    Seen running, undelivered;
    auto runningReq = request("/hold", running);
    HttpClient::getInstance()->send(runningReq);
    HttpClient::getInstance()->send(request("/status/404", undelivered));
    // Sets up two states at once: one transfer still held by the server, and one finished whose
    // completion is posted but not run. The draining in this wait cannot run it, because the
    // poster has taken it.
    ASSERT_TRUE(net_test::drainUntil([&] { return holdsStarted == 1 && postedCount() == 1; }));

    HttpClient::destroyInstance();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex);
        batch.swap(posted);
    }
    for (auto& f : batch) f();  // the 404's completion, run after the destroy
    EXPECT_EQ(running.calls, 0);
    EXPECT_EQ(undelivered.calls, 0);
    EXPECT_EQ(postedCount(), 0u);                     // the cancelled transfer posted nothing
    EXPECT_EQ(runningReq->getReferenceCount(), 1u);  // the client let go of it

    // A fresh client works as before.
    engine::net::setMainThreadPoster(nullptr);
    Seen again;
    HttpClient::getInstance()->send(request("/echo", again));
    ASSERT_TRUE(waitFor(again));
    EXPECT_EQ(again.code, 200);
}

TEST_F(HttpClientTest, CallbackMayDestroyTheClient) {
    Seen first, second;
    auto req = request("/echo", first);
    // Replaces the recording callback from request(). It destroys the client while that client's
    // completion is being delivered, then reads the response to show that it is still valid.
    req->setResponseCallback([&first](HttpClient*, HttpResponse* response) {
        HttpClient::destroyInstance();
        first.code = response->getResponseCode();  // the response outlives the client it came from
        ++first.calls;
    });
    HttpClient::getInstance()->send(req);
    HttpClient::getInstance()->send(request("/hold", second));
    ASSERT_TRUE(waitFor(first));
    // A callback that must not come cannot be waited for, so completions are drained for a while
    // to give a stray one the chance to appear.
    net_test::drainFor(200ms);
    EXPECT_EQ(first.code, 200);
    EXPECT_EQ(second.calls, 0);
}

}  // namespace
