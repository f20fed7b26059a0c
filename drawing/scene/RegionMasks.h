#pragma once
// The full-resolution masks of a picture's regions, for the hit test's final word: one byte of
// coverage (the alpha of the region frame) per pixel of each frame's trimmed rectangle, read once
// from the picture's atlas image when the page opens (about a quarter of the atlas's bytes).
// Coordinates are pixels of a frame's untrimmed image measured from its centre, x right, y up:
// the space in which a region sprite, anchored at its centre, is drawn. Main thread (it reads sprite frames).
#include <cstdint>
#include <string>
#include <vector>

class RegionMasks {
public:
    // Reads the frames `frameNames` (region 0 first) of the sprite-frame cache from the atlas
    // image `atlasImage` (a name for FileUtils). False, with a log line, when the image cannot be
    // read or does not match the frames' texture; the masks are then empty.
    bool load(const std::string& atlasImage, const std::vector<std::string>& frameNames);
    void clear() { _masks.clear(); }
    size_t size() const { return _masks.size(); }

    // True when region `region`'s frame covers the pixel containing the point (dx, dy) from the
    // centre of its untrimmed image; false outside the trimmed rectangle or for an unknown region.
    bool covers(size_t region, float dx, float dy) const;

private:
    struct Mask {
        float left = 0, bottom = 0;   // the trimmed rectangle from the untrimmed image's centre, y up
        int width = 0, height = 0;
        std::vector<uint8_t> alpha;   // width × height, top row first
    };
    std::vector<Mask> _masks;
};
