#pragma once
// Shared pieces of the engine/net tests: a cpp-httplib server on 127.0.0.1 with a random free
// port, bounded waits that drain the module's completion queue, and a port nobody listens on.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "engine/net/MainThread.h"

namespace net_test {

using namespace std::chrono_literals;

class TestServer {
public:
    TestServer() : _server(std::make_unique<httplib::Server>()) {}
    // An https server with this certificate and key (PEM files).
    TestServer(const std::string& certificate, const std::string& key)
        : _server(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str())), _scheme("https") {}
    ~TestServer() { stop(); }

    httplib::Server& routes() { return *_server; }

    // Binds to 127.0.0.1 on a free port and serves on a thread of its own. False on failure.
    bool start() {
        _port = _server->bind_to_any_port("127.0.0.1");
        if (_port <= 0) return false;
        _thread = std::thread([this] { _server->listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!_server->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
        return _server->is_running();
    }

    void stop() {
        release();
        if (_thread.joinable()) {
            _server->stop();
            _thread.join();
        }
    }

    std::string url(const std::string& path) const {
        return _scheme + "://127.0.0.1:" + std::to_string(_port) + path;
    }

    // Handlers that hold their answer wait here until release() (or stop()), at most `limit`.
    void holdUntilReleased(std::chrono::milliseconds limit = 10000ms) {
        std::unique_lock<std::mutex> lock(_mutex);
        _cv.wait_for(lock, limit, [this] { return _released; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(_mutex);
        _released = true;
        _cv.notify_all();
    }

private:
    std::unique_ptr<httplib::Server> _server;
    std::string _scheme = "http";
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _cv;
    bool _released = false;
};

// Drains completions on this ("main") thread until `done` holds or the limit passes.
inline bool drainUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 15000ms) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        engine::net::drainCompletions();
        if (done()) return true;
        std::this_thread::sleep_for(2ms);
    }
    engine::net::drainCompletions();
    return done();
}

// Drains completions for a while, for checks that something does not happen.
inline void drainFor(std::chrono::milliseconds span) {
    drainUntil([] { return false; }, span);
}

// A port on 127.0.0.1 with nothing listening (bound once to learn a free number, then closed).
inline int unusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Deterministic bytes of a given size, different per seed.
inline std::string patternBytes(size_t size, unsigned seed) {
    std::string s(size, '\0');
    uint32_t x = 2463534242u ^ seed;
    for (size_t i = 0; i < size; ++i) {
        x ^= x << 13; x ^= x >> 17; x ^= x << 5;
        s[i] = static_cast<char>(x & 0xff);
    }
    return s;
}

// Writes a fresh self-signed certificate for 127.0.0.1 and its key as PEM files. No CA trusts it,
// so a verifying client must refuse the server. False on failure.
inline bool writeSelfSignedCertificate(const std::string& certificatePath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    bool ok = key && cert;
    if (ok) {
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        ok = X509_sign(cert, key, EVP_sha256()) > 0;
    }
    if (ok) {
        FILE* c = std::fopen(certificatePath.c_str(), "wb");
        FILE* k = std::fopen(keyPath.c_str(), "wb");
        ok = c && k && PEM_write_X509(c, cert) == 1 && PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        if (c) std::fclose(c);
        if (k) std::fclose(k);
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

}  // namespace net_test
