/*
 * Supplies the tool overlay's sprite frames by name and limits how long their atlases stay in
 * memory. frame() looks in the sprite frame cache, then loads the on-demand atlas the name belongs
 * to, and at last draws a plain shape and caches it under that name. ownFrame() and ownFrames()
 * copy frames onto small textures, so that releaseUnusedAtlases() can drop an atlas that no sprite
 * in the scene shows. The held atlases, kept frames and failed loads are remembered in function
 * statics. Call loadAtlases() before asking for frames of the main atlas, since frame() does not
 * load that one.
 */
#include "drawing/overlay/OverlayFrames.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "drawing/colors/ColorManager.h"
#include "drawing/overlay/OverlayLayout.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace overlay_frames {

namespace {

using namespace overlay_layout;
using engine::Color3B;

const char* const kToolNames[5] = {"marker", "pencil", "brush", "spray", "fill"};
// Indexed by the integer value of ToolPart, so the order must follow that enum. standInFor() looks
// for "_color." and "_outline." in the finished names, so those two words must change in both
// places.
const char* const kPartNames[4] = {"base", "color", "outline", "gloss"};

// A stand-in: a flat rounded rectangle (a disc when the radius is half the side) of `shapeW` ×
// `shapeH` centred in a `w` × `h` frame, filled, or only a border of `ring` pixels. Opacity 0
// leaves the frame transparent (a layer with nothing to show without the art).
struct StandIn {
    int w = 0, h = 0;
    int shapeW = 0, shapeH = 0;
    float radius = 0;
    float ring = 0;
    Color3B colour = Color3B::WHITE;
    uint8_t opacity = 255;
};

// The shape's side is the rounded diameter while the radius stays exact; coverage() limits the
// radius to half the side, so rounding down does no harm.
StandIn disc(int frame, float radius, Color3B colour, float ring = 0) {
    const int d = static_cast<int>(std::lround(radius * 2));
    return {frame, frame, d, d, radius, ring, colour, 255};
}
StandIn box(int w, int h, float radius, Color3B colour, float ring = 0) { return {w, h, w, h, radius, ring, colour, 255}; }

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The image number N in a name such as "patterns/palette_pattern12.png" (0 when there is none).
int imageNumber(const std::string& name) {
    const size_t dot = name.rfind('.');
    size_t start = dot;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) --start;
    // For "patterns/palette_pattern12.png" start has moved back over "12", which gives 12. With no
    // digit before the dot start still equals dot, and the result is 0.
    return start < dot ? std::atoi(name.substr(start, dot - start).c_str()) : 0;
}

// The colour a pattern or shine image sparkles in: the particle colour of its image number.
Color3B kindColour(const std::string& name) {
    const bool pattern = name.find("pattern") != std::string::npos;
    const int tool = pattern ? ColorManager::kPatternTool : ColorManager::kShineTool;
    // File names count from 1 and the order lists from 0. A name without a number becomes -1,
    // which matches no position and ends in grey.
    const int number = imageNumber(name) - 1;
    // Searches the order list backwards, from image number to position: "pattern48" is number 47,
    // found at position 0, whose particle colour is {153, 218, 208}.
    for (int p = 0; p < ColorManager::kPositions; ++p)
        if (ColorManager::getOrderedPatternId(p, tool) == number) return ColorManager::getParticleColor(tool, p);
    return Color3B::GRAY;
}

