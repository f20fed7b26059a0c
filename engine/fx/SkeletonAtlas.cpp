/*
 * Reads a text atlas line by line into pages and regions, and looks regions up by name. parse() is
 * a small state machine: a blank line ends a page, the next text line names the following page,
 * lines with a colon set fields of the current page or region, and other lines begin a region.
 * Region checks wait until the region is closed, because its fields may come in any order.
 * AtlasParser carries the source name and line number for the exceptions thrown on malformed
 * input.
 */
#include "engine/fx/SkeletonAtlas.h"

#include <charconv>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine::skel {

namespace {

// Dropping '\r' lets files with CRLF line ends parse. The result still points into the caller's
// text, which must outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

class AtlasParser {
public:
    // Keeps a view of the name, not a copy, so the name must outlive the parser.
    AtlasParser(std::string_view source) : _source(source) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("Skeleton atlas \"" + std::string(_source) + "\" line " +
                                 std::to_string(_line) + ": " + what);
    }

    void setLine(int line) { _line = line; }

    // "a, b" (exactly `count` integers separated by commas).
    void ints(std::string_view key, std::string_view value, int* out, int count) const {
        for (int i = 0; i < count; ++i) {
            const size_t comma = value.find(',');
            // Every part but the last must be followed by a comma: for two integers, "3" fails at
            // the first part and "3,4,5" at the second.
            if ((comma == std::string_view::npos) != (i == count - 1))
                fail("\"" + std::string(key) + "\" needs " + std::to_string(count) + " integers");
            const std::string_view part = trim(value.substr(0, comma));
            const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out[i]);
            // The whole part must be consumed, so "12px" fails, as does a number too big for int.
            // Negative numbers pass here and are left to the caller's checks.
            if (ec != std::errc() || end != part.data() + part.size() || part.empty())
                fail("\"" + std::string(key) + "\" has a value that is not an integer: \"" + std::string(part) + "\"");
            if (comma != std::string_view::npos) value.remove_prefix(comma + 1);
        }
    }

private:
    std::string_view _source;
    int _line = 0;
};

bool isNearest(std::string_view filter) { return filter == "Nearest"; }

}  // namespace

