/*
 * Turns one SVG into an outline, a region map and a preview, then turns the map into atlas frames
 * and checks the packed atlas. buildPicture renders the SVG's layers separately, feeds them to a
 * RegionExtractor, and merges regions until the hit test finds them all. regionFrames cuts the
 * final map into trimmed white masks, and checkRegionAtlas puts the packed masks back together to
 * prove they still tile the square. Region numbers tie these steps together: region r is frame r,
 * and region 0 must stay the background.
 */
#include "tools/assetgen/pictures/PictureBuilder.h"

#include "tools/assetgen/SvgRenderer.h"
#include "tools/assetgen/pictures/PageCheck.h"

#include <algorithm>
#include <cstdio>

namespace assetgen::pictures {

namespace {

// "region 7 (412 px around 340,220)" for each listed region, for the build log.
void describeRegions(const RegionMap& map, const std::vector<int>& regions, std::vector<std::string>& notes) {
    // Each listed region costs a full scan of the map. The position is the mean of its pixels, so
    // for a ring or a crescent it can lie outside the region.
    for (int r : regions) {
        long area = 0, sx = 0, sy = 0;
        for (int y = 0; y < map.region.height; ++y) {
            for (int x = 0; x < map.region.width; ++x) {
                if (map.region.at(x, y) != r) continue;
                ++area;
                sx += x;
                sy += y;
            }
        }
        // A number that owns no pixel would divide by zero below.
        if (area == 0) continue;
        notes.push_back("region " + std::to_string(r) + " (" + std::to_string(area) + " px around " +
                        std::to_string(sx / area) + "," + std::to_string(sy / area) +
                        ") cannot be touched at 7%; merged into a neighbour");
    }
}

}  // namespace

bool buildPicture(const std::string& svgText, const PictureSettings& settings, PictureResult& out,
                  std::string& error) {
    SvgLayers layers;
    if (!splitOpenMojiSvg(svgText, settings.outline, layers, error)) return false;
    const int n = settings.size;

    // The result is reset only after the SVG has been split, so a failed split leaves the caller's
    // old contents in place.
    out = PictureResult{};
    out.shapes = static_cast<int>(layers.shapePaint.size());
    out.outline = renderSvg(layers.outline, n, n, &error);
    if (out.outline.empty()) return false;
    const RgbaImage labels = renderSvg(layers.labels, n, n, &error);
    if (labels.empty()) return false;
    out.preview = renderSvg(layers.full, settings.previewSize, settings.previewSize, &error);
    if (out.preview.empty()) return false;

    const RgbaImage strokes = renderSvg(layers.strokes, n, n, &error);
    if (strokes.empty()) return false;

    RegionSource source;
    source.shapes = Grid<int32_t>(n, n, -1);
    source.lineAlpha = Grid<uint8_t>(n, n, 0);
    source.shapePaint = layers.shapePaint;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const int s = labelFromPixel(labels.at(x, y));
            // A label at or above the shape count names no entry of shapePaint, so the pixel is
            // treated as having no shape.
            source.shapes.at(x, y) = s < out.shapes ? s : -1;
            uint8_t* o = out.outline.at(x, y);
            // The extractor gets the coverage of the SVG's own lines; the lines it draws itself
            // are added to the outline only after it has run.
            source.lineAlpha.at(x, y) = o[3];
            o[0] = o[1] = o[2] = 0;  // the outline is black; only its coverage varies
        }
    }

    // Which stroke draws each line pixel, and where the strokes end, in pixels (the renderer fits
    // the user space into the square, aspect kept, centred).
    for (const std::string& warning : layers.warnings) out.notes.push_back(warning);
    // The scale divides by the box's size. Without a usable width the stroke grid and the stroke
    // ends stay empty and the extractor works from shapes and line coverage alone.
    if (layers.viewBox[2] > 0.0) {
        source.strokes = Grid<int32_t>(n, n, -1);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Only pixels that count as line under the extractor's own threshold get a stroke;
                // fainter antialiased ones keep -1.
                if (source.lineAlpha.at(x, y) >= settings.rules.lineThreshold) source.strokes.at(x, y) = labelFromPixel(strokes.at(x, y));
            }
        }
        const double* box = layers.viewBox;
        // The smaller ratio fits the whole box. A box of 0 0 72 36 in 1080 pixels gives min(15,
        // 30) = 15, ox = 0 and oy = (1080 - 540) / 2 = 270, so the point (10, 20) lands at (150,
        // 570).
        const double scale = std::min(n / box[2], n / box[3]);
        const double ox = (n - box[2] * scale) / 2.0 - box[0] * scale;
        const double oy = (n - box[3] * scale) / 2.0 - box[1] * scale;
        for (const SvgLayers::LineEnd& e : layers.lineEnds) {
            source.strokeEnds.push_back({e.shape, ox + e.end.x * scale, oy + e.end.y * scale, e.end.dx, e.end.dy});
        }
    }

    RegionExtractor extractor(source, settings.rules);
    extractor.run();
    // The lines the extractor drew (closed gaps, colour edges) join the outline in its black.
    const Grid<uint8_t>& drawn = extractor.drawnLines();
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            uint8_t* o = out.outline.at(x, y);
            // Taking the maximum means a drawn line can darken an antialiased edge but never thin
            // out a line that was there. The outline is final after this loop; the merges below
            // change only the regions.
            o[3] = std::max(o[3], drawn.at(x, y));
        }
    }
    if (!extractor.hasBackground()) {
        error = "no background: the colour layer covers the picture's whole border";
        return false;
    }
    // The limit comes before the hit test, so the test judges the regions that remain after these
    // merges, not ones about to disappear.
    extractor.limitRegionCount();
    // A merge changes the map, so the hit test runs again after each one. Rounds 0 to 7 may merge;
    // if the ninth test, in round 8, still loses a region, the build fails.
    for (int round = 0;; ++round) {
        std::vector<int> lost = regionsLostByHitTest(extractor.map(), settings.screens);
        // The background is never merged away, even when the hit test loses it, because later
        // steps expect it as region 0.
        lost.erase(std::remove(lost.begin(), lost.end(), 0), lost.end());
        if (lost.empty()) break;
        if (round == 8) {
            error = std::to_string(lost.size()) + " regions stay out of the hit test's reach";
            return false;
        }
        out.hitTestLosses.push_back(static_cast<int>(lost.size()));
        const RegionMap before = extractor.map();
        // The notes must be made before the merge, while the lost regions still own their pixels;
        // their numbers refer to the map of this round, not to the final one.
        describeRegions(before, lost, out.notes);
        extractor.mergeRegions(lost);
    }
    out.regions = extractor.map();
    out.stats = extractor.stats();
    // The measure uses the finished outline, extractor's lines included, because that is what the
    // page shows.
    Grid<uint8_t> coverage(n, n, 0);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) coverage.at(x, y) = out.outline.at(x, y)[3];
    }
    out.quality = measurePage(out.regions.region, coverage);
    if (out.regions.count > settings.rules.maxRegions) {
        error = std::to_string(out.regions.count) + " regions, more than " + std::to_string(settings.rules.maxRegions);
        return false;
    }
    return true;
}

