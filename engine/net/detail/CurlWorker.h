#pragma once
// Internal to engine/net: one worker thread that runs libcurl transfers on a multi handle.
//
// A Transfer is handed over with submit() from any thread and lives on the worker from then on:
// begin() sets up its easy handle, finish() sees the result, cancelled() runs instead of finish()
// when the worker stops first. All three run on the worker thread; a transfer reaches the main
// thread only through postToMainThread. No promises to code outside engine/net.
#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::net::detail {

class Transfer {
public:
    virtual ~Transfer() = default;
    // Sets the transfer's options on a fresh easy handle; false fails it at once (then finish()
    // runs with CURLE_FAILED_INIT, and the transfer reports its own reason).
    virtual bool begin(CURL* easy) = 0;
    virtual void finish(CURL* easy, CURLcode result) = 0;
    virtual void cancelled() {}
};

// Limits every transfer of the module shares. Seconds and bytes.
struct TransferLimits {
    long connectTimeout = 30;   // longest wait for the connection (TCP and TLS)
    long readTimeout = 60;      // longest time without a byte arriving once connected
    long totalTimeout = 0;      // longest time for the whole transfer (0: no limit)
    int64_t maxBodyBytes = 0;   // body size limit (0: none); larger bodies fail
};

// Options every transfer uses: only http and https (also for redirects), at most kMaxRedirects
// redirects followed, TLS peer and host verified, no signals, the limits above.
void applyCommonOptions(CURL* easy, const TransferLimits& limits, char* errorBuffer);
constexpr long kMaxRedirects = 5;

// The reason of a failed transfer: curl's text for the code, then the error buffer's details.
std::string describeFailure(CURLcode result, const char* errorBuffer);

// True when the URL names its scheme and that scheme is http or https (any case). URLs without a
// scheme are refused rather than guessed.
bool hasHttpScheme(const std::string& url);

// The URL as it may appear in a log line: without user information, query and fragment, which
// may carry secrets.
std::string urlForLog(const std::string& url);

class CurlWorker {
public:
    explicit CurlWorker(size_t maxActive);  // transfers running at once; further ones wait
    ~CurlWorker();                          // stop()
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    // Any thread. An immediate transfer starts at once, past the waiting ones and the limit.
    // After stop() the transfer is dropped (its cancelled() runs on the calling thread).
    void submit(std::unique_ptr<Transfer> transfer, bool immediate = false);
    // Cancels every running and waiting transfer (cancelled()) and joins the thread. Idempotent;
    // not from the worker thread itself.
    void stop();

private:
    struct Entry {
        std::unique_ptr<Transfer> transfer;
        bool immediate = false;
    };
    struct Running {
        CURL* easy = nullptr;
        std::unique_ptr<Transfer> transfer;
    };

    void run();
    void start(std::unique_ptr<Transfer> transfer);
    bool collectFinished();  // true when a transfer ended

    const size_t _maxActive;
    CURLM* _multi = nullptr;
    std::mutex _mutex;
    std::vector<Entry> _incoming;  // guarded by _mutex
    bool _stopping = false;        // guarded by _mutex
    std::thread _thread;
    // Worker thread only:
    std::deque<std::unique_ptr<Transfer>> _waiting;
    std::vector<Running> _running;
};

}  // namespace engine::net::detail
