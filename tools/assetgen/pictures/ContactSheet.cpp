/*
 * Paints PNG sheets for looking over the pictures of all packs: one overview, and one larger sheet
 * per pack. Previews are cut from the gallery atlases first, then the pictures are read in
 * parallel and reduced to small tiles, and finally the sheets are painted one after another. The
 * pictures sit in one flat list in pack order, which the painting loops walk with a running
 * offset. A picture that fails to load is reported and still gets its tiles, while an unreadable
 * gallery atlas or a sheet that cannot be saved ends the run with false.
 */
#include "tools/assetgen/pictures/ContactSheet.h"

#include "tools/assetgen/Atlas.h"
#include "tools/assetgen/CairoPixels.h"
#include "tools/assetgen/Parallel.h"
#include "tools/assetgen/PngReader.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace assetgen::pictures {

namespace {

// What a sheet needs of one picture, read back from its files.
struct PictureView {
    RgbaImage preview;
    RgbaImage outline;
    // Holds for each pixel the index of the atlas frame that covers it, or -1 where none does.
    Grid<int32_t> regions;
    int regionCount = 0;
    std::string error;
};

// The tiles of one picture at the two sheet sizes; the full-size data is dropped once they exist.
struct PictureTiles {
    RgbaImage small[3];  // preview, outline, regions
    RgbaImage large[3];
    int regionCount = 0;
};

constexpr int kSmallTile = 96;
constexpr int kLargeTile = 190;

// The texture is looked for beside the plist, under the name the plist gives. On failure `index`
// may already be filled although the result is false.
bool readAtlasFiles(const fs::path& plistPath, AtlasIndex& index, RgbaImage& texture, std::string& error) {
    std::ifstream in(plistPath, std::ios::binary);
    if (!in) {
        error = "cannot read " + plistPath.string();
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!parseAtlas(text, index, error)) return false;
    texture = readPngFile(plistPath.parent_path() / index.textureFileName, &error);
    return !texture.empty();
}

// Box-filtered resize with premultiplied averaging.
RgbaImage resize(const RgbaImage& src, int w, int h) {
    RgbaImage out(w, h);
    if (src.empty()) return out;
    for (int y = 0; y < h; ++y) {
        // Each target pixel averages a span of source pixels. From 512 to 96, column 0 takes 0 to
        // 4 and column 1 takes 5 to 9. When enlarging, the span could be empty, so the max makes
        // it at least one pixel.
        const int y0 = y * src.height / h;
        const int y1 = std::max(y0 + 1, (y + 1) * src.height / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * src.width / w;
            const int x1 = std::max(x0 + 1, (x + 1) * src.width / w);
            uint64_t acc[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* p = src.at(x0, sy);
                for (int sx = x0; sx < x1; ++sx, p += 4) {
                    // Weighting by alpha keeps the colour hidden in transparent pixels from
                    // tinting the edges.
                    for (int c = 0; c < 3; ++c) acc[c] += uint32_t(p[c]) * p[3];
                    acc[3] += p[3];
                }
            }
            const uint64_t count = uint64_t(y1 - y0) * (x1 - x0);
            uint8_t* o = out.at(x, y);
            // Dividing by the summed alpha turns the colour back to straight, and a fully
            // transparent span is skipped to avoid dividing by zero. One opaque red pixel among
            // four gives colour 65025 / 255 = 255 and alpha (255 + 2) / 4 = 64. Adding half the
            // divisor rounds to nearest.
            if (acc[3] > 0) {
                for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>((acc[c] + acc[3] / 2) / acc[3]);
            }
            o[3] = static_cast<uint8_t>((acc[3] + count / 2) / count);
        }
    }
    return out;
}

// Region 0 and anything below get a pale grey. For the others, steps of the golden ratio around
// the hue circle keep neighbouring numbers far apart in colour. For r = 1 the hue is 3.708, so
// case 3 applies and gives (97, 139, 242).
void regionColour(int r, uint8_t* rgb) {
    if (r <= 0) {
        rgb[0] = rgb[1] = rgb[2] = 236;
        return;
    }
    const double hue = std::fmod(r * 0.618033988749895, 1.0) * 6.0;
    const double s = 0.6, v = 0.95;
    const int i = static_cast<int>(hue);
    const double f = hue - i;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double c[3];
    switch (i % 6) {
        case 0: c[0] = v; c[1] = t; c[2] = p; break;
        case 1: c[0] = q; c[1] = v; c[2] = p; break;
        case 2: c[0] = p; c[1] = v; c[2] = t; break;
        case 3: c[0] = p; c[1] = q; c[2] = v; break;
        case 4: c[0] = t; c[1] = p; c[2] = v; break;
        default: c[0] = v; c[1] = p; c[2] = q; break;
    }
    for (int k = 0; k < 3; ++k) rgb[k] = static_cast<uint8_t>(std::lround(c[k] * 255));
}

// The regions in distinct colours with the (already resized) outline on top.
RgbaImage regionTile(const PictureView& v, const RgbaImage& line, int size) {
    RgbaImage tile(size, size);
    const int n = v.regions.width;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples the nearest cell at the middle of each tile pixel, because region numbers
            // cannot be averaged. With n = 512 and size = 96, x = 0 reads column 2 and x = 95
            // reads column 509. An empty grid gives -1 everywhere, so the whole tile turns
            // magenta.
            const int r = n > 0 ? v.regions.at((2 * x + 1) * n / (2 * size), (2 * y + 1) * n / (2 * size)) : -1;
            uint8_t* o = tile.at(x, y);
            if (r < 0) {  // not covered: shows up magenta
                o[0] = 255; o[1] = 0; o[2] = 255;
            } else {
                regionColour(r, o);
            }
            o[3] = 255;
        }
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const uint8_t* l = line.at(x, y);
            uint8_t* o = tile.at(x, y);
            const int a = l[3];
            // Blends the straight-alpha outline over the opaque tile; the 127 rounds the division
            // by 255.
            for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>((o[c] * (255 - a) + l[c] * a + 127) / 255);
        }
    }
    return tile;
}

