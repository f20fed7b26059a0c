/*
 * Turns a rig of image regions, bones, slots, attachments, events and animations into packed atlas
 * pages, an atlas text and a skeleton JSON. The builder's other methods mostly just record what
 * they are given; build() then trims and packs the regions, draws the pages and writes the text.
 * It fails as a whole when a region fits no page or an attachment names an unknown region. The
 * followKeys functions stand apart: they sample a function of time into keys with curves, ready to
 * be put into a bone timeline that build() writes out.
 */
#include "tools/assetgen/menuart/SkeletonBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "tools/assetgen/RectPacker.h"

namespace assetgen::menuart {

namespace {

using Json = nlohmann::ordered_json;

// Rounds to three decimals. A value such as -0.0004 rounds to negative zero, which the comparison
// with 0 catches, so the JSON text never shows a sign on zero.
double r3(double v) {
    const double r = std::round(v * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;  // no "-0"
}

// Whole values are written without a fraction, so 2.0 becomes 2 while 0.12345 becomes 0.123. The
// 1e9 bound keeps the integer cast well inside the range of long long.
Json number(double v) {
    const double r = r3(v);
    if (r == std::floor(r) && std::abs(r) < 1e9) return Json(static_cast<long long>(r));
    return Json(r);
}

std::string colorString(uint32_t rgba) {
    // Eight hex digits plus the terminating zero. Leading zeros are kept, so 0x00ff0080 gives
    // "00ff0080".
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", rgba);
    return buf;
}

void putCurve(Json& key, const Curve& c) {
    switch (c.kind) {
    // A linear key gets no "curve" entry at all, so the absence of the entry is what marks it as
    // linear.
    case Curve::Kind::Linear: break;
    case Curve::Kind::Stepped: key["curve"] = "stepped"; break;
    case Curve::Kind::Bezier:
        key["curve"] = Json::array({number(c.cx1), number(c.cy1), number(c.cx2), number(c.cy2)});
        break;
    }
}

constexpr int kPadding = 2;      // transparent pixels between packed regions
// 32 times kPageHeightStep, so a height rounded up to a full step still ends exactly on this
// limit.
constexpr int kMaxPageSide = 2048;
constexpr int kPageHeightStep = 64;

// One region on its way through packing. The image pointer refers to a surface held in _regions,
// so it is valid only while the builder's regions stay unchanged.
struct Packed {
    std::string name;
    const Surface* image;
    PixelRect trim;     // the packed part inside the image
    // The position is that of the trimmed part's top left corner, padding excluded. The page stays
    // 0 when a single page holds everything.
    int page = 0, x = 0, y = 0;
};

// Shelf packing of regions sorted by height onto as many kMaxPageSide pages as they need (when no
// single page holds them); answers the number of pages, or 0 when a region is larger than a page.
int shelfPackPages(std::vector<Packed>& items) {
    int x = kPadding, y = kPadding, shelf = 0, page = 0;
    for (auto& it : items) {
        const int w = it.trim.w + kPadding, h = it.trim.h + kPadding;
        // The padding is needed on both sides: w already holds the right one and the second
        // kPadding is the left. The largest trim side that fits is therefore 2044, since 2 + 2044
        // + 2 = 2048.
        if (w + kPadding > kMaxPageSide || h + kPadding > kMaxPageSide) return 0;
        // The row break must come before the page break, because starting a new shelf moves y down
        // and may push the region past the bottom of the page.
        if (x + w > kMaxPageSide) x = kPadding, y += shelf, shelf = 0;
        if (y + h > kMaxPageSide) ++page, x = kPadding, y = kPadding, shelf = 0;
        it.page = page, it.x = x, it.y = y;
        x += w, shelf = std::max(shelf, h);
    }
    return page + 1;
}

}  // namespace

// Finds the timelines by name or appends empty ones, so the output keeps the order of first use.
// The returned reference is the stored entry itself, and keys pushed into it land in the
// animation.
Animation::BoneTimelines& Animation::bone(const std::string& name) {
    for (auto& [n, t] : bones)
        if (n == name) return t;
    bones.emplace_back(name, BoneTimelines{});
    return bones.back().second;
}

Animation::SlotTimelines& Animation::slot(const std::string& name) {
    for (auto& [n, t] : slots)
        if (n == name) return t;
    slots.emplace_back(name, SlotTimelines{});
    return slots.back().second;
}

// Takes over the image. A second call with the same name replaces the earlier one.
void SkeletonBuilder::region(const std::string& name, Surface image) { _regions[name] = std::move(image); }

std::pair<int, int> SkeletonBuilder::regionSize(const std::string& name) const {
    const auto it = _regions.find(name);
    // {0, 0} stands for an unknown name; build() relies on the zero width to detect an attachment
    // without a region.
    if (it == _regions.end()) return {0, 0};
    return {it->second.width(), it->second.height()};
}

void SkeletonBuilder::bone(const std::string& name, const std::string& parent, double x, double y, double rotation,
                           double scaleX, double scaleY) {
    _bones.push_back({name, parent, x, y, rotation, scaleX, scaleY});
}

void SkeletonBuilder::slot(const std::string& name, const std::string& bone, const std::string& attachment,
                           uint32_t rgba) {
    _slots.push_back({name, bone, attachment, rgba});
}

void SkeletonBuilder::attachment(const std::string& slot, const std::string& name, const std::string& region,
                                 double x, double y, double scale, double rotation) {
    _attachments.push_back({slot, name, region, x, y, scale, rotation});
}

void SkeletonBuilder::standingPart(const std::string& name, const std::string& bone, double scale) {
    const auto [w, h] = regionSize(name);
    (void)w;
    slot(name, bone, name);
    attachment(name, name, name, 0, h * scale / 2, scale);
}

// Slot, attachment and region share one name, as in standingPart. No size is read here, so the
// region may be added later, as long as it exists by the time of build().
void SkeletonBuilder::centredPart(const std::string& name, const std::string& bone, double scale) {
    slot(name, bone, name);
    attachment(name, name, name, 0, 0, scale);
}

void SkeletonBuilder::event(const std::string& name, const std::string& defaultString) {
    _events.emplace_back(name, defaultString);
}

Animation& SkeletonBuilder::animation(const std::string& name) {
    for (auto& [n, a] : _animations)
        if (n == name) return a;
    _animations.emplace_back(name, Animation{});
    return _animations.back().second;
}

// Changes nothing in the builder, so it can be run again. On failure it prints a message to stderr
// and returns nullopt, never a partial result.
std::optional<SkeletonFiles> SkeletonBuilder::build(const std::string& stem) const {
    // ---- Atlas ----
    std::vector<Packed> items;
    for (const auto& [name, image] : _regions) {
        PixelRect trim = opaqueBounds(image);
        // A fully transparent image has no opaque bounds; it is packed as one pixel so that it
        // still gets an atlas entry that attachments can refer to.
        if (trim.w == 0) trim = {0, 0, 1, 1};
        items.push_back({name, &image, trim});
    }
    // Tallest first keeps the shelves of shelfPackPages tight. Region names are unique, so
    // breaking ties by name gives the same layout on each run.
    std::stable_sort(items.begin(), items.end(), [](const Packed& a, const Packed& b) {
        if (a.trim.h != b.trim.h) return a.trim.h > b.trim.h;
        return a.name < b.name;
    });
    // The smallest page that holds everything, skyline-packed: a power-of-two width and a height
    // in steps of kPageHeightStep (the engine's textures clamp and have no mipmaps, so GLES2 takes
    // any size); several 2048 pages, shelf-packed, when none does.
    std::vector<PackSize> sizes;
    sizes.reserve(items.size());
    for (const auto& it : items) sizes.push_back({it.trim.w, it.trim.h});
    int bestW = 0, bestH = 0;
    PackResult best;
    for (int w = 128; w <= kMaxPageSide; w *= 2) {
        PackResult packed = packRectanglesInWidth(sizes, kPadding, w, kMaxPageSide);
        if (!packed.ok) continue;
        // Rounds up to a full step: a packed height of 130 gives (130 + 63) / 64 = 3 steps, so
        // 192.
        const int h = std::min(kMaxPageSide, (packed.height + kPageHeightStep - 1) / kPageHeightStep * kPageHeightStep);
        // The strict comparison keeps the narrower page when two areas are equal, since the widths
        // are tried in ascending order.
        if (bestW == 0 || static_cast<long long>(w) * h < static_cast<long long>(bestW) * bestH)
            bestW = w, bestH = h, best = std::move(packed);
    }
    int pages = 1;
    if (bestW != 0) {
        // Places come back in the order of sizes, which was filled from the sorted items, so items
        // must not be reordered between the two steps.
        for (size_t i = 0; i < items.size(); ++i) items[i].x = best.places[i].x, items[i].y = best.places[i].y;
    } else {
        pages = shelfPackPages(items);
        if (pages == 0) {
            std::fprintf(stderr, "assetgen: menuart: %s: a region is larger than an atlas page\n", stem.c_str());
            return std::nullopt;
        }
        bestW = bestH = kMaxPageSide;
    }

    SkeletonFiles files;
    std::map<std::string, const Packed*> byName;
    // Holds pointers into items, which must not grow or be sorted from here on.
    for (const auto& it : items) byName[it.name] = &it;
    for (int p = 0; p < pages; ++p) {
        // The first page is named after the stem alone and the next ones count from 2: stem.png,
        // stem2.png, stem3.png.
        const std::string file = stem + (p == 0 ? "" : std::to_string(p + 1)) + ".png";
        Surface page = Surface::argb(bestW, bestH);
        {
            Pen cr(page);
            // SOURCE copies the pixels with their alpha as they are, instead of blending them onto
            // the page.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            for (const auto& it : items) {
                if (it.page != p) continue;
                // The whole image is shifted so that its trimmed corner lands on (x, y), and the
                // rectangle then lets only the trimmed part through. With a trim at (10, 4) placed
                // at (2, 2), the image origin goes to (-8, -2).
                cairo_set_source_surface(cr, it.image->get(), it.x - it.trim.x, it.y - it.trim.y);
                cairo_rectangle(cr, it.x, it.y, it.trim.w, it.trim.h);
                cairo_fill(cr);
            }
        }
        files.pages.emplace_back(file, encodeSurfacePng(page));
        std::string& a = files.atlas;
        if (p > 0) a += "\n";
        a += file + "\nsize: " + std::to_string(bestW) + "," + std::to_string(bestH) +
             "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
        // Regions in name order, so the text does not depend on the packing order.
        for (const auto& [name, it] : byName) {
            if (it->page != p) continue;
            const int ow = it->image->width(), oh = it->image->height();
            a += name + "\n  rotate: false\n";
            a += "  xy: " + std::to_string(it->x) + ", " + std::to_string(it->y) + "\n";
            a += "  size: " + std::to_string(it->trim.w) + ", " + std::to_string(it->trim.h) + "\n";
            a += "  orig: " + std::to_string(ow) + ", " + std::to_string(oh) + "\n";
            // The vertical offset counts from the bottom of the image, while trim.y counts from
            // the top. For an image 100 high with a trim at y = 10 and height 60, it is 30.
            a += "  offset: " + std::to_string(it->trim.x) + ", " + std::to_string(oh - it->trim.y - it->trim.h) +
                 "\n";
            a += "  index: -1\n";
        }
    }

