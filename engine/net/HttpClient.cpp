/*
 * Sends HTTP requests with libcurl on a worker thread and delivers their results on the main
 * thread. Sending copies the request, enters a response in a main-thread table under a fresh id,
 * and submits a transfer that carries the copy, the id and a weak reference to that table. The
 * worker drives the transfer, which collects headers and body in its own buffers and then posts
 * its outcome to the main thread. There the id leads back to the response, which is taken out of
 * the table, filled in and passed to the request's callback.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/net/MainThread.h"
#include "engine/net/detail/CurlWorker.h"

namespace engine::net {
namespace {

// Main-thread side of the client: the responses waiting for their completion. Only the client
// owns it; completions on their way hold a weak reference and find it gone after destroyInstance.
struct PendingTable {
    HttpClient* client = nullptr;
    // Ids are not reused within a table. A new client counts from 1 again, but an old completion
    // cannot match its entries, because it refers to the old table.
    uint64_t nextId = 1;
    std::unordered_map<uint64_t, RefPtr<HttpResponse>> responses;
};

// Result of one transfer on its way to the main thread. On failure only the error text is filled
// in: code stays -1 and both buffers stay empty.
struct Outcome {
    bool succeeded = false;
    long code = -1;
    std::vector<char> data;
    std::vector<char> header;
    std::string error;
};

const char* methodName(HttpRequest::Type type) {
    switch (type) {
        case HttpRequest::Type::GET: return "GET";
        case HttpRequest::Type::POST: return "POST";
        case HttpRequest::Type::PUT: return "PUT";
        case HttpRequest::Type::DEL: return "DELETE";
    }
    return "GET";
}

// Everything the worker needs, copied from the request on the main thread: the worker never
// touches the reference-counted request or response.
struct RequestCopy {
    std::string url;
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::vector<std::string> headers;
    std::vector<char> body;
    detail::TransferLimits limits;
};

// One transfer, created on the main thread and then run by the worker. libcurl is given raw
// pointers to this object, its header list and its body, so it must not move or die while the
// handle still uses them.
class HttpTransfer final : public detail::Transfer {
public:
    HttpTransfer(uint64_t id, std::weak_ptr<PendingTable> table, RequestCopy request)
        : _id(id), _table(std::move(table)), _request(std::move(request)) {}
    ~HttpTransfer() override { curl_slist_free_all(_headerList); }

    // Returning false leaves the reason in _refusal, which finish() prefers to the libcurl result.
    bool begin(CURL* easy) override {
        if (!detail::hasHttpScheme(_request.url)) {
            _refusal = "only http:// and https:// URLs are accepted";
            return false;
        }
        detail::applyCommonOptions(easy, _request.limits, _errorBuffer);
        curl_easy_setopt(easy, CURLOPT_URL, _request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);

        // An empty vector may return a null data pointer, and null POSTFIELDS makes libcurl fetch
        // the body through its read callback. A pointer to an empty string with size 0 sends an
        // empty body instead.
        static const char kEmpty[] = "";
        const char* body = _request.body.empty() ? kEmpty : _request.body.data();
        switch (_request.type) {
            case HttpRequest::Type::GET: curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L); break;
            // CUSTOMREQUEST changes only the method word, so PUT falls through to set up its body
            // exactly as POST does.
            case HttpRequest::Type::PUT: curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT"); [[fallthrough]];
            case HttpRequest::Type::POST:
                // The body stays in this transfer until the handle is cleaned up.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.body.size()));
                // With the size set explicitly, libcurl does not look for a terminating zero, so
                // binary bodies go out whole.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body);
                break;
            case HttpRequest::Type::DEL: curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
        }
        for (const std::string& line : _request.headers) _headerList = curl_slist_append(_headerList, line.c_str());
        // No "Expect: 100-continue" round trip before larger bodies.
        _headerList = curl_slist_append(_headerList, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, _headerList);
        return true;
    }

    // Success depends on CURLE_OK alone: there is no test of the HTTP status here, which is passed
    // on in code for the callback to judge.
    void finish(CURL* easy, CURLcode result) override {
        auto outcome = std::make_shared<Outcome>();
        if (result == CURLE_OK && easy) {
            outcome->succeeded = true;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &outcome->code);
            outcome->data = std::move(_body);
            outcome->header = std::move(_header);
        } else {
            // Our own reasons come first, since an oversized body would otherwise be reported as a
            // mere write error.
            if (!_refusal.empty()) outcome->error = _refusal;
            else if (_overLimit) outcome->error = "response body larger than " + std::to_string(_request.limits.maxBodyBytes) + " bytes";
            else outcome->error = detail::describeFailure(result, _errorBuffer);
            logAt(LogLevel::Warning, "HttpClient: %s %s failed: %s", methodName(_request.type),
                  detail::urlForLog(_request.url).c_str(), outcome->error.c_str());
        }
        // The lambda captures no pointer to this transfer, so it does not depend on the transfer
        // still existing when it runs. The outcome is shared, so copying the lambda does not copy
        // the body.
        postToMainThread([table = _table, id = _id, outcome] {
            std::shared_ptr<PendingTable> pending = table.lock();
            if (!pending) return;  // the client was destroyed meanwhile
            auto it = pending->responses.find(id);
            if (it == pending->responses.end()) return;
            // The entry leaves the table before the callback runs, so the callback may send more
            // requests or destroy the client without disturbing it. The local reference keeps the
            // response alive until the callback returns.
            RefPtr<HttpResponse> response = std::move(it->second);
            pending->responses.erase(it);
            response->setResult(outcome->succeeded, outcome->code, std::move(outcome->data),
                                std::move(outcome->header), std::move(outcome->error));
            // A copy: the callback may replace the request's callback while it runs.
            HttpRequest::ResponseCallback callback = response->getHttpRequest()->getResponseCallback();
            if (callback) callback(pending->client, response.get());
        });
    }

private:
    // Checks the limit before storing a chunk. With a limit of 1000 and 900 bytes held, a chunk of
    // 100 is accepted, while one of 200 would make 1100 and stops the transfer with none of it
    // stored.
    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<HttpTransfer*>(self);
        const size_t n = size * count;
        const int64_t limit = t->_request.limits.maxBodyBytes;
        if (limit > 0 && static_cast<int64_t>(t->_body.size() + n) > limit) {
            t->_overLimit = true;
            return 0;  // fails the transfer with CURLE_WRITE_ERROR
        }
        t->_body.insert(t->_body.end(), data, data + n);
        return n;
    }

    // After a 301 followed by a 200, only the header block of the 200 remains, status line
    // included.
    static size_t onHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<HttpTransfer*>(self);
        const size_t n = size * count;
        // A status line starts the headers of a new response (after a redirect or a 100).
        if (std::string_view(data, n).starts_with("HTTP/")) t->_header.clear();
        t->_header.insert(t->_header.end(), data, data + n);
        return n;
    }

    const uint64_t _id;
    const std::weak_ptr<PendingTable> _table;
    const RequestCopy _request;
    curl_slist* _headerList = nullptr;
    char _errorBuffer[CURL_ERROR_SIZE] = {};
    std::vector<char> _body;
    std::vector<char> _header;
    bool _overLimit = false;
    std::string _refusal;  // why begin() refused the request
};

HttpClient* s_instance = nullptr;

}  // namespace

struct HttpClient::Impl {
    int connectTimeout = 30;
    int readTimeout = 60;
    int totalTimeout = 0;
    int64_t maxResponseSize = kDefaultMaxResponseSize;
    std::shared_ptr<PendingTable> table = std::make_shared<PendingTable>();
    detail::CurlWorker worker{kMaxParallel};  // declared last: stopped before the table goes
};

HttpClient* HttpClient::getInstance() {
    if (!s_instance) s_instance = new HttpClient();
    return s_instance;
}

// The pointer is cleared before the deletion, so code run by the destructor that calls
// getInstance() gets a new client, not the dying one. Without an instance this does nothing.
void HttpClient::destroyInstance() {
    HttpClient* instance = std::exchange(s_instance, nullptr);
    delete instance;
}

HttpClient::HttpClient() : _impl(std::make_unique<Impl>()) { _impl->table->client = this; }

HttpClient::~HttpClient() {
    _impl->worker.stop();  // cancels and joins; nothing touches the table from the worker
    // When a callback destroys the client, the completion running it still holds the table. The
    // entries are therefore released explicitly, not left to the table's own destruction.
    _impl->table->client = nullptr;
    _impl->table->responses.clear();  // releases requests and responses here, on the main thread
}

void HttpClient::send(HttpRequest* request) { enqueue(request, false); }
void HttpClient::sendImmediate(HttpRequest* request) { enqueue(request, true); }

void HttpClient::enqueue(HttpRequest* request, bool immediate) {
    if (!request) {
        logAt(LogLevel::Warning, "HttpClient: send without a request ignored");
        return;
    }
    RequestCopy copy;
    copy.url = request->getUrl();
    copy.type = request->getRequestType();
    for (const std::string& line : request->getHeaders()) {
        // A line break inside a line would start another header line in the request sent.
        if (line.find_first_of("\r\n") != std::string::npos) {
            logAt(LogLevel::Warning, "HttpClient: header line with a line break dropped (%s)",
                  detail::urlForLog(copy.url).c_str());
            continue;
        }
        copy.headers.push_back(line);
    }
    if (copy.type == HttpRequest::Type::POST || copy.type == HttpRequest::Type::PUT)
        copy.body = request->getRequestData();
    // A value of zero or less falls back to the client's: with 30 set there, a request's 5 gives 5
    // and its 0 gives 30. For the total time-out this means that a request cannot lift a limit set
    // on the client.
    copy.limits.connectTimeout = request->getTimeoutForConnect() > 0 ? request->getTimeoutForConnect() : _impl->connectTimeout;
    copy.limits.readTimeout = request->getTimeoutForRead() > 0 ? request->getTimeoutForRead() : _impl->readTimeout;
    copy.limits.totalTimeout = request->getTimeoutForTotal() > 0 ? request->getTimeoutForTotal() : _impl->totalTimeout;
    copy.limits.maxBodyBytes = request->getMaxResponseSize() > 0 ? request->getMaxResponseSize() : _impl->maxResponseSize;

    const uint64_t id = _impl->table->nextId++;
    // Entered before the transfer is submitted, so that its completion finds the entry.
    _impl->table->responses.emplace(id, makeRef<HttpResponse>(request));
    _impl->worker.submit(std::make_unique<HttpTransfer>(id, _impl->table, std::move(copy)), immediate);
}

void HttpClient::setTimeoutForConnect(int seconds) { _impl->connectTimeout = std::max(1, seconds); }
int HttpClient::getTimeoutForConnect() const { return _impl->connectTimeout; }
void HttpClient::setTimeoutForRead(int seconds) { _impl->readTimeout = std::max(1, seconds); }
int HttpClient::getTimeoutForRead() const { return _impl->readTimeout; }
void HttpClient::setTimeoutForTotal(int seconds) { _impl->totalTimeout = std::max(0, seconds); }
int HttpClient::getTimeoutForTotal() const { return _impl->totalTimeout; }
// The minimum of 1 matters because onBody treats a limit of 0 as no limit at all.
void HttpClient::setMaxResponseSize(int64_t bytes) { _impl->maxResponseSize = std::max<int64_t>(1, bytes); }
int64_t HttpClient::getMaxResponseSize() const { return _impl->maxResponseSize; }

}  // namespace engine::net