// A cairo surface holding `img` (premultiplied as cairo wants it).
cairo_surface_t* toSurface(const RgbaImage& img) {
    // The caller owns the surface and must destroy it.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < img.height; ++y) {
        // Rows are converted one by one because cairo's stride may be longer than the row's
        // pixels.
        premultipliedRow(img.pixels.data() + static_cast<size_t>(y) * img.width * 4, img.width,
                         reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride));
    }
    // Cairo has to be told that the pixels were written behind its back.
    cairo_surface_mark_dirty(s);
    return s;
}

void paintImage(cairo_t* cr, const RgbaImage& img, double x, double y) {
    cairo_surface_t* s = toSurface(img);
    cairo_set_source_surface(cr, s, x, y);
    cairo_paint(cr);
    // This gives up only our reference; the context keeps its own for as long as the surface is
    // its source.
    cairo_surface_destroy(s);
}

void text(cairo_t* cr, const std::string& s, double x, double y, double size) {
    // Cairo's text keeps fonts and fontconfig's configuration for the rest of the process; hand
    // them back at exit, so a leak check at exit reports only our own leaks.
    static std::once_flag releaseAtExit;
    // This function runs for every label, but the exit handler must be registered only once.
    std::call_once(releaseAtExit, [] {
        std::atexit([] {
            cairo_debug_reset_static_data();
            FcFini();
        });
    });
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    // y is the baseline of the text, not its top.
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

bool saveSurface(cairo_surface_t* surface, const fs::path& path) {
    // Finishes any pending drawing before the pixels are read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    RgbaImage img(w, h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint8_t* o = img.at(x, y);
            // An ARGB32 pixel is a native 32-bit number, so shifts work in either byte order:
            // 0xff3a86ff gives 58, 134, 255. On opaque pixels premultiplied and straight colours
            // are equal, so nothing needs dividing.
            o[0] = (row[x] >> 16) & 0xff;
            o[1] = (row[x] >> 8) & 0xff;
            o[2] = row[x] & 0xff;
            o[3] = 255;  // the sheets are painted on opaque white
        }
    }
    const std::string png = encodePngFlat(img.pixels.data(), w, h);
    if (png.empty() || !writeFileIfChanged(path, png)) return false;
    markRebuilt(path);
    return true;
}

}  // namespace

