/*
 * Builds outlines on the caller's current cairo path; nothing here fills, strokes or clears it, so
 * a caller can join several shapes before painting and must start a new path for a separate one.
 * Stars, hearts and regular polygons are computed as points and mostly go through polygon, while
 * ellipses, leaves and drops are traced in a moved and turned coordinate system. Angles are in
 * radians, and with y pointing down a positive angle turns clockwise.
 */
#include "tools/assetgen/drawart/Shapes.h"

#include <cmath>

namespace assetgen::drawart {

// Both radii must be nonzero, since scaling by zero puts the cairo context into an error state.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    // The path keeps its place when the matrix is put back, and a later stroke gets an even pen
    // width instead of one stretched by rx and ry.
    cairo_set_matrix(cr, &m);
}

void polygon(cairo_t* cr, const std::vector<Pt>& pts) {
    if (pts.empty()) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double angle,
          double roundness) {
    std::vector<Pt> v;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = angle + i * kPi / points;
        const double r = (i % 2 == 0) ? rOut : rIn;
        // Sine for x and minus cosine for y put the first outer tip straight up at angle 0; 5
        // points give 10 corners, 36 degrees apart.
        v.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    if (roundness <= 0) {
        polygon(cr, v);
        return;
    }
    // Round each corner with a quadratic-like curve between points `roundness` along its edges.
    const size_t n = v.size();
    auto lerp = [](Pt a, Pt b, double t) { return Pt{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping below zero at i = 0.
        const Pt prev = v[(i + n - 1) % n], cur = v[i], next = v[(i + 1) % n];
        // A roundness of 0.4 starts the curve 20% along each edge; at 1 neighbouring curves meet
        // mid-edge, and above that they would overlap.
        const Pt a = lerp(cur, prev, roundness * 0.5), b = lerp(cur, next, roundness * 0.5);
        if (i == 0) cairo_move_to(cr, a.x, a.y); else cairo_line_to(cr, a.x, a.y);
        cairo_curve_to(cr, lerp(a, cur, 0.66).x, lerp(a, cur, 0.66).y, lerp(b, cur, 0.66).x,
                       lerp(b, cur, 0.66).y, b.x, b.y);
    }
    cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double size, double angle) {
    // The classic parametric heart (16 sin³t, 13 cos t − 5 cos 2t − 2 cos 3t − cos 4t), whose box
    // is 32 × about 29 units; sampled densely enough to be smooth at any tile size we draw.
    const double s = size / 32.0;
    const double ca = std::cos(angle), sa = std::sin(angle);
    std::vector<Pt> v;
    for (int i = 0; i < 96; ++i) {
        const double t = 2 * kPi * i / 96;
        const double x = 16 * std::pow(std::sin(t), 3);
        // The minus sign turns the heart upright, and 2.5 centres it: the bottom tip at t = pi
        // lands at 17 - 2.5 = 14.5.
        const double y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)) - 2.5;
        v.push_back({cx + s * (x * ca - y * sa), cy + s * (x * sa + y * ca)});
    }
    polygon(cr, v);
}

void leaf(cairo_t* cr, double cx, double cy, double len, double wid, double angle) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    const double h = len / 2, w = wid / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, -h);
    // The control points lie at 1.3 w because the curve reaches only three quarters of that, about
    // 0.975 w.
    cairo_curve_to(cr, w * 1.3, -h * 0.5, w * 1.3, h * 0.5, 0, h);
    cairo_curve_to(cr, -w * 1.3, h * 0.5, -w * 1.3, -h * 0.5, 0, -h);
    cairo_close_path(cr);
    cairo_set_matrix(cr, &m);
}

void drop(cairo_t* cr, double cx, double cy, double size, double angle) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    const double r = size * 0.32;
    // For size 100 the radius is 32 and the centre 18, so the drop runs from -50 to 50.
    const double by = size * 0.5 - r;  // centre of the round bottom
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, -size * 0.5);
    cairo_curve_to(cr, r * 0.4, -size * 0.2, r, by - r * 0.6, r, by);
    cairo_arc(cr, 0, by, r, 0, kPi);
    cairo_curve_to(cr, -r, by - r * 0.6, -r * 0.4, -size * 0.2, 0, -size * 0.5);
    cairo_close_path(cr);
    cairo_set_matrix(cr, &m);
}

void cloud(cairo_t* cr, double cx, double cy, double w) {
    const double u = w / 10.0;
    // Puffs of one cloud, all traced the same way round, so they fill as one shape.
    circle(cr, cx - 2.6 * u, cy + 0.6 * u, 2.0 * u);
    circle(cr, cx - 0.4 * u, cy - 0.9 * u, 2.8 * u);
    circle(cr, cx + 2.4 * u, cy - 0.1 * u, 2.2 * u);
    circle(cr, cx + 3.3 * u, cy + 1.0 * u, 1.6 * u);
    // The bar ends at 2.6 u below cy, level with the two outer puffs, which gives the cloud its
    // flat base.
    roundedRect(cr, cx - 4.6 * u, cy + 0.2 * u, 9.4 * u, 2.4 * u, 1.2 * u);
}

void regular(cairo_t* cr, double cx, double cy, double r, int n, double angle) {
    std::vector<Pt> v;
    for (int i = 0; i < n; ++i) {
        const double a = angle + 2 * kPi * i / n;
        v.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    polygon(cr, v);
}

}  // namespace assetgen::drawart
