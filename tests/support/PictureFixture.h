#pragma once
// A hand-made picture for the colouring page's tests, written into a scratch folder that becomes
// the first search path (the writable directory is a second scratch folder).
//
// Pack 0, level 0. The outline is 200 × 200 pixels: on a 400 × 200 screen the picture scale is
// 1.0, the picture's centre is at x = 180 and the picture covers x 80..280 (points = pixels).
// Shapes in picture pixels, top-left origin (screen point = (80 + x, 200 - y)):
//   frame 1, region 0: the background: the square without A, B, C and without the hole
//   frame 2, region 1: A = [20, 100) × [20, 100)
//   frame 3, region 2: B = [60, 140) × [60, 140)   (overlaps A in [60, 100)²)
//   frame 4, region 3: C = [20, 60) × [150, 190)
//   frame 6 exists, frame 5 does not: the picture has regions 0..3.
//   The frames of A, B and C are trimmed to their boxes (as the asset tool trims them).
//   the hole [150, 190) × [10, 50) belongs to no region.
// The outline is a black 2-pixel frame around A. Stamps are solid white squares: marker, pencil,
// brush and pattern 5 × 5, spray 4 × 4. Tiles are 10 × 10 two-colour checkers.
#include <string>

#include "engine/base/Math.h"
#include "tests/support/GLHarness.h"

class PictureFixture {
public:
    static constexpr int kScreenW = 400, kScreenH = 200;
    static constexpr int kPictureLeft = 80;

    PictureFixture();   // writes the files and sets the search and writable paths
    ~PictureFixture();

    // The screen point of a picture pixel (x right, y down from the picture's top-left).
    static engine::Vec2 screenPoint(float pictureX, float pictureY) {
        return {kPictureLeft + pictureX, kScreenH - pictureY};
    }
    // Writes a tile under `name` (a path relative to the assets): a checker of two colours.
    void writeTile(const std::string& name, engine::Color4B a, engine::Color4B b, int size = 10);
    void writeStamp(const std::string& name, int size, engine::Color4B colour = engine::Color4B::WHITE);
    const std::string& assets() const { return _assets.path(); }
    const std::string& writable() const { return _writable.path(); }
    std::string writableFile(const std::string& name) const { return _writable.file(name); }

private:
    testing_support::RenderScratchDir _assets, _writable;
};
