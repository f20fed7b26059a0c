// Contact sheets of the built menu art, read back from the tree: the packs posed as the main menu
// shows them (title above, sky behind), clouds and intro frames, every flat picture, and the
// localised pictures of every language.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "tools/assetgen/menuart/ArtJobs.h"
#include "tools/assetgen/menuart/Emoji.h"
#include "tools/assetgen/menuart/Lettering.h"
#include "tools/assetgen/menuart/MenuArt.h"
#include "tools/assetgen/menuart/PackThemes.h"
#include "tools/assetgen/menuart/Poser.h"
#include "tools/assetgen/menuart/Widgets.h"
#include "tools/assetgen/sounds/GeneratorSupport.h"
#include "tools/assetgen/strings/LanguageTable.h"

namespace assetgen {

namespace {

using namespace menuart;

// Returns an empty Surface, after a message, when the file cannot be read, so callers test empty()
// and go on with the rest of the sheet. Cairo reports a bad file through the status of the surface
// it returns, not through a null pointer, which is why the error path destroys it too.
Surface loadPng(const fs::path& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        std::fprintf(stderr, "assetgen: menuart: sheet: cannot read %s\n", path.c_str());
        return {};
    }
    // Copy into a Surface we own (ARGB32).
    Surface out = Surface::argb(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
    {
        // The inner block ends this Pen's life before `out` is returned.
        Pen cr(out);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
    }
    cairo_surface_destroy(s);
    return out;
}

// All or nothing: if the json, the atlas or the page image is missing, the whole skeleton counts
// as unreadable and the caller leaves that cell without a figure.
std::optional<SkeletonFiles> loadSkeleton(const fs::path& dir, const std::string& stem) {
    SkeletonFiles f;
    const auto json = readWholeFile(dir / (stem + ".json"));
    const auto atlas = readWholeFile(dir / (stem + ".atlas"));
    const auto page = readWholeFile(dir / (stem + ".png"));
    if (!json || !atlas || !page) {
        std::fprintf(stderr, "assetgen: menuart: sheet: cannot read skeleton %s/%s\n", dir.c_str(), stem.c_str());
        return std::nullopt;
    }
    f.json = *json;
    f.atlas = *atlas;
    // Just one atlas page is loaded, the one named after the stem.
    f.pages.emplace_back(stem + ".png", *page);
    return f;
}

// Draws `img` scaled to fit the box (never enlarged beyond `maxScale`), centred.
void fitInto(cairo_t* cr, const Surface& img, double x, double y, double w, double h, double maxScale = 1.0) {
    // An empty image draws nothing here and is no failure; callers that need the picture check it
    // themselves.
    if (img.empty()) return;
    // The smallest of the three ratios wins, so the whole image fits and keeps its proportions. A
    // 384 x 162 picture in a 192 x 162 box gives min(1, 0.5, 1) = 0.5, is drawn 192 x 81 and gets
    // 40.5 pixels of space above and below.
    const double s = std::min({maxScale, w / img.width(), h / img.height()});
    paintImage(cr, img, x + (w - img.width() * s) / 2, y + (h - img.height() * s) / 2, s);
}

// (x, y) is the top left corner of the rendered text image, not a baseline. Text that renders to
// nothing is left out without a failure.
void label(cairo_t* cr, const std::string& text, double x, double y, double size = 22) {
    TextLook look;
    look.family = "Inter-Bold";
    look.size = size;
    look.fillTop = look.fillBottom = palette::ink;
    const Surface s = renderText(text, look);
    if (!s.empty()) paintImage(cr, s, x, y);
}

void checker(cairo_t* cr, double x, double y, double w, double h) {
    setColor(cr, rgb(0x9aa7b8));
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    setColor(cr, rgb(0x8995a6));
    // Adds the darker 16-pixel squares to one path, which a single fill then paints. Odd rows
    // start 16 pixels further right, and the min() calls trim squares at the right and bottom
    // edges: in a 200 x 170 box the square at 192 is 8 wide and the row at 160 is 10 high.
    for (double cy = y; cy < y + h; cy += 16)
        for (double cx = x + (static_cast<int>((cy - y) / 16) % 2) * 16; cx < x + w; cx += 32)
            cairo_rectangle(cr, cx, cy, std::min(16.0, x + w - cx), std::min(16.0, y + h - cy));
    cairo_fill(cr);
}

// The error code from creating the folder is not looked at, because a folder that is still missing
// makes the stream fail to open, and the stream's state is the result.
bool save(const Surface& s, const fs::path& file) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    const std::string bytes = encodeSurfacePng(s);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Draws `img` centred on (x, y), scaled.
void centred(cairo_t* cr, const Surface& img, double x, double y, double scale = 1.0) {
    if (!img.empty()) paintImage(cr, img, x - img.width() * scale / 2, y - img.height() * scale / 2, scale);
}

// The parental gate, a strip of the gallery, the loading bar and parts of the shelf, each laid out
// with the positions the game gives them.
bool drawMockups(cairo_t* cr, const fs::path& tree, const fs::path& art, double x0, double y0) {
    // Turns false when a picture is missing or a preview cannot be drawn, but the drawing carries
    // on, so one run shows all the parts that are there.
    bool ok = true;
    auto img = [&](const std::string& path) {
        Surface s = loadPng(tree / path);
        if (s.empty()) ok = false;
        return s;
    };
    // Parental gate: dimmed background, the panel at 0.62 and its parts at their fractions.
    {
        const double s = 0.62;
        const Surface panel = img("parental-gate/bg.png");
        const double pw = panel.width() * s, ph = panel.height() * s;
        setColor(cr, rgb(0x84d6f5));
        cairo_rectangle(cr, x0, y0, pw + 60, ph + 60);
        cairo_fill(cr);
        // Black at 200 of 255, about 78 % opaque, over the sky colour stands for the dimmed screen
        // behind the panel.
        setColor(cr, rgb(0x000000), 200 / 255.0);
        cairo_rectangle(cr, x0, y0, pw + 60, ph + 60);
        cairo_fill(cr);
        const double px = x0 + 30, py = y0 + 30;
        paintImage(cr, panel, px, py, s);
        // Positions are fractions of the panel counted from its bottom left corner, while cairo's
        // y grows downwards, hence 1 - fy. The close button at 0.925 therefore has its centre 7.5
        // % of the panel's height below the top edge.
        auto at = [&](double fx, double fy) { return std::pair<double, double>{px + fx * pw, py + (1 - fy) * ph}; };
        auto put = [&](const Surface& im, double fx, double fy) {
            const auto [cx, cy] = at(fx, fy);
            centred(cr, im, cx, cy, s);
        };
        put(img("parental-gate/close_button.png"), 0.925, 0.925);
        put(img("localization/English/parental_gate_title.png"), 0.5, 0.85);
        const char entered[] = {'1', '9', '8'};
        // Four fields but three entered digits, so the last field shows the empty state.
        for (int k = 0; k < 4; ++k) {
            put(img("parental-gate/field.png"), 0.14 + 0.2 * k, 0.58);
            if (k < 3) put(img(std::string("parental-gate/") + entered[k] + "_b.png"), 0.14 + 0.2 * k, 0.58);
        }
        put(img("parental-gate/back_button_normal.png"), 0.9, 0.58);
        for (int i = 0; i < 10; ++i) {
            // Two rows of five keys, the first five in the upper row. For i = 7 the column is 2,
            // so fx is 0.136 + 2 * 0.182 = 0.5, and fy is 0.154. That key carries the digit 8, the
            // last one entered above, and is the one drawn pressed.
            const double fx = 0.136 + (i % 5) * 0.182, fy = i < 5 ? 0.347 : 0.154;
            put(img(i == 7 ? "parental-gate/number_button_press.png" : "parental-gate/number_button_normal.png"), fx, fy);
            // The keys run 1 to 9 and then 0: i = 0 gives '1', i = 8 gives '9' and i = 9 gives
            // '0'.
            const char d = static_cast<char>(i < 9 ? '1' + i : '0');
            put(img(std::string("parental-gate/") + d + "_w.png"), fx, fy);
        }
    }
    // Gallery: the first pack's colour, pattern tiles (every second flipped), two slots, back button.
    {
        const double gx = x0 + 640, gy = y0, gw = 900, gh = 480, s = 0.62;
        cairo_save(cr);
        cairo_rectangle(cr, gx, gy, gw, gh);
        // The last pattern tile may run past the strip's right edge, so everything in the gallery
        // is clipped to the strip until the matching restore.
        cairo_clip(cr);
        setColor(cr, rgb(0x9676d9));
        cairo_paint(cr);
        const Surface tile = img("gallery_pattern.png");
        for (int k = 0; k * tile.width() * s < gw; ++k) {
            cairo_save(cr);
            // The origin moves to the tile's middle first, so that the negative y scale of every
            // second tile mirrors it in place. Mirrored about its top edge, the tile would land
            // above the strip's centre line.
            cairo_translate(cr, gx + k * tile.width() * s + tile.width() * s / 2, gy + gh / 2);
            cairo_scale(cr, s, k % 2 ? -s : s);
            cairo_set_source_surface(cr, tile.get(), -tile.width() / 2.0, -tile.height() / 2.0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        const Surface frame = img("gallery_icon_frame.png");
        const char* previews[] = {"1F981", "1F996", "1F384"};
        for (int c = 0; c < 3; ++c) {
            const double fx = gx + 230 + c * (frame.width() * s + 30), fy = gy + 250;
            setColor(cr, rgb(0xffffff));
            cairo_rectangle(cr, fx - 116 * s, fy - 116 * s, 232 * s, 232 * s);  // the card: a preview's size
            cairo_fill(cr);
            centred(cr, frame, fx, fy, s);
            // The call stands left of && so that it still runs after an earlier failure; the other
            // way round, one missing file would suppress the remaining previews.
            ok = drawEmoji(cr, art, previews[c], fx - 110 * s, fy - 110 * s, 220 * s) && ok;  // a stand-in preview
        }
        const Surface back = img("gallery-back-button.png");
        paintImage(cr, back, gx + 12, gy + 12, s);
        cairo_restore(cr);
    }
    // Loading bar at 60 %, and the shelf's pill, buttons and an item.
    {
        const double lx = x0 + 1580, ly = y0 + 20;
        setColor(cr, rgb(0xffffff));
        cairo_rectangle(cr, lx, ly, 600, 120);
        cairo_fill(cr);
        const double cx = lx + 300, cy = ly + 60;
        centred(cr, img("universal/loading.png"), cx, cy);
        const Surface fill = img("universal/loading-fill.png");
        cairo_save(cr);
        // The clip keeps the left 60 % of the fill's box while the fill itself is drawn at full
        // size, so the bar is cut off rather than squeezed. The restore has to come before the
        // wrapper, which would otherwise be cut as well.
        cairo_rectangle(cr, cx - fill.width() / 2.0, cy - fill.height() / 2.0, fill.width() * 0.6, fill.height());
        cairo_clip(cr);
        centred(cr, fill, cx, cy);
        cairo_restore(cr);
        centred(cr, img("universal/loading-wrapper.png"), cx, cy);

        const double sy = ly + 150;
        setColor(cr, rgb(0xe6f3f5));
        cairo_rectangle(cr, lx, sy, 600, 420);
        cairo_fill(cr);
        const Surface item = img("shelf/item_rect.png");
        cairo_save(cr);
        cairo_translate(cr, lx + 20, sy + 200);
        // Each axis has its own factor, so the item is stretched to exactly 560 x 200 whatever the
        // proportions of its file.
        cairo_scale(cr, 560.0 / item.width(), 200.0 / item.height());
        cairo_set_source_surface(cr, item.get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        centred(cr, img("shelf/shelf-button-big-normal.png"), lx + 300, sy + 70, 0.9);
        centred(cr, img("shelf/arrow.png"), lx + 420, sy + 66, 0.9);
        centred(cr, img("shelf/shelf-button-small-normal.png"), lx + 420, sy + 340, 0.8);
        centred(cr, img("shelf/button_close.png"), lx + 555, sy + 45, 0.7);
        // The pill: caps scaled to its height, the centre stretched between them.
        const Surface l = img("shelf/label_left.png"), c = img("shelf/label_center.png"), r = img("shelf/label_right.png");
        // k scales the caps to the pill's height. With a cap of 40 x 80 pixels, k is 0.5, each cap
        // takes 20 of the 160 and the centre is stretched over the remaining 120. The sum counts
        // the left cap twice and uses its k for all three parts, so both caps must share one width
        // and all three pictures one height.
        const double ph = 40, k = ph / l.height(), pw = 160;
        paintImage(cr, l, lx + 40, sy + 140, k);
        cairo_save(cr);
        cairo_translate(cr, lx + 40 + l.width() * k, sy + 140);
        cairo_scale(cr, (pw - 2 * l.width() * k) / c.width(), k);
        cairo_set_source_surface(cr, c.get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        paintImage(cr, r, lx + 40 + pw - r.width() * k, sy + 140, k);
        label(cr, "Featured", lx + 72, sy + 148, 20);
    }
    return ok;
}

}  // namespace

// Needs a tree that is already built, as the pictures are read from files and not drawn anew.
// Writes two images: the menu and screen sheet to `file`, and the language sheet next to it.
// Missing pictures leave gaps and make the result false, but both sheets are still written; only
// an unreadable language table ends the work early.
bool writeMenuArtContactSheet(const BuildContext& ctx, const fs::path& file) {
    bool ok = true;
    const fs::path tree = ctx.outDir;
    // ---- Sheet 1: menus, intro and screens ----
    std::vector<std::string> flat;
    // Only the jobs' output paths are used, to learn which flat pictures exist; no job is run, so
    // a new screen picture appears on the sheet by itself.
    for (const auto& job : screenArtJobs(ctx))
        for (const auto& o : job.outputs) flat.push_back(o);
    // The height is an upper estimate: a fixed part for the other sections and 212 for each
    // started row of ten pictures. 23 pictures make (23 + 9) / 10 = 3 rows, so H is 4936, while
    // the sections below end at 4678. Anything drawn beyond H is lost, so a new section must raise
    // the fixed part.
    const int W = 2200, H = 4300 + static_cast<int>((flat.size() + 9) / 10) * 212;
    Surface sheet = Surface::argb(W, H);
    // Declared outside the drawing block because the crop after it needs the final height.
    double used = 0;
    {
        Pen cr(sheet);
        setColor(cr, rgb(0xf4f2fa));
        cairo_paint(cr);
        double y = 20;
        label(cr, "Main menu: pack items (pose at 0.9 s of \"idle\", title of the English folder above)", 20, y);
        y += 40;
        const int cw = 420, ch = 470;
        for (const auto& theme : packThemes()) {
            const int i = theme.id;
            // The theme's id, not its place in the list, picks the cell. Id 7 gives column 2 of
            // the second row, so x = 20 + 2 * 432 = 884. Below, space is kept for two rows, which
            // suits ids 0 to 9.
            const double x = 20 + (i % 5) * (cw + 12), top = y + (i / 5) * (ch + 12);
            setColor(cr, palette::sky);
            roundedRect(cr, x, top, cw, ch, 18);
            cairo_fill(cr);
            const auto files = loadSkeleton(tree / "main_menu", theme.name);
            Surface pose = Surface::argb(cw, ch);
            // `!files` must come first, since it keeps an empty optional from being dereferenced.
            // On failure the cell is still painted, and the sheet is still saved.
            if (!files || !drawPose(pose, *files, "idle", 0.9, {cw, ch, cw / 2.0, ch * 0.62, 0.5})) ok = false;
            paintImage(cr, pose, x, top);
            const Surface title = loadPng(tree / "localization/English" / ("t-" + theme.name + ".png"));
            fitInto(cr, title, x + 20, top + 8, cw - 40, 80, 0.7);
        }
        y += 2 * (ch + 12) + 10;
        label(cr, "Motion: \"idle\" of zoo, halloween and dinosaurs every half second", 20, y);
        y += 36;
        // These are places in the packThemes() list, and the heading above names the packs by
        // hand, so a change in the list's order has to be followed in both.
        const int packsShown[] = {0, 6, 8};
        for (int row = 0; row < 3; ++row) {
            const auto files = loadSkeleton(tree / "main_menu", packThemes()[packsShown[row]].name);
            for (int k = 0; k < 8; ++k) {
                const double x = 20 + k * 268, top = y + row * 268;
                setColor(cr, palette::sky);
                cairo_rectangle(cr, x, top, 260, 260);
                cairo_fill(cr);
                Surface pose = Surface::argb(260, 260);
                // Eight poses half a second apart, from 0 to 3.5 s.
                if (!files || !drawPose(pose, *files, "idle", 0.5 * k, {260, 260, 130, 140, 0.36})) ok = false;
                paintImage(cr, pose, x, top);
            }
        }
        y += 3 * 268 + 10;
        label(cr, "Clouds (0 s and 20 s of \"idle\", the visible area of a 16:9 screen framed)", 20, y);
        y += 36;
        for (int k = 0; k < 2; ++k) {
            const double x = 20 + k * 1080;
            setColor(cr, palette::sky);
            cairo_rectangle(cr, x, y, 1060, 420);
            cairo_fill(cr);
            const auto files = loadSkeleton(tree / "main_menu", "clouds");
            Surface pose = Surface::argb(1060, 420);
            if (!files || !drawPose(pose, *files, "idle", k * 20.0, {1060, 420, 530, 210, 0.36})) ok = false;
            paintImage(cr, pose, x, y);
            // 16:9 at 774 points high, the skeleton at 0.72: 1376 x 774 points -> units / 0.72.
            const double hw = 1376 / 0.72 / 2 * 0.36, hh = 774 / 0.72 / 2 * 0.36;
            // The frame sits on the same centre (530, 210) and uses the same scale 0.36 as the
            // pose, so the two match. The half sizes come to 344 and 193.5, a frame of 688 x 387
            // inside the 1060 x 420 cell. A change to the pose's scale must be made in hw and hh
            // as well.
            cairo_rectangle(cr, x + 530 - hw, y + 210 - hh, 2 * hw, 2 * hh);
            setColor(cr, palette::ink, 0.5);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        y += 440;
        label(cr, "Intro \"intro\" at 0.3, 0.8, 1.4, 2.0, 2.8, 3.6, 4.4 s (white stage 1438 x 1076)", 20, y);
        y += 36;
        const double times[] = {0.3, 0.8, 1.4, 2.0, 2.8, 3.6, 4.4};
        for (int k = 0; k < 7; ++k) {
            const double x = 20 + (k % 4) * 540, top = y + (k / 4) * 420;
            const auto files = loadSkeleton(tree / "intro", "intro");
            Surface pose = Surface::argb(520, 390);
            {
                // Unlike the other poses, this one gets its white ground before the skeleton is
                // drawn, in a block that ends the Pen before drawPose works on the same surface.
                Pen p(pose);
                setColor(p, palette::white);
                cairo_paint(p);
            }
            // The scale fits the stage's width: 520 / 1438 is about 0.362, which makes the 1076
            // units of height about 389 pixels, just within the 390 of the cell.
            if (!files || !drawPose(pose, *files, "intro", times[k], {520, 390, 260, 195, 520.0 / 1438})) ok = false;
            paintImage(cr, pose, x, top);
            cairo_rectangle(cr, x, top, 520, 390);
            setColor(cr, palette::ink, 0.3);
            cairo_stroke(cr);
        }
        y += 2 * 420 + 10;
        label(cr, "Screens: every flat picture (on a checker to show transparency)", 20, y);
        y += 36;
        const int fw = 200, fh = 170;
        for (size_t i = 0; i < flat.size(); ++i) {
            // Ten cells to a row, each 216 wide and 210 high with its gap and caption: picture 23
            // goes to column 3 of the third row, at x = 668. The rounded-up row count used for the
            // sheet's height must match this grid.
            const double x = 20 + (i % 10) * (fw + 16), top = y + (i / 10) * (fh + 40);
            checker(cr, x, top, fw, fh);
            const Surface img = loadPng(tree / flat[i]);
            if (img.empty()) ok = false;
            fitInto(cr, img, x + 4, top + 4, fw - 8, fh - 8, 1.0);
            // Keeps the part after the last slash, so "shelf/arrow.png" is captioned "arrow.png".
            // Without a slash, rfind gives npos, and adding 1 wraps round to 0, which keeps the
            // whole name.
            std::string name = flat[i].substr(flat[i].rfind('/') + 1);
            label(cr, name, x, top + fh + 4, 14);
        }
        y += ((flat.size() + 9) / 10) * (fh + 40) + 10;
        label(cr, "Screens put together as the game places them (English texts)", 20, y);
        y += 36;
        ok = drawMockups(cr, tree, ctx.artDir, 20, y) && ok;
        // 720 is the height set aside for the mock-ups; their shelf column ends 590 below y.
        // Taller mock-ups need a larger value here, or the crop cuts them off.
        used = y + 720;
    }
    // Cuts the unused rest off the bottom, with min() keeping the crop inside the sheet. Saving
    // comes before `&& ok`, so the sheet is written even when pictures were missing, which is when
    // it is most useful.
    ok = save(crop(sheet, {0, 0, W, static_cast<int>(std::min<double>(used, H))}), file) && ok;

    // ---- Sheet 2: the localised pictures of every language folder ----
    const auto table = loadLanguageTable(ctx.sourceDir / "strings");
    // The first sheet is already on disk at this point; without the table there are no folder
    // names to lay out the second.
    if (!table) return false;
    const auto folders = table->folders();
    const int rowH = 92, LW = 2400;
    Surface lang = Surface::argb(LW, 60 + static_cast<int>(folders.size()) * rowH);
    {
        Pen cr(lang);
        setColor(cr, rgb(0xf4f2fa));
        cairo_paint(cr);
        label(cr, "Localised pictures: zoo, dolls, school, music, cars, food, halloween, christmas, dinosaurs, "
                  "for-parents caption on its button, gate question",
              20, 16);
        // Loaded once, as all languages share the same button; its size also places and limits
        // each caption.
        const Surface button = loadPng(tree / "for_parents.png");
        for (size_t r = 0; r < folders.size(); ++r) {
            const double top = 60 + r * rowH;
            label(cr, folders[r], 16, top + 30, 18);
            setColor(cr, palette::sky);
            cairo_rectangle(cr, 200, top, 1550, rowH - 6);
            cairo_fill(cr);
            const std::string base = "localization/" + folders[r] + "/";
            // One column of 170 per pack. Nine packs end at 205 + 8 * 170 + 164 = 1729, inside the
            // sky strip that ends at 1750; a tenth would run over its edge and into the button
            // column.
            for (size_t k = 0; k < packThemes().size(); ++k) {
                const Surface t = loadPng(tree / (base + "t-" + packThemes()[k].name + ".png"));
                if (t.empty()) ok = false;
                fitInto(cr, t, 205 + k * 170, top + 4, 164, rowH - 14);
            }
            // The caption as the game shows it: tinted (88, 165, 194) on the button.
            const double bx = 1770, by = top + (rowH - 6 - button.height()) / 2.0;
            paintImage(cr, button, bx, by);
            const Surface cap = loadPng(tree / (base + "For_parents.png"));
            if (cap.empty()) ok = false;
            else {
                cairo_save(cr);
                setColor(cr, rgb(0x58a5c2));
                // The caption is never enlarged and takes at most 90 % of the button's width: on a
                // button 150 wide, a caption of 180 gets min(1, 135 / 180) = 0.75 and is drawn 135
                // wide.
                const double s = std::min(1.0, 0.9 * button.width() / cap.width());
                cairo_translate(cr, bx + (button.width() - cap.width() * s) / 2,
                                by + (button.height() - 5 - cap.height() * s) / 2);
                cairo_scale(cr, s, s);
                // The caption serves as a stencil: only its alpha counts, and the colour set above
                // is what gets painted. The translation and scale apply to the mask too, so they
                // have to be set before this call and undone by the restore.
                cairo_mask_surface(cr, cap.get(), 0, 0);
                cairo_restore(cr);
            }
            setColor(cr, rgb(0xefeaff));
            cairo_rectangle(cr, 1940, top, 440, rowH - 6);
            cairo_fill(cr);
            const Surface q = loadPng(tree / (base + "parental_gate_title.png"));
            if (q.empty()) ok = false;
            fitInto(cr, q, 1945, top + 3, 430, rowH - 12);
        }
    }
    fs::path langFile = file;
    // The second name is derived from the first: "sheet.png" leads to "sheet-languages.png" in the
    // same folder.
    langFile.replace_filename(file.stem().string() + "-languages.png");
    return save(lang, langFile) && ok;
}

}  // namespace assetgen
