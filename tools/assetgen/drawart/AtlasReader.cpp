/*
 * Turns PNG files and sprite-frame atlases back into surfaces. The constructor parses the plist,
 * copies its frames into a map by name and then loads the texture, and `image` later cuts single
 * frames out of that texture. Failures are not thrown: they come back as an invalid surface, an
 * empty list or a stored error text.
 */
#include "tools/assetgen/drawart/AtlasReader.h"

#include "tools/assetgen/Atlas.h"
#include "tools/assetgen/CairoPixels.h"
#include "tools/assetgen/PngReader.h"
#include "tools/assetgen/sounds/GeneratorSupport.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace assetgen::drawart {

Surface loadPng(const fs::path& path) {
    std::string error;
    const RgbaImage rgba = readPngFile(path, &error);
    if (rgba.empty()) {
        std::fprintf(stderr, "assetgen: drawing art: cannot read %s: %s\n", path.c_str(), error.c_str());
        return {};
    }
    Surface s(rgba.width, rgba.height);
    // The decoded image has straight alpha while the surface holds premultiplied pixels, so each
    // row is converted as it is copied.
    for (int y = 0; y < s.height(); ++y) premultipliedRow(rgba.at(0, y), rgba.width, s.row(y));
    // Cairo must be told when pixels were written directly, without its drawing calls.
    s.markDirty();
    return s;
}

namespace {

// The atlas index of a plist file; false (and why) when it cannot be read or parsed.
bool readIndex(const fs::path& plist, AtlasIndex& index, std::string& error) {
    const auto text = readWholeFile(plist);
    if (!text) {
        error = "cannot read " + plist.string();
        return false;
    }
    if (!parseAtlas(*text, index, error)) {
        // Keeps the parser's own reason at the end of the message.
        error = "cannot parse " + plist.string() + ": " + error;
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> atlasFrameNames(const fs::path& plist) {
    std::vector<std::string> names;
    AtlasIndex index;
    std::string error;
    // The error text is dropped here, so a caller cannot tell an unreadable atlas from one without
    // frames.
    if (!readIndex(plist, index, error)) return names;
    for (auto& e : index.frames) names.push_back(std::move(e.name));
    return names;
}

AtlasReader::AtlasReader(const fs::path& plist) {
    AtlasIndex index;
    if (!readIndex(plist, index, _error)) return;
    for (const AtlasEntry& e : index.frames) {
        // If a name occurs twice, the later entry overwrites the earlier one.
        FrameRecord& f = _frames[e.name];
        f.x = e.frame.x; f.y = e.frame.y;
        f.w = e.frame.width; f.h = e.frame.height;
        f.offsetX = e.offsetX; f.offsetY = e.offsetY;
        f.rotated = e.rotated;
        f.sx = e.sourceColorRect.x; f.sy = e.sourceColorRect.y;
        f.sw = e.sourceColorRect.width; f.sh = e.sourceColorRect.height;
        f.sourceW = e.sourceWidth; f.sourceH = e.sourceHeight;
    }
    _textureFileName = index.textureFileName;
    _declaredW = index.width;
    _declaredH = index.height;
    // The texture name is taken relative to the plist's own folder.
    _texture = loadPng(plist.parent_path() / _textureFileName);
    if (!_texture.valid()) {
        _error = "cannot load the texture " + _textureFileName;
        return;
    }
    // Set last, so it is true only when both plist and texture loaded. After a texture failure the
    // frames and declared size are still filled in.
    _ok = true;
}

Surface AtlasReader::image(const std::string& name) const {
    const auto it = _frames.find(name);
    if (it == _frames.end() || !_texture.valid()) return {};
    const FrameRecord& f = it->second;
    // These bounds guard the raw row copy below: the frame must lie within the texture, and its
    // place within the source image. Rotated frames are refused, as the copy does not turn pixels.
    const bool inside = f.x >= 0 && f.y >= 0 && f.w > 0 && f.h > 0 && f.x + f.w <= _texture.width() &&
                        f.y + f.h <= _texture.height() && f.sx >= 0 && f.sy >= 0 && f.sx + f.w <= f.sourceW &&
                        f.sy + f.h <= f.sourceH && !f.rotated;
    if (!inside) return {};
    Surface out(f.sourceW, f.sourceH);
    for (int j = 0; j < f.h; ++j) {
        const uint32_t* src = _texture.row(f.y + j) + f.x;
        uint32_t* dst = out.row(f.sy + j) + f.sx;
        // Four bytes a pixel. A 10 x 6 frame placed at (3, 2) of its source fills columns 3 to 12
        // of rows 2 to 7.
        std::memcpy(dst, src, static_cast<size_t>(f.w) * 4);
    }
    out.markDirty();
    return out;
}

}  // namespace assetgen::drawart
