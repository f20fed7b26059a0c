#include "tools/assetgen/drawart/Stamps.h"

#include "tools/assetgen/drawart/Rng.h"
#include "tools/assetgen/drawart/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen::drawart {

const std::vector<StampInfo>& stampKinds() {
    // Folder "1.0" serves a 1080-pixel-high page. There the marker draws a stroke of about 48
    // pixels, under 5 percent of the page's height: on a 10-inch tablet about 7 millimetres, the
    // print of a small child's fingertip. The pencil is half as wide, the brush a little wider,
    // the pattern roller wider still (a band that shows whole motifs of the pattern), the spray
    // dot small (the spray throws its dots up to 1.5 stamp widths away, so its cloud is about 90
    // pixels wide).
    static const std::vector<StampInfo> kinds = {
        {Stamp::Marker, "marker.png", 52},  {Stamp::Pencil, "pencil.png", 26},
        {Stamp::Brush, "brush.png", 64},    {Stamp::Pattern, "pattern.png", 72},
        {Stamp::Spray, "spray.png", 28},
    };
    return kinds;
}

const std::vector<std::string>& brushFolders() {
    static const std::vector<std::string> folders = [] {
        std::vector<std::string> out;
        for (int tenth = 6; tenth <= 20; ++tenth) {
            char name[8];
            std::snprintf(name, sizeof name, "%d.%d", tenth / 10, tenth % 10);
            out.emplace_back(name);
        }
        return out;
    }();
    return folders;
}

double brushFolderScale(const std::string& folder) { return std::atof(folder.c_str()); }

int stampSize(const StampInfo& info, double scale) {
    const int half = static_cast<int>(std::lround(info.baseSize * scale / 2));
    return std::max(4, 2 * half);
}

namespace {

// Writes alpha values (0..1) into a white surface.
template <typename F>
Surface alphaImage(int size, F alphaAt) {
    Surface s(size, size);
    for (int y = 0; y < size; ++y) {
        uint32_t* row = s.row(y);
        for (int x = 0; x < size; ++x) {
            const double a = std::clamp(alphaAt(x + 0.5, y + 0.5), 0.0, 1.0);
            const uint32_t v = static_cast<uint32_t>(std::lround(a * 255));
            row[x] = (v << 24) | (v << 16) | (v << 8) | v;
        }
    }
    s.markDirty();
    return s;
}

double smooth(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Antialiased coverage of a disc of radius r centred in the image (4 × 4 samples per pixel).
double discCoverage(double px, double py, double c, double r) {
    int in = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const double x = px - 0.5 + (i + 0.5) / 4 - c, y = py - 0.5 + (j + 0.5) / 4 - c;
            if (x * x + y * y <= r * r) ++in;
        }
    return in / 16.0;
}

Surface marker(int size) {
    const double c = size / 2.0, R = size / 2.0 - 0.5;
    // Solid in the middle, a soft felt-tip edge over the outer quarter.
    return alphaImage(size, [&](double x, double y) {
        const double d = std::hypot(x - c, y - c);
        return 1.0 - smooth(R * 0.7, R, d);
    });
}

Surface pencil(int size) {
    const double c = size / 2.0, R = size / 2.0 - 0.5;
    Rng rng(size * 31 + 7);
    std::vector<double> grain(static_cast<size_t>(size) * size);
    for (auto& g : grain) g = rng.uniform();
    // Graphite on paper: a light, grainy core that builds up where stamps overlap and stays
    // ragged at the edges.
    return alphaImage(size, [&](double x, double y) {
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        double g = 0;
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int gx = std::clamp(ix + dx, 0, size - 1), gy = std::clamp(iy + dy, 0, size - 1);
                g += grain[static_cast<size_t>(gy) * size + gx] * ((dx == 0 && dy == 0) ? 3 : 1);
                n += (dx == 0 && dy == 0) ? 3 : 1;
            }
        g /= n;
        const double d = std::hypot(x - c, y - c);
        const double body = 1.0 - smooth(R * 0.45, R, d);
        return body * (0.1 + 0.55 * smooth(0.25, 0.75, g));
    });
}

