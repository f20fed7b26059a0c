/*
 * Replays the touch test on a small canvas: each pixel centre is mapped into the region map, and
 * the region that wins there is marked as found. regionsLostByHitTest repeats this for each given
 * screen with both filters and collects the regions that at least one run missed.
 */
#include "tools/assetgen/pictures/HitTestModel.h"

#include <algorithm>
#include <cmath>

namespace assetgen::pictures {

namespace {
// The colouring page's hit test scale, in single precision as the page holds it.
constexpr float kHitTestScale = 0.07f;
// A texel mix rounds to a non-zero byte from half a step of 1/255.
constexpr double kVisibleWeight = 0.5 / 255.0;
}  // namespace

std::vector<char> regionsFoundByHitTest(const RegionMap& map, HitScreen screen, HitFilter filter) {
    std::vector<char> found(static_cast<size_t>(std::max(map.count, 1)), 0);
    found[0] = 1;  // a touch that no region answers selects the background
    const int n = map.region.width;
    // With an empty or non-square map, or a screen without area, only the background counts as
    // found, so regionsLostByHitTest reports every other region as lost.
    if (n == 0 || map.region.height != n || screen.width <= 0 || screen.height <= 0) return found;

    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    const float spriteSize = std::ceil(kHitTestScale * h);   // h'
    const float scaledWidth = std::ceil(kHitTestScale * w);  // w'
    // The canvas truncates where the sprite rounds up: a height of 720 gives trunc(50.4) = 50
    // canvas rows but a sprite 51 pixels high, so the sprite's top row falls outside the canvas.
    const int canvasWidth = static_cast<int>(kHitTestScale * w);
    const int canvasHeight = static_cast<int>(kHitTestScale * h);
    const float pictureCenterX = std::ceil(0.5f * w - 0.1f * h);
    const float centerX = (pictureCenterX / w) * scaledWidth;
    const double left = centerX - spriteSize / 2.0;

    auto regionAt = [&](int tx, int ty) -> int {
        // Texels off the map act as transparent: −1 cannot win, but in a mix it still takes its
        // share of the weight.
        if (tx < 0 || ty < 0 || tx >= n || ty >= n) return -1;
        return map.region.at(tx, ty);
    };

    for (int row = 0; row < canvasHeight; ++row) {
        for (int col = 0; col < canvasWidth; ++col) {
            // Pixel centre in canvas coordinates, y up; the read-back image's first row is the top.
            const double x = col + 0.5;
            const double y = canvasHeight - row - 0.5;
            if (x < left || x >= left + spriteSize || y < 0.0 || y >= spriteSize) continue;
            const double u = (x - left) / spriteSize * n;
            const double v = (spriteSize - y) / spriteSize * n;
            int winner = -1;
            if (filter == HitFilter::Nearest) {
                winner = regionAt(static_cast<int>(u), static_cast<int>(v));
            } else {
                // Texel centres lie at half coordinates, so u = 3.2 mixes columns 2 and 3 with
                // weights 0.3 and 0.7.
                const double fx = u - 0.5;
                const double fy = v - 0.5;
                const int x0 = static_cast<int>(std::floor(fx));
                const int y0 = static_cast<int>(std::floor(fy));
                const double ax = fx - x0;
                const double ay = fy - y0;
                const int tx[4] = {x0, x0 + 1, x0, x0 + 1};
                const int ty[4] = {y0, y0, y0 + 1, y0 + 1};
                const double weight[4] = {(1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay};
                int regions[4];
                for (int i = 0; i < 4; ++i) regions[i] = regionAt(tx[i], ty[i]);
                // The lowest-numbered region whose copy is visible here wins.
                for (int i = 0; i < 4; ++i) {
                    if (regions[i] < 0) continue;
                    double sum = 0.0;
                    // Texels of one region add up: weights of 0.001 and 0.0015 together pass the
                    // threshold of about 0.00196, which neither reaches alone.
                    for (int j = 0; j < 4; ++j) sum += regions[j] == regions[i] ? weight[j] : 0.0;
                    if (sum >= kVisibleWeight && (winner < 0 || regions[i] < winner)) winner = regions[i];
                }
            }
            if (winner >= 0 && winner < static_cast<int>(found.size())) found[winner] = 1;
        }
    }
    return found;
}

std::vector<int> regionsLostByHitTest(const RegionMap& map, const std::vector<HitScreen>& screens) {
    std::vector<char> lost(static_cast<size_t>(std::max(map.count, 1)), 0);
    for (const HitScreen& screen : screens) {
        for (HitFilter filter : {HitFilter::Nearest, HitFilter::Linear}) {
            const std::vector<char> found = regionsFoundByHitTest(map, screen, filter);
            // One miss on one screen with one filter is enough, since an entry of lost is never
            // cleared again.
            for (size_t r = 0; r < found.size(); ++r) lost[r] |= !found[r];
        }
    }
    std::vector<int> out;
    for (size_t r = 0; r < lost.size(); ++r) {
        if (lost[r]) out.push_back(static_cast<int>(r));
    }
    return out;
}

const std::vector<HitScreen>& referenceScreens() {
    static const std::vector<HitScreen> screens = {
        {1280, 720}, {1334, 750}, {1024, 768}, {1280, 800}, {1920, 1080},
        {2340, 1080}, {1920, 1200}, {2048, 1536}, {2560, 1600}, {2732, 2048},
    };
    return screens;
}

}  // namespace assetgen::pictures