bool writeContactSheets(const std::vector<PackRecipe>& packs, const fs::path& assetDir, const fs::path& reviewDir,
                        const std::string& stem, int previewSize, unsigned jobs, std::string& error) {
    struct Item {
        int pack;
        int level;
        std::string name;
        PictureTiles tiles;
        std::string error;
    };
    // Flat list by pack and then by level. The painting loops find a picture at `first + l`, so
    // this order must not change, and no picture may be skipped here.
    std::vector<Item> items;
    for (const PackRecipe& pack : packs) {
        for (size_t l = 0; l < pack.pictures.size(); ++l) items.push_back({pack.id, int(l), pack.pictures[l].name, {}, {}});
    }

    // Previews, from the three gallery atlases.
    std::map<std::string, RgbaImage> previews;
    for (int group = 1; group <= 3; ++group) {
        const fs::path plist = assetDir / ("gallery_icons" + std::to_string(group) + ".plist");
        // A missing gallery is allowed, and its pictures simply have no preview; one that exists
        // but cannot be read stops everything.
        if (!fs::exists(plist)) continue;
        AtlasIndex index;
        RgbaImage texture;
        if (!readAtlasFiles(plist, index, texture, error)) return false;
        for (const AtlasEntry& e : index.frames) {
            RgbaImage img(e.sourceWidth, e.sourceHeight);
            for (int y = 0; y < e.frame.height; ++y) {
                // Puts the trimmed frame back at its place in the untrimmed image, so that the
                // preview keeps its transparent margins and lines up with the other two tiles.
                std::memcpy(img.at(e.sourceColorRect.x, e.sourceColorRect.y + y), texture.at(e.frame.x, e.frame.y + y),
                            static_cast<size_t>(e.frame.width) * 4);
            }
            previews[e.name] = std::move(img);
        }
    }

    // Each call writes only to its own item and only reads `previews`, so no lock is needed. The
    // list must not grow while this runs.
    parallelFor(items.size(), jobs, [&](size_t i) {
        Item& it = items[i];
        PictureView view;
        // File names count from 1 while ids and levels count from 0: pack 0, level 4 reads
        // pack1/img-1-5-outline.png.
        const int p1 = it.pack + 1, l1 = it.level + 1;
        const fs::path folder = assetDir / ("pack" + std::to_string(p1));
        char name[96];
        std::snprintf(name, sizeof name, "img-%i-%i-outline.png", p1, l1);
        view.outline = readPngFile(folder / name, &view.error);
        std::snprintf(name, sizeof name, "image-%i-%i.plist", p1, l1);
        AtlasIndex index;
        RgbaImage texture;
        const bool atlasRead = readAtlasFiles(folder / name, index, texture, view.error) && !index.frames.empty();
        // The first frame's source width is taken as the side of the whole square picture. An
        // atlas that fails to load or has no frames leaves n at 0.
        const int n = atlasRead ? index.frames[0].sourceWidth : 0;
        view.regions = Grid<int32_t>(n, n, -1);
        view.regionCount = static_cast<int>(index.frames.size());
        for (size_t r = 0; atlasRead && r < index.frames.size(); ++r) {
            const AtlasEntry& e = index.frames[r];
            // Offsets run from the picture's centre to the frame's centre with y up, hence the
            // minus sign for the top. With n = 512, offsetX = -100 and a width of 40, left is 256
            // - 100 - 20 = 136; offsetY = 50 and a height of 60 give top = 176.
            const int left = static_cast<int>(n / 2.0 + e.offsetX - e.frame.width / 2.0);
            const int top = static_cast<int>(n / 2.0 - e.offsetY - e.frame.height / 2.0);
            for (int y = 0; y < e.frame.height; ++y) {
                for (int x = 0; x < e.frame.width; ++x) {
                    // Any alpha above zero claims the pixel, and where frames overlap the later
                    // one wins. Pixels that no frame claims stay -1 and show as gaps in the tile.
                    if (texture.at(e.frame.x + x, e.frame.y + y)[3] == 0) continue;
                    const int sx = left + x, sy = top + y;
                    if (sx >= 0 && sy >= 0 && sx < n && sy < n) view.regions.at(sx, sy) = static_cast<int32_t>(r);
                }
            }
        }
        std::snprintf(name, sizeof name, "img-preview-%i-%i.png", p1, l1);
        // Gallery frames are looked up by this full name, extension included. Without a match the
        // preview stays empty.
        if (auto found = previews.find(name); found != previews.end()) view.preview = found->second;
        // The arrays decay to pointers in the pairs, so writing through `tiles` fills the item
        // itself.
        for (auto [tiles, size] : {std::pair{it.tiles.small, kSmallTile}, std::pair{it.tiles.large, kLargeTile}}) {
            tiles[0] = resize(view.preview, size, size);
            tiles[1] = resize(view.outline, size, size);
            // Needs the resized outline from the line before, already at this size.
            tiles[2] = regionTile(view, tiles[1], size);
        }
        it.tiles.regionCount = view.regionCount;
        it.error = view.error;
    });
    // Reported after the parallel part, so the messages come out whole and in pack order. They do
    // not stop the sheets.
    for (const Item& it : items) {
        if (!it.error.empty()) {
            std::fprintf(stderr, "assetgen: Pictures: review sheet: pack %d level %d: %s\n", it.pack, it.level, it.error.c_str());
        }
    }

    fs::create_directories(reviewDir);
    // The overview: one band per pack, 16 columns of preview, outline and regions.
    {
        const int tile = kSmallTile, gap = 4, title = 22;
        const int columns = 16;
        // Comes to 22 + 3 * 100 = 322 pixels per pack, and the sheet is 16 * 100 + 4 = 1604 wide.
        const int band = title + 3 * (tile + gap);
        const int width = columns * (tile + gap) + gap;
        const int height = static_cast<int>(packs.size()) * band + gap;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        size_t first = 0;
        for (size_t p = 0; p < packs.size(); ++p) {
            const double top = p * band;
            text(cr, "pack " + std::to_string(packs[p].id) + " " + packs[p].name, gap, top + 16, 15);
            // Pictures beyond the sixteenth are left out of the overview, though they still appear
            // on the pack's own sheet.
            for (size_t l = 0; l < packs[p].pictures.size() && l < size_t(columns); ++l) {
                const PictureTiles& t = items[first + l].tiles;
                const double x = gap + l * (tile + gap);
                for (int k = 0; k < 3; ++k) paintImage(cr, t.small[k], x, top + title + k * (tile + gap));
            }
            // Advances by the pack's full count, not by the number painted, to stay in step with
            // the flat list.
            first += packs[p].pictures.size();
        }
        cairo_destroy(cr);
        const bool ok = saveSurface(surface, reviewDir / (stem + ".png"));
        cairo_surface_destroy(surface);
        if (!ok) {
            error = "cannot write " + (reviewDir / (stem + ".png")).string();
            return false;
        }
    }
    // One sheet per pack with large tiles and the region counts.
    size_t first = 0;
    for (const PackRecipe& pack : packs) {
        const int tile = kLargeTile, gap = 6, label = 18, columns = 8;
        const int count = static_cast<int>(pack.pictures.size());
        // Rounds up, so 20 pictures take (20 + 7) / 8 = 3 rows.
        const int rows = (count + columns - 1) / columns;
        const int block = 3 * (tile + gap) + label;
        const int width = columns * (tile + gap) + gap;
        // Swapped pictures are starred, and listed below the tiles with what they replace and why.
        std::vector<std::string> swaps;
        for (int l = 0; l < count; ++l) {
            const PictureRecipe& r = pack.pictures[l];
            if (!r.replaces.empty()) {
                swaps.push_back("* " + std::to_string(l + 1) + " " + r.name + " replaces " + r.replaces + ": " + r.why);
            }
        }
        const int swapLine = 18;
        // The 26 pixels are the title line at the top. Three rows of 606 without swaps give 1818 +
        // 6 + 26 = 1850; each swap adds a line, and the first also a gap.
        const int height = rows * block + gap + 26 + static_cast<int>(swaps.size()) * swapLine + (swaps.empty() ? 0 : gap);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        text(cr, "pack " + std::to_string(pack.id) + " " + pack.name + " (preview at " + std::to_string(previewSize) +
                     " px, outline, regions)", gap, 18, 16);
        for (int l = 0; l < count; ++l) {
            const Item& it = items[first + l];
            // Fills row by row: l = 10 lands in column 2 of row 1, at x = 6 + 2 * 196 = 398 and y
            // = 26 + 606 = 632.
            const double x = gap + (l % columns) * (tile + gap);
            const double y = 26 + (l / columns) * block;
            for (int k = 0; k < 3; ++k) paintImage(cr, it.tiles.large[k], x, y + k * (tile + gap));
            const bool swapped = !pack.pictures[l].replaces.empty();
            text(cr, std::to_string(l + 1) + " " + it.name + " (" + std::to_string(it.tiles.regionCount) + ")" +
                         (swapped ? " *" : ""), x, y + 3 * (tile + gap) + 8, 12);
        }
        for (size_t k = 0; k < swaps.size(); ++k) {
            text(cr, swaps[k], gap, 26 + rows * block + gap + (k + 1) * swapLine - 4, 13);
        }
        first += pack.pictures.size();
        cairo_destroy(cr);
        // The number in the file name counts from 1, like the pack folders, while the title on the
        // sheet shows the id itself.
        const fs::path path = reviewDir / (stem + "-pack" + std::to_string(pack.id + 1) + ".png");
        const bool ok = saveSurface(surface, path);
        cairo_surface_destroy(surface);
        if (!ok) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

}  // namespace assetgen::pictures
