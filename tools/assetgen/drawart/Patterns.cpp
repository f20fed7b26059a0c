#include "tools/assetgen/drawart/Patterns.h"

#include "tools/assetgen/drawart/Colours.h"
#include "tools/assetgen/drawart/Rng.h"
#include "tools/assetgen/drawart/Shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace assetgen::drawart {

namespace {

using PathFn = std::function<void(double ox, double oy)>;

const Rgb kWhite{255, 255, 255};
const Rgb kSun{255, 212, 70};
const Rgb kLeafGreen{96, 178, 76};
const Rgb kInk{52, 40, 48};

// The palest a ground may be: its darkest channel at most this. A pattern shows through strokes
// on a white page, and a ground of a mere whisper of colour would leave only slivers of motifs.
constexpr int kPalestGround = 214;

// `c`, or for a pale colour the same hue moved away from white until its darkest channel is
// kPalestGround. Pure white has no hue and stays white (callers take a tint of the tile's colour).
Rgb ground(Rgb c) {
    const int darkest = std::min({c.r, c.g, c.b});
    if (darkest <= kPalestGround || darkest >= 255) return c;
    const double k = (255.0 - kPalestGround) / (255.0 - darkest);
    auto away = [&](int v) { return static_cast<uint8_t>(std::lround(255 - (255 - v) * k)); };
    return Rgb{away(c.r), away(c.g), away(c.b)};
}

// The ground covers the whole tile whatever its phase.
void paintBg(cairo_t* cr, Rgb c) {
    setSource(cr, ground(c));
    cairo_paint(cr);
}

// The ground of the patterns that would be white on paper: a light tint of the tile's colour.
Rgb paper(Rgb c) { return lighter(c, 0.82); }

// Fills the union of the nine wrapped copies of what f traces.
void fillW(cairo_t* cr, Rgb c, const PathFn& f, double alpha = 1.0) {
    cairo_new_path(cr);
    wrapped(f);
    setSource(cr, c, alpha);
    cairo_fill(cr);
}

// Strokes the nine wrapped copies as one shape (round caps and joins, no darkening on overlaps).
void strokeW(cairo_t* cr, Rgb c, double width, const PathFn& f, double alpha = 1.0) {
    cairo_new_path(cr);
    wrapped(f);
    setSource(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Only the three horizontal copies (for rows drawn explicitly above and below the tile).
void fillX(cairo_t* cr, Rgb c, const PathFn& f) {
    cairo_new_path(cr);
    for (int dx = -1; dx <= 1; ++dx) f(dx, 0);
    setSource(cr, c);
    cairo_fill(cr);
}
void strokeX(cairo_t* cr, Rgb c, double width, const PathFn& f) {
    cairo_new_path(cr);
    for (int dx = -1; dx <= 1; ++dx) f(dx, 0);
    setSource(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Stripes `width` wide every `period` (a divisor of the tile), the first starting at `start`,
// long enough to run past the tile on both sides whatever its phase.
void verticalStripes(cairo_t* cr, Rgb c, double alpha, double start, double width, double period) {
    cairo_new_path(cr);
    for (double x = start - 2; x < 3; x += period) cairo_rectangle(cr, x, -2, width, 5);
    setSource(cr, c, alpha);
    cairo_fill(cr);
}
void horizontalStripes(cairo_t* cr, Rgb c, double alpha, double start, double width, double period) {
    cairo_new_path(cr);
    for (double y = start - 2; y < 3; y += period) cairo_rectangle(cr, -2, y, 5, width);
    setSource(cr, c, alpha);
    cairo_fill(cr);
}

// The two big and two small places of a staggered 2 × 2 arrangement.
constexpr Pt kBig[2] = {{0.25, 0.25}, {0.75, 0.75}};
constexpr Pt kSmall[2] = {{0.75, 0.25}, {0.25, 0.75}};

// Distance between two points on the unit torus.
double torusDist(Pt a, Pt b) {
    double dx = std::fabs(a.x - b.x), dy = std::fabs(a.y - b.y);
    dx = std::min(dx, 1 - dx);
    dy = std::min(dy, 1 - dy);
    return std::sqrt(dx * dx + dy * dy);
}

struct Spot {
    Pt p;
    double r;
};
// Up to n spots with radii in [rMin, rMax] that keep `gap` apart on the torus (deterministic).
std::vector<Spot> scatter(Rng& rng, int n, double rMin, double rMax, double gap) {
    std::vector<Spot> out;
    for (int tries = 0; tries < 4000 && static_cast<int>(out.size()) < n; ++tries) {
        Spot s{{rng.uniform(), rng.uniform()}, rng.range(rMin, rMax)};
        bool ok = true;
        for (const auto& o : out)
            if (torusDist(s.p, o.p) < s.r + o.r + gap) { ok = false; break; }
        if (ok) out.push_back(s);
    }
    return out;
}

// A smooth closed curve through the midpoints of a polygon's edges (the corners become curves).
void blob(cairo_t* cr, const std::vector<Pt>& v) {
    const size_t n = v.size();
    auto mid = [&](size_t i) { const Pt a = v[i % n], b = v[(i + 1) % n]; return Pt{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    cairo_new_sub_path(cr);
    const Pt m0 = mid(0);
    cairo_move_to(cr, m0.x, m0.y);
    for (size_t i = 1; i <= n; ++i) {
        const Pt c = v[i % n], m = mid(i), p = mid(i - 1);
        cairo_curve_to(cr, p.x + (c.x - p.x) * 2 / 3, p.y + (c.y - p.y) * 2 / 3, m.x + (c.x - m.x) * 2 / 3,
                       m.y + (c.y - m.y) * 2 / 3, m.x, m.y);
    }
    cairo_close_path(cr);
}

void flowerPetals(cairo_t* cr, double x, double y, double r, int petals, double angle) {
    for (int i = 0; i < petals; ++i) {
        const double a = angle + 2 * kPi * i / petals;
        circle(cr, x + 0.58 * r * std::sin(a), y - 0.58 * r * std::cos(a), 0.44 * r);
    }
}

// ---- the motifs ------------------------------------------------------------------------------

void bricks(cairo_t* cr, Rgb c, Rng& rng) {
    paintBg(cr, lighter(c, 0.72));
    const double gap = 0.03;
    for (int row = 0; row < 4; ++row) {
        const double off = (row % 2) ? 0.25 : 0.0;
        for (int j = 0; j < 2; ++j) {
            const double t = rng.range(-0.12, 0.14);
            const Rgb bc = t < 0 ? darker(c, -t) : lighter(c, t);
            const double x = off + j * 0.5, y = row * 0.25;
            fillW(cr, bc, [&](double ox, double oy) {
                roundedRect(cr, x + ox + gap / 2, y + oy + gap / 2, 0.5 - gap, 0.25 - gap, 0.03);
            });
            fillW(cr, lighter(bc, 0.25), [&](double ox, double oy) {
                roundedRect(cr, x + ox + gap / 2 + 0.04, y + oy + gap / 2 + 0.035, 0.16, 0.03, 0.015);
            }, 0.7);
        }
    }
}

void flowers(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, lighter(c, 0.78));
    const Rgb petals[2] = {c, darker(c, 0.15)};
    for (int i = 0; i < 2; ++i) {
        fillW(cr, petals[i], [&](double ox, double oy) { flowerPetals(cr, kBig[i].x + ox, kBig[i].y + oy, 0.2, 5, i * 0.6); });
        fillW(cr, kSun, [&](double ox, double oy) { circle(cr, kBig[i].x + ox, kBig[i].y + oy, 0.065); });
        fillW(cr, kLeafGreen, [&](double ox, double oy) {
            leaf(cr, kSmall[i].x + ox - 0.04, kSmall[i].y + oy, 0.13, 0.06, -0.9);
            leaf(cr, kSmall[i].x + ox + 0.04, kSmall[i].y + oy, 0.13, 0.06, 0.9);
        });
    }
}

void dots(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, lighter(c, 0.8));
    fillW(cr, c, [&](double ox, double oy) {
        for (auto p : kBig) circle(cr, p.x + ox, p.y + oy, 0.13);
    });
    fillW(cr, darker(c, 0.22), [&](double ox, double oy) {
        for (auto p : kSmall) circle(cr, p.x + ox, p.y + oy, 0.06);
    });
}

void hearts(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, lighter(c, 0.82));
    fillW(cr, c, [&](double ox, double oy) {
        heart(cr, kBig[0].x + ox, kBig[0].y + oy, 0.32, -0.25);
        heart(cr, kBig[1].x + ox, kBig[1].y + oy, 0.32, 0.25);
    });
    fillW(cr, darker(c, 0.2), [&](double ox, double oy) {
        for (auto p : kSmall) heart(cr, p.x + ox, p.y + oy, 0.16);
    });
}

void stars(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, lighter(c, 0.75));
    fillW(cr, c, [&](double ox, double oy) {
        star(cr, kBig[0].x + ox, kBig[0].y + oy, 0.18, 0.08, 5, 0.2, 0.35);
        star(cr, kBig[1].x + ox, kBig[1].y + oy, 0.18, 0.08, 5, -0.2, 0.35);
    });
    fillW(cr, darker(c, 0.18), [&](double ox, double oy) {
        for (auto p : kSmall) star(cr, p.x + ox, p.y + oy, 0.08, 0.036, 5, 0, 0.35);
    });
}

void bubbles(cairo_t* cr, Rgb c, Rng& rng) {
    paintBg(cr, lighter(c, 0.45));
    const auto spots = scatter(rng, 9, 0.05, 0.14, 0.03);
    for (const auto& s : spots) {
        fillW(cr, lighter(c, 0.72), [&](double ox, double oy) { circle(cr, s.p.x + ox, s.p.y + oy, s.r); });
        strokeW(cr, kWhite, 0.016, [&](double ox, double oy) { circle(cr, s.p.x + ox, s.p.y + oy, s.r); });
        fillW(cr, kWhite, [&](double ox, double oy) {
            ellipse(cr, s.p.x + ox - s.r * 0.4, s.p.y + oy - s.r * 0.42, s.r * 0.26, s.r * 0.14, -0.7);
        });
    }
}

void candyStripes(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, paper(c));
    // Stripes along x + y = const, four per tile, so a shift by one tile maps the family onto itself.
    auto band = [&](double c0, double w) {
        polygon(cr, {{c0 + 2, -2}, {c0 + w + 2, -2}, {c0 + w - 2, 2}, {c0 - 2, 2}});
    };
    cairo_new_path(cr);
    for (int i = -8; i <= 8; ++i) band(i * 0.25, 0.125);
    setSource(cr, c);
    cairo_fill(cr);
    cairo_new_path(cr);
    for (int i = -8; i <= 8; ++i) band(i * 0.25 + 0.17, 0.025);
    setSource(cr, lighter(c, 0.45));
    cairo_fill(cr);
}

void leaves(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, lighter(c, 0.78));
    const Pt at[4] = {{0.25, 0.25}, {0.75, 0.75}, {0.75, 0.25}, {0.25, 0.75}};
    const double ang[4] = {0.7, -0.7, -0.6, 0.6};
    for (int i = 0; i < 4; ++i) {
        const Rgb lc = (i < 2) ? c : darker(c, 0.2);
        const double len = (i < 2) ? 0.36 : 0.26;
        fillW(cr, lc, [&](double ox, double oy) { leaf(cr, at[i].x + ox, at[i].y + oy, len, len * 0.5, ang[i]); });
        strokeW(cr, lighter(lc, 0.4), 0.014, [&](double ox, double oy) {
            const double dx = std::sin(ang[i]) * len * 0.42, dy = -std::cos(ang[i]) * len * 0.42;
            cairo_move_to(cr, at[i].x + ox - dx, at[i].y + oy - dy);
            cairo_line_to(cr, at[i].x + ox + dx, at[i].y + oy + dy);
        });
    }
}

void scales(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, c);
    const double r = 0.125;
    // Rows drawn from the bottom up, each covering the lower half of the row above it: the
    // visible parts are U-shaped scales. Rows beyond the tile are drawn explicitly, a whole tile
    // above and below it, so the rows continue across the tile's edges.
    for (int row = 17; row >= -9; --row) {
        const double y = row * 0.125, off = (row % 2 != 0) ? r : 0.0;
        const int phase = ((row % 4) + 4) % 4;
        const Rgb fillC = (phase % 2 == 0) ? c : lighter(c, 0.18);
        for (int j = 0; j < 4; ++j) {
            const double x = off + j * 0.25;
            fillX(cr, fillC, [&](double ox, double) { circle(cr, x + ox, y, r); });
            strokeX(cr, darker(c, 0.3), 0.014, [&](double ox, double) { circle(cr, x + ox, y, r - 0.007); });
            strokeX(cr, lighter(c, 0.45), 0.014, [&](double ox, double) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, x + ox, y, r * 0.62, 0.25 * kPi, 0.75 * kPi);
            });
        }
    }
}

