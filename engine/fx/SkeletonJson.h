#pragma once
// Reads a skeleton from its JSON text (docs/skeleton-format.md) against its atlas.
//
// `scale` multiplies every length of the file (bone positions and lengths, attachment positions and
// sizes, translate keys), so a skeleton made for one resolution can be shown at another.
// A load error (malformed JSON, a wrong type, an unknown parent bone, slot, bone or event, a
// missing atlas region, keys out of time order...) throws std::runtime_error whose message names
// the source and the fault. Parts of the format that are not supported (other skins, attachment
// types other than regions, other timeline types) are skipped with a "Skeleton: " log line.
#include <memory>
#include <string_view>

#include "engine/fx/SkeletonAtlas.h"
#include "engine/fx/SkeletonData.h"

namespace engine::skel {

class SkeletonJson {
public:
    static std::shared_ptr<const SkeletonData> read(std::string_view jsonText, const Atlas& atlas, float scale,
                                                    std::string_view sourceName);
};

}  // namespace engine::skel
