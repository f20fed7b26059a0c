/*
 * Drives many libcurl transfers from one thread. submit() puts a transfer in _incoming and wakes
 * the worker; run() moves it to _waiting or straight to start(), which ties it to an easy handle
 * in _running, and collectFinished() reports its result and frees the handle. The mutex guards
 * _incoming and _stopping; _waiting and _running belong to the worker and need no lock. A transfer
 * ends in either finish() or cancelled(), not both.
 */
#include "engine/net/detail/CurlWorker.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"

namespace engine::net::detail {
namespace {

// call_once keeps this to one call per process, however many workers are built and on whichever
// threads.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            logAt(LogLevel::Error, "Net: libcurl failed to initialise");
    });
}

constexpr int kPollMilliseconds = 1000;  // upper bound; curl's own timers and wake-ups come first

}  // namespace

// curl keeps the errorBuffer pointer, so the buffer must outlive the transfer and hold at least
// CURL_ERROR_SIZE bytes. It is emptied first so that describeFailure() can tell "no details" from
// old text.
void applyCommonOptions(CURL* easy, const TransferLimits& limits, char* errorBuffer) {
    errorBuffer[0] = '\0';
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // every encoding curl can decode
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "ZanzoDrawing-engine/1");
    // A value of 0 would select curl's own default wait, hence the floor of 1 second. For the
    // low-speed time below, 0 would switch the check off.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, std::max(1L, limits.connectTimeout));
    // "Read time-out": the transfer fails when less than one byte per second arrived over that
    // many seconds, i.e. when the peer went quiet, however long the whole transfer takes.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, limits.readTimeout));
    // The whole transfer, however steadily a slow or endless peer trickles its bytes.
    if (limits.totalTimeout > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT, limits.totalTimeout);
    if (limits.maxBodyBytes > 0)
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
}

std::string describeFailure(CURLcode result, const char* errorBuffer) {
    std::string text = curl_easy_strerror(result);
    if (errorBuffer && errorBuffer[0] && text != errorBuffer) text += std::string(": ") + errorBuffer;
    return text;
}

bool hasHttpScheme(const std::string& url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

std::string urlForLog(const std::string& url) {
    std::string out = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = out.find("://");
    const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t hostEnd = std::min(out.find('/', hostStart), out.size());
    const size_t at = out.rfind('@', hostEnd - 1);
    if (at != std::string::npos && at >= hostStart && at < hostEnd) out.erase(hostStart, at + 1 - hostStart);
    return out;
}

// The thread starts last, once _multi is set. Without a multi handle no thread runs, and submit()
// cancels each transfer itself.
CurlWorker::CurlWorker(size_t maxActive) : _maxActive(std::max<size_t>(1, maxActive)) {
    initCurlOnce();
    _multi = curl_multi_init();
    if (!_multi) {
        logAt(LogLevel::Error, "Net: curl_multi_init failed; transfers will fail");
        return;
    }
    _thread = std::thread([this] { run(); });
}

CurlWorker::~CurlWorker() {
    stop();
    if (_multi) curl_multi_cleanup(_multi);
}

// The check and the push share one lock, so an entry is either seen by run() or cancelled here.
// cancelled() runs after the lock is released.
void CurlWorker::submit(std::unique_ptr<Transfer> transfer, bool immediate) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_stopping && _multi) {
            _incoming.push_back({std::move(transfer), immediate});
            curl_multi_wakeup(_multi);
            return;
        }
    }
    transfer->cancelled();
}

// The flag is set before the wake-up so that a worker leaving curl_multi_poll finds it. A second
// call finds the thread no longer joinable.
void CurlWorker::stop() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    if (_multi) curl_multi_wakeup(_multi);
    if (_thread.joinable()) _thread.join();
}

// Failures before the transfer runs are reported through finish() at once, with a null handle if
// none could be made. On success _running owns the transfer, and the handle is freed by
// collectFinished() or at the end of run().
void CurlWorker::start(std::unique_ptr<Transfer> transfer) {
    CURL* easy = curl_easy_init();
    if (!easy) {
        transfer->finish(nullptr, CURLE_OUT_OF_MEMORY);
        return;
    }
    if (!transfer->begin(easy)) {
        transfer->finish(easy, CURLE_FAILED_INIT);
        curl_easy_cleanup(easy);
        return;
    }
    if (curl_multi_add_handle(_multi, easy) != CURLM_OK) {
        transfer->finish(easy, CURLE_FAILED_INIT);
        curl_easy_cleanup(easy);
        return;
    }
    _running.push_back({easy, std::move(transfer)});
}

bool CurlWorker::collectFinished() {
    bool any = false;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;  // read before the handle is removed
        auto it = std::find_if(_running.begin(), _running.end(), [&](const Running& r) { return r.easy == easy; });
        curl_multi_remove_handle(_multi, easy);
        if (it != _running.end()) {
            // Taken out of _running before finish(), which still gets a live easy handle to query.
            std::unique_ptr<Transfer> transfer = std::move(it->transfer);
            _running.erase(it);
            transfer->finish(easy, result);
        }
        curl_easy_cleanup(easy);
        any = true;
    }
    return any;
}

void CurlWorker::run() {
    for (;;) {
        std::vector<Entry> incoming;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_stopping) break;
            incoming.swap(_incoming);
        }
        for (Entry& entry : incoming) {
            if (entry.immediate) start(std::move(entry.transfer));
            else _waiting.push_back(std::move(entry.transfer));
        }
        // Immediate transfers bypass the limit but count towards it: with _maxActive 2 and three
        // running, a waiting one starts only when a single one is left.
        while (_running.size() < _maxActive && !_waiting.empty()) {
            std::unique_ptr<Transfer> next = std::move(_waiting.front());
            _waiting.pop_front();
            start(std::move(next));
        }

        int stillRunning = 0;
        curl_multi_perform(_multi, &stillRunning);
        if (collectFinished() && !_waiting.empty()) continue;  // a slot came free: fill it first
        // A wake-up sent just before this call isn't lost: curl makes the next poll return at
        // once.
        curl_multi_poll(_multi, nullptr, 0, kPollMilliseconds, nullptr);
    }

    // Stopping: nothing finishes any more; every transfer is cancelled here, on the worker.
    for (Running& r : _running) {
        curl_multi_remove_handle(_multi, r.easy);
        r.transfer->cancelled();
        curl_easy_cleanup(r.easy);
    }
    _running.clear();
    for (auto& t : _waiting) t->cancelled();
    _waiting.clear();
    // submit() refuses entries once _stopping is set, so nothing can arrive after this last swap.
    std::vector<Entry> incoming;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        incoming.swap(_incoming);
    }
    for (Entry& entry : incoming) entry.transfer->cancelled();
}

}  // namespace engine::net::detail