void argyle(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, lighter(c, 0.4));
    fillW(cr, c, [&](double ox, double oy) {
        polygon(cr, {{0.5 + ox, 0.25 + oy}, {0.75 + ox, 0.5 + oy}, {0.5 + ox, 0.75 + oy}, {0.25 + ox, 0.5 + oy}});
        polygon(cr, {{0 + ox, -0.25 + oy}, {0.25 + ox, 0 + oy}, {0 + ox, 0.25 + oy}, {-0.25 + ox, 0 + oy}});
    });
    cairo_save(cr);
    // Each dashed segment is exactly ten dash periods long, so the dashes continue across tiles.
    const double d = 0.5 * std::sqrt(2.0) / 20, dash[2] = {d, d};
    cairo_set_dash(cr, dash, 2, 0);
    strokeW(cr, kWhite, 0.012, [&](double ox, double oy) {
        for (int i = 0; i < 2; ++i) {
            const double c0 = 0.25 + i * 0.5;
            cairo_move_to(cr, ox + c0 - 0.25, oy + 0.25);
            cairo_line_to(cr, ox + c0 + 0.25, oy + 0.75);
            cairo_move_to(cr, ox + c0 + 0.25, oy + 0.25);
            cairo_line_to(cr, ox + c0 - 0.25, oy + 0.75);
            cairo_move_to(cr, ox + c0 - 0.25, oy - 0.25);
            cairo_line_to(cr, ox + c0 + 0.25, oy + 0.25);
            cairo_move_to(cr, ox + c0 + 0.25, oy - 0.25);
            cairo_line_to(cr, ox + c0 - 0.25, oy + 0.25);
        }
    }, 0.8);
    cairo_restore(cr);
}

