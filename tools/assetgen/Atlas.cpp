/*
 * Packs named images into one texture, describes the layout as property-list text, and reads such
 * text back into an index. buildAtlas checks the frames, has packRectangles place their sizes,
 * copies the pixels there and hands the same places to atlasPlist, so that texture and text agree.
 * trimmedFrame prepares input for it by cutting the transparent border off an image and noting
 * where the rest lay. parseAtlas is the counterpart of atlasPlist and finds each value through the
 * key in front of it. Failures are reported as false with an error text, and no state is kept
 * between calls.
 */
#include "tools/assetgen/Atlas.h"

#include "tools/assetgen/RectPacker.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

namespace assetgen {

namespace {

// Integers without a fraction, anything else (our offsets are halves) with one digit.
std::string number(double v) {
    char buf[32];
    // Whole values go through an integer, so 3.0 becomes "3" and a negative zero becomes "0". A
    // half such as -1.5 is exact with one digit; finer fractions would be rounded.
    if (v == std::floor(v)) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    } else {
        std::snprintf(buf, sizeof buf, "%.1f", v);
    }
    return buf;
}

// Works on the input one character at a time, so the '&' of an entity it has just written is not
// escaped again: "a&b" becomes "a&amp;b".
std::string escapeXml(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// A place at 2,3 with size 10 by 20 becomes "{{2,3},{10,20}}", the form that readNumbers takes
// apart again.
std::string rectString(int x, int y, int w, int h) {
    return "{{" + number(x) + "," + number(y) + "},{" + number(w) + "," + number(h) + "}}";
}

// Reads the numbers of "{a,b}" or "{{a,b},{c,d}}" in order.
bool readNumbers(const char* text, double* out, int count) {
    int found = 0;
    const char* p = text;
    // Stops as soon as count numbers are found and does not look at the text after them. Braces,
    // commas and spaces are skipped without checking how they nest.
    while (*p && found < count) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            out[found++] = std::strtod(p, &end);
            // A sign or point without digits passes the test above but gives strtod nothing to
            // convert, so the text is rejected.
            if (end == p) return false;
            p = end;
        } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
        } else {
            return false;
        }
    }
    // Too few numbers fail here. That covers an absent field, whose text is empty.
    return found == count;
}

}  // namespace

// out is first written after all frames have passed and the packing has succeeded, so on failure
// it keeps what it held.
bool buildAtlas(const std::vector<AtlasFrame>& frames, const std::string& textureFileName,
                const AtlasOptions& options, AtlasFile& out, std::string& error) {
    std::vector<PackSize> sizes;
    std::set<std::string> names;
    for (const AtlasFrame& f : frames) {
        if (f.image.width <= 0 || f.image.height <= 0) {
            error = "frame " + f.name + " is empty";
            return false;
        }
        // The names become keys of the frames dictionary, where a lookup by key would find only
        // the first of two equal ones.
        if (!names.insert(f.name).second) {
            error = "frame name " + f.name + " repeats";
            return false;
        }
        // The trimmed image must fit at its position inside the source: trimX 5 with width 10
        // needs a source at least 15 wide.
        if (f.trimX < 0 || f.trimY < 0 || f.trimX + f.image.width > f.sourceWidth ||
            f.trimY + f.image.height > f.sourceHeight) {
            error = "frame " + f.name + " lies outside its source size";
            return false;
        }
        // Sizes are added in frame order, because the code below takes places[i] as the place of
        // frames[i].
        sizes.push_back({f.image.width, f.image.height});
    }
    const PackResult packed = packRectangles(sizes, options.padding, options.maxSize);
    if (!packed.ok) {
        error = "the frames do not fit a " + std::to_string(options.maxSize) + " pixel texture";
        return false;
    }
    out.texture = RgbaImage(packed.width, packed.height);
    for (size_t i = 0; i < frames.size(); ++i) {
        const PixelRect& r = packed.places[i];
        const RgbaImage& img = frames[i].image;
        for (int y = 0; y < img.height; ++y) {
            // Copied row by row, because a row of the texture is generally longer than a row of
            // the frame. A pixel takes four bytes.
            std::memcpy(out.texture.at(r.x, r.y + y), img.at(0, y), static_cast<size_t>(img.width) * 4);
        }
    }

    std::vector<AtlasPlace> places;
    places.reserve(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const AtlasFrame& f = frames[i];
        places.push_back({f.name, packed.places[i], f.trimX, f.trimY, f.sourceWidth, f.sourceHeight});
    }
    out.plist = atlasPlist(places, textureFileName, packed.width, packed.height);
    return true;
}

