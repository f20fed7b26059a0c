#pragma once
// Plays animations of one SkeletonData on numbered tracks and fires their events.
//
// Each track plays one entry at a time; `apply` poses a skeleton from the setup pose, then every
// track in ascending order, so a higher track overrides the values a lower one keys. A new
// animation replaces the old one at once (no cross-fade). With no track playing, `apply` leaves the
// setup pose.
//
// Time: `update(dt)` (seconds) moves every track on. An event fires exactly once each time the
// track's time reaches it: an event at 0 fires in the first update after the entry starts (even
// with dt 0), an event at the very end fires when the time reaches the end, and a looping entry
// fires its events again in every loop, however many loops one large dt spans (at most
// kMaxLoopsPerUpdate loops per update are walked; that is far beyond any frame). Events go to the
// listener after all tracks moved, in track order and then time order. The listener may set or
// clear tracks (the rest of that update's events of a track that was set or cleared are dropped) but must not destroy this AnimationState
// nor call its update.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fx/Skeleton.h"
#include "engine/fx/SkeletonData.h"

namespace engine::skel {

class TrackEntry {
public:
    const std::string& getAnimationName() const { return _animation->name; }
    int getTrackIndex() const { return _track; }
    bool getLoop() const { return _loop; }
    float getDuration() const { return _animation->duration; }
    double getTrackTime() const { return _time; }  // seconds since the entry started
    float getAnimationTime() const;                // where in the animation it is (0..duration)
    bool isComplete() const;                       // a non-looping entry that reached its end

private:
    friend class AnimationState;
    std::shared_ptr<const SkeletonData> _data;  // keeps _animation alive
    const Animation* _animation = nullptr;
    int _track = 0;
    bool _loop = false;
    bool _started = false;       // has had its first update (which fires events at time 0)
    double _time = 0;
    double _startAfter = 0;      // queued entries: the previous entry's time at which this starts
    std::shared_ptr<TrackEntry> _next;
};

class AnimationState {
public:
    static constexpr int kMaxTracks = 32;
    static constexpr long kMaxLoopsPerUpdate = 10000;
    using EventListener = std::function<void(int trackIndex, const std::string& eventName,
                                             const std::string& eventString)>;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Plays `name` on `track` from its start, replacing what the track played (and its queue).
    // Null with a "Skeleton: " log line for an unknown animation or a track outside 0..kMaxTracks-1.
    std::shared_ptr<TrackEntry> setAnimation(int track, std::string_view name, bool loop);
    // Queues `name` after the last entry of `track`: it starts `delay` seconds after that entry
    // started, or, for delay <= 0, when that entry ends (a looping one: at the end of the loop
    // running then) plus delay. On an empty track it is setAnimation (delay ignored).
    std::shared_ptr<TrackEntry> addAnimation(int track, std::string_view name, bool loop, float delay = 0);
    void clearTrack(int track);
    void clearTracks();
    std::shared_ptr<TrackEntry> getCurrent(int track) const;  // null when the track is empty

    void update(float dt);
    void apply(Skeleton& skeleton) const;

    void setEventListener(EventListener listener) { _listener = std::move(listener); }

private:
    struct Fired {
        int track;
        unsigned generation;  // the track's generation when collected; a change drops the event
        const EventKey* key;
    };

    std::shared_ptr<TrackEntry> makeEntry(int track, std::string_view name, bool loop) const;
    void advance(TrackEntry& entry, double to, bool endsAtTo);
    void collect(TrackEntry& entry, double from, double to, bool includeFrom, bool endsAtTo);

    std::shared_ptr<const SkeletonData> _data;
    std::array<std::shared_ptr<TrackEntry>, kMaxTracks> _tracks;
    std::array<unsigned, kMaxTracks> _generations{};  // bumped by every set or clear of a track
    std::vector<Fired> _fired;  // scratch, reused every update
    EventListener _listener;
};

}  // namespace engine::skel