// What the stand-in of an overlay frame looks like; false for a name the overlay does not use.
bool standInFor(const std::string& name, StandIn& out) {
    const Color3B cream{255, 246, 228}, ringTools{112, 140, 230}, ringPalette{235, 120, 170}, ringEraser{100, 196, 190};
    // Takes three quarters of each channel in whole numbers, so the pressed face of {104, 196, 92}
    // is {78, 147, 69}.
    auto darker = [](Color3B c) { return Color3B(uint8_t(c.r * 3 / 4), uint8_t(c.g * 3 / 4), uint8_t(c.b * 3 / 4)); };
    if (name == kPanel) {
        out = box(kPanelW, kPanelH, kPanelRadius, cream);
    } else if (startsWith(name, "buttons small/")) {
        const Color3B faces[4] = {{104, 196, 92}, {90, 160, 230}, {245, 170, 60}, {230, 90, 80}};
        // Compares with the names smallButtonFrame() builds, so the button names are spelled in
        // one place only.
        for (int i = 0; i < 4; ++i) {
            if (name == smallButtonFrame(i, false)) out = disc(kSmallButtonFrame, kSmallButtonFace / 2.0f, faces[i]);
            if (name == smallButtonFrame(i, true)) out = disc(kSmallButtonFrame, kSmallButtonFace / 2.0f, darker(faces[i]));
        }
        // The width is still 0 when none of the eight names matched. This relies on the caller
        // passing a fresh StandIn.
        if (out.w == 0) return false;
    } else if (name == kWell) {
        out = disc(kWellFrame, kWellRadius, Color3B(236, 238, 248));
    } else if (startsWith(name, "buttons big/")) {
        const bool pressed = name.find("_pressed") != std::string::npos;
        // Any big button that is neither tools nor palette gets the eraser's ring colour.
        Color3B c = name.find("tools") != std::string::npos ? ringTools
                  : name.find("palette") != std::string::npos ? ringPalette : ringEraser;
        if (pressed) c = darker(c);
        out = disc(kBigLookFrame, kBigRingOuter, c, kBigRingOuter - kBigRingInner);
    } else if (name == kToolsPopup) {
        out = box(kToolsPopupW, kToolsPopupH, 48, cream);
    } else if (name == kToolsPopupFront) {
        out = box(kToolsFrontW, kToolsFrontH, 30, Color3B(222, 184, 140));
    } else if (name == kPalettePopup) {
        out = box(kPalettePopupW, kPalettePopupH, 48, cream);
    } else if (name == kSwatch) {
        out = disc(kSwatchFrame, kSwatchRadius, Color3B::WHITE);
    } else if (name == kSwatchRim) {
        out = disc(kSwatchFrame, kSwatchRadius, Color3B::WHITE, kRimWidth);
    } else if (name == kBigSwatch) {
        out = disc(kBigSwatchFrame, kBigSwatchRadius, Color3B::WHITE);
    } else if (name == kBigSwatchRim) {
        out = disc(kBigSwatchFrame, kBigSwatchRadius, Color3B::WHITE, kBigRimWidth);
    } else if (name == kColorPicker) {
        out = disc(kPickerFrame, 56, Color3B(60, 60, 70), 7);
    } else if (startsWith(name, "patterns/palette_") || startsWith(name, "shines/palette_")) {
        out = disc(kSwatchFrame, kSwatchRadius, kindColour(name));
    } else if (startsWith(name, "patterns/button_palette_") || startsWith(name, "shines/button_palette_")) {
        out = disc(kBigSwatchFrame, kBigSwatchRadius, kindColour(name));
    } else if (startsWith(name, "tool_pattern/") || startsWith(name, "tool_shine/")) {
        out = box(kToolFrameW, kToolFrameH, 30, kindColour(name));
    } else if (startsWith(name, "tools/pattern/") || startsWith(name, "tools/shine/")) {
        out = disc(kIconFrame, 60, kindColour(name));
    } else if (startsWith(name, "tool parts/")) {
        const bool icon = startsWith(name, "tool parts/icon/");
        const bool colour = name.find("_color.") != std::string::npos;
        const bool outline = name.find("_outline.") != std::string::npos;
        if (icon) {
            out = disc(kIconFrame, 60, Color3B::WHITE, outline ? 8 : 0);
        } else {
            out = box(kToolFrameW, kToolFrameH, 30, Color3B::WHITE, outline ? 8 : 0);
            // Makes the shape 20 pixels smaller than its frame, which leaves a transparent margin
            // of 10 pixels on each side.
            out.shapeW = kToolFrameW - 20;
            out.shapeH = kToolFrameH - 20;
        }
        if (!colour && !outline) out.opacity = 0;   // base and gloss add nothing to a flat stand-in
    } else {
        return false;
    }
    return true;
}