// A zigzag line from x = -1 to 2 with teeth `period` wide, amplitude a, around y.
void zigzagLine(cairo_t* cr, double y, double period, double a) {
    cairo_new_sub_path(cr);
    bool up = true;
    for (double x = -1; x <= 2.0001; x += period / 2, up = !up) {
        if (x == -1) cairo_move_to(cr, x, y + (up ? -a : a)); else cairo_line_to(cr, x, y + (up ? -a : a));
    }
}

void zigzag(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, paper(c));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    for (int i = 0; i < 4; ++i) {
        cairo_new_path(cr);
        zigzagLine(cr, 0.125 + i * 0.25, 0.25, 0.055);
        zigzagLine(cr, 0.125 + i * 0.25 - 1, 0.25, 0.055);
        zigzagLine(cr, 0.125 + i * 0.25 + 1, 0.25, 0.055);
        setSource(cr, (i % 2) ? darker(c, 0.2) : c);
        cairo_set_line_width(cr, 0.075);
        cairo_stroke(cr);
    }
}

void giraffe(cairo_t* cr, Rgb c, Rng& rng) {
    paintBg(cr, hex(0xFBE3A8));
    const auto spots = scatter(rng, 7, 0.12, 0.15, 0.04);
    for (const auto& s : spots) {
        std::vector<Pt> v;
        const double rot = rng.uniform() * 2 * kPi;
        const int corners = 6 + rng.below(3);
        for (int i = 0; i < corners; ++i) {
            const double a = rot + 2 * kPi * i / corners, rr = s.r * rng.range(0.95, 1.2);
            v.push_back({std::sin(a) * rr, -std::cos(a) * rr});
        }
        const Rgb pc = mix(c, darker(c, 0.2), rng.uniform());
        fillW(cr, pc, [&](double ox, double oy) {
            std::vector<Pt> w;
            for (auto p : v) w.push_back({p.x + s.p.x + ox, p.y + s.p.y + oy});
            blob(cr, w);
        });
    }
}

void gingham(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, paper(c));
    verticalStripes(cr, c, 0.5, 0.0, 0.25, 0.5);
    horizontalStripes(cr, c, 0.5, 0.0, 0.25, 0.5);
}

void snowflake(cairo_t* cr, double x, double y, double r) {
    for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 3, sa = std::sin(a), ca = -std::cos(a);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + sa * r, y + ca * r);
        for (int side = -1; side <= 1; side += 2) {
            const double b = a + side * 0.75;
            const double bx = x + sa * r * 0.55, by = y + ca * r * 0.55;
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + std::sin(b) * r * 0.35, by - std::cos(b) * r * 0.35);
        }
    }
}

void snowflakes(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, darker(c, 0.22));
    strokeW(cr, kWhite, 0.028, [&](double ox, double oy) {
        for (auto p : kBig) snowflake(cr, p.x + ox, p.y + oy, 0.15);
    });
    strokeW(cr, lighter(c, 0.55), 0.02, [&](double ox, double oy) {
        for (auto p : kSmall) snowflake(cr, p.x + ox, p.y + oy, 0.08);
    });
}

const Rgb kCandy[6] = {hex(0xFF6B9A), hex(0x4FC3F7), hex(0x7ED957), hex(0xFFD54F), hex(0xB388FF), hex(0xFF8A50)};

void sprinkles(cairo_t* cr, Rgb c, Rng& rng) {
    paintBg(cr, c);
    const auto spots = scatter(rng, 22, 0.045, 0.045, 0.025);
    int k = 0;
    for (const auto& s : spots) {
        const double a = rng.uniform() * kPi;
        const Rgb sc = kCandy[k++ % 6];
        strokeW(cr, sc, 0.03, [&](double ox, double oy) {
            cairo_move_to(cr, s.p.x + ox - std::cos(a) * s.r, s.p.y + oy - std::sin(a) * s.r);
            cairo_line_to(cr, s.p.x + ox + std::cos(a) * s.r, s.p.y + oy + std::sin(a) * s.r);
        });
    }
}

void littleStars(cairo_t* cr, Rgb c, Rng& rng) {
    paintBg(cr, lighter(c, 0.82));
    const auto spots = scatter(rng, 11, 0.05, 0.09, 0.04);
    int k = 0;
    for (const auto& s : spots) {
        const double a = rng.range(-0.4, 0.4);
        fillW(cr, (k++ % 2) ? c : darker(c, 0.2), [&](double ox, double oy) {
            star(cr, s.p.x + ox, s.p.y + oy, s.r, s.r * 0.45, 5, a, 0.35);
        });
    }
}

void clouds(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, c);
    fillW(cr, kWhite, [&](double ox, double oy) {
        cloud(cr, 0.27 + ox, 0.27 + oy, 0.4);
        cloud(cr, 0.77 + ox, 0.77 + oy, 0.34);
    });
    fillW(cr, lighter(c, 0.5), [&](double ox, double oy) {
        circle(cr, 0.78 + ox, 0.25 + oy, 0.03);
        circle(cr, 0.24 + ox, 0.76 + oy, 0.025);
    });
}

// A band of the plane between y0 + a·sin(2πkx) and y1 + a·sin(2πkx).
void waveBand(cairo_t* cr, double y0, double y1, double a, int k) {
    cairo_new_sub_path(cr);
    const int n = 192;
    for (int i = 0; i <= n; ++i) {
        const double x = -1.5 + 4.0 * i / n;
        const double y = y0 + a * std::sin(2 * kPi * k * x);
        if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    for (int i = n; i >= 0; --i) {
        const double x = -1.5 + 4.0 * i / n;
        cairo_line_to(cr, x, y1 + a * std::sin(2 * kPi * k * x));
    }
    cairo_close_path(cr);
}

void waves(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, paper(c));
    const Rgb bands[2] = {c, lighter(c, 0.5)};
    for (int i = -5; i <= 8; ++i) {
        cairo_new_path(cr);
        waveBand(cr, i * 0.25, i * 0.25 + 0.125, 0.05, 2);
        setSource(cr, bands[((i % 2) + 2) % 2]);
        cairo_fill(cr);
    }
}

void tartan(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, c);
    const Rgb dark = darker(c, 0.35);
    verticalStripes(cr, dark, 0.45, 0.1, 0.2, 0.5);
    horizontalStripes(cr, dark, 0.45, 0.1, 0.2, 0.5);
    verticalStripes(cr, hex(0xFFF3B0), 0.8, 0.39, 0.02, 0.5);
    horizontalStripes(cr, hex(0xFFF3B0), 0.8, 0.39, 0.02, 0.5);
}