    // ---- JSON ----
    Json root;
    root["skeleton"] = {{"width", number(_width)}, {"height", number(_height)}};
    Json bones = Json::array();
    for (const auto& b : _bones) {
        Json j;
        j["name"] = b.name;
        if (!b.parent.empty()) j["parent"] = b.parent;
        // Defaults are left out, and the test uses the rounded value so that an offset of 0.0004
        // is dropped rather than written as 0.
        if (r3(b.x) != 0) j["x"] = number(b.x);
        if (r3(b.y) != 0) j["y"] = number(b.y);
        if (r3(b.rotation) != 0) j["rotation"] = number(b.rotation);
        if (r3(b.scaleX) != 1) j["scaleX"] = number(b.scaleX);
        if (r3(b.scaleY) != 1) j["scaleY"] = number(b.scaleY);
        bones.push_back(j);
    }
    root["bones"] = bones;
    Json slots = Json::array();
    for (const auto& s : _slots) {
        Json j;
        j["name"] = s.name;
        j["bone"] = s.bone;
        if (!s.attachment.empty()) j["attachment"] = s.attachment;
        if (s.rgba != 0xffffffff) j["color"] = colorString(s.rgba);
        slots.push_back(j);
    }
    root["slots"] = slots;
    Json skin = Json::object();
    // Gives each slot an object up front, so the skin follows slot order whatever order the
    // attachments were added in, and a slot without attachments appears as an empty object.
    for (const auto& s : _slots) skin[s.name] = Json::object();
    for (const auto& a : _attachments) {
        const auto [w, h] = regionSize(a.region);
        if (w == 0) {
            std::fprintf(stderr, "assetgen: menuart: %s: attachment %s shows unknown region %s\n", stem.c_str(),
                         a.name.c_str(), a.region.c_str());
            return std::nullopt;
        }
        Json j;
        if (a.region != a.name) j["path"] = a.region;
        j["x"] = number(a.x);
        j["y"] = number(a.y);
        if (r3(a.rotation) != 0) j["rotation"] = number(a.rotation);
        // Uses the full image size, not the trimmed one; the atlas carries the trim separately in
        // its size, orig and offset lines.
        j["width"] = number(w * a.scale);
        j["height"] = number(h * a.scale);
        skin[a.slot][a.name] = j;
    }
    root["skins"] = {{"default", skin}};
    Json events = Json::object();
    for (const auto& [name, dflt] : _events) {
        events[name] = Json::object();
        if (!dflt.empty()) events[name]["string"] = dflt;
    }
    root["events"] = events;
    Json animations = Json::object();
    for (const auto& [name, anim] : _animations) {
        Json aj = Json::object();
        if (!anim.bones.empty()) {
            Json bj = Json::object();
            for (const auto& [bone, t] : anim.bones) {
                Json tj = Json::object();
                // Shared by the three bone timelines. Rotation passes no yName, so only the x of
                // its keys is written, as "angle". Keys are written in the order given, without
                // sorting.
                auto keys = [](const std::vector<Key>& ks, const char* xName, const char* yName) {
                    Json arr = Json::array();
                    for (const auto& k : ks) {
                        Json kj;
                        kj["time"] = number(k.time);
                        kj[xName] = number(k.x);
                        if (yName) kj[yName] = number(k.y);
                        putCurve(kj, k.curve);
                        arr.push_back(kj);
                    }
                    return arr;
                };
                if (!t.rotate.empty()) tj["rotate"] = keys(t.rotate, "angle", nullptr);
                if (!t.translate.empty()) tj["translate"] = keys(t.translate, "x", "y");
                if (!t.scale.empty()) tj["scale"] = keys(t.scale, "x", "y");
                bj[bone] = tj;
            }
            aj["bones"] = bj;
        }
        if (!anim.slots.empty()) {
            Json sj = Json::object();
            for (const auto& [slot, t] : anim.slots) {
                Json tj = Json::object();
                if (!t.color.empty()) {
                    Json arr = Json::array();
                    for (const auto& k : t.color) {
                        Json kj;
                        kj["time"] = number(k.time);
                        kj["color"] = colorString(k.rgba);
                        putCurve(kj, k.curve);
                        arr.push_back(kj);
                    }
                    tj["color"] = arr;
                }
                if (!t.attachment.empty()) {
                    Json arr = Json::array();
                    for (const auto& k : t.attachment) {
                        Json kj;
                        kj["time"] = number(k.time);
                        // A key without a name is written as an explicit JSON null, which is
                        // distinct from an empty name.
                        kj["name"] = k.name ? Json(*k.name) : Json(nullptr);
                        arr.push_back(kj);
                    }
                    tj["attachment"] = arr;
                }
                sj[slot] = tj;
            }
            aj["slots"] = sj;
        }
        if (!anim.events.empty()) {
            Json arr = Json::array();
            // Sorts a copy, since build() is const. The stable sort keeps events at the same time
            // in the order they were added.
            auto sorted = anim.events;
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const EventKey& a, const EventKey& b) { return a.time < b.time; });
            for (const auto& e : sorted) {
                Json kj;
                kj["time"] = number(e.time);
                kj["name"] = e.name;
                if (e.string) kj["string"] = *e.string;
                arr.push_back(kj);
            }
            aj["events"] = arr;
        }
        animations[name] = aj;
    }
    root["animations"] = animations;
    files.json = root.dump(1) + "\n";
    return files;
}