// Coverage of pixel (x, y) by the stand-in's shape, antialiased over one pixel.
float coverage(const StandIn& s, int x, int y) {
    // Works from the frame's centre in pixels. The shape is symmetrical, so the absolute values
    // below fold its four quarters into one.
    const float cx = s.w / 2.0f, cy = s.h / 2.0f;
    const float hx = s.shapeW / 2.0f, hy = s.shapeH / 2.0f;
    auto distance = [&](float inset) {   // signed distance to the rounded rectangle shrunk by inset
        const float ix = hx - inset, iy = hy - inset;
        // The corner radius shrinks with the inset, which keeps a ring equally thick round the
        // corners. It is held between 0 and half the shorter side, since a larger radius would not
        // describe a rounded rectangle.
        const float r = std::clamp(s.radius - inset, 0.0f, std::min(ix, iy));
        const float qx = std::fabs(x + 0.5f - cx) - ix + r;
        const float qy = std::fabs(y + 0.5f - cy) - iy + r;
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        // The root measures the way to the shape from outside and the min term the depth inside;
        // only one of them is nonzero. The result is negative inside and positive outside.
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    };
    // A pixel whose centre lies on the edge gets one half, and one half a pixel inside gets 1. In
    // a square box 10 pixels wide that fills its frame, the middle pixels of the first column have
    // distance -0.5 and are fully covered.
    float a = std::clamp(0.5f - distance(0), 0.0f, 1.0f);
    // Cuts out the shape shrunk by the ring's width: radius 56 with ring 7 leaves a band from
    // about 49 to 56 pixels from the centre.
    if (s.ring > 0) a *= std::clamp(distance(s.ring) + 0.5f, 0.0f, 1.0f);
    return a;
}

engine::Texture2D* standInTexture(const StandIn& s) {
    // The key lists each field that affects the pixels, so names with the same look share one
    // texture. A field added to StandIn must be added here too, or different looks would get the
    // same texture.
    char key[96];
    std::snprintf(key, sizeof key, "overlay-stand-in:%dx%d:%dx%d:%g:%g:%02x%02x%02x%02x", s.w, s.h, s.shapeW, s.shapeH,
                  double(s.radius), double(s.ring), s.colour.r, s.colour.g, s.colour.b, s.opacity);
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    if (engine::Texture2D* t = cache.getTextureForKey(key)) return t;
    engine::Image image(s.w, s.h);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const float a = coverage(s, x, y) * (s.opacity / 255.0f);
            // Uncovered pixels are not written at all, so with opacity 0 the image stays as it was
            // created.
            if (a > 0) image.setPixel(x, y, {s.colour, static_cast<uint8_t>(std::lround(a * 255))});
        }
    return cache.addImage(image, key);
}

}  // namespace

std::string smallButtonFrame(int index, bool pressed) {
    // An index outside 0..3 gives the nearest button's name, so the array is not read out of
    // range.
    const int i = std::clamp(index, 0, 3);
    return std::string("buttons small/") + kSmallButtonNames[i] + (pressed ? "_pressed.png" : ".png");
}

// Tool 1 with the part of value 2 as an icon gives "tool parts/icon/pencil_outline.png". The tool
// is clamped to 0..4, but the part is used as it comes.
std::string toolPartFrame(int tool, ToolPart part, bool icon) {
    const int t = std::clamp(tool, 0, 4);
    return std::string("tool parts/") + (icon ? "icon/" : "popup/") + kToolNames[t] + "_" +
           kPartNames[static_cast<int>(part)] + ".png";
}

namespace {

bool loadAtlas(const char* plist) {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    if (cache.isSpriteFramesWithFileLoaded(plist)) return true;
    // An atlas that could not be read is not tried again for each of its frames (logged once).
    static std::set<std::string> failed;
    // The resolved path is part of the key, so the same plist is tried again once its name
    // resolves to another place.
    const std::string path = std::string(plist) + " at " + engine::FileUtils::getInstance()->fullPathForFilename(plist);
    if (failed.count(path)) return false;
    if (cache.addSpriteFramesWithFile(plist)) {
        engine::logAt(engine::LogLevel::Debug, "ToolsLayer: atlas %s loaded", plist);
        return true;
    }
    failed.insert(path);
    engine::logAt(engine::LogLevel::Warning, "ToolsLayer: cannot load the atlas %s; plain stand-ins fill in", plist);
    return false;
}

// The texture of an atlas: its image beside it, of the same name (as the asset tool writes it).
engine::Texture2D* atlasTexture(const char* plist) {
    std::string image = plist;
    // Swaps the last six characters, so the name must end in ".plist":
    // "drawing/shines-tools-3.plist" becomes "drawing/shines-tools-3.png". This has to be the key
    // the texture was cached under, or the lookup finds nothing.
    image.replace(image.size() - std::string(".plist").size(), std::string::npos, ".png");
    return engine::TextureCache::getInstance().getTextureForKey(image);
}

void dropAtlas(const char* plist) {
    // Frames and texture sit in two caches, and both must let go before the atlas's memory can be
    // freed.
    engine::Texture2D* texture = atlasTexture(plist);
    engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(plist);
    if (texture) engine::TextureCache::getInstance().removeTexture(texture);
    engine::logAt(engine::LogLevel::Debug, "ToolsLayer: atlas %s dropped", plist);
}

// Adds the texture of each Sprite at or below the node, repeats included. Other node types add
// nothing themselves, so an atlas used only by them has to be held with holdAtlas().
void collectTextures(const engine::Node* node, std::vector<const engine::Texture2D*>& used) {
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node))
        if (sprite->getTexture()) used.push_back(sprite->getTexture());
    for (const engine::Node* child : node->getChildren()) collectTextures(child, used);
}

}  // namespace

