// Fuzzes the asset tool's reading of SVG geometry (path data, point lists, transform lists), which
// comes from the art's files. The first byte chooses the reader; the rest is its text. A reading
// that succeeds gives finite end points and directions of length 1 or 0; one that fails leaves no
// half-read ends behind that the caller would use (the caller drops the shape's ends).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "tools/assetgen/pictures/SvgGeometry.h"

using assetgen::pictures::Affine;
using assetgen::pictures::OpenEnd;

namespace {

void checkEnds(const std::vector<OpenEnd>& ends) {
    for (const OpenEnd& end : ends) {
        if (!std::isfinite(end.x) || !std::isfinite(end.y) || !std::isfinite(end.dx) || !std::isfinite(end.dy))
            std::abort();
        const double length = std::hypot(end.dx, end.dy);
        if (length != 0.0 && std::abs(length - 1.0) > 1e-6) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<OpenEnd> ends;
    switch (data[0] % 3) {
    case 0:
        if (assetgen::pictures::openEndsOfPath(text, ends)) checkEnds(ends);
        break;
    case 1:
        if (assetgen::pictures::openEndsOfPoints(text, ends)) checkEnds(ends);
        break;
    default: {
        Affine map;
        if (assetgen::pictures::parseTransform(text, map)) {
            double x = 1.0, y = 2.0;
            map.apply(x, y);   // a map read from text is applied to the art's points
            (void)x;
        }
        break;
    }
    }
    return 0;
}