void bigDots(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, c);
    fillW(cr, kWhite, [&](double ox, double oy) {
        for (auto p : kBig) circle(cr, p.x + ox, p.y + oy, 0.15);
        for (auto p : kSmall) circle(cr, p.x + ox, p.y + oy, 0.05);
    });
}

void raindrops(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, lighter(c, 0.78));
    fillW(cr, darker(c, 0.12), [&](double ox, double oy) {
        for (auto p : kBig) drop(cr, p.x + ox, p.y + oy, 0.28);
        for (auto p : kSmall) drop(cr, p.x + ox, p.y + oy, 0.16);
    });
    fillW(cr, kWhite, [&](double ox, double oy) {
        for (auto p : kBig) ellipse(cr, p.x + ox - 0.03, p.y + oy + 0.03, 0.018, 0.035, 0.3);
    }, 0.85);
}

void harlequin(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, paper(c));
    const double h = 0.25;
    for (int row = -4; row < 8; ++row) {
        const double y = row * h, off = (row % 2) ? 0.125 : 0.0;
        for (int k = 0; k < 4; ++k) {
            const double b = k * 0.25 + off;
            fillX(cr, ((k + row) % 2) ? darker(c, 0.15) : c, [&](double ox, double) {
                polygon(cr, {{b + ox, y + h}, {b + ox + 0.125, y}, {b + ox + 0.25, y + h}});
            });
            fillX(cr, ((k + row) % 2) ? kWhite : lighter(c, 0.5), [&](double ox, double) {
                polygon(cr, {{b + ox + 0.125, y}, {b + ox + 0.375, y}, {b + ox + 0.25, y + h}});
            });
        }
    }
}

void sailor(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, paper(c));
    horizontalStripes(cr, c, 1.0, 0.0, 0.12, 0.25);
    horizontalStripes(cr, hex(0xF26B5B), 1.0, 0.175, 0.02, 0.25);
    fillW(cr, kWhite, [&](double ox, double oy) {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) circle(cr, j * 0.25 + ((i % 2) ? 0.125 : 0) + ox, i * 0.25 + 0.06 + oy, 0.018);
    }, 0.9);
}

void clover(cairo_t* cr, double x, double y, double s) {
    for (int i = 0; i < 4; ++i) heart(cr, x + std::sin(i * kPi / 2) * s * 0.28, y - std::cos(i * kPi / 2) * s * 0.28, s * 0.55, i * kPi / 2);
}

void clovers(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, lighter(c, 0.8));
    strokeW(cr, darker(c, 0.25), 0.022, [&](double ox, double oy) {
        for (auto p : kBig) {
            cairo_move_to(cr, p.x + ox, p.y + oy);
            cairo_curve_to(cr, p.x + ox + 0.04, p.y + oy + 0.08, p.x + ox + 0.1, p.y + oy + 0.12, p.x + ox + 0.13, p.y + oy + 0.14);
        }
    });
    fillW(cr, c, [&](double ox, double oy) { for (auto p : kBig) clover(cr, p.x + ox, p.y + oy, 0.28); });
    fillW(cr, darker(c, 0.18), [&](double ox, double oy) { for (auto p : kSmall) clover(cr, p.x + ox, p.y + oy, 0.14); });
}

void balloons(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, lighter(c, 0.82));
    const Rgb cols[4] = {c, hex(0x6EC6FF), hex(0xFFD166), darker(c, 0.2)};
    const Pt at[4] = {{0.25, 0.2}, {0.75, 0.7}, {0.75, 0.2}, {0.25, 0.7}};
    strokeW(cr, hex(0x9A8FA8), 0.01, [&](double ox, double oy) {
        for (auto p : at) {
            cairo_move_to(cr, p.x + ox, p.y + oy + 0.15);
            cairo_curve_to(cr, p.x + ox - 0.04, p.y + oy + 0.2, p.x + ox + 0.04, p.y + oy + 0.25, p.x + ox, p.y + oy + 0.3);
        }
    });
    for (int i = 0; i < 4; ++i) {
        fillW(cr, cols[i], [&](double ox, double oy) {
            ellipse(cr, at[i].x + ox, at[i].y + oy, 0.1, 0.13);
            polygon(cr, {{at[i].x + ox, at[i].y + oy + 0.12}, {at[i].x + ox + 0.03, at[i].y + oy + 0.16}, {at[i].x + ox - 0.03, at[i].y + oy + 0.16}});
        });
        fillW(cr, kWhite, [&](double ox, double oy) {
            ellipse(cr, at[i].x + ox - 0.04, at[i].y + oy - 0.05, 0.02, 0.035, 0.4);
        }, 0.8);
    }
}

void daisies(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, c);
    auto petals = [&](double x, double y, double r) {
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4;
            ellipse(cr, x + std::sin(a) * r * 0.55, y - std::cos(a) * r * 0.55, r * 0.2, r * 0.42, a);
        }
    };
    fillW(cr, kWhite, [&](double ox, double oy) {
        for (auto p : kBig) petals(p.x + ox, p.y + oy, 0.2);
        for (auto p : kSmall) petals(p.x + ox, p.y + oy, 0.11);
    });
    fillW(cr, kSun, [&](double ox, double oy) {
        for (auto p : kBig) circle(cr, p.x + ox, p.y + oy, 0.055);
        for (auto p : kSmall) circle(cr, p.x + ox, p.y + oy, 0.03);
    });
}

void honeycomb(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, darker(c, 0.2));
    // Three hexagons across and four rows down, slightly flattened so the grid repeats on a square.
    const double w = 1.0 / 3, h = 0.25, r = w / std::sqrt(3.0);
    for (int row = -5; row <= 8; ++row) {
        for (int j = 0; j < 3; ++j) {
            const double x = j * w + ((row % 2 != 0) ? w / 2 : 0), y = row * h;
            const Rgb hc = ((((row % 4) + 4) % 4 + j) % 3 == 0) ? lighter(c, 0.2) : c;
            fillX(cr, hc, [&](double ox, double) {
                std::vector<Pt> v;
                for (int i = 0; i < 6; ++i) {
                    const double a = i * kPi / 3;
                    v.push_back({x + ox + std::sin(a) * r * 0.88, y - std::cos(a) * r * 0.88 * (h / (1.5 * r))});
                }
                polygon(cr, v);
            });
        }
    }
}

