#pragma once
// The answer to one HttpRequest, handed to its callback on the main thread.
//
// isSucceed() says that the transfer completed: an HTTP answer arrived whole, whatever its status
// code (a 404 or a 500 with its body is "succeeded"; callers check getResponseCode()). When the
// transfer failed (no connection, time-out, refused scheme or redirect, too many redirects, body
// over the size limit, cut connection, TLS failure, cancelled) isSucceed() is false, the response
// code is -1, data and headers are empty and getErrorBuffer() says why.
// After redirects, code, headers and body are those of the last response.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpRequest.h"

namespace engine::net {

class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request) : _request(request) {}

    HttpRequest* getHttpRequest() const { return _request.get(); }    // kept alive by the response
    bool isSucceed() const { return _succeeded; }
    long getResponseCode() const { return _responseCode; }            // HTTP status, -1 on failure
    const std::vector<char>& getResponseData() const { return _data; }  // body bytes as received
    // Raw header block of the last response: its status line and "Name: value" lines with CRLF.
    const std::vector<char>& getResponseHeader() const { return _header; }
    // Value of the first header of that name (case-insensitive), trimmed; empty when absent.
    std::string getResponseHeaderValue(std::string_view name) const;
    const std::string& getErrorBuffer() const { return _error; }      // empty on success

    // Filled by HttpClient on the main thread before the callback runs (tests of callers may fill
    // one by hand).
    void setResult(bool succeeded, long code, std::vector<char> data, std::vector<char> header,
                   std::string error);

private:
    RefPtr<HttpRequest> _request;
    bool _succeeded = false;
    long _responseCode = -1;
    std::vector<char> _data;
    std::vector<char> _header;
    std::string _error;
};

}  // namespace engine::net