// All three numbers are shifted from 0-based to 1-based: pack 0, level 2, region 0 gives
// "img-1-3-1.png".
std::string regionFrameName(int packId, int level, int region) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "img-%i-%i-%i.png", packId + 1, level + 1, region + 1);
    return buf;
}

// Finds all bounds in one pass over the map, then copies each region's pixels out of its own box.
// Every pixel must hold a region from 0 to count - 1, since it indexes the bounds unchecked; a -1
// would write outside the vector.
std::vector<AtlasFrame> regionFrames(const RegionMap& map, int packId, int level) {
    const int w = map.region.width;
    const int h = map.region.height;
    std::vector<PixelRect> bounds(map.count, PixelRect{w, h, -1, -1});  // x, y: min; width, height: max
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            PixelRect& b = bounds[map.region.at(x, y)];
            b.x = std::min(b.x, x);
            b.y = std::min(b.y, y);
            b.width = std::max(b.width, x);
            b.height = std::max(b.height, y);
        }
    }
    std::vector<AtlasFrame> frames(map.count);
    for (int r = 0; r < map.count; ++r) {
        AtlasFrame& f = frames[r];
        f.name = regionFrameName(packId, level, r);
        f.sourceWidth = w;
        f.sourceHeight = h;
        const PixelRect& b = bounds[r];
        // The maximum starts at -1, so a negative value here means no pixel ever touched this
        // entry. The frame is kept so that the later regions do not shift to a lower index.
        if (b.width < 0) {
            f.image = RgbaImage(1, 1);  // an empty region: the check reports it
            continue;
        }
        f.trimX = b.x;
        f.trimY = b.y;
        // Both bounds are inclusive, hence the + 1: columns 10 to 14 make an image 5 wide.
        f.image = RgbaImage(b.width - b.x + 1, b.height - b.y + 1);
        for (int y = b.y; y <= b.height; ++y) {
            for (int x = b.x; x <= b.width; ++x) {
                // The box may also hold pixels of neighbouring regions; those stay transparent in
                // this frame.
                if (map.region.at(x, y) != r) continue;
                uint8_t* p = f.image.at(x - b.x, y - b.y);
                p[0] = p[1] = p[2] = p[3] = 255;
            }
        }
    }
    return frames;
}