bool loadAtlases() { return loadAtlas(kOverlayAtlas); }

namespace {
// "drawing/patterns-tools-1.plist" ... and the same for shines, made once.
const std::vector<std::string>& toolsAtlasNames(bool pattern) {
    static const auto names = [](const char* kind) {
        std::vector<std::string> out;
        for (int n = 1; n <= kToolsAtlasCount; ++n) out.push_back(std::string("drawing/") + kind + "-tools-" + std::to_string(n) + ".plist");
        return out;
    };
    // These lists do not change once made, so the c_str() pointers that toolsAtlas() hands out
    // stay valid until the process ends.
    static const std::vector<std::string> patterns = names("patterns"), shines = names("shines");
    return pattern ? patterns : shines;
}

// The image number of a tools frame name, "tool_pattern/tool_pattern12.png" -> 12: the digits
// right before ".png" after exactly the expected stem; 0 for anything else.
int toolsImageNumber(const std::string& name, const std::string& stem) {
    if (!startsWith(name, stem.c_str())) return 0;
    const std::string ending = ".png";
    // Requires at least one character between stem and ending, so digits[0] below exists.
    if (name.size() <= stem.size() + ending.size() || name.compare(name.size() - ending.size(), ending.size(), ending) != 0) return 0;
    const std::string digits = name.substr(stem.size(), name.size() - stem.size() - ending.size());
    // Accepts 1 to 99 without a leading zero: "12" passes, while "07", "123" and "1a" give 0, for
    // which toolsAtlas() returns null.
    if (digits.size() > 2 || digits[0] == '0' || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 0;
    return std::atoi(digits.c_str());
}
}  // namespace

const char* toolsAtlas(bool pattern, int number) {
    if (number < 1 || number > kToolsAtlasCount) return nullptr;
    return toolsAtlasNames(pattern)[size_t(number - 1)].c_str();
}

const std::vector<const char*>& onDemandAtlases() {
    static const std::vector<const char*> all = [] {
        // Leaves out the first entry of kAtlases, so the release functions below do not drop it.
        // The tools atlases follow, patterns before shines; their numbers are in range, so the
        // list takes no null from toolsAtlas().
        std::vector<const char*> out(std::begin(kAtlases) + 1, std::end(kAtlases));
        for (bool pattern : {true, false})
            for (int n = 1; n <= kToolsAtlasCount; ++n) out.push_back(toolsAtlas(pattern, n));
        return out;
    }();
    return all;
}

// Null means that no on-demand atlas belongs to the name, or that a tools name carries no usable
// number. Each tools image has its own atlas: "tools/shine/icon_shine3.png" leads to shines atlas
// 3, provided kToolsAtlasCount reaches 3.
const char* onDemandAtlasOf(const std::string& name) {
    if (startsWith(name, "patterns/")) return kPatternsUiAtlas;
    if (startsWith(name, "shines/")) return kShinesUiAtlas;
    for (bool pattern : {true, false}) {
        const std::string kind = pattern ? "pattern" : "shine";
        for (const std::string& stem : {"tool_" + kind + "/tool_" + kind, "tools/" + kind + "/icon_" + kind})
            if (startsWith(name, stem.c_str())) return toolsAtlas(pattern, toolsImageNumber(name, stem));
    }
    // Must come before the "popups/" test, which would send a palette popup name from that folder
    // to the tools popup's atlas.
    if (name == kPalettePopup) return kPalettePopupAtlas;
    if (startsWith(name, "popups/")) return kToolsPopupAtlas;
    return nullptr;
}

bool isAtlasLoaded(const char* plist) { return engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(plist); }

namespace {
std::set<std::string>& heldAtlases() {
    static std::set<std::string> held;
    return held;
}
}  // namespace

// A hold is a flag and not a count: one call with false ends it, however many calls with true came
// before. It can be set before the atlas is loaded.
void holdAtlas(const char* plist, bool held) {
    if (!plist) return;
    if (held) {
        heldAtlases().insert(plist);
    } else {
        heldAtlases().erase(plist);
    }
}

namespace {
// The RefPtr keeps each frame alive on its own, so a kept copy outlasts the atlas it was taken
// from.
std::map<std::string, engine::RefPtr<engine::SpriteFrame>>& keptFrames() {
    static std::map<std::string, engine::RefPtr<engine::SpriteFrame>> kept;
    return kept;
}
}  // namespace

// Collects the names not kept yet and asks for them in one call, so that frames from one atlas can
// share a texture. Names that give no frame are skipped and will be tried again next time.
void keepOwnFrames(const std::vector<std::string>& names) {
    std::vector<std::string> missing;
    for (const std::string& name : names)
        if (!isOwnFrameKept(name)) missing.push_back(name);
    const std::vector<engine::RefPtr<engine::SpriteFrame>> frames = ownFrames(missing);
    for (size_t i = 0; i < missing.size(); ++i)
        if (frames[i]) keptFrames()[missing[i]] = frames[i];
}

bool isOwnFrameKept(const std::string& name) { return keptFrames().count(name) != 0; }

// From here on ownFrame() and ownFrames() go back to the atlases, loading them again if necessary.
void forgetKeptFrames() { keptFrames().clear(); }

// Gives one frame on a texture of its own wherever it can, and otherwise the frame as found, which
// may be null. Looking the name up through frame() can load its atlas, and that atlas stays loaded
// afterwards.
engine::RefPtr<engine::SpriteFrame> ownFrame(const std::string& name) {
    // A kept frame is copied out of its shared texture, which holds the atlas's texels around it:
    // the same texture as one copied from the atlas, so that it draws the same pixels at any scale.
    const auto kept = keptFrames().find(name);
    const bool fromKept = kept != keptFrames().end();
    engine::SpriteFrame* f = fromKept ? kept->second.get() : frame(name);
    const char* atlas = onDemandAtlasOf(name);
    engine::Texture2D* texture = f ? f->getTexture() : nullptr;
    if (!f || !atlas || !texture) return f;
    // A kept frame that is also the one in the frame cache was kept without being copied, so it is
    // returned as it is. Any other kept frame sits on a shared texture and is copied out below. A
    // frame that was not kept is copied only while it is on its atlas's texture.
    if (fromKept ? f == engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name) : texture != atlasTexture(atlas))
        return f;   // a stand-in, or a frame that is on a texture of its own already
    const engine::Rect& rect = f->getRectInPixels();
    // The rectangle holds the upright size even when the frame is stored rotated, so the area on
    // the texture has the sides swapped: 40 × 100 rotated covers 100 × 40 texels.
    const int w = static_cast<int>(f->isRotated() ? rect.size.height : rect.size.width);
    const int h = static_cast<int>(f->isRotated() ? rect.size.width : rect.size.height);
    const int x = static_cast<int>(rect.origin.x), y = static_cast<int>(rect.origin.y);
    // The border stops at the atlas's edge, where both textures clamp to the same texels.
    const int x0 = std::max(0, x - 1), y0 = std::max(0, y - 1);
    // Adds a texel on each side where there is one. A 40-wide frame at x = 10 is copied from 9 to
    // 51, and its rectangle starts at 1 in the copy; at x = 0 there is no left border and it
    // starts at 0.
    const int x1 = std::min(texture->getPixelsWide(), x + w + 1), y1 = std::min(texture->getPixelsHigh(), y + h + 1);
    engine::RefPtr<engine::Texture2D> copy = engine::Texture2D::createCopyOf(*texture, x0, y0, x1 - x0, y1 - y0);
    if (!copy) return f;   // logged; the atlas's frame still shows the same
    // The size goes in unswapped together with the rotated flag, as in the atlas. Offset and
    // original size come along so that the frame sits in the same place in its sprite.
    return engine::SpriteFrame::createWithTexture(copy.get(), engine::Rect(float(x - x0), float(y - y0), rect.size.width, rect.size.height),
                                                  f->isRotated(), f->getOffsetInPixels(), f->getOriginalSizeInPixels());
}