Surface brush(int size) {
    const double c = size / 2.0, R = size / 2.0 - 1;
    Rng rng(size * 131 + 11);
    // A wet, translucent head. The page stamps the brush without turning it, every 0.2 stamp
    // widths, so everything that is not round shows as a row of bumps along the stroke: the paint
    // varies only slowly with the distance from the middle (a few broad bands of thicker and
    // thinner paint) and by a fine grain, and the rim fades over its outer 40 percent. Five
    // stamps overlap on every pixel, so the stroke builds up to nearly full colour in its middle.
    const int bands = 3;
    std::vector<double> level(bands + 2);   // thick and thin paint by turns, each a little different
    for (size_t i = 0; i < level.size(); ++i) level[i] = (i % 2 ? 0.8 : 0.2) + rng.range(-0.15, 0.15);
    auto profile = [&](double d) {  // 0..1 across the radius, smoothly interpolated
        const double t = std::clamp(d / R, 0.0, 1.0) * bands;
        const int i = static_cast<int>(t);
        const double f = t - i, w = f * f * (3 - 2 * f);
        return level[i] * (1 - w) + level[i + 1] * w;
    };
    std::vector<double> grain(static_cast<size_t>(size) * size);
    for (auto& g : grain) g = rng.uniform();
    return alphaImage(size, [&](double x, double y) {
        const double d = std::hypot(x - c, y - c);
        const double g = grain[static_cast<size_t>(static_cast<int>(y)) * size + static_cast<int>(x)];
        const double paint = 0.24 + 0.38 * profile(d) + 0.26 * g;
        return paint * (1.0 - smooth(R * 0.6, R, d));
    });
}

Surface patternStamp(int size) {
    const double c = size / 2.0, R = size / 2.0 - 1.0;  // a clear pixel at the edge: no filtering bleeds in
    // Hard and fully opaque: it punches clean holes through which the pattern shows.
    return alphaImage(size, [&](double x, double y) { return discCoverage(x, y, c, R); });
}

Surface spray(int size) {
    const double c = size / 2.0, R = size / 2.0;
    // A droplet: opaque over its middle half, fading over the rest. The spray draws each dot at 5
    // to 50 of 255, so a dot alone is faint and the paint builds up where dots overlap; a firm
    // middle keeps the dots apart as specks instead of a haze.
    return alphaImage(size, [&](double x, double y) {
        const double d = std::hypot(x - c, y - c) / R;
        return 1.0 - smooth(0.45, 0.95, d);
    });
}

}  // namespace

Surface renderStamp(Stamp kind, double scale) {
    for (const auto& info : stampKinds()) {
        if (info.kind != kind) continue;
        const int size = stampSize(info, scale);
        switch (kind) {
            case Stamp::Marker: return marker(size);
            case Stamp::Pencil: return pencil(size);
            case Stamp::Brush: return brush(size);
            case Stamp::Pattern: return patternStamp(size);
            case Stamp::Spray: return spray(size);
        }
    }
    return {};
}

Surface renderWhiteCircle() {
    const int n = kWhiteCircleSize;
    return alphaImage(n, [&](double x, double y) { return discCoverage(x, y, n / 2.0, n / 2.0); });
}

Surface renderParticleStar() {
    const int n = kParticleStarSize;
    Surface glow(n, n);
    cairo_t* cr = glow.cr();
    star(cr, n / 2.0, n / 2.0 + 1.5, n * 0.36, n * 0.17, 5, 0, 0.45);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    blurInPlace(glow, 9);

    Surface out(n, n);
    cr = out.cr();
    paintSurface(cr, glow, 0, 0, 0.55);
    star(cr, n / 2.0, n / 2.0 + 1.5, n * 0.4, n * 0.19, 5, 0, 0.45);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    return out;
}

}  // namespace assetgen::drawart
