#pragma once
// The sound effects a recording audio backend was asked to play, in order, each by its file name
// without folder or extension ("sounds/click.wav" is "click").
#include <string>
#include <vector>

#include "engine/audio/recording/RecordingBackend.h"

namespace testing_support {

inline std::vector<std::string> effectsPlayed(const engine::RecordingBackend& audio) {
    std::vector<std::string> names;
    for (const auto& call : audio.getCalls(engine::AudioOp::Play)) {
        std::string name = call.file.substr(call.file.find_last_of('/') + 1);
        names.push_back(name.substr(0, name.find_last_of('.')));
    }
    return names;
}

}  // namespace testing_support
