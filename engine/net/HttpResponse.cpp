/*
 * Stores the outcome of a transfer and finds header values in the raw header block on request.
 * Each lookup scans the block afresh, so there is no parsed table to keep in step with
 * setResult().
 */
#include "engine/net/HttpResponse.h"

#include <cctype>
#include <utility>

namespace engine::net {
namespace {

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Narrows the view and copies nothing. The tail also loses '\r', which remains because lines are
// split at '\n' alone.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::string HttpResponse::getResponseHeaderValue(std::string_view name) const {
    std::string_view block(_header.data(), _header.size());
    while (!block.empty()) {
        const size_t end = block.find('\n');
        std::string_view line = block.substr(0, end);
        // A last line without '\n' is still examined: substr(0, npos) takes the rest, and the
        // empty block then ends the loop.
        block = end == std::string_view::npos ? std::string_view{} : block.substr(end + 1);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;  // the status line
        if (sameNameIgnoringCase(trimmed(line.substr(0, colon)), name))
            return std::string(trimmed(line.substr(colon + 1)));
    }
    return {};
}

void HttpResponse::setResult(bool succeeded, long code, std::vector<char> data, std::vector<char> header,
                             std::string error) {
    _succeeded = succeeded;
    _responseCode = code;
    _data = std::move(data);
    _header = std::move(header);
    _error = std::move(error);
}

}  // namespace engine::net
