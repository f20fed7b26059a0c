// Fuzzes what the network code makes of a server's answer: the input is sent as the raw bytes of
// an HTTP response (status line, headers, body; the connection then closes) by a server on
// 127.0.0.1, to an HttpClient GET and to a Downloader task. That reaches curl's parser, the
// client's header callback and header lookup, and the downloader's status, length and file
// handling. Invariants: every request completes; a header value found is one line; a download
// either succeeds with the whole body in the target file or fails with no target file; no
// temporary file stays behind. Redirects come back to the same server (others fail fast).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/net/Downloader.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/MainThread.h"

namespace {

// Answers every connection with the current response, then closes it.
class RawServer {
public:
    RawServer() {
        _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (_fd < 0 || ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(_fd, 16) != 0 || ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            __builtin_trap();
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { serve(); });
        _thread.detach();   // lives as long as the fuzzer
    }
    int port() const { return _port; }
    void setResponse(std::string response) {
        std::lock_guard<std::mutex> lock(_mutex);
        _response = std::move(response);
    }

private:
    void serve() {
        for (;;) {
            const int client = ::accept4(_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            timeval wait{1, 0};
            ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            std::string response;
            {
                std::lock_guard<std::mutex> lock(_mutex);
                response = _response;
            }
            for (size_t sent = 0; sent < response.size();) {
                const ssize_t n = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::shutdown(client, SHUT_WR);   // the end of the response: the client reads up to here
            ::close(client);
        }
    }

    int _fd = -1;
    int _port = 0;
    std::thread _thread;
    std::mutex _mutex;
    std::string _response;
};

struct World {
    RawServer server;
    std::string folder = "/tmp/zanzo-http-fuzz-" + std::to_string(::getpid()) + "/";
    engine::net::Downloader downloader{engine::net::DownloaderHints{1, 2, 1 << 20}};
    World() {
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        engine::net::HttpClient* client = engine::net::HttpClient::getInstance();
        client->setTimeoutForConnect(1);
        client->setTimeoutForRead(2);
        client->setMaxResponseSize(1 << 20);
        std::filesystem::create_directories(folder);
    }
    ~World() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(server.port()) + path; }
};

void waitFor(const std::atomic<bool>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done.load()) {
        engine::net::drainCompletions();
        if (std::chrono::steady_clock::now() > deadline) __builtin_trap();   // a request that never ends
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static World world;
    world.server.setResponse(std::string(reinterpret_cast<const char*>(bytes), size));

    std::atomic<bool> done{false};
    auto request = engine::makeRef<engine::net::HttpRequest>();
    request->setUrl(world.url("/data.json"));
    request->setResponseCallback([&](engine::net::HttpClient*, engine::net::HttpResponse* response) {
        for (const char* name : {"Content-Type", "content-length", "Location", "ETag", "X-A", ""}) {
            const std::string value = response->getResponseHeaderValue(name);
            if (value.find('\n') != std::string::npos) __builtin_trap();
        }
        if (!response->isSucceed() && response->getResponseCode() != -1) __builtin_trap();
        done = true;
    });
    engine::net::HttpClient::getInstance()->send(request.get());
    waitFor(done);

    const std::string target = world.folder + "file.bin";
    std::filesystem::remove(target);
    std::atomic<bool> finished{false};
    bool succeeded = false;
    int64_t received = 0;
    world.downloader.onTaskProgress = [&](const engine::net::DownloadTask&, int64_t, int64_t total, int64_t) {
        received = total;
    };
    world.downloader.onFileTaskSuccess = [&](const engine::net::DownloadTask&) {
        succeeded = true;
        finished = true;
    };
    world.downloader.onTaskError = [&](const engine::net::DownloadTask&, int, int, const std::string&) { finished = true; };
    world.downloader.createDownloadFileTask(world.url("/file.bin"), target, "fuzz");
    waitFor(finished);
    std::error_code ec;
    const bool exists = std::filesystem::exists(target, ec);
    if (succeeded != exists) __builtin_trap();
    if (succeeded && static_cast<int64_t>(std::filesystem::file_size(target, ec)) != received) __builtin_trap();
    if (std::filesystem::exists(target + ".tmp", ec)) __builtin_trap();
    return 0;
}