void cherries(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, paper(c));
    auto pair = [&](double x, double y, double s, bool body) {
        if (body) {
            circle(cr, x - 0.06 * s, y + 0.05 * s, 0.07 * s);
            circle(cr, x + 0.07 * s, y + 0.07 * s, 0.07 * s);
        } else {
            cairo_move_to(cr, x - 0.06 * s, y + 0.0 * s);
            cairo_curve_to(cr, x - 0.04 * s, y - 0.08 * s, x, y - 0.12 * s, x + 0.02 * s, y - 0.15 * s);
            cairo_move_to(cr, x + 0.07 * s, y + 0.02 * s);
            cairo_curve_to(cr, x + 0.06 * s, y - 0.06 * s, x + 0.04 * s, y - 0.11 * s, x + 0.02 * s, y - 0.15 * s);
        }
    };
    strokeW(cr, hex(0x6B4E2E), 0.016, [&](double ox, double oy) {
        pair(kBig[0].x + ox, kBig[0].y + oy, 1.3, false);
        pair(kBig[1].x + ox, kBig[1].y + oy, 1.3, false);
    });
    fillW(cr, kLeafGreen, [&](double ox, double oy) {
        for (auto p : kBig) leaf(cr, p.x + ox + 0.07, p.y + oy - 0.19, 0.12, 0.06, 1.2);
    });
    fillW(cr, c, [&](double ox, double oy) {
        pair(kBig[0].x + ox, kBig[0].y + oy, 1.3, true);
        pair(kBig[1].x + ox, kBig[1].y + oy, 1.3, true);
    });
    fillW(cr, kWhite, [&](double ox, double oy) {
        for (auto p : kBig) {
            circle(cr, p.x + ox - 0.1, p.y + oy + 0.035, 0.015);
            circle(cr, p.x + ox + 0.06, p.y + oy + 0.06, 0.015);
        }
    }, 0.85);
    fillW(cr, lighter(c, 0.5), [&](double ox, double oy) {
        for (auto p : kSmall) circle(cr, p.x + ox, p.y + oy, 0.035);
    });
}

void checkerboard(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, paper(c));
    fillW(cr, c, [&](double ox, double oy) {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if ((i + j) % 2 == 0) cairo_rectangle(cr, i * 0.25 + ox, j * 0.25 + oy, 0.25, 0.25);
    });
    fillW(cr, lighter(c, 0.55), [&](double ox, double oy) {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if ((i + j) % 2 == 0) circle(cr, i * 0.25 + 0.125 + ox, j * 0.25 + 0.125 + oy, 0.035);
    });
}

void crescent(cairo_t* cr, Rgb moon, Rgb bg, double x, double y, double r, double ox, double oy) {
    cairo_new_path(cr);
    wrapped([&](double dx, double dy) { circle(cr, x + ox + dx, y + oy + dy, r); });
    setSource(cr, moon);
    cairo_fill(cr);
    cairo_new_path(cr);
    wrapped([&](double dx, double dy) { circle(cr, x + ox + dx + r * 0.45, y + oy + dy - r * 0.25, r * 0.82); });
    setSource(cr, bg);
    cairo_fill(cr);
}

void moonsAndStars(cairo_t* cr, Rgb c, Rng&) {
    const Rgb bg = c;
    paintBg(cr, bg);
    crescent(cr, hex(0xFFF4C2), bg, 0.27, 0.28, 0.14, 0, 0);
    crescent(cr, kWhite, bg, 0.76, 0.76, 0.11, 0, 0);
    fillW(cr, kWhite, [&](double ox, double oy) {
        star(cr, 0.75 + ox, 0.24 + oy, 0.08, 0.035, 5, 0.2, 0.3);
        star(cr, 0.26 + ox, 0.74 + oy, 0.06, 0.026, 5, -0.2, 0.3);
        circle(cr, 0.52 + ox, 0.5 + oy, 0.015);
        circle(cr, 0.02 + ox, 0.5 + oy, 0.012);
    });
}

void chevron(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, paper(c));
    const Rgb cols[2] = {c, darker(c, 0.25)};
    for (int i = -5; i <= 8; ++i) {
        cairo_new_path(cr);
        cairo_new_sub_path(cr);
        const double y = i * 0.25, a = 0.08, thick = 0.1;
        bool up = true;
        std::vector<Pt> top;
        for (double x = -1.5; x <= 2.5001; x += 0.125, up = !up) top.push_back({x, y + (up ? -a : a)});
        std::vector<Pt> v = top;
        for (auto it = top.rbegin(); it != top.rend(); ++it) v.push_back({it->x, it->y + thick});
        polygon(cr, v);
        setSource(cr, (i % 2 == 0) ? cols[0] : lighter(c, 0.45));
        cairo_fill(cr);
    }
}

void citrus(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, lighter(c, 0.82));
    auto slice = [&](double x, double y, double r) {
        fillW(cr, darker(c, 0.05), [&](double ox, double oy) { circle(cr, x + ox, y + oy, r); });
        fillW(cr, hex(0xFFF6E0), [&](double ox, double oy) { circle(cr, x + ox, y + oy, r * 0.86); });
        fillW(cr, lighter(c, 0.3), [&](double ox, double oy) {
            for (int i = 0; i < 8; ++i) {
                const double a0 = i * kPi / 4 + 0.07, a1 = (i + 1) * kPi / 4 - 0.07;
                cairo_new_sub_path(cr);
                cairo_move_to(cr, x + ox + std::cos((a0 + a1) / 2) * r * 0.1, y + oy + std::sin((a0 + a1) / 2) * r * 0.1);
                cairo_arc(cr, x + ox, y + oy, r * 0.76, a0, a1);
                cairo_close_path(cr);
            }
        });
    };
    slice(0.25, 0.25, 0.17);
    slice(0.75, 0.75, 0.17);
    fillW(cr, kLeafGreen, [&](double ox, double oy) {
        for (auto p : kSmall) leaf(cr, p.x + ox, p.y + oy, 0.14, 0.07, 0.8);
    });
}

void nightSky(cairo_t* cr, Rgb c, Rng& rng) {
    paintBg(cr, c);
    const auto spots = scatter(rng, 9, 0.03, 0.08, 0.05);
    int k = 0;
    for (const auto& s : spots) {
        const Rgb sc = (k++ % 3 == 0) ? kWhite : hex(0xFFE27A);
        const double a = rng.range(-0.3, 0.3);
        fillW(cr, sc, [&](double ox, double oy) { star(cr, s.p.x + ox, s.p.y + oy, s.r, s.r * 0.45, 5, a, 0.3); });
    }
    fillW(cr, lighter(c, 0.5), [&](double ox, double oy) {
        for (int i = 0; i < 12; ++i) circle(cr, std::fmod(0.13 + i * 0.381, 1.0) + ox, std::fmod(0.41 + i * 0.293, 1.0) + oy, 0.008);
    });
}

void confetti(cairo_t* cr, Rgb c, Rng& rng) {
    paintBg(cr, c);
    const auto spots = scatter(rng, 14, 0.04, 0.06, 0.04);
    int k = 0;
    for (const auto& s : spots) {
        const Rgb col = kCandy[k % 6];
        const int kind = k++ % 3;
        const double a = rng.uniform() * kPi;
        if (kind == 0) {
            fillW(cr, col, [&](double ox, double oy) { circle(cr, s.p.x + ox, s.p.y + oy, s.r * 0.8); });
        } else if (kind == 1) {
            fillW(cr, col, [&](double ox, double oy) { regular(cr, s.p.x + ox, s.p.y + oy, s.r, 3, a); });
        } else {
            strokeW(cr, col, 0.022, [&](double ox, double oy) {
                const double ca = std::cos(a), sa = std::sin(a);
                for (int i = 0; i <= 4; ++i) {
                    const double t = -s.r * 1.2 + i * s.r * 0.6, n = (i % 2) ? s.r * 0.35 : -s.r * 0.35;
                    const double px = s.p.x + ox + ca * t - sa * n, py = s.p.y + oy + sa * t + ca * n;
                    if (i == 0) cairo_move_to(cr, px, py); else cairo_line_to(cr, px, py);
                }
            });
        }
    }
}

