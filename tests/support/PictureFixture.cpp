/*
 * Paints a small synthetic picture pack, brush stamps, button images and sounds into the assets
 * scratch folder, then points the engine's file utilities there. The images go through writePng,
 * which asks a callback for the colour of each pixel, so a shape is just a test on coordinates.
 * The same boxes drive both the atlas pixels and the trimmed frame entries of its property list,
 * which keeps the two in step. The destructor lets pending saves finish before it drops the file
 * utilities.
 */
#include "tests/support/PictureFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/ImageSaver.h"
#include "tests/engine/audio/SoundFixtures.h"

namespace {

struct Box {
    int x0, y0, x1, y1;   // [x0, x1) × [y0, y1), top-left origin
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};
// A and B share the square [60, 100) × [60, 100), while C and the hole stand apart from the other
// boxes. All sides and corners are even, so the halves taken in frameEntry lose nothing.
constexpr Box kA{20, 20, 100, 100}, kB{60, 60, 140, 140}, kC{20, 150, 60, 190}, kHole{150, 10, 190, 50};
constexpr int kSide = 200;

// Fills a tightly packed RGBA buffer, top row first, and saves it through the engine's own image
// class. A failed save throws, so a test never runs on a half-written fixture.
void writePng(const std::string& path, int w, int h, const std::function<engine::Color4B(int, int)>& pixel) {
    std::vector<uint8_t> data(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const engine::Color4B c = pixel(x, y);
            uint8_t* p = &data[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
        }
    }
    // Names may carry folders that do not exist yet, such as "parental-gate/bg.png".
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    engine::Image image;
    if (!image.initWithRawData(std::move(data), w, h, false) || !image.saveToFile(path)) {
        throw std::runtime_error("fixture: cannot write " + path);
    }
}

// A frame of slot `index`, trimmed to `trim` as the asset tool trims the regions' frames (the
// slot keeps the shape's pixels at their place, so the trimmed rectangle is a part of it).
std::string frameEntry(const std::string& name, int index, Box trim = {0, 0, kSide, kSide}) {
    const int w = trim.x1 - trim.x0, h = trim.y1 - trim.y0;
    const auto s = [](int v) { return std::to_string(v); };
    // The offset runs from the centre of the full square to the centre of the trimmed box, with y
    // up. For A, x is 20 + 40 - 100 = -40 and y is 100 - (20 + 40) = 40.
    const std::string offsetX = s(trim.x0 + w / 2 - kSide / 2), offsetY = s(kSide / 2 - (trim.y0 + h / 2));
    // The frame rectangle is in atlas pixels, so the slot's left edge is added to x: B in slot 2
    // starts at 2 * 200 + 60 = 460. The source rectangle stays relative to the slot.
    return "<key>" + name + "</key><dict>"
           "<key>frame</key><string>{{" + s(index * kSide + trim.x0) + "," + s(trim.y0) + "},{" + s(w) + "," + s(h) +
           "}}</string>"
           "<key>offset</key><string>{" + offsetX + "," + offsetY + "}</string>"
           "<key>rotated</key><false/>"
           "<key>sourceColorRect</key><string>{{" + s(trim.x0) + "," + s(trim.y0) + "},{" + s(w) + "," + s(h) +
           "}}</string>"
           "<key>sourceSize</key><string>{200,200}</string></dict>";
}

}  // namespace