Atlas Atlas::parse(std::string_view text, std::string_view directory, std::string_view sourceName) {
    Atlas atlas;
    AtlasParser p(sourceName);
    enum class State { NeedPage, PageFields, RegionFields } state = State::NeedPage;
    struct RegionSeen { bool xy = false, size = false, orig = false; } seen;

    auto finishRegion = [&] {
        if (state != State::RegionFields) return;
        AtlasRegion& r = atlas._regions.back();
        if (!seen.xy || !seen.size) p.fail("region \"" + r.name + "\" needs \"xy\" and \"size\"");
        // Without "orig" the region counts as untrimmed; a positive offset then fails the fit test
        // below.
        if (!seen.orig) { r.originalWidth = r.width; r.originalHeight = r.height; }
        const AtlasPage& page = atlas._pages[r.page];
        // "size" is that of the upright image: a rotated region of 30x10 takes 10 across and 30
        // down on the page.
        const int w = r.rotated ? r.height : r.width, h = r.rotated ? r.width : r.height;
        if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || r.x + w > page.width || r.y + h > page.height)
            p.fail("region \"" + r.name + "\" lies outside its page of " + std::to_string(page.width) + "x" +
                   std::to_string(page.height));
        if (r.offsetX < 0 || r.offsetY < 0 || r.offsetX + r.width > r.originalWidth ||
            r.offsetY + r.height > r.originalHeight)
            p.fail("region \"" + r.name + "\" does not fit inside \"orig\" at its \"offset\"");
    };
    auto finishPage = [&] {
        finishRegion();
        if (state != State::NeedPage && (atlas._pages.back().width <= 0 || atlas._pages.back().height <= 0))
            p.fail("page \"" + atlas._pages.back().file + "\" needs a positive \"size\"");
    };

    int lineNumber = 0;
    size_t start = 0;
    // With <=, text that ends in a newline yields one more empty line, and empty text yields one
    // as well before it fails with "no page".
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        // Region and page checks run when the item is closed, so their errors name the line that
        // closed it, not the line where it began.
        p.setLine(++lineNumber);

        if (line.empty()) {  // a blank line ends the page; the next text line names the next one
            if (state != State::NeedPage) { finishPage(); state = State::NeedPage; }
            continue;
        }
        const size_t colon = line.find(':');
        if (state == State::NeedPage) {
            if (colon != std::string_view::npos) p.fail("expected a page's texture file, found \"" + std::string(line) + "\"");
            AtlasPage page;
            // The name comes from the file: it may only name a texture inside the atlas' folder.
            page.file = FileUtils::joinConfined(std::string(directory), std::string(line));
            // The page is kept with an empty file name so that the page indices in the regions
            // stay right; whoever loads the textures must expect that.
            if (page.file.empty())
                logAt(LogLevel::Warning, "Skeleton atlas \"%.*s\": page \"%.*s\" lies outside its folder; not loaded",
                      static_cast<int>(sourceName.size()), sourceName.data(), static_cast<int>(line.size()), line.data());
            atlas._pages.push_back(std::move(page));
            state = State::PageFields;
            continue;
        }
        if (colon == std::string_view::npos) {  // a region name
            finishRegion();
            // Without this test, regions of a page that has no size yet would be reported as lying
            // outside a page of 0x0.
            if (atlas._pages.back().width <= 0 || atlas._pages.back().height <= 0)
                p.fail("page \"" + atlas._pages.back().file + "\" needs a positive \"size\" before its regions");
            AtlasRegion region;
            region.name = std::string(line);
            region.page = static_cast<int>(atlas._pages.size() - 1);
            atlas._regions.push_back(std::move(region));
            // Flags left from the previous region would hide a missing "xy" or "size" in this one.
            seen = {};
            state = State::RegionFields;
            continue;
        }
        const std::string_view key = trim(line.substr(0, colon));
        const std::string_view value = trim(line.substr(colon + 1));
        if (state == State::PageFields) {
            AtlasPage& page = atlas._pages.back();
            if (key == "size") {
                int wh[2];
                p.ints(key, value, wh, 2);
                page.width = wh[0];
                page.height = wh[1];
            } else if (key == "filter") {
                const size_t comma = value.find(',');
                if (comma == std::string_view::npos) p.fail("\"filter\" needs two values");
                // Linear unless both values are Nearest: "Nearest,Linear" stays linear.
                page.linearFilter = !(isNearest(trim(value.substr(0, comma))) && isNearest(trim(value.substr(comma + 1))));
            }  // "format", "repeat", "pma" and anything else: not used
            continue;
        }
        AtlasRegion& r = atlas._regions.back();
        if (key == "rotate") {
            if (value == "true" || value == "90") r.rotated = true;
            else if (value == "false" || value == "0") r.rotated = false;
            else p.fail("\"rotate\" must be true, false, 90 or 0");
        } else if (key == "xy") {
            int v[2];
            p.ints(key, value, v, 2);
            r.x = v[0]; r.y = v[1]; seen.xy = true;
        } else if (key == "size") {
            int v[2];
            p.ints(key, value, v, 2);
            r.width = v[0]; r.height = v[1]; seen.size = true;
        } else if (key == "orig") {
            int v[2];
            p.ints(key, value, v, 2);
            r.originalWidth = v[0]; r.originalHeight = v[1]; seen.orig = true;
        } else if (key == "offset") {
            int v[2];
            p.ints(key, value, v, 2);
            r.offsetX = v[0]; r.offsetY = v[1];
        }  // "index", "split", "pad" and anything else: not used
    }
    // Closes the last page when the text ends without a newline or blank line.
    if (state != State::NeedPage) finishPage();
    if (atlas._pages.empty()) p.fail("no page");
    return atlas;
}

// The first match wins when names repeat, and names must match exactly. The pointer refers into
// _regions, so it holds while the atlas lives unchanged; it is null when nothing matches.
const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    for (const AtlasRegion& r : _regions)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace engine::skel
