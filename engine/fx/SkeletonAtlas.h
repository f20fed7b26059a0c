#pragma once
// The text atlas of a skeleton: texture pages and the named regions packed into them
// (docs/skeleton-format.md, "Atlas"). All numbers are texture pixels, origin at a page's top-left.
//
// Parsing is part of loading a skeleton, so a malformed atlas throws std::runtime_error with a
// message naming the source and the line (the one place in the engine that throws).
#include <string>
#include <string_view>
#include <vector>

namespace engine::skel {

struct AtlasPage {
    std::string file;           // the page line joined to the atlas' directory; "" when refused
    int width = 0, height = 0;  // "size"
    bool linearFilter = true;   // "filter": false only when both are Nearest
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0;                     // "xy": top-left of the packed pixels in the page
    int width = 0, height = 0;            // "size": packed size as shown (before any rotation)
    bool rotated = false;                 // "rotate": stored turned 90° clockwise (height × width)
    int originalWidth = 0, originalHeight = 0;  // "orig": size before trimming (default: size)
    int offsetX = 0, offsetY = 0;         // "offset": packed bottom-left inside orig, y up
};

class Atlas {
public:
    // `directory` prefixes the page file names ("" keeps them as written); a page name that would
    // leave it (absolute, "..") is refused with a log line and its page keeps an empty file.
    // `sourceName` only names the atlas in messages.
    static Atlas parse(std::string_view text, std::string_view directory, std::string_view sourceName);

    const AtlasRegion* findRegion(std::string_view name) const;  // first of that name, or null
    const std::vector<AtlasPage>& pages() const { return _pages; }
    const std::vector<AtlasRegion>& regions() const { return _regions; }

private:
    std::vector<AtlasPage> _pages;
    std::vector<AtlasRegion> _regions;
};

}  // namespace engine::skel