// Returns one entry for each name, in the same order; an entry is null when the name has no frame.
// Frames from the first atlas met are packed onto one shared texture, and those from other atlases
// go through ownFrame() one by one.
std::vector<engine::RefPtr<engine::SpriteFrame>> ownFrames(const std::vector<std::string>& names) {
    std::vector<engine::RefPtr<engine::SpriteFrame>> frames(names.size());
    // What goes onto the shared texture: each frame's rectangle with a one-pixel border all round,
    // the cells side by side in rows about as wide as the cells are high in all (shelves).
    struct Cell {
        size_t index;
        // A bare pointer, so the atlas must not be dropped between collecting the cells and
        // copying them.
        engine::SpriteFrame* frame;
        int x, y, w, h;   // the frame's rectangle on its atlas
        int toX = 0, toY = 0;
    };
    std::vector<Cell> cells;
    const char* atlas = nullptr;
    engine::Texture2D* texture = nullptr;
    long area = 0;
    int widest = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (const auto kept = keptFrames().find(names[i]); kept != keptFrames().end()) {
            frames[i] = kept->second;
            continue;
        }
        engine::SpriteFrame* f = frame(names[i]);
        const char* its = onDemandAtlasOf(names[i]);
        engine::Texture2D* t = f ? f->getTexture() : nullptr;
        if (!f || !its || !t || t != atlasTexture(its)) {
            frames[i] = f;   // a stand-in or the overlay's own frame, as it is
            continue;
        }
        if (!atlas) {
            atlas = its;
            texture = t;
        }
        const engine::Rect& rect = f->getRectInPixels();
        const int w = static_cast<int>(f->isRotated() ? rect.size.height : rect.size.width);
        const int h = static_cast<int>(f->isRotated() ? rect.size.width : rect.size.height);
        const int x = static_cast<int>(rect.origin.x), y = static_cast<int>(rect.origin.y);
        // A packed cell needs a full border, which a frame touching the atlas's edge lacks. In an
        // atlas 100 wide, a 40-wide frame at x = 59 just fits (59 + 40 + 1 = 100), while one at x
        // = 60 goes to ownFrame(), which trims the border.
        const bool onEdge = x < 1 || y < 1 || x + w + 1 > t->getPixelsWide() || y + h + 1 > t->getPixelsHigh();
        if (its != atlas || onEdge) {
            frames[i] = ownFrame(names[i]);
            continue;
        }
        cells.push_back({i, f, x, y, w, h});
        area += long(w + 2) * (h + 2);
        widest = std::max(widest, w + 2);
    }
    // With nothing to pack, no texture of zero size is asked for.
    if (cells.empty()) return frames;
    // Aims at a square, but no narrower than the widest cell, so each cell fits in a row. Four 40
    // × 40 frames make cells of 42 × 42 with an area of 7056, so rows are 84 wide and the cells
    // lie two by two.
    const int rowWidth = std::max(widest, static_cast<int>(std::ceil(std::sqrt(double(area)))));
    int x = 0, y = 0, rowHigh = 0, wide = 0;
    for (Cell& c : cells) {
        if (x > 0 && x + c.w + 2 > rowWidth) {
            x = 0;
            y += rowHigh;
            rowHigh = 0;
        }
        c.toX = x;
        c.toY = y;
        x += c.w + 2;
        // Records the width really used, which can be less than rowWidth, so that the texture has
        // no empty strip on the right.
        wide = std::max(wide, x);
        rowHigh = std::max(rowHigh, c.h + 2);
    }
    // y is the top of the last row, so that row's height is still to be added.
    engine::RefPtr<engine::Texture2D> shared = engine::Texture2D::createEmpty(wide, y + rowHigh);
    for (const Cell& c : cells) {
        // Copies the cell with its border; the edge test above ensures that this area lies inside
        // the atlas. If the shared texture could not be made, each cell takes this branch.
        if (!shared || !shared->copyFrom(*texture, c.x - 1, c.y - 1, c.w + 2, c.h + 2, c.toX, c.toY)) {
            frames[c.index] = c.frame;   // logged; the atlas's frame still shows the same
            continue;
        }
        const engine::Rect& rect = c.frame->getRectInPixels();
        // The frame starts one texel in from its cell, past the border.
        frames[c.index] = engine::SpriteFrame::createWithTexture(
            shared.get(), engine::Rect(float(c.toX + 1), float(c.toY + 1), rect.size.width, rect.size.height),
            c.frame->isRotated(), c.frame->getOffsetInPixels(), c.frame->getOriginalSizeInPixels());
    }
    return frames;
}

