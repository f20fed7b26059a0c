/*
 * Turns an atlas plist into named sprite frames and keeps them until they are removed. The
 * addSpriteFramesWithFile overloads all end in load, which checks the document, settles on a
 * texture, then validates and stores the frames one by one. Two containers work together: _frames
 * maps a name to its frame and the path of its plist, and _loadedFiles holds the paths that load
 * may skip. Both use paths resolved by fullPath, so loading, querying and removing must resolve a
 * name the same way. Dropping even one frame also forgets its file, or a later load would skip the
 * file and leave the gap.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// The value element that follows <key>name</key> in a plist <dict>, or an empty node.
pugi::xml_node valueOf(pugi::xml_node dict, const char* name) {
    // A plist dict is a flat run of key and value siblings, so the value is the node right after
    // its key. The first of two equal keys wins, and an empty dict node simply has no keys, so
    // lookups can be nested without checks.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        if (std::string_view(key.child_value()) == name) return key.next_sibling();
    }
    return {};
}

// "{{1,2},{3,4}}" or "{1,2}": the numbers in order. False for anything else or a non-finite value.
bool parseNumbers(const char* text, size_t expected, float* out) {
    std::vector<float> values;
    const char* p = text;
    while (*p) {
        // Braces, commas and blanks only separate the numbers; the count check at the end tells a
        // point from a rectangle.
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        // strtof leaves end at p when no number starts there, and going on would loop forever. It
        // also reads "nan" and "inf", which would slip through the range comparisons in load.
        if (end == p || !std::isfinite(v)) return false;
        values.push_back(v);
        p = end;
    }
    if (values.size() != expected) return false;
    // The output is written only on success, so a caller's preset values survive a failure.
    std::copy(values.begin(), values.end(), out);
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // The slash stays: "ui/main.plist" gives "ui/", and a bare file name gives an empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string SpriteFrameCache::fullPath(const std::string& path) {
    if (!FileUtils::getInstance()->isFileExist(path)) return path;
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) { return load(plistPath, nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, Texture2D* texture) {
    // Null must stop here, because load takes a null texture to mean the one named in the plist.
    if (texture == nullptr) {
        logAt(LogLevel::Warning, "SpriteFrameCache: no texture for %s", plistPath.c_str());
        return false;
    }
    return load(plistPath, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, TextureForm form) {
    return load(plistPath, nullptr, form);
}

bool SpriteFrameCache::load(const std::string& plistPath, Texture2D* texture, TextureForm form) {
    const std::string path = fullPath(plistPath);
    // This comes before the texture and form are looked at, so loading the same file again with
    // another texture leaves the stored frames as they are.
    if (_loadedFiles.count(path)) return true;
    if (!FileUtils::getInstance()->isFileExist(path)) {
        logAt(LogLevel::Warning, "SpriteFrameCache: no file %s", plistPath.c_str());
        return false;
    }
    const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    if (!parsed) {
        logAt(LogLevel::Warning, "SpriteFrameCache: cannot read %s: %s", plistPath.c_str(), parsed.description());
        return false;
    }
    const pugi::xml_node root = doc.child("plist").child("dict");
    const pugi::xml_node frames = valueOf(root, "frames");
    const pugi::xml_node metadata = valueOf(root, "metadata");
    if (!root || std::string_view(frames.name()) != "dict") {
        logAt(LogLevel::Warning, "SpriteFrameCache: %s has no frames", plistPath.c_str());
        return false;
    }
    // A missing metadata dict or format key counts as format 2.
    const int format = valueOf(metadata, "format").text().as_int(2);
    if (format < 0 || format > 2) {
        logAt(LogLevel::Warning, "SpriteFrameCache: %s has format %d; only 0 to 2 are read", plistPath.c_str(), format);
        return false;
    }
    if (texture == nullptr) {
        const std::string name = valueOf(metadata, "textureFileName").child_value();
        if (name.empty()) {
            logAt(LogLevel::Warning, "SpriteFrameCache: %s names no texture", plistPath.c_str());
            return false;
        }
        // The name comes from the file: it may only name a texture inside the plist's folder.
        const std::string texturePath = FileUtils::joinConfined(folderOf(path), name);
        if (texturePath.empty()) {
            logAt(LogLevel::Warning, "SpriteFrameCache: %s names the texture \"%s\" outside its folder; not loaded",
                  plistPath.c_str(), name.c_str());
            return false;
        }
        texture = TextureCache::getInstance().addImage(texturePath, form);
        if (texture == nullptr) {
            logAt(LogLevel::Warning, "SpriteFrameCache: no texture %s for %s", name.c_str(), plistPath.c_str());
            return false;
        }
    }
    const float texW = float(texture->getPixelsWide()), texH = float(texture->getPixelsHigh());

    int added = 0;
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        const std::string name = key.child_value();
        const pugi::xml_node dict = key.next_sibling();
        float rect[4], offset[2] = {0, 0}, source[2];
        if (std::string_view(dict.name()) != "dict" || !parseNumbers(valueOf(dict, "frame").child_value(), 4, rect)) {
            logAt(LogLevel::Warning, "SpriteFrameCache: frame %s of %s has no valid rectangle", name.c_str(),
                  plistPath.c_str());
            continue;
        }
        const pugi::xml_node offsetNode = valueOf(dict, "offset");
        // An absent offset keeps the preset (0, 0), while one that is present but unreadable
        // rejects the frame.
        if (offsetNode && !parseNumbers(offsetNode.child_value(), 2, offset)) {
            logAt(LogLevel::Warning, "SpriteFrameCache: frame %s of %s has a bad offset", name.c_str(), plistPath.c_str());
            continue;
        }
        const pugi::xml_node sourceNode = valueOf(dict, "sourceSize");
        // Without a source size the frame counts as untrimmed, so its original size is the
        // rectangle's own.
        if (!sourceNode) {
            source[0] = rect[2];
            source[1] = rect[3];
        } else if (!parseNumbers(sourceNode.child_value(), 2, source)) {
            logAt(LogLevel::Warning, "SpriteFrameCache: frame %s of %s has a bad source size", name.c_str(),
                  plistPath.c_str());
            continue;
        }
        // A plist boolean is an empty element called true or false, so its name is the value, not
        // its text.
        const bool rotated = std::string_view(valueOf(dict, "rotated").name()) == "true";
        // The stored pixels: w × h, or h × w when turned.
        const float storedW = rotated ? rect[3] : rect[2], storedH = rotated ? rect[2] : rect[3];
        // For example, a rotated 30 by 10 frame at x = 90 covers 10 texels across and just fits a
        // texture 100 wide; unrotated it would reach 120 and be skipped.
        if (rect[0] < 0 || rect[1] < 0 || rect[2] <= 0 || rect[3] <= 0 || rect[0] + storedW > texW ||
            rect[1] + storedH > texH || source[0] < rect[2] || source[1] < rect[3]) {
            logAt(LogLevel::Warning, "SpriteFrameCache: frame %s of %s lies outside its %gx%g texture or source size",
                  name.c_str(), plistPath.c_str(), texW, texH);
            continue;
        }
        // The trimmed rectangle must sit inside the untrimmed image: its centre moves by at most half
        // the trimmed margin (a little float slack for writers that round).
        constexpr float kSlack = 1e-3f;
        // With a source 40 wide and a rectangle 20 wide, the offset may be up to 10 either way; at
        // 10 the trimmed part spans 20 to 40 and touches the right edge.
        if (std::fabs(offset[0]) > (source[0] - rect[2]) / 2 + kSlack ||
            std::fabs(offset[1]) > (source[1] - rect[3]) / 2 + kSlack) {
            logAt(LogLevel::Warning, "SpriteFrameCache: frame %s of %s has an offset (%g, %g) outside its %gx%g source",
                  name.c_str(), plistPath.c_str(), offset[0], offset[1], source[0], source[1]);
            continue;
        }
        RefPtr<SpriteFrame> frame = SpriteFrame::createWithTexture(
            texture, Rect(rect[0], rect[1], rect[2], rect[3]), rotated, Vec2(offset[0], offset[1]),
            Size(source[0], source[1]));
        // A repeated name takes over the path too, so removing the older file later leaves this
        // frame alone.
        _frames[name] = Entry{frame, path};
        ++added;
    }
    if (added == 0) {
        logAt(LogLevel::Warning, "SpriteFrameCache: no usable frame in %s", plistPath.c_str());
        return false;
    }
    // One accepted frame is enough to count the file as loaded; a file without any is not recorded
    // and is read again on the next call.
    _loadedFiles.insert(path);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr) {
        logAt(LogLevel::Warning, "SpriteFrameCache: null frame for %s", name.c_str());
        return;
    }
    _frames[name] = Entry{frame, std::string()};
}

// The pointer is borrowed from the cache. A caller that keeps it past a removal or replacement of
// the name needs its own reference.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.frame.get();
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plistPath) const {
    return _loadedFiles.count(fullPath(plistPath)) != 0;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = _frames.find(name);
    if (it == _frames.end()) return;
    // The path is read from the entry, so this must come before the entry is erased. The file's
    // other frames stay, though the file now reports as not loaded.
    _loadedFiles.erase(it->second.file);   // adding the file again brings the frame back
    _frames.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    const std::string path = fullPath(plistPath);
    // The path kept in each entry decides, so the plist itself is not read again.
    std::erase_if(_frames, [&](const auto& e) { return e.second.file == path; });
    _loadedFiles.erase(path);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = _frames.begin(); it != _frames.end();) {
        if (it->second.frame->getReferenceCount() == 1) {
            // A file that loses one unused frame is forgotten even when its other frames stay.
            // Adding it again then replaces those with new objects, while current holders keep the
            // old ones.
            _loadedFiles.erase(it->second.file);   // adding the file again brings the frame back
            // erase returns the next entry, so only the other branch steps forward.
            it = _frames.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _loadedFiles.clear();
}

}  // namespace engine