void pineTrees(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, hex(0xEAF6EE));
    auto tree = [&](double x, double y, double s) {
        polygon(cr, {{x, y - 0.2 * s}, {x + 0.09 * s, y - 0.06 * s}, {x - 0.09 * s, y - 0.06 * s}});
        polygon(cr, {{x, y - 0.13 * s}, {x + 0.12 * s, y + 0.04 * s}, {x - 0.12 * s, y + 0.04 * s}});
        polygon(cr, {{x, y - 0.05 * s}, {x + 0.15 * s, y + 0.14 * s}, {x - 0.15 * s, y + 0.14 * s}});
    };
    fillW(cr, hex(0x8D6E4A), [&](double ox, double oy) {
        for (auto p : kBig) cairo_rectangle(cr, p.x + ox - 0.025, p.y + oy + 0.13, 0.05, 0.07);
        for (auto p : kSmall) cairo_rectangle(cr, p.x + ox - 0.015, p.y + oy + 0.08, 0.03, 0.04);
    });
    fillW(cr, c, [&](double ox, double oy) { for (auto p : kBig) tree(p.x + ox, p.y + oy, 1.0); });
    fillW(cr, lighter(c, 0.3), [&](double ox, double oy) { for (auto p : kSmall) tree(p.x + ox, p.y + oy, 0.6); });
    fillW(cr, kWhite, [&](double ox, double oy) {
        circle(cr, 0.5 + ox, 0.08 + oy, 0.015);
        circle(cr, 0.04 + ox, 0.52 + oy, 0.012);
        circle(cr, 0.52 + ox, 0.58 + oy, 0.012);
        circle(cr, 0.96 + ox, 0.98 + oy, 0.015);
    });
}

void sun(cairo_t* cr, double x, double y, double r, bool rays) {
    if (rays) {
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4;
            const double s = std::sin(a), co = -std::cos(a);
            const double s1 = std::sin(a + 0.22), c1 = -std::cos(a + 0.22), s2 = std::sin(a - 0.22), c2 = -std::cos(a - 0.22);
            polygon(cr, {{x + s1 * r * 1.1, y + c1 * r * 1.1}, {x + s * r * 1.6, y + co * r * 1.6}, {x + s2 * r * 1.1, y + c2 * r * 1.1}});
        }
    } else {
        circle(cr, x, y, r);
    }
}

void suns(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, hex(0xE3F4FF));
    strokeW(cr, c, 0.02, [&](double ox, double oy) { for (auto p : kBig) sun(cr, p.x + ox, p.y + oy, 0.1, true); });
    fillW(cr, c, [&](double ox, double oy) { for (auto p : kBig) sun(cr, p.x + ox, p.y + oy, 0.1, true); });
    fillW(cr, c, [&](double ox, double oy) { for (auto p : kBig) sun(cr, p.x + ox, p.y + oy, 0.1, false); });
    fillW(cr, lighter(c, 0.45), [&](double ox, double oy) { for (auto p : kBig) sun(cr, p.x + ox - 0.02, p.y + oy - 0.02, 0.055, false); });
    fillW(cr, kWhite, [&](double ox, double oy) { for (auto p : kSmall) cloud(cr, p.x + ox, p.y + oy, 0.18); });
}

void pluses(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, paper(c));
    auto plus = [&](double x, double y, double s) {
        roundedRect(cr, x - s, y - s * 0.33, 2 * s, s * 0.66, s * 0.2);
        roundedRect(cr, x - s * 0.33, y - s, s * 0.66, 2 * s, s * 0.2);
    };
    fillW(cr, c, [&](double ox, double oy) { for (auto p : kBig) plus(p.x + ox, p.y + oy, 0.13); });
    fillW(cr, lighter(c, 0.45), [&](double ox, double oy) { for (auto p : kSmall) plus(p.x + ox, p.y + oy, 0.08); });
}

void apples(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, hex(0xFFF7EA));
    auto apple = [&](double x, double y, double s) {
        circle(cr, x - 0.045 * s, y + 0.01 * s, 0.095 * s);
        circle(cr, x + 0.045 * s, y + 0.01 * s, 0.095 * s);
        circle(cr, x, y + 0.04 * s, 0.09 * s);
    };
    strokeW(cr, hex(0x7A5230), 0.018, [&](double ox, double oy) {
        for (auto p : kBig) { cairo_move_to(cr, p.x + ox, p.y + oy - 0.07); cairo_line_to(cr, p.x + ox + 0.015, p.y + oy - 0.13); }
        for (auto p : kSmall) { cairo_move_to(cr, p.x + ox, p.y + oy - 0.04); cairo_line_to(cr, p.x + ox + 0.01, p.y + oy - 0.08); }
    });
    fillW(cr, c, [&](double ox, double oy) { for (auto p : kBig) apple(p.x + ox, p.y + oy, 1.0); });
    fillW(cr, hex(0xF25C54), [&](double ox, double oy) { for (auto p : kSmall) apple(p.x + ox, p.y + oy, 0.6); });
    fillW(cr, darker(c, 0.3), [&](double ox, double oy) {
        for (auto p : kBig) leaf(cr, p.x + ox + 0.06, p.y + oy - 0.12, 0.09, 0.045, 1.1);
    });
    fillW(cr, kWhite, [&](double ox, double oy) {
        for (auto p : kBig) ellipse(cr, p.x + ox - 0.07, p.y + oy - 0.01, 0.018, 0.035, 0.3);
    }, 0.7);
}

void cheese(cairo_t* cr, Rgb c, Rng& rng) {
    const Rgb base = mix(c, hex(0xFFD23F), 0.45);
    paintBg(cr, base);
    const auto spots = scatter(rng, 9, 0.04, 0.1, 0.045);
    for (const auto& s : spots) {
        fillW(cr, darker(base, 0.16), [&](double ox, double oy) { circle(cr, s.p.x + ox, s.p.y + oy, s.r); });
        fillW(cr, darker(base, 0.06), [&](double ox, double oy) { circle(cr, s.p.x + ox + s.r * 0.2, s.p.y + oy + s.r * 0.2, s.r * 0.78); });
    }
}