bool checkRegionAtlas(const AtlasFile& atlas, int packId, int level, int count, int size, std::string& error) {
    AtlasIndex index;
    if (!parseAtlas(atlas.plist, index, error)) return false;
    if (index.width != atlas.texture.width || index.height != atlas.texture.height) {
        error = "the atlas's size does not match its texture";
        return false;
    }
    if (static_cast<int>(index.frames.size()) != count) {
        error = "the atlas has " + std::to_string(index.frames.size()) + " frames for " + std::to_string(count) + " regions";
        return false;
    }
    // Counts how many frames cover each pixel of the square. The frame loop rejects a second cover
    // and the scan after it rejects a missing one, which together prove an exact tiling.
    Grid<uint8_t> cover(size, size, 0);
    for (int r = 0; r < count; ++r) {
        const AtlasEntry& e = index.frames[r];
        if (e.name != regionFrameName(packId, level, r)) {
            error = "frame " + std::to_string(r + 1) + " is named " + e.name;
            return false;
        }
        if (e.sourceWidth != size || e.sourceHeight != size || e.rotated) {
            error = e.name + " has a source size other than the outline's";
            return false;
        }
        // Where a reader puts the trimmed pixels: from the offset (y up) and the source size.
        const double left = size / 2.0 + e.offsetX - e.frame.width / 2.0;
        // Odd sizes give halves, which floating point holds exactly, so the != below is reliable.
        // A frame 101 high with offset 289.5 in a square of 1080 has its top at 540 - 289.5 - 50.5
        // = 200.
        const double top = size / 2.0 - e.offsetY - e.frame.height / 2.0;
        if (left != e.sourceColorRect.x || top != e.sourceColorRect.y || e.sourceColorRect.width != e.frame.width ||
            e.sourceColorRect.height != e.frame.height) {
            error = e.name + ": offset and sourceColorRect disagree";
            return false;
        }
        // This has to come before the pixel loop, which reads the texture at these coordinates.
        if (e.frame.x < 0 || e.frame.y < 0 || e.frame.x + e.frame.width > index.width ||
            e.frame.y + e.frame.height > index.height) {
            error = e.name + " lies outside the texture";
            return false;
        }
        long opaque = 0;
        for (int y = 0; y < e.frame.height; ++y) {
            for (int x = 0; x < e.frame.width; ++x) {
                const uint8_t* p = atlas.texture.at(e.frame.x + x, e.frame.y + y);
                if (p[3] == 0) continue;
                if (p[3] != 255 || p[0] != 255 || p[1] != 255 || p[2] != 255) {
                    error = e.name + " has a pixel that is neither opaque white nor transparent";
                    return false;
                }
                const int sx = static_cast<int>(left) + x;
                const int sy = static_cast<int>(top) + y;
                if (sx < 0 || sy < 0 || sx >= size || sy >= size) {
                    error = e.name + " reaches outside the picture";
                    return false;
                }
                // The test sees the count from before the increment: 0 passes and becomes 1, and a
                // second frame on the same pixel stops the check, so the byte cannot overflow.
                if (cover.at(sx, sy)++ != 0) {
                    error = e.name + " overlaps another region at (" + std::to_string(sx) + ", " + std::to_string(sy) + ")";
                    return false;
                }
                ++opaque;
            }
        }
        if (opaque == 0) {
            error = e.name + " is empty";
            return false;
        }
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (cover.at(x, y) == 0) {
                error = "no region covers (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                return false;
            }
        }
    }
    // Frame 1 is the background: what no shape covers, around the picture.
    const AtlasEntry& background = index.frames[0];
    const int left = size / 2 + static_cast<int>(background.offsetX - background.frame.width / 2.0);
    const int top = size / 2 - static_cast<int>(background.offsetY + background.frame.height / 2.0);
    // One transparent corner is enough to fail. A corner outside the trimmed frame counts as
    // transparent too, and testing that first keeps the texture read inside the frame.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{size - 1, 0}, std::pair{0, size - 1}, std::pair{size - 1, size - 1}}) {
        const int fx = x - left, fy = y - top;
        const bool inside = fx >= 0 && fy >= 0 && fx < background.frame.width && fy < background.frame.height;
        if (!inside || atlas.texture.at(background.frame.x + fx, background.frame.y + fy)[3] == 0) {
            error = "frame 1 is not the background: it leaves the corner (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            return false;
        }
    }
    return true;
}

}  // namespace assetgen::pictures
