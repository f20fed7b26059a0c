/*
 * Paints icons, banners and a badge with cairo and writes them as PNGs beside two JSON files that
 * describe them. The drawing functions take a row of one constant table and return a surface; the
 * generator encodes each surface, notes its hash and writes it. The files form a chain: the image
 * hashes go into shelf.json, whose own hash goes into metadata.json, so they have to be produced
 * in that order. metadata.json is written last, only after everything else succeeded, and is the
 * one file checked to decide whether a run can be skipped.
 */
#include "tools/assetgen/shelfservice/SampleShelfService.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/net/Md5.h"
#include "tools/assetgen/menuart/Emoji.h"
#include "tools/assetgen/menuart/Paint.h"
#include "tools/assetgen/menuart/Widgets.h"

namespace assetgen {
namespace {

using namespace menuart;
using namespace menuart::palette;

// One row supplies an app's JSON entry as well as its artwork. The strings are plain pointers,
// which suits a constant table of literals.
struct SampleApp {
    const char* id;           // file name part
    const char* bundleId;
    const char* title;
    const char* description;
    const char* featuredTitle;
    const char* featuredDescription;
    int score;
    Rgb top, bottom;          // the icon's and banner's colours
    const char* hero;         // OpenMoji hexcodes: the icon's and the banner's main character
    const char* friends[2];   // the banner's companions
};

// Each id becomes part of two file names, so ids must be unique or one app's pictures overwrite
// another's. The id "puzzles" is also tied to the game's own list entry further down, which names
// icon-puzzles.png and banner-puzzles.png directly.
const SampleApp kApps[] = {
    {"puzzles", "com.zanzo.puzzles", "Zanzo Puzzles",
     "Big friendly jigsaw puzzles of animals, trucks and dinosaurs. Pieces snap into place with a happy pop.",
     "Zanzo Puzzles", "Twenty-four picture puzzles for little hands: drag a piece near its place and it clicks in. "
                      "No timers, no scores, just the joy of finishing.",
     40, rgb(0x7fd3ff), rgb(0x3a86ff), "1F9E9", {"1F98A", "1F984"}},
    {"piano", "com.zanzo.piano", "Zanzo Piano",
     "A rainbow piano that plays songs, animal voices and silly sounds. Tap, listen and sing along!",
     "Zanzo Piano", "Eight rainbow keys, forty songs and a choir of animals. Every tap makes music, so there are "
                    "no wrong notes.",
     30, rgb(0xffb3d9), rgb(0xff6fb5), "1F3B9", {"1F425", "1F3B5"}},
    {"farm", "com.zanzo.farm", "Zanzo Farm",
     "Feed the cow, wash the pig and collect the eggs. A sunny day on the farm with twelve animal friends.",
     "Zanzo Farm", "Wake up the rooster, milk the cow and splash in the pond. A gentle day on the farm with twelve "
                   "animal friends to care for.",
     20, rgb(0xb8ec8f), rgb(0x5bc236), "1F42E", {"1F437", "1F414"}},
    {"stories", "com.zanzo.stories", "Zanzo Bedtime",
     "Calm bedtime stories with an owl who yawns. Soft lights and lullabies help little ones wind down.",
     "Zanzo Bedtime", "Ten calm stories read aloud by Olli the owl, with soft lights and lullabies for winding down "
                      "at the end of the day.",
     10, rgb(0xb9a6ff), rgb(0x8e5cf7), "1F989", {"1F319", "2B50"}},
};

constexpr int kIconSize = 256;
constexpr int kBannerSize = 1152;
constexpr int kBadgeSize = 420;
// Where the badge's window sits: the shelf puts the icon's centre at (0.545, 0.378) of the badge,
// measured from its bottom-left corner.
constexpr double kWindowX = 0.545 * kBadgeSize;
// Cairo's y axis points down, so the height measured from the bottom is subtracted: 420 - 158.76 =
// 261.24. With x at 228.9 and a side of 236, the window covers about 111 to 347 across and 143 to
// 379 down.
constexpr double kWindowY = kBadgeSize - 0.378 * kBadgeSize;   // from the top
constexpr double kWindowSide = 236;

// Draws one emoji centred on (cx, cy). The offset comes from the rendered surface's real width and
// height, so art that isn't square is still centred.
void paintEmoji(cairo_t* cr, const fs::path& artDir, const char* hex, double cx, double cy, double size,
                double shadow) {
    Surface e = renderEmoji(artDir, hex, size);
    // An emoji that can't be rendered is left out without an error; the picture around it is still
    // produced.
    if (e.empty()) return;
    const double x = cx - e.width() / 2.0, y = cy - e.height() / 2.0;
    // The shadow goes down first so that the emoji covers it. It is shifted down by 0.6 of the
    // shadow value, for example 4.8 px for 8; a value of 0 draws none.
    if (shadow > 0) paintShadow(cr, alphaOf(e), x, y + shadow * 0.6, shadow, rgb(0x1d1838), 0.25);
    paintImage(cr, e, x, y);
}

// Layers the icon from back to front: gradient tile, glow, rim, emoji. The 6 px margin leaves a
// tile of 244 px.
Surface drawIcon(const SampleApp& app, const fs::path& artDir) {
    Surface s = Surface::argb(kIconSize, kIconSize);
    Pen cr(s);
    const double m = 6, side = kIconSize - 2 * m, radius = 58;
    roundedRect(cr, m, m, side, side, radius);
    setVerticalGradient(cr, m, m + side, app.top, app.bottom);
    cairo_fill(cr);
    // A soft light from the top left and a white rim, like the game's candy buttons.
    roundedRect(cr, m, m, side, side, radius);
    // The light is centred at about (77, 51) and fades to nothing at 192 px. cairo_fill cleared
    // the earlier path, which is why the tile outline is built again to confine the glow.
    cairo_pattern_t* glow = cairo_pattern_create_radial(0.3 * kIconSize, 0.2 * kIconSize, 0, 0.3 * kIconSize,
                                                        0.2 * kIconSize, 0.75 * kIconSize);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases only the one taken at
    // creation.
    cairo_pattern_destroy(glow);
    // A stroke straddles its path. Insetting the path by 3, half the line width, keeps the rim's
    // outer edge flush with the tile, and the radius shrinks by the same 3 so the corners stay
    // parallel.
    roundedRect(cr, m + 3, m + 3, side - 6, side - 6, radius - 3);
    setColor(cr, white, 0.7);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    paintEmoji(cr, artDir, app.hero, kIconSize / 2.0, kIconSize / 2.0 + 4, 250, 8);
    return s;
}

// Positions and most sizes are fractions of the side n, so the composition scales with
// kBannerSize; the shadow values are plain pixels. Later layers cover earlier ones: sky, rings,
// confetti, hills, characters.
Surface drawBanner(const SampleApp& app, const fs::path& artDir) {
    const int n = kBannerSize;
    Surface s = Surface::argb(n, n);
    Pen cr(s);
    cairo_rectangle(cr, 0, 0, n, n);
    setVerticalGradient(cr, 0, n, lighter(app.top, 0.35), app.bottom);
    cairo_fill(cr);
    // Big soft rings of light behind the characters.
    for (int i = 0; i < 3; ++i) {
        // These are filled discs with radii of 0.2, 0.31 and 0.42 n around the main character's
        // centre. They overlap, so the middle gets three coats of 12 % white, about 32 % in total,
        // and each step outwards is fainter.
        circle(cr, 0.42 * n, 0.41 * n, (0.2 + 0.11 * i) * n);
        setColor(cr, white, 0.12);
        cairo_fill(cr);
    }
    // Confetti stars and dots, placed by a fixed rule so every build draws the same.
    for (int i = 0; i < 26; ++i) {
        // Each step turns by about 137.5 degrees and moves outwards, from 0.18 n at i = 0 to 0.88
        // n at i = 25, which spreads the pieces without visible rows. Some of the outer ones land
        // off the canvas and are clipped.
        const double a = i * 2.399963, r = (0.18 + 0.028 * i) * n;
        const double x = 0.42 * n + r * std::cos(a), y = 0.41 * n + 0.8 * r * std::sin(a);
        // Every third piece is a star; the others are dots whose radius cycles with i between
        // 0.008 n and 0.017 n.
        if (i % 3 == 0) star(cr, x, y, 0.022 * n, 0.01 * n, 5, i * 17.0, 0.4);
        else circle(cr, x, y, 0.008 * n + (i % 4) * 0.003 * n);
        setColor(cr, i % 2 ? white : lighter(yellow, 0.2), i % 2 ? 0.65 : 0.9);
        cairo_fill(cr);
    }
    // Rolling hills along the bottom.
    cairo_move_to(cr, 0, 0.8 * n);
    // The curve is closed through the two bottom corners so that the fill reaches the lower edge.
    // At 90 % opacity, confetti underneath still shows faintly.
    cairo_curve_to(cr, 0.25 * n, 0.7 * n, 0.5 * n, 0.86 * n, n, 0.74 * n);
    cairo_line_to(cr, n, n);
    cairo_line_to(cr, 0, n);
    cairo_close_path(cr);
    setColor(cr, lighter(app.bottom, 0.25), 0.9);
    cairo_fill(cr);
    // The characters keep to the part every layout shows: the left three quarters, between 15 %
    // and 65 % of the height (the layouts crop the top and cover the lower part and the right).
    paintEmoji(cr, artDir, app.hero, 0.42 * n, 0.41 * n, 0.44 * n, 18);
    // The companions come after the main character, so they stand in front wherever they overlap
    // it.
    paintEmoji(cr, artDir, app.friends[0], 0.17 * n, 0.52 * n, 0.22 * n, 10);
    paintEmoji(cr, artDir, app.friends[1], 0.66 * n, 0.26 * n, 0.19 * n, 10);
    return s;
}

// Draws the frame, then cuts a transparent hole in it for the icon. The hole has to be cut after
// the body and the rim are painted, or they would fill it again.
Surface drawBadge(const fs::path& artDir) {
    const int n = kBadgeSize;
    Surface s = Surface::argb(n, n);
    Pen cr(s);
    const double x = 12, y = 14, w = n - 24, h = n - 26, r = 70;
    dropShadow(cr, n, n, [&](cairo_t* c) { roundedRect(c, x, y, w, h, r); }, 5, 8, 0.3);
    roundedRect(cr, x, y, w, h, r);
    setVerticalGradient(cr, y, y + h, rgb(0xffe066), rgb(0xff9f1c));
    cairo_fill(cr);
    roundedRect(cr, x + 5, y + 5, w - 10, h - 10, r - 5);
    setColor(cr, white, 0.9);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    // The window the icon shows through, with a white rim around it.
    const double wx = kWindowX - kWindowSide / 2, wy = kWindowY - kWindowSide / 2;
    roundedRect(cr, wx - 9, wy - 9, kWindowSide + 18, kWindowSide + 18, 60);
    setColor(cr, white);
    cairo_fill(cr);
    // CLEAR erases whatever the filled shape covers, shadow included, down to full transparency;
    // the source colour plays no part. OVER must be restored afterwards, or the stars would be
    // punched out as holes too.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    roundedRect(cr, wx, wy, kWindowSide, kWindowSide, 52);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Three stars above the window: "more to play".
    const double starsY = (y + wy - 9) / 2 + 4;
    // The row sits midway between the badge's top edge and the window's rim, 4 px lower: (14 +
    // 134.24) / 2 + 4 = 78.12. The middle star is larger and raised by 4, the outer two lowered by
    // 4, which makes a slight arch.
    const double xs[] = {kWindowX - 82, kWindowX, kWindowX + 82};
    for (int i = 0; i < 3; ++i) {
        const double size = i == 1 ? 40 : 30;
        star(cr, xs[i], starsY + (i == 1 ? -4 : 4), size, size * 0.48, 5, 0, 0.35);
        setColor(cr, i == 1 ? rgb(0xff5a5f) : white);
        // Preserving the path lets the same star be outlined after it is filled.
        cairo_fill_preserve(cr);
        setColor(cr, rgb(0xd9480f), 0.5);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    (void)artDir;
    return s;
}

}  // namespace

// The result is a sibling of outDir: build/assets gives build/shelf-service. outDir must not end
// in a separator, because parent_path() would then strip only that and the folder would land
// inside the tree.
fs::path sampleShelfServiceDir(const BuildContext& ctx) { return ctx.outDir.parent_path() / "shelf-service"; }

// Returns true when there is nothing to do (fixture tree or up to date) as well as after a
// complete run; false means that at least one image or file failed.
bool generateSampleShelfService(const BuildContext& ctx) {
    if (ctx.fixture) return true;
    const fs::path dir = sampleShelfServiceDir(ctx);
    std::vector<fs::path> inputs;
    std::error_code ec;
    // The app table and the drawing code are compiled into this program, so the executable itself
    // counts as an input and a rebuilt tool redraws the pictures. If the link can't be read, only
    // the emoji files are compared.
    if (fs::path self = fs::read_symlink("/proc/self/exe", ec); !ec) inputs.push_back(self);
    for (const SampleApp& app : kApps) {
        inputs.push_back(emojiFile(ctx.artDir, app.hero));
        for (const char* f : app.friends) inputs.push_back(emojiFile(ctx.artDir, f));
    }
    if (isUpToDate(dir / "metadata.json", inputs)) return true;

    nlohmann::ordered_json md5 = nlohmann::ordered_json::object();
    // Hashes the encoded bytes under the file's name, the key that ends up in shelf.json. An empty
    // surface counts as a failure and is not written.
    auto write = [&](const std::string& name, const Surface& image) {
        const std::string png = encodeSurfacePng(image);
        md5[name] = engine::md5Hex(png);
        return !image.empty() && writeFileIfChanged(dir / name, png);
    };
    bool ok = write("badge.png", drawBadge(ctx.artDir));
    nlohmann::ordered_json apps = nlohmann::ordered_json::array();
    for (const SampleApp& app : kApps) {
        const std::string icon = std::string("icon-") + app.id + ".png";
        const std::string banner = std::string("banner-") + app.id + ".png";
        // The call stands before "&& ok" so that it runs even after an earlier failure; the other
        // way round, one bad picture would skip all that follow.
        ok = write(icon, drawIcon(app, ctx.artDir)) && ok;
        ok = write(banner, drawBanner(app, ctx.artDir)) && ok;
        apps.push_back({{"bundleId", app.bundleId},
                        {"title", app.title},
                        {"description", app.description},
                        {"featured_title", app.featuredTitle},
                        {"featured_description", app.featuredDescription},
                        {"icon", icon},
                        {"banner", banner},
                        {"url", std::string("https://play.google.com/store/apps/details?id=") + app.bundleId},
                        {"score", app.score},
                        {"countries", nlohmann::ordered_json::array()}});
    }
    // The game itself is in the list too, as on the real service: the shelf leaves it out.
    apps.push_back({{"bundleId", "com.zanzo.drawing"}, {"title", "Zanzo Drawing"}, {"description", "This game."},
                    {"icon", "icon-puzzles.png"}, {"banner", "banner-puzzles.png"}, {"score", 99}});
    // The hash table is copied here, so every image has to be written before this point.
    nlohmann::ordered_json shelf = {{"apps", apps}, {"badge", "badge.png"}, {"md5", md5}};
    // The text is kept in a variable because metadata.json must carry the hash of exactly these
    // bytes, final newline included.
    const std::string shelfText = shelf.dump(2) + "\n";
    ok = writeFileIfChanged(dir / "shelf.json", shelfText) && ok;
    nlohmann::ordered_json metadata = {
        {"root", "@ROOT@"}, {"md5", engine::md5Hex(shelfText)}, {"al_endpoint", "@ANALYTICS@"}};
    // Here ok comes first on purpose: after any failure metadata.json is neither written nor
    // marked, so this run doesn't pass itself off as complete.
    ok = ok && writeFileIfChanged(dir / "metadata.json", metadata.dump(2) + "\n");
    if (ok) markRebuilt(dir / "metadata.json");
    if (!ok) std::fprintf(stderr, "assetgen: the sample shelf service in %s is incomplete\n", dir.c_str());
    return ok;
}

}  // namespace assetgen