void tiger(cairo_t* cr, Rgb c, Rng& rng) {
    paintBg(cr, c);
    const Rgb ink = hex(0x3A2418);
    // Tapered, gently bent stripes stacked down the tile, alternately reaching in from the left
    // and the right half.
    for (int i = 0; i < 6; ++i) {
        const double y0 = (i + 0.5) / 6.0, x0 = (i % 2) ? 0.55 : 0.05;
        const double len = rng.range(0.42, 0.55), bend = rng.range(0.03, 0.06) * ((i % 2) ? 1 : -1);
        const double thick = rng.range(0.045, 0.06), tilt = rng.range(-0.08, 0.08);
        fillW(cr, ink, [&](double ox, double oy) {
            const int n = 24;
            std::vector<Pt> top, bottom;
            for (int k = 0; k <= n; ++k) {
                const double t = static_cast<double>(k) / n;
                const double x = x0 + ox + t * len, y = y0 + oy + bend * std::sin(kPi * t) + tilt * (t - 0.5);
                const double w = thick * std::pow(std::sin(kPi * std::min(1.0, t * 1.15)), 0.8) + 0.002;
                top.push_back({x, y - w / 2});
                bottom.push_back({x, y + w / 2});
            }
            std::vector<Pt> v = top;
            for (auto it = bottom.rbegin(); it != bottom.rend(); ++it) v.push_back(*it);
            polygon(cr, v);
        });
    }
}

void fish(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, lighter(c, 0.8));
    auto body = [&](double x, double y, double s, int dir) {
        ellipse(cr, x, y, 0.11 * s, 0.07 * s);
        polygon(cr, {{x - dir * 0.08 * s, y}, {x - dir * 0.17 * s, y - 0.065 * s}, {x - dir * 0.17 * s, y + 0.065 * s}});
    };
    fillW(cr, c, [&](double ox, double oy) { body(kBig[0].x + ox, kBig[0].y + oy, 1.2, 1); body(kBig[1].x + ox, kBig[1].y + oy, 1.2, -1); });
    fillW(cr, hex(0xFFB347), [&](double ox, double oy) { body(kSmall[0].x + ox, kSmall[0].y + oy, 0.7, -1); body(kSmall[1].x + ox, kSmall[1].y + oy, 0.7, 1); });
    fillW(cr, kWhite, [&](double ox, double oy) {
        circle(cr, kBig[0].x + ox + 0.06, kBig[0].y + oy - 0.015, 0.022);
        circle(cr, kBig[1].x + ox - 0.06, kBig[1].y + oy - 0.015, 0.022);
    });
    fillW(cr, kInk, [&](double ox, double oy) {
        circle(cr, kBig[0].x + ox + 0.065, kBig[0].y + oy - 0.015, 0.011);
        circle(cr, kBig[1].x + ox - 0.065, kBig[1].y + oy - 0.015, 0.011);
    });
    strokeW(cr, kWhite, 0.01, [&](double ox, double oy) {
        circle(cr, 0.5 + ox, 0.1 + oy, 0.02);
        circle(cr, 0.54 + ox, 0.03 + oy, 0.012);
        circle(cr, 0.02 + ox, 0.6 + oy, 0.018);
    });
}

void crowns(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, hex(0xFDF0F6));
    auto crown = [&](double x, double y, double s) {
        polygon(cr, {{x - 0.13 * s, y + 0.07 * s}, {x - 0.13 * s, y - 0.07 * s}, {x - 0.065 * s, y - 0.005 * s}, {x, y - 0.1 * s},
                     {x + 0.065 * s, y - 0.005 * s}, {x + 0.13 * s, y - 0.07 * s}, {x + 0.13 * s, y + 0.07 * s}});
    };
    fillW(cr, c, [&](double ox, double oy) {
        for (auto p : kBig) crown(p.x + ox, p.y + oy, 1.3);
        for (auto p : kSmall) crown(p.x + ox, p.y + oy, 0.7);
    });
    fillW(cr, darker(c, 0.15), [&](double ox, double oy) {
        for (auto p : kBig) {
            circle(cr, p.x + ox - 0.17, p.y + oy - 0.095, 0.022);
            circle(cr, p.x + ox, p.y + oy - 0.135, 0.022);
            circle(cr, p.x + ox + 0.17, p.y + oy - 0.095, 0.022);
        }
    });
    fillW(cr, hex(0xE94B6A), [&](double ox, double oy) { for (auto p : kBig) circle(cr, p.x + ox, p.y + oy + 0.035, 0.025); });
    fillW(cr, hex(0x3FA9F5), [&](double ox, double oy) {
        for (auto p : kBig) { circle(cr, p.x + ox - 0.1, p.y + oy + 0.035, 0.018); circle(cr, p.x + ox + 0.1, p.y + oy + 0.035, 0.018); }
    });
}

void tiles(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, lighter(c, 0.75));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const Rgb tc = ((i + j) % 2) ? lighter(c, 0.35) : c;
            fillW(cr, tc, [&](double ox, double oy) { roundedRect(cr, i * 0.25 + 0.02 + ox, j * 0.25 + 0.02 + oy, 0.21, 0.21, 0.05); });
            fillW(cr, kWhite, [&](double ox, double oy) {
                roundedRect(cr, i * 0.25 + 0.045 + ox, j * 0.25 + 0.04 + oy, 0.08, 0.03, 0.015);
            }, 0.45);
        }
}

void bunting(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, paper(c));
    const Rgb cols[3] = {c, hex(0x5EC8F2), hex(0xFFD166)};
    for (int row = -2; row < 4; ++row) {
        const double y0 = 0.1 + row * 0.5;
        auto sag = [&](double x) { return y0 + 0.05 * (1 - std::cos(2 * kPi * 2 * x)) / 2; };
        strokeX(cr, hex(0x8C7A6B), 0.012, [&](double ox, double) {
            for (int i = 0; i <= 48; ++i) {
                const double x = i / 48.0;
                if (i == 0) cairo_move_to(cr, x + ox, sag(x)); else cairo_line_to(cr, x + ox, sag(x));
            }
        });
        for (int j = 0; j < 4; ++j) {
            const double x = 0.125 + j * 0.25;
            const double y = sag(x);
            fillX(cr, cols[(j + (row & 1)) % 3], [&](double ox, double) {
                polygon(cr, {{x + ox - 0.09, y - 0.004}, {x + ox + 0.09, y - 0.004}, {x + ox, y + 0.2}});
            });
        }
    }
}

void smileys(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, hex(0xDDF2FF));
    auto face = [&](double x, double y, double r) {
        fillW(cr, c, [&](double ox, double oy) { circle(cr, x + ox, y + oy, r); });
        strokeW(cr, darker(c, 0.25), r * 0.08, [&](double ox, double oy) { circle(cr, x + ox, y + oy, r * 0.96); });
        fillW(cr, kInk, [&](double ox, double oy) {
            ellipse(cr, x + ox - r * 0.33, y + oy - r * 0.2, r * 0.1, r * 0.16);
            ellipse(cr, x + ox + r * 0.33, y + oy - r * 0.2, r * 0.1, r * 0.16);
        });
        strokeW(cr, kInk, r * 0.1, [&](double ox, double oy) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + ox, y + oy + r * 0.02, r * 0.55, 0.2 * kPi, 0.8 * kPi);
        });
        fillW(cr, hex(0xFF9A8B), [&](double ox, double oy) {
            circle(cr, x + ox - r * 0.55, y + oy + r * 0.22, r * 0.12);
            circle(cr, x + ox + r * 0.55, y + oy + r * 0.22, r * 0.12);
        }, 0.7);
    };
    for (auto p : kBig) face(p.x, p.y, 0.16);
    for (auto p : kSmall) face(p.x, p.y, 0.08);
}

