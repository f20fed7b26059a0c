#pragma once
// One HTTP request for HttpClient: URL, method, header lines, body, tag and completion callback.
//
// Build it on the main thread, hand it to HttpClient::send and do not change it afterwards (the
// client copies what it sends when send is called). The client keeps the request alive until its
// callback has run on the main thread, so the caller may drop its own reference right after send:
//   auto request = engine::makeRef<engine::net::HttpRequest>();
//   request->setUrl("https://example.org/data.json");
//   request->setResponseCallback([](HttpClient*, HttpResponse* response) { ... });
//   engine::net::HttpClient::getInstance()->send(request);
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace engine::net {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    // DEL is HTTP DELETE (DELETE itself is a macro of <arpa/nameser_compat.h>, which httplib.h pulls in).
    enum class Type { GET, POST, PUT, DEL };
    // Runs on the main thread with the client and the response (never null; its request is this).
    using ResponseCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

    HttpRequest() = default;

    void setUrl(std::string url) { _url = std::move(url); }                 // http:// or https:// only
    const std::string& getUrl() const { return _url; }
    void setRequestType(Type type) { _type = type; }                        // default GET
    Type getRequestType() const { return _type; }
    // Header lines "Name: value"; a line holding CR or LF is dropped with a log line when sent.
    void setHeaders(std::vector<std::string> headers) { _headers = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return _headers; }
    // Body bytes sent with POST and PUT (ignored for GET and DELETE).
    void setRequestData(const char* data, size_t size) { _data.assign(data, data + size); }
    void setRequestData(std::string_view data) { _data.assign(data.begin(), data.end()); }
    const std::vector<char>& getRequestData() const { return _data; }
    void setTag(std::string tag) { _tag = std::move(tag); }                 // free text, empty by default
    const std::string& getTag() const { return _tag; }
    void setResponseCallback(ResponseCallback callback) { _callback = std::move(callback); }
    const ResponseCallback& getResponseCallback() const { return _callback; }

    // Per-request time-outs in seconds; 0 (the default) takes the client's (see HttpClient).
    void setTimeoutForConnect(int seconds) { _connectTimeout = seconds; }
    int getTimeoutForConnect() const { return _connectTimeout; }
    void setTimeoutForRead(int seconds) { _readTimeout = seconds; }
    int getTimeoutForRead() const { return _readTimeout; }
    // Longest time for the whole request, connection to last byte, in seconds; 0 (the default)
    // takes the client's (none unless set there).
    void setTimeoutForTotal(int seconds) { _totalTimeout = seconds; }
    int getTimeoutForTotal() const { return _totalTimeout; }
    // Largest accepted response body for this request in bytes; 0 (the default) takes the
    // client's. A smaller limit than the client's protects callers that expect small answers.
    void setMaxResponseSize(int64_t bytes) { _maxResponseSize = bytes; }
    int64_t getMaxResponseSize() const { return _maxResponseSize; }

private:
    std::string _url;
    Type _type = Type::GET;
    std::vector<std::string> _headers;
    std::vector<char> _data;
    std::string _tag;
    ResponseCallback _callback;
    int _connectTimeout = 0;
    int _readTimeout = 0;
    int _totalTimeout = 0;
    int64_t _maxResponseSize = 0;
};

}  // namespace engine::net