void releaseUnusedAtlases(const engine::Node* anyNode) {
    if (!anyNode) return;
    // Climbs to the top of the tree, so any node of the scene will do. From a detached node only
    // its own branch is searched, and sprites elsewhere do not count as users.
    const engine::Node* root = anyNode;
    while (root->getParent()) root = root->getParent();
    std::vector<const engine::Texture2D*> used;
    collectTextures(root, used);
    for (const char* plist : onDemandAtlases()) {
        if (!isAtlasLoaded(plist) || heldAtlases().count(plist)) continue;
        const engine::Texture2D* texture = atlasTexture(plist);
        // A loaded atlas whose texture is not found in the cache counts as unused, and its frames
        // are dropped.
        if (texture && std::find(used.begin(), used.end(), texture) != used.end()) continue;
        dropAtlas(plist);
    }
}

// Drops them whether or not a sprite shows them or they are held. The holds themselves stay noted
// and apply again once an atlas is reloaded.
void releaseOnDemandAtlases() {
    for (const char* plist : onDemandAtlases())
        if (isAtlasLoaded(plist)) dropAtlas(plist);
}

engine::SpriteFrame* frame(const std::string& name) {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    if (engine::SpriteFrame* f = cache.getSpriteFrameByName(name)) return f;
    if (const char* atlas = onDemandAtlasOf(name); atlas && !isAtlasLoaded(atlas) && loadAtlas(atlas))
        if (engine::SpriteFrame* f = cache.getSpriteFrameByName(name)) return f;
    StandIn look;
    if (!standInFor(name, look)) {
        engine::logAt(engine::LogLevel::Warning, "ToolsLayer: unknown frame %s", name.c_str());
        return nullptr;
    }
    // The stand-in goes into the cache, so each missing frame is logged once per cache.
    engine::logAt(engine::LogLevel::Warning, "ToolsLayer: missing frame %s; a plain stand-in is used", name.c_str());
    engine::Texture2D* texture = standInTexture(look);
    if (!texture) return nullptr;
    engine::RefPtr<engine::SpriteFrame> f = engine::SpriteFrame::createWithTexture(texture);
    cache.addSpriteFrame(f.get(), name);
    return f.get();
}

