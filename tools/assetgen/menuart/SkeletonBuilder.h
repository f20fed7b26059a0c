#pragma once
// Builds a skeleton in the engine's format (docs/skeleton-format.md): bones, slots, region
// attachments, events and animations, with the images packed into atlas pages.
//
// Units: skeleton units are atlas pixels; y points up, angles are degrees counter-clockwise, times
// are seconds. An attachment shows its whole (untrimmed) image centred on (x, y) of its bone;
// packing trims transparent borders and records them in the atlas, so trimming moves no pixel.
// Numbers are written rounded to 1/1000, so the files are the same on every run.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/assetgen/menuart/Paint.h"

namespace assetgen::menuart {

// How a value goes from one key to the next.
struct Curve {
    enum class Kind { Linear, Stepped, Bezier } kind = Kind::Linear;
    double cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    static Curve linear() { return {}; }
    static Curve stepped() { return {Kind::Stepped}; }
    static Curve bezier(double a, double b, double c, double d) { return {Kind::Bezier, a, b, c, d}; }
    static Curve easeInOut() { return bezier(0.42, 0, 0.58, 1); }
    static Curve easeOut() { return bezier(0.22, 0.61, 0.36, 1); }
    static Curve easeIn() { return bezier(0.55, 0.06, 0.68, 0.19); }
    static Curve backOut(double overshoot = 1.6) { return bezier(0.3, overshoot, 0.6, 1); }
    static Curve backIn() { return bezier(0.6, -0.28, 0.74, 0.05); }
};

struct Key {                 // rotate (x = angle), translate (x, y), scale (x, y)
    double time = 0;
    double x = 0, y = 0;
    Curve curve;
};
struct ColorKey {
    double time = 0;
    uint32_t rgba = 0xffffffff;  // straight RRGGBBAA
    Curve curve;
};
struct AttachmentKey {
    double time = 0;
    std::optional<std::string> name;  // nothing hides the slot's attachment
};
struct EventKey {
    double time = 0;
    std::string name;
    std::optional<std::string> string;
};

struct Animation {
    struct BoneTimelines {
        std::vector<Key> rotate, translate, scale;
    };
    struct SlotTimelines {
        std::vector<ColorKey> color;
        std::vector<AttachmentKey> attachment;
    };
    std::vector<std::pair<std::string, BoneTimelines>> bones;  // in the order first touched
    std::vector<std::pair<std::string, SlotTimelines>> slots;
    std::vector<EventKey> events;

    BoneTimelines& bone(const std::string& name);
    SlotTimelines& slot(const std::string& name);
};

// The written files of one skeleton: "<stem>.json", "<stem>.atlas" and its pages.
struct SkeletonFiles {
    std::string json, atlas;
    std::vector<std::pair<std::string, std::string>> pages;  // (file name, PNG bytes)
};

class SkeletonBuilder {
public:
    // Regions: ARGB32 images by name; adding a name twice replaces the image.
    void region(const std::string& name, Surface image);
    bool hasRegion(const std::string& name) const { return _regions.count(name) != 0; }
    // The untrimmed size of a region (0 x 0 when unknown).
    std::pair<int, int> regionSize(const std::string& name) const;

    void bone(const std::string& name, const std::string& parent, double x, double y, double rotation = 0,
              double scaleX = 1, double scaleY = 1);
    // Slots are drawn in the order they are added (back to front). `attachment` may be empty.
    void slot(const std::string& name, const std::string& bone, const std::string& attachment,
              uint32_t rgba = 0xffffffff);
    // An attachment `name` of `slot` that shows `region` at its own size times `scale`, centred on
    // (x, y) of the slot's bone and turned by `rotation`.
    void attachment(const std::string& slot, const std::string& name, const std::string& region, double x,
                    double y, double scale = 1, double rotation = 0);
    // The common case: one region shown by a slot of the same name, with its bottom centre on the
    // bone's origin (so that the bone is where it stands, and rotations and squashes pivot there).
    void standingPart(const std::string& name, const std::string& bone, double scale = 1);
    void centredPart(const std::string& name, const std::string& bone, double scale = 1);

    void event(const std::string& name, const std::string& defaultString = "");
    Animation& animation(const std::string& name);
    void setSize(double width, double height) { _width = width, _height = height; }

    // Packs the atlas and writes the texts; pages are "<stem>.png", "<stem>2.png", ...
    // Nothing (with a message) when a region is missing or too large for a page.
    std::optional<SkeletonFiles> build(const std::string& stem) const;

private:
    struct BoneDef {
        std::string name, parent;
        double x, y, rotation, scaleX, scaleY;
    };
    struct SlotDef {
        std::string name, bone, attachment;
        uint32_t rgba;
    };
    struct AttachmentDef {
        std::string slot, name, region;
        double x, y, scale, rotation;
    };
    std::map<std::string, Surface> _regions;
    std::vector<BoneDef> _bones;
    std::vector<SlotDef> _slots;
    std::vector<AttachmentDef> _attachments;
    std::vector<std::pair<std::string, std::string>> _events;
    std::vector<std::pair<std::string, Animation>> _animations;
    double _width = 0, _height = 0;
};

// Keys that follow f(t) over [0, duration]: samples at `segments` even steps (plus `extraTimes`,
// where f has a corner) joined by cubic curves whose slopes follow f, so a sine needs only a few
// keys. The value goes in x (and y = x) of each key.
std::vector<Key> followKeys(const std::function<double(double)>& f, double duration, int segments,
                            const std::vector<double>& extraTimes = {});
// The same for a pair (x(t), y(t)) that move together (y a fixed multiple of x plus a constant,
// such as a squash); other pairs get straight segments between the samples.
std::vector<Key> followKeys2(const std::function<double(double)>& fx, const std::function<double(double)>& fy,
                             double duration, int segments, const std::vector<double>& extraTimes = {});

}  // namespace assetgen::menuart
