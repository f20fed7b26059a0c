#include "engine/fx/AnimationState.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine::skel {

float TrackEntry::getAnimationTime() const {
    const double d = _animation->duration;
    if (_time <= 0) return 0;
    if (!_loop || d <= 0) return static_cast<float>(std::min(_time, d));
    return static_cast<float>(std::fmod(_time, d));
}

bool TrackEntry::isComplete() const { return !_loop && _time >= _animation->duration; }

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    _fired.reserve(16);
}

std::shared_ptr<TrackEntry> AnimationState::makeEntry(int track, std::string_view name, bool loop) const {
    if (track < 0 || track >= kMaxTracks) {
        logAt(LogLevel::Warning, "Skeleton: track %d is outside 0..%d", track, kMaxTracks - 1);
        return nullptr;
    }
    const Animation* animation = _data->findAnimation(name);
    if (!animation) {
        logAt(LogLevel::Warning, "Skeleton: no animation \"%.*s\"", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>();
    entry->_data = _data;
    entry->_animation = animation;
    entry->_track = track;
    entry->_loop = loop;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::setAnimation(int track, std::string_view name, bool loop) {
    auto entry = makeEntry(track, name, loop);
    if (!entry) return nullptr;
    _tracks[track] = entry;
    ++_generations[track];
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::addAnimation(int track, std::string_view name, bool loop, float delay) {
    if (track >= 0 && track < kMaxTracks && _tracks[track]) {
        auto entry = makeEntry(track, name, loop);
        if (!entry) return nullptr;
        TrackEntry* last = _tracks[track].get();
        while (last->_next) last = last->_next.get();
        double start = delay;
        if (delay <= 0) {
            const double d = last->_animation->duration;
            if (d <= 0) start = last->_time + delay;
            else if (last->_loop) start = d * (1 + std::floor(last->_time / d)) + delay;
            else start = std::max(d, last->_time) + delay;
        }
        entry->_startAfter = std::max(start, 0.0);
        last->_next = entry;
        return entry;
    }
    return setAnimation(track, name, loop);
}

void AnimationState::clearTrack(int track) {
    if (track < 0 || track >= kMaxTracks) return;
    _tracks[track] = nullptr;
    ++_generations[track];
}

void AnimationState::clearTracks() {
    for (int t = 0; t < kMaxTracks; ++t) clearTrack(t);
}

std::shared_ptr<TrackEntry> AnimationState::getCurrent(int track) const {
    return track >= 0 && track < kMaxTracks ? _tracks[track] : nullptr;
}

// Events whose time on the entry's own clock lies in (from, to], or [from, to] for the first update.
// An entry that hands over to the next at `to` does not begin another loop there.
void AnimationState::collect(TrackEntry& entry, double from, double to, bool includeFrom, bool endsAtTo) {
    const Animation& a = *entry._animation;
    if (a.events.empty()) return;
    const double d = a.duration;
    auto inRange = [&](double t) { return (t > from || (includeFrom && t == from)) && t <= to; };
    if (!entry._loop || d <= 0) {
        for (const EventKey& e : a.events)
            if (inRange(e.time)) _fired.push_back({entry._track, _generations[entry._track], &e});
        return;
    }
    // Loop k runs over [k·d, (k+1)·d]; an event at time e of the animation happens at e + k·d.
    long first = static_cast<long>(std::floor(from / d)) - 1;
    if (first < 0) first = 0;
    long last = static_cast<long>(std::floor(to / d));
    if (endsAtTo && last > 0 && static_cast<double>(last) * d >= to) --last;
    if (last - first > kMaxLoopsPerUpdate) {
        logAt(LogLevel::Warning, "Skeleton: \"%s\" would loop %ld times in one update; events of the first %ld loops fired",
              a.name.c_str(), last - first, kMaxLoopsPerUpdate);
        last = first + kMaxLoopsPerUpdate;
    }
    for (long k = first; k <= last; ++k)
        for (const EventKey& e : a.events)
            if (inRange(e.time + static_cast<double>(k) * d))
                _fired.push_back({entry._track, _generations[entry._track], &e});
}

void AnimationState::advance(TrackEntry& entry, double to, bool endsAtTo) {
    collect(entry, entry._time, to, !entry._started, endsAtTo);
    entry._started = true;
    entry._time = to;
}

void AnimationState::update(float dt) {
    if (!(dt >= 0)) dt = 0;  // time never runs backwards (and NaN is no time)
    _fired.clear();
    for (auto& slot : _tracks) {
        if (!slot) continue;
        double target = slot->_time + dt;
        // Hand over to queued entries whose start the current one reaches in this step.
        while (slot->_next && target >= slot->_next->_startAfter) {
            const double overflow = target - slot->_next->_startAfter;
            advance(*slot, slot->_next->_startAfter, true);
            slot = slot->_next;  // the finished entry's reference goes; its queue moves up
            target = overflow;
        }
        advance(*slot, target, false);
    }
    if (!_listener || _fired.empty()) return;
    const EventListener listener = _listener;  // the listener may replace itself while it runs
    for (size_t i = 0; i < _fired.size(); ++i) {
        const Fired f = _fired[i];
        // An earlier event's listener may have set or cleared this track.
        if (_generations[f.track] != f.generation) continue;
        listener(f.track, _data->events[f.key->event].name, f.key->stringValue);
    }
}

void AnimationState::apply(Skeleton& skeleton) const {
    skeleton.setToSetupPose();
    for (const auto& entry : _tracks)
        if (entry) skeleton.applyAnimation(*entry->_animation, entry->getAnimationTime());
}

}  // namespace engine::skel
