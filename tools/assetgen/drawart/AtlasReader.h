#pragma once
// Reads back a sprite-frame atlas written by writeAtlas (docs/atlas-format.md) and a PNG file, for
// the contact sheet (which assembles the overlay from what the game will load) and the tests. The
// parsing and decoding are the asset tool's own (parseAtlas, readPngFile); this adds the surfaces.
#include "tools/assetgen/Output.h"
#include "tools/assetgen/drawart/Surface.h"

#include <map>
#include <string>
#include <vector>

namespace assetgen::drawart {

// A PNG file as a premultiplied surface; an invalid surface (and a message) when it cannot be read.
Surface loadPng(const fs::path& path);

// The frame names of an atlas plist without loading its texture; empty when it cannot be read.
std::vector<std::string> atlasFrameNames(const fs::path& plist);

struct FrameRecord {
    int x = 0, y = 0, w = 0, h = 0;  // "frame"
    double offsetX = 0, offsetY = 0; // "offset"
    bool rotated = false;
    int sx = 0, sy = 0, sw = 0, sh = 0;  // "sourceColorRect"
    int sourceW = 0, sourceH = 0;        // "sourceSize"
};

class AtlasReader {
public:
    // Parses the plist and loads its texture; ok() tells whether both worked.
    explicit AtlasReader(const fs::path& plist);
    bool ok() const { return _ok; }
    const std::string& error() const { return _error; }

    const std::map<std::string, FrameRecord>& frames() const { return _frames; }
    const std::string& textureFileName() const { return _textureFileName; }
    int declaredWidth() const { return _declaredW; }    // metadata "size"
    int declaredHeight() const { return _declaredH; }
    const Surface& texture() const { return _texture; }

    // The untrimmed image of a frame (its pixels at their place in sourceSize); invalid if unknown.
    Surface image(const std::string& name) const;

private:
    bool _ok = false;
    std::string _error;
    std::map<std::string, FrameRecord> _frames;
    std::string _textureFileName;
    int _declaredW = 0, _declaredH = 0;
    Surface _texture;
};

}  // namespace assetgen::drawart
