// TLS peers are verified: an https server whose certificate no authority signed is refused by the
// HTTP client and by the downloader, while the same server answers a client that does not verify.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <filesystem>
#include <memory>

#include "NetTestSupport.h"
#include "engine/base/RefPtr.h"
#include "engine/net/Downloader.h"
#include "engine/net/HttpClient.h"
#include "engine/net/MainThread.h"

namespace fs = std::filesystem;
using namespace engine::net;

namespace {

class TlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array is needed because mkdtemp() replaces the six X characters in place with
        // the name it created.
        char pattern[] = "/tmp/zanzo-tls-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
        ASSERT_TRUE(net_test::writeSelfSignedCertificate(cert, key));
        server = std::make_unique<net_test::TestServer>(cert, key);
        server->routes().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secret", "text/plain");
        });
        ASSERT_TRUE(server->start());
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix.
        ASSERT_EQ(server->url("/").rfind("https://", 0), 0u);
    }
    // The client goes before the server it may be connected to, and resetting the server joins its
    // thread. The folder is removed last, with an error code so that a failed clean-up does not
    // throw.
    void TearDown() override {
        HttpClient::destroyInstance();
        engine::net::drainCompletions();
        server.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    fs::path dir;
    std::unique_ptr<net_test::TestServer> server;
};

TEST_F(TlsTest, ServerAnswersAClientThatDoesNotVerify) {
    // Proves the server itself works, so the refusals below come from the verification.
    const std::string base = server->url("");
    httplib::SSLClient client("127.0.0.1", std::stoi(base.substr(base.rfind(':') + 1)));
    client.enable_server_certificate_verification(false);
    auto result = client.Get("/hello");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "secret");
}

TEST_F(TlsTest, HttpClientRefusesAnUnverifiedPeer) {
    int calls = 0;
    long code = 0;
    // Starts as true, the opposite of what is expected, so the refusal has to be reported by the
    // callback.
    bool succeeded = true;
    std::string body, error;
    auto request = engine::makeRef<HttpRequest>();
    request->setUrl(server->url("/hello"));
    request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
        ++calls;
        succeeded = response->isSucceed();
        code = response->getResponseCode();
        body.assign(response->getResponseData().begin(), response->getResponseData().end());
        error = response->getErrorBuffer();
    });
    HttpClient::getInstance()->send(request);
    ASSERT_TRUE(net_test::drainUntil([&] { return calls == 1; }));
    EXPECT_FALSE(succeeded);
    // The handshake fails before any HTTP answer exists, so there is no status to report and -1
    // stands in its place.
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(body.empty());
    EXPECT_NE(error.find("certificate"), std::string::npos) << error;
}

TEST_F(TlsTest, DownloaderRefusesAnUnverifiedPeer) {
    Downloader downloader;
    int errors = 0, successes = 0, internal = 0;
    downloader.onFileTaskSuccess = [&](const DownloadTask&) { ++successes; };
    downloader.onTaskError = [&](const DownloadTask&, int code, int codeInternal, const std::string&) {
        ++errors;
        EXPECT_EQ(code, Downloader::kErrorNetwork);
        internal = codeInternal;
    };
    const fs::path target = dir / "files" / "secret.txt";
    downloader.createDownloadFileTask(server->url("/hello"), target.string());
    // Either outcome ends the wait, so a download that wrongly succeeds fails the checks below at
    // once instead of running into the time-out.
    ASSERT_TRUE(net_test::drainUntil([&] { return errors + successes == 1; }));
    EXPECT_EQ(errors, 1);
    // The general network error covers many causes; the internal code is curl's own and pins this
    // one to the certificate check.
    EXPECT_EQ(internal, int(CURLE_PEER_FAILED_VERIFICATION));
    EXPECT_FALSE(fs::exists(target));
    // The refusal must leave neither the finished file nor the partial one beside it.
    EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
}

}  // namespace
