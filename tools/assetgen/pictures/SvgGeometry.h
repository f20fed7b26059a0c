#pragma once
// The little SVG geometry the region extractor needs to tell strokes apart: where the open ends
// of a stroke lie and which way the stroke runs there. Reads path data ("d"), point lists and
// transform lists; coordinates stay in the units they are given in (no viewport applied).
// Bad data (an unknown command, a missing number) makes a function return false; the caller
// then treats the shape as one without open ends.
#include <string_view>
#include <vector>

namespace assetgen::pictures {

// An open end of a stroke: the point where it stops and the unit direction pointing out of the
// stroke (from its last stretch towards the end). A zero direction when the stroke has no length.
struct OpenEnd {
    double x = 0.0, y = 0.0;
    double dx = 0.0, dy = 0.0;
};

// A 2D affine map x' = a x + c y + e, y' = b x + d y + f (SVG's matrix(a b c d e f)).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Affine then(const Affine& outer) const;  // this map first, then `outer`
    void apply(double& x, double& y) const;
    void applyToVector(double& x, double& y) const;
};

// The two open ends of every subpath of `d` that is not closed (by Z, or by ending where it
// started). Arcs and curves count by their end points and end tangents.
bool openEndsOfPath(std::string_view d, std::vector<OpenEnd>& ends);

// The ends of a polyline's point list ("x,y x,y ..."), two when it has two distinct points.
bool openEndsOfPoints(std::string_view points, std::vector<OpenEnd>& ends);

// A transform attribute: matrix, translate, scale, rotate, skewX, skewY, applied right to left
// as SVG does. An empty text is the identity.
bool parseTransform(std::string_view text, Affine& out);

}  // namespace assetgen::pictures
