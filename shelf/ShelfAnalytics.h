#pragma once
// ShelfAnalytics: what the child does with the shelf (badge shown and tapped, shelf opened, an app
// tapped), posted as a JSON array of events to the analytics endpoint the shelf metadata names
// ("al_endpoint"). Events wait in memory until the endpoint accepts them with a 200; nothing is
// stored on disk. Without an endpoint an event is dropped.
//
// Each event is an object whose keys are written in ascending order: "apps_order" (one
// [bundle identifier, installed 1/0] pair per listed app), "country_code", "device", "source",
// "store", "target", "timestamp" (milliseconds since 1970, UTC), "type".
//
// Posting: one post is on its way at a time; an event logged meanwhile is sent once that post has
// ended. A 200 removes from the queue exactly the events that were in its body, so events queued
// while it was on its way are kept. The queue keeps at most the newest kMaxQueuedEvents.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include <nlohmann/json.hpp>

class ShelfAnalytics {
public:
    static constexpr size_t kMaxQueuedEvents = 100;
    static constexpr int kTimeoutSeconds = 20;   // connect and whole post

    static ShelfAnalytics& getInstance();   // made on first use, destroyed at exit

    void init();   // source, store and device (called when the shelf data has loaded)
    static void logEvent(const std::string& type, const std::string& target);
    void logEventImpl(const std::string& type, const std::string& target);
    nlohmann::json getAppsOrder() const;   // the "apps_order" array
    void sendEvents();

    // For tests: the queue and whether a post is on its way; reset forgets both.
    const std::deque<nlohmann::json>& getEvents() const { return _events; }
    bool isPosting() const { return _posting; }
    void reset();

private:
    ShelfAnalytics() = default;
    void _onPostCompleted(uint64_t lastSentId, long responseCode);

    std::deque<nlohmann::json> _events;
    std::string _source;
    std::string _store;
    std::string _device;

    std::deque<uint64_t> _eventIds;   // one per queued event, increasing
    uint64_t _nextId = 1;
    bool _posting = false;
    bool _sendAgain = false;          // an event came while posting
    uint64_t _generation = 0;         // reset() makes completions of older posts stale
};
