#include "tools/assetgen/drawart/AtlasReader.h"

#include <png.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <vector>

namespace assetgen::drawart {

Surface loadPng(const fs::path& path) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        std::fprintf(stderr, "assetgen: drawing art: cannot read %s\n", path.c_str());
        return {};
    }
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "assetgen: drawing art: cannot decode %s\n", path.c_str());
        png_image_free(&img);
        return {};
    }
    Surface s(static_cast<int>(img.width), static_cast<int>(img.height));
    for (int y = 0; y < s.height(); ++y) {
        uint32_t* row = s.row(y);
        for (int x = 0; x < s.width(); ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * s.width() + x) * 4];
            const uint32_t a = p[3];
            const auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (mul(p[0]) << 16) | (mul(p[1]) << 8) | mul(p[2]);
        }
    }
    s.markDirty();
    return s;
}

namespace {

// "{{x,y},{w,h}}" or "{a,b}": every number in order.
std::vector<double> numbers(const char* text) {
    std::vector<double> out;
    const char* p = text;
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') {
            char* end = nullptr;
            out.push_back(std::strtod(p, &end));
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

// The value node that follows <key>name</key> in a <dict>.
pugi::xml_node valueOf(const pugi::xml_node& dict, const char* name) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::strcmp(k.text().get(), name) == 0) return k.next_sibling();
    return {};
}

}  // namespace

std::vector<std::string> atlasFrameNames(const fs::path& plist) {
    std::vector<std::string> names;
    pugi::xml_document doc;
    if (!doc.load_file(plist.c_str())) return names;
    const pugi::xml_node frames = valueOf(doc.child("plist").child("dict"), "frames");
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) names.emplace_back(k.text().get());
    return names;
}

AtlasReader::AtlasReader(const fs::path& plist) {
    pugi::xml_document doc;
    const auto result = doc.load_file(plist.c_str());
    if (!result) {
        _error = "cannot parse " + plist.string() + ": " + result.description();
        return;
    }
    const pugi::xml_node root = doc.child("plist").child("dict");
    const pugi::xml_node frames = valueOf(root, "frames");
    const pugi::xml_node meta = valueOf(root, "metadata");
    if (!frames || !meta) {
        _error = "no frames or metadata in " + plist.string();
        return;
    }
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        const pugi::xml_node d = k.next_sibling("dict");
        FrameRecord f;
        const auto fr = numbers(valueOf(d, "frame").text().get());
        const auto off = numbers(valueOf(d, "offset").text().get());
        const auto src = numbers(valueOf(d, "sourceColorRect").text().get());
        const auto size = numbers(valueOf(d, "sourceSize").text().get());
        if (fr.size() != 4 || off.size() != 2 || src.size() != 4 || size.size() != 2) {
            _error = std::string("malformed frame ") + k.text().get();
            return;
        }
        f.x = static_cast<int>(fr[0]); f.y = static_cast<int>(fr[1]);
        f.w = static_cast<int>(fr[2]); f.h = static_cast<int>(fr[3]);
        f.offsetX = off[0]; f.offsetY = off[1];
        f.rotated = std::strcmp(valueOf(d, "rotated").name(), "true") == 0;
        f.sx = static_cast<int>(src[0]); f.sy = static_cast<int>(src[1]);
        f.sw = static_cast<int>(src[2]); f.sh = static_cast<int>(src[3]);
        f.sourceW = static_cast<int>(size[0]); f.sourceH = static_cast<int>(size[1]);
        _frames[k.text().get()] = f;
    }
    _textureFileName = valueOf(meta, "textureFileName").text().get();
    const auto tsize = numbers(valueOf(meta, "size").text().get());
    if (tsize.size() == 2) {
        _declaredW = static_cast<int>(tsize[0]);
        _declaredH = static_cast<int>(tsize[1]);
    }
    _texture = loadPng(plist.parent_path() / _textureFileName);
    if (!_texture.valid()) {
        _error = "cannot load the texture " + _textureFileName;
        return;
    }
    _ok = true;
}

Surface AtlasReader::image(const std::string& name) const {
    const auto it = _frames.find(name);
    if (it == _frames.end() || !_texture.valid()) return {};
    const FrameRecord& f = it->second;
    const bool inside = f.x >= 0 && f.y >= 0 && f.w > 0 && f.h > 0 && f.x + f.w <= _texture.width() &&
                        f.y + f.h <= _texture.height() && f.sx >= 0 && f.sy >= 0 && f.sx + f.w <= f.sourceW &&
                        f.sy + f.h <= f.sourceH && !f.rotated;
    if (!inside) return {};
    Surface out(f.sourceW, f.sourceH);
    for (int j = 0; j < f.h; ++j) {
        const uint32_t* src = _texture.row(f.y + j) + f.x;
        uint32_t* dst = out.row(f.sy + j) + f.sx;
        std::memcpy(dst, src, static_cast<size_t>(f.w) * 4);
    }
    out.markDirty();
    return out;
}

}  // namespace assetgen::drawart