PictureFixture::PictureFixture() {
    const std::string root = _assets.path() + "/";
    const engine::Color4B clear{0, 0, 0, 0}, white = engine::Color4B::WHITE, black{0, 0, 0, 255};
    writePng(root + "pack1/img-1-1-outline.png", kSide, kSide, [&](int x, int y) {
        // A pixel is on the frame when it lies in A but not in A shrunk by 2 on each side, [22,
        // 98) × [22, 98).
        const bool onFrame = kA.contains(x, y) && !Box{kA.x0 + 2, kA.y0 + 2, kA.x1 - 2, kA.y1 - 2}.contains(x, y);
        return onFrame ? black : clear;
    });
    // The atlas texture: frames 1, 2, 3, 4 and 6 side by side (slot 4 holds frame 6).
    const std::vector<std::function<bool(int, int)>> shapes = {
        [](int x, int y) { return !kA.contains(x, y) && !kB.contains(x, y) && !kC.contains(x, y) && !kHole.contains(x, y); },
        [](int x, int y) { return kA.contains(x, y); },
        [](int x, int y) { return kB.contains(x, y); },
        [](int x, int y) { return kC.contains(x, y); },
        [](int x, int y) { return x < 10 && y < 10; },
    };
    // The quotient picks the slot and the remainder is the place inside it: x = 265 is column 65
    // of slot 1. The order of `shapes` must match the slot indexes given to frameEntry below.
    writePng(root + "pack1/image-1-1.png", kSide * 5, kSide, [&](int x, int y) {
        return shapes[static_cast<size_t>(x / kSide)](x % kSide, y) ? white : clear;
    });
    std::ofstream plist(root + "pack1/image-1-1.plist");
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
          << frameEntry("img-1-1-1.png", 0) << frameEntry("img-1-1-2.png", 1, kA) << frameEntry("img-1-1-3.png", 2, kB)
          << frameEntry("img-1-1-4.png", 3, kC) << frameEntry("img-1-1-6.png", 4)
          << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
             "<key>textureFileName</key><string>image-1-1.png</string>"
             "<key>size</key><string>{1000,200}</string></dict></dict></plist>";
    // Closing flushes the list to disk now instead of at the end of the constructor.
    plist.close();
    // Both brush folders get the same set, with the spray one pixel smaller than the other stamps.
    for (const char* folder : {"drawing/brushes/1.0/", "drawing/brushes/0.6/"}) {
        for (const char* stamp : {"marker.png", "pencil.png", "brush.png", "pattern.png"}) {
            writeStamp(std::string(folder) + stamp, 5);
        }
        writeStamp(std::string(folder) + "spray.png", 4);
    }
    writePng(root + "permission_popup.png", 100, 40, [&](int, int) { return engine::Color4B{250, 200, 60, 255}; });
    // The parental gate's images, plain.
    for (const auto& [name, w, h] : std::vector<std::tuple<std::string, int, int>>{
             {"bg.png", 160, 100}, {"empty-button.png", 4, 4}, {"close_button.png", 12, 12}, {"field.png", 20, 20},
             {"back_button_normal.png", 16, 14}, {"back_button_press.png", 16, 14},
             {"number_button_normal.png", 16, 14}, {"number_button_press.png", 16, 14}}) {
        writePng(root + "parental-gate/" + name, w, h, [&](int, int) { return engine::Color4B{90, 140, 220, 255}; });
    }
    for (const char* sound : {"click", "tick", "fill", "game-particle", "screenshot", "click-color",
                              "draw-color-select", "draw-erase"}) {
        // An output stream creates no folders; the root is there by now because images were
        // written below it.
        std::ofstream(root + sound + ".wav", std::ios::binary) << sound_fixtures::wav({});
    }
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({_assets.path() + "/"});
    files->setWritablePath(_writable.path() + "/");
}

PictureFixture::~PictureFixture() {
    engine::ImageSaver::getInstance().waitUntilIdle();   // a save still writing uses the file utilities
    engine::FileUtils::destroyInstance();
}

void PictureFixture::writeTile(const std::string& name, engine::Color4B a, engine::Color4B b, int size) {
    // Quadrants on the main diagonal get `a`, the other two `b`. With an odd size the middle row
    // and column count to the far half: size 5 splits into 2 and 3.
    writePng(_assets.path() + "/" + name, size, size,
             [&](int x, int y) { return ((x < size / 2) == (y < size / 2)) ? a : b; });
}

void PictureFixture::writeStamp(const std::string& name, int size, engine::Color4B colour) {
    writePng(_assets.path() + "/" + name, size, size, [&](int, int) { return colour; });
}
