#pragma once
// The engine's HTTP client: GET, POST (and PUT, DELETE) over http and https with libcurl.
//
// Requests run on one worker thread (a curl multi handle, at most kMaxParallel transfers at once,
// the others queued in order). Each completion runs the request's callback on the main thread
// through the poster of engine/net/MainThread.h, never on the worker. The client keeps the request
// and its response alive until that callback has run.
// Safety: TLS peers and host names are always verified; only http and https are allowed, for the
// first URL and for redirects; at most 5 redirects are followed; a response body larger than the
// size limit fails the transfer. Time-outs: see setTimeoutForConnect / setTimeoutForRead.
// Main thread only (getInstance, send, setters, destroyInstance).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine::net {

class HttpClient {
public:
    static constexpr size_t kMaxParallel = 4;
    static constexpr int64_t kDefaultMaxResponseSize = 64ll * 1024 * 1024;  // bytes

    static HttpClient* getInstance();   // created on first use, with its worker thread
    // Cancels every running and queued request, joins the worker and deletes the instance. No
    // callback runs afterwards, not even for completions already handed to the poster. A later
    // getInstance() makes a fresh client with default settings. May be called from a callback.
    // The application calls it at exit, before the scheduler behind the poster goes away.
    static void destroyInstance();

    void send(HttpRequest* request);           // queued behind earlier requests
    void sendImmediate(HttpRequest* request);  // starts at once, past the queue and kMaxParallel

    // Seconds; values below 1 are taken as 1. They apply to requests sent afterwards whose own
    // time-out is 0. Connect: longest wait for the connection (TCP and TLS), default 30.
    // Read: longest time without any byte arriving, however long the whole answer takes, default 60.
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const;
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const;
    // Total: longest time for a whole request, however steadily its bytes arrive; 0 (the default)
    // sets no such limit.
    void setTimeoutForTotal(int seconds);
    int getTimeoutForTotal() const;
    // Largest accepted response body in bytes (after content decoding); default 64 MiB.
    void setMaxResponseSize(int64_t bytes);
    int64_t getMaxResponseSize() const;

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    struct Impl;
    HttpClient();
    ~HttpClient();
    void enqueue(HttpRequest* request, bool immediate);

    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::net