void hearts2(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, c);
    fillW(cr, lighter(c, 0.35), [&](double ox, double oy) { for (auto p : kBig) heart(cr, p.x + ox, p.y + oy, 0.34); });
    fillW(cr, kWhite, [&](double ox, double oy) {
        for (auto p : kBig) heart(cr, p.x + ox, p.y + oy, 0.14);
        for (auto p : kSmall) heart(cr, p.x + ox, p.y + oy, 0.12);
    });
}

void ladybugs(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, hex(0xE6F5D0));
    auto bug = [&](double x, double y, double s, double a, int part, double ox, double oy) {
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        cairo_translate(cr, x + ox, y + oy);
        cairo_rotate(cr, a);
        cairo_scale(cr, s, s);
        if (part == 0) circle(cr, 0, -0.1, 0.055);
        if (part == 1) circle(cr, 0, 0, 0.11);
        if (part == 2) {
            circle(cr, -0.05, -0.03, 0.022);
            circle(cr, 0.05, -0.03, 0.022);
            circle(cr, -0.055, 0.045, 0.02);
            circle(cr, 0.055, 0.045, 0.02);
        }
        cairo_set_matrix(cr, &m);
    };
    const double ang[4] = {0.5, -0.6, -0.3, 0.8}, sz[4] = {1.3, 1.3, 0.8, 0.8};
    const Pt at[4] = {kBig[0], kBig[1], kSmall[0], kSmall[1]};
    fillW(cr, kInk, [&](double ox, double oy) { for (int i = 0; i < 4; ++i) bug(at[i].x, at[i].y, sz[i], ang[i], 0, ox, oy); });
    fillW(cr, c, [&](double ox, double oy) { for (int i = 0; i < 4; ++i) bug(at[i].x, at[i].y, sz[i], ang[i], 1, ox, oy); });
    fillW(cr, kInk, [&](double ox, double oy) { for (int i = 0; i < 4; ++i) bug(at[i].x, at[i].y, sz[i], ang[i], 2, ox, oy); });
    strokeW(cr, kInk, 0.01, [&](double ox, double oy) {
        for (int i = 0; i < 4; ++i) {
            const double s = sz[i], a = ang[i];
            cairo_move_to(cr, at[i].x + ox + std::sin(a) * 0.1 * s, at[i].y + oy - std::cos(a) * 0.1 * s);
            cairo_line_to(cr, at[i].x + ox - std::sin(a) * 0.11 * s, at[i].y + oy + std::cos(a) * 0.11 * s);
        }
    });
}

void rainbows(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, lighter(c, 0.6));
    const Rgb bands[5] = {hex(0xF2545B), hex(0xFFA94D), hex(0xFFE066), hex(0x69DB7C), hex(0x4DABF7)};
    auto arcs = [&](double x, double y, double r, double w) {
        for (int i = 0; i < 5; ++i) {
            strokeW(cr, bands[i], w, [&](double ox, double oy) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, x + ox, y + oy, r - i * w, kPi, 2 * kPi);
            });
        }
        fillW(cr, kWhite, [&](double ox, double oy) {
            cloud(cr, x + ox - r + 2 * w, y + oy, r * 0.7);
            cloud(cr, x + ox + r - 2 * w, y + oy, r * 0.7);
        });
    };
    arcs(0.27, 0.36, 0.22, 0.036);
    arcs(0.77, 0.86, 0.15, 0.025);
}

void strawberries(cairo_t* cr, Rgb c, Rng&) {
    paintBg(cr, hex(0xFFF1F2));
    auto berry = [&](double x, double y, double s) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x, y + 0.13 * s);
        cairo_curve_to(cr, x - 0.1 * s, y + 0.08 * s, x - 0.15 * s, y - 0.05 * s, x - 0.09 * s, y - 0.09 * s);
        cairo_curve_to(cr, x - 0.04 * s, y - 0.12 * s, x + 0.04 * s, y - 0.12 * s, x + 0.09 * s, y - 0.09 * s);
        cairo_curve_to(cr, x + 0.15 * s, y - 0.05 * s, x + 0.1 * s, y + 0.08 * s, x, y + 0.13 * s);
        cairo_close_path(cr);
    };
    const double s[4] = {1.4, 1.4, 0.8, 0.8};
    const Pt at[4] = {kBig[0], kBig[1], kSmall[0], kSmall[1]};
    fillW(cr, c, [&](double ox, double oy) { for (int i = 0; i < 4; ++i) berry(at[i].x + ox, at[i].y + oy, s[i]); });
    fillW(cr, hex(0xFFF0B3), [&](double ox, double oy) {
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 6; ++k) {
                const double sx = ((k % 3) - 1) * 0.045 * s[i], sy = (k / 3) * 0.06 * s[i] - 0.02 * s[i];
                ellipse(cr, at[i].x + ox + sx * (1 - 0.3 * (k / 3)), at[i].y + oy + sy, 0.008 * s[i], 0.013 * s[i]);
            }
    });
    fillW(cr, kLeafGreen, [&](double ox, double oy) {
        for (int i = 0; i < 4; ++i) star(cr, at[i].x + ox, at[i].y + oy - 0.1 * s[i], 0.06 * s[i], 0.025 * s[i], 5, kPi, 0.2);
    });
}

using Motif = void (*)(cairo_t*, Rgb, Rng&);
constexpr Motif kMotifs[kPatternCount] = {
    bricks, flowers, dots, hearts, stars, bubbles, candyStripes, leaves, scales, argyle,
    zigzag, giraffe, gingham, snowflakes, sprinkles, littleStars, clouds, waves, tartan, bigDots,
    raindrops, harlequin, sailor, clovers, balloons, daisies, honeycomb, cherries, checkerboard, moonsAndStars,
    chevron, citrus, nightSky, confetti, pineTrees, suns, pluses, apples, cheese, tiger,
    fish, crowns, tiles, bunting, smileys, hearts2, ladybugs, rainbows, strawberries,
};

}  // namespace

Surface renderPatternTile(int number, int px, int shiftX, int shiftY) {
    if (number < 0 || number >= kPatternCount) number = 0;
    Surface s(px, px);
    cairo_t* cr = s.cr();
    cairo_save(cr);
    cairo_scale(cr, px, px);
    cairo_translate(cr, static_cast<double>(shiftX) / px, static_cast<double>(shiftY) / px);
    Rng rng(static_cast<uint64_t>(number) * 7919 + 17);
    kMotifs[number](cr, patternParticleColours()[number], rng);
    cairo_restore(cr);
    return s;
}

int patternTileSize(double folderScale) {
    return static_cast<int>(kPatternBaseTile * folderScale + 0.5 - 1e-9);
}

}  // namespace assetgen::drawart