std::string atlasPlist(const std::vector<AtlasPlace>& places, const std::string& textureFileName,
                       int width, int height) {
    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
    s += "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const AtlasPlace& f : places) {
        const PixelRect& r = f.frame;
        // The offset runs from the centre of the source to the centre of the trimmed part. For a
        // 10 by 10 source with a 5 by 4 part at 1,2 this gives 1 + 2.5 - 5 = -1.5. Dividing by 2.0
        // keeps the half that integer division would lose.
        const double ox = f.trimX + r.width / 2.0 - f.sourceWidth / 2.0;
        // The terms are swapped compared with x, because trimY counts down from the top while a
        // positive offset points up: in the same example 5 - (2 + 2) = 1.
        const double oy = f.sourceHeight / 2.0 - (f.trimY + r.height / 2.0);
        s += "        <key>" + escapeXml(f.name) + "</key>\n        <dict>\n";
        s += "            <key>frame</key>\n            <string>" + rectString(r.x, r.y, r.width, r.height) + "</string>\n";
        s += "            <key>offset</key>\n            <string>{" + number(ox) + "," + number(oy) + "}</string>\n";
        // Holds for the textures built here, since buildAtlas copies each image in the orientation
        // it came in.
        s += "            <key>rotated</key>\n            <false/>\n";
        s += "            <key>sourceColorRect</key>\n            <string>" +
             rectString(f.trimX, f.trimY, r.width, r.height) + "</string>\n";
        s += "            <key>sourceSize</key>\n            <string>{" + number(f.sourceWidth) + "," +
             number(f.sourceHeight) + "}</string>\n";
        s += "        </dict>\n";
    }
    s += "    </dict>\n    <key>metadata</key>\n    <dict>\n";
    s += "        <key>format</key>\n        <integer>2</integer>\n";
    s += "        <key>textureFileName</key>\n        <string>" + escapeXml(textureFileName) + "</string>\n";
    s += "        <key>size</key>\n        <string>{" + number(width) + "," + number(height) + "}</string>\n";
    s += "    </dict>\n</dict>\n</plist>\n";
    return s;
}

AtlasFrame trimmedFrame(const std::string& name, const RgbaImage& image) {
    // The bounds start inside out, so the first visible pixel sets all four, and a maxX still at
    // -1 means that there was none.
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Byte 3 is the alpha. Only fully transparent pixels are cut away; one with alpha 1
            // already counts as visible.
            if (image.at(x, y)[3] == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    AtlasFrame f;
    f.name = name;
    f.sourceWidth = image.width;
    f.sourceHeight = image.height;
    // A fully transparent image becomes a single pixel, because buildAtlas refuses frames without
    // any. The source size is kept, so the sprite still takes up its full space.
    if (maxX < 0) {
        f.image = RgbaImage(1, 1);
        return f;
    }
    f.trimX = minX;
    f.trimY = minY;
    // Both bounds are inclusive, hence the + 1: columns 3 to 7 make a width of 5.
    f.image = RgbaImage(maxX - minX + 1, maxY - minY + 1);
    for (int y = minY; y <= maxY; ++y) {
        std::memcpy(f.image.at(0, y - minY), image.at(minX, y), static_cast<size_t>(f.image.width) * 4);
    }
    return f;
}

bool parseAtlas(const std::string& plistText, AtlasIndex& out, std::string& error) {
    pugi::xml_document doc;
    if (!doc.load_buffer(plistText.data(), plistText.size())) {
        error = "not XML";
        return false;
    }
    // A node that is not found is a null node, and asking that for a child is allowed in pugixml,
    // so one test covers both levels.
    const pugi::xml_node top = doc.child("plist").child("dict");
    if (!top) {
        error = "no <plist><dict>";
        return false;
    }
    // Clears earlier content only once the document has the right outline. An error further down
    // leaves out partly filled, so it is meaningful only when the function returns true.
    out = AtlasIndex{};
    // A dict alternates <key> and value elements.
    auto valueOf = [](const pugi::xml_node& dict, const char* key) -> pugi::xml_node {
        for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
            // The value is whatever node follows the key. This relies on pugixml's default
            // parsing, which drops the white space between elements; otherwise the next node would
            // be that text.
            if (std::strcmp(k.child_value(), key) == 0) return k.next_sibling();
        }
        return {};
    };
    const pugi::xml_node frames = valueOf(top, "frames");
    const pugi::xml_node meta = valueOf(top, "metadata");
    if (!frames || !meta || std::strcmp(frames.name(), "dict") != 0 || std::strcmp(meta.name(), "dict") != 0) {
        error = "frames or metadata missing";
        return false;
    }
    // An absent format reads as 0 and an absent texture name as empty, without an error; the size
    // below has to be readable.
    out.format = valueOf(meta, "format").text().as_int();
    out.textureFileName = valueOf(meta, "textureFileName").child_value();
    double size[2];
    if (!readNumbers(valueOf(meta, "size").child_value(), size, 2)) {
        error = "metadata size unreadable";
        return false;
    }
    out.width = static_cast<int>(size[0]);
    out.height = static_cast<int>(size[1]);
    // Stepping by name from key to key passes over the value dictionaries between them, so only
    // frame names are visited and not the keys inside a frame.
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        const pugi::xml_node d = k.next_sibling();
        AtlasEntry e;
        e.name = k.child_value();
        double f[4], o[2], c[4], ss[2];
        if (!readNumbers(valueOf(d, "frame").child_value(), f, 4) ||
            !readNumbers(valueOf(d, "offset").child_value(), o, 2) ||
            !readNumbers(valueOf(d, "sourceColorRect").child_value(), c, 4) ||
            !readNumbers(valueOf(d, "sourceSize").child_value(), ss, 2)) {
            error = "frame " + e.name + " has an unreadable field";
            return false;
        }
        // Rectangles are cut to whole pixels, while the offsets below stay doubles because they
        // can be halves.
        e.frame = PixelRect{int(f[0]), int(f[1]), int(f[2]), int(f[3])};
        e.offsetX = o[0];
        e.offsetY = o[1];
        e.sourceColorRect = PixelRect{int(c[0]), int(c[1]), int(c[2]), int(c[3])};
        e.sourceWidth = int(ss[0]);
        e.sourceHeight = int(ss[1]);
        // A property list stores a boolean as the element itself, <true/> or <false/>, so the name
        // is compared and not the text. An absent key counts as not rotated.
        e.rotated = std::strcmp(valueOf(d, "rotated").name(), "true") == 0;
        out.frames.push_back(std::move(e));
    }
    return true;
}

}  // namespace assetgen