// ---- Keys that follow a function --------------------------------------------------------------

namespace {

std::vector<double> sampleTimes(double duration, int segments, const std::vector<double>& extra) {
    std::vector<double> t;
    // Guards the division below; zero or negative counts behave like a single segment.
    segments = std::max(segments, 1);
    for (int i = 0; i <= segments; ++i) t.push_back(duration * i / segments);
    for (double e : extra)
        if (e > 0 && e < duration) t.push_back(e);
    std::sort(t.begin(), t.end());
    std::vector<double> out;
    for (double v : t)
        if (out.empty() || v - out.back() > 1e-6) out.push_back(v);
    // An extra time just before the end can swallow the end itself in the step above, so the last
    // entry is set back to exactly duration. A duration of 0 leaves a single time, for which
    // followKeys2 emits only its closing key.
    out.back() = duration;
    return out;
}

// Appends keys for [t0, t1) driven by `f` (the driver) for a value pair (fx, fy).
void emitSegment(const std::function<double(double)>& fx, const std::function<double(double)>& fy, double t0,
                 double t1, int depth, std::vector<Key>& out) {
    // Writes a key at t0 only; the value at t1 comes from the next segment or from the closing key
    // in followKeys2. Both functions are called many times at various points, so they must give
    // the same answer for the same time.
    const double x0 = fx(t0), x1 = fx(t1), y0 = fy(t0), y1 = fy(t1);
    const double dt = t1 - t0, eps = dt * 1e-4;
    // The value that changes more drives the curve, because everything below is divided by its
    // change dv.
    const bool xDrives = std::abs(x1 - x0) >= std::abs(y1 - y0);
    const auto& f = xDrives ? fx : fy;
    const auto& g = xDrives ? fy : fx;
    const double v0 = xDrives ? x0 : y0, v1 = xDrives ? x1 : y1;
    const double w0 = xDrives ? y0 : x0, w1 = xDrives ? y1 : x1;
    const double dv = v1 - v0;
    auto split = [&] {
        const double tm = (t0 + t1) / 2;
        // The left half goes first, which keeps the keys in time order. Depth is one count shared
        // by all reasons to split.
        emitSegment(fx, fy, t0, tm, depth + 1, out);
        emitSegment(fx, fy, tm, t1, depth + 1, out);
    };
    // Slopes at the two ends, measured just inside the segment, so a kink placed on a boundary
    // through the extra times does not disturb them.
    const double d0 = (f(t0 + eps) - v0) / eps, d1 = (v1 - f(t1 - eps)) / eps;
    const double scaleOfValue = std::max({1.0, std::abs(v0), std::abs(v1)});
    // With no net change there is nothing to normalise the curve by. Either the value is level at
    // both ends and a linear key will do, or it leaves and returns, like sin(pi * t) over [0, 1],
    // and splitting at 0.5 gives halves running 0 to 1 and 1 to 0. From depth 4 on, a linear key
    // is used regardless.
    if (std::abs(dv) < 1e-7 * scaleOfValue) {
        const bool flat = std::abs(d0) * dt < 1e-6 * scaleOfValue && std::abs(d1) * dt < 1e-6 * scaleOfValue;
        if (!flat && depth < 4) return split();
        out.push_back({t0, x0, y0, Curve::linear()});
        return;
    }
    // The other value must move in step with the driver for one curve to serve both.
    bool together = true;
    for (double s : {0.25, 0.5, 0.75}) {
        const double t = t0 + s * dt;
        // The value g should have if it had covered the same share of its way as the driver. With
        // x going 0 to 10 and y going 0 to 5, y should be 2 when x is 4.
        const double expected = w0 + (w1 - w0) * (f(t) - v0) / dv;
        if (std::abs(g(t) - expected) > 1e-4 * std::max(1.0, std::abs(w1 - w0) + std::abs(w0))) together = false;
    }
    if (!together) {
        if (depth < 2) return split();
        out.push_back({t0, x0, y0, Curve::linear()});
        return;
    }
    // With control times at 1/3 and 2/3 the curve runs evenly in time, so the control values alone
    // set the end slopes. For t * t over [0, 1] the slopes are about 0 and 2, giving cy1 = 0 and
    // cy2 = 1 - 2/3 = 1/3.
    const double cy1 = d0 * dt / (3 * dv), cy2 = 1 - d1 * dt / (3 * dv);
    // 2.5 corresponds to an end slope 7.5 times the segment's average. Steeper segments are halved
    // until depth 4, after which the clamp below caps both handles at the same distance, 2.5 from
    // 0 and from 1.
    if ((std::abs(cy1) > 2.5 || std::abs(cy2 - 1) > 2.5) && depth < 4) return split();
    out.push_back({t0, x0, y0, Curve::bezier(1.0 / 3, std::clamp(cy1, -2.5, 2.5), 2.0 / 3, std::clamp(cy2, -1.5, 3.5))});
}

}  // namespace

std::vector<Key> followKeys(const std::function<double(double)>& f, double duration, int segments,
                            const std::vector<double>& extraTimes) {
    // The same function fills x and y, which suits a uniform scale; a rotate timeline simply
    // ignores y. The pair moves in step by construction, so the check in emitSegment causes no
    // extra splits.
    return followKeys2(f, f, duration, segments, extraTimes);
}

std::vector<Key> followKeys2(const std::function<double(double)>& fx, const std::function<double(double)>& fy,
                             double duration, int segments, const std::vector<double>& extraTimes) {
    const auto times = sampleTimes(duration, segments, extraTimes);
    std::vector<Key> keys;
    for (size_t i = 0; i + 1 < times.size(); ++i) emitSegment(fx, fy, times[i], times[i + 1], 0, keys);
    // Closes the last segment, as emitSegment leaves out its end. No key follows, so the curve
    // here has nothing to shape.
    keys.push_back({duration, fx(duration), fy(duration), Curve::linear()});
    return keys;
}

}  // namespace assetgen::menuart