// A name without a frame still gives a sprite, only an empty one, so callers need no null check
// for it.
engine::Sprite* createSprite(const std::string& name) {
    if (engine::SpriteFrame* f = frame(name)) return engine::Sprite::createWithSpriteFrame(f);
    return engine::Sprite::create();
}

engine::Sprite* createEmptySprite(int pixelsWide, int pixelsHigh) {
    engine::Sprite* sprite = engine::Sprite::create();
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    const float f = scale > 0 ? scale : 1.0f;   // as a frame's size is turned into points
    // Gives the sprite the size a frame of that many pixels would have: 200 pixels at scale factor
    // 2 are 100 points. A factor of 0 or below counts as 1.
    sprite->setContentSize(engine::Size(float(pixelsWide) / f, float(pixelsHigh) / f));
    return sprite;
}

void showFrame(engine::Sprite* sprite, const std::string& name) {
    if (!sprite) return;
    engine::SpriteFrame* f = frame(name);
    // If no frame is found, the sprite goes on showing what it had; setting the same frame again
    // is skipped.
    if (f && f != sprite->getSpriteFrame()) sprite->setSpriteFrame(f);
}

void letFrameGo(engine::Sprite* sprite) {
    if (!sprite || !sprite->getTexture()) return;
    // The size is noted before the texture goes and set again afterwards, so anything laid out by
    // this sprite's size stays in place while it shows nothing.
    const engine::Size size = sprite->getContentSize();
    sprite->setTexture(nullptr);
    sprite->setContentSize(size);
}

}  // namespace overlay_frames
