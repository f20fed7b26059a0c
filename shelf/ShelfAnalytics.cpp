/*
 * Queues shelf events in memory and posts the whole queue as one JSON array. logEvent builds an
 * event from the current shelf state and calls sendEvents, which starts a post unless one is
 * running; _onPostCompleted then removes the accepted events and sends again if more came in
 * meanwhile. The events and their numbers sit in two deques that run in step and must be pushed
 * and popped together.
 */
#include "shelf/ShelfAnalytics.h"

#include <chrono>

#include "app/BuildSettings.h"
#include "app/layout/ScreenMetrics.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpClient.h"
#include "shelf/Shelf.h"
#include "shelf/ShelfData.h"

using engine::net::HttpClient;
using engine::net::HttpRequest;
using engine::net::HttpResponse;

ShelfAnalytics& ShelfAnalytics::getInstance() {
    static ShelfAnalytics instance;
    return instance;
}

void ShelfAnalytics::init() {
    _source = BuildSettings::kBundleIdentifier;
    _store = "android";
    _device = isTablet() ? "tablet" : "phone";
}

void ShelfAnalytics::logEvent(const std::string& type, const std::string& target) {
    getInstance().logEventImpl(type, target);
}

nlohmann::json ShelfAnalytics::getAppsOrder() const {
    nlohmann::json order = nlohmann::json::array();
    for (const ShelfApp& app : Shelf::getInstance()->getData()->getApps())
        order.push_back(nlohmann::json::array({app.bundleId, app.installed ? 1 : 0}));
    return order;
}

void ShelfAnalytics::logEventImpl(const std::string& type, const std::string& target) {
    if (Shelf::getInstance()->getData()->getAnalyticsUrl().empty()) return;
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    nlohmann::json event = nlohmann::json::object();
    // nlohmann::json keeps object keys sorted, so the order of these assignments does not show in
    // the body.
    event["source"] = _source;
    event["store"] = _store;
    event["country_code"] = Shelf::getInstance()->getCountryCode();
    event["device"] = _device;
    event["type"] = type;
    event["target"] = target;
    event["timestamp"] = static_cast<int64_t>(micros / 1000);
    event["apps_order"] = getAppsOrder();
    _events.push_back(std::move(event));
    _eventIds.push_back(_nextId++);
    // Event 101 pushes out the oldest one. This can happen during a post, so the queue may no
    // longer begin with the first event of that post.
    while (_events.size() > kMaxQueuedEvents) {
        _events.pop_front();
        _eventIds.pop_front();
    }
    sendEvents();
}

void ShelfAnalytics::sendEvents() {
    const std::string url = Shelf::getInstance()->getData()->getAnalyticsUrl();
    if (url.empty() || _events.empty()) return;
    if (_posting) {
        _sendAgain = true;
        return;
    }
    nlohmann::json body = nlohmann::json::array();
    for (const nlohmann::json& event : _events) body.push_back(event);
    // Compact, with non-ASCII characters as UTF-8; invalid UTF-8 from outside is replaced, not thrown.
    const std::string text = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    auto request = engine::makeRef<HttpRequest>();
    request->setUrl(url);
    request->setRequestType(HttpRequest::Type::POST);
    request->setHeaders({"Content-Type: application/json"});
    request->setRequestData(text);
    request->setTimeoutForConnect(kTimeoutSeconds);
    request->setTimeoutForTotal(kTimeoutSeconds);
    request->setMaxResponseSize(int64_t{64} * 1024);
    // A post is remembered by its last number, not by a count. If it carries events 1 to 3 and
    // event 4 arrives meanwhile, a 200 removes 1 to 3 and keeps 4, even when the size limit has
    // already dropped 1.
    const uint64_t lastSentId = _eventIds.back();
    const uint64_t generation = _generation;
    request->setResponseCallback([lastSentId, generation](HttpClient*, HttpResponse* response) {
        ShelfAnalytics& self = getInstance();
        // A post started before reset must not touch the queue or the flags that came after it.
        if (generation != self._generation) return;
        // A failed transfer is passed on as -1, which is not 200, so its events stay queued.
        self._onPostCompleted(lastSentId, response && response->isSucceed() ? response->getResponseCode() : -1);
    });
    _posting = true;
    _sendAgain = false;
    HttpClient::getInstance()->send(request.get());
}

void ShelfAnalytics::_onPostCompleted(uint64_t lastSentId, long responseCode) {
    _posting = false;
    if (responseCode == 200) {
        while (!_eventIds.empty() && _eventIds.front() <= lastSentId) {
            _eventIds.pop_front();
            _events.pop_front();
        }
    }
    // Events logged while the post was on its way go now; after a failure they wait for the next
    // event as well, so an endpoint that is down costs one post per event, not a loop.
    if (_sendAgain) sendEvents();
}

void ShelfAnalytics::reset() {
    _events.clear();
    _eventIds.clear();
    _posting = false;
    _sendAgain = false;
    ++_generation;
}
