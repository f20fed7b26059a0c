#pragma once
// Splitting an OpenMoji colour SVG into the documents the picture builder renders.
//
// An OpenMoji SVG has a group with id "line" (the black outline) and groups of coloured shapes
// ("color", and for people "hair", "skin", "skin-shadow"). Every visible leaf shape outside the
// line group is a colour shape; a shape of the line group painted in a clearly non-black colour is
// a colour shape too (OpenMoji uses a few such highlights), drawn above the others.
#include "tools/assetgen/pictures/SvgGeometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen::pictures {

struct SvgLayers {
    std::string outline;  // the line layer alone, every paint black
    std::string labels;   // the colour shapes alone; shape i painted labelColour(i), crisp edges,
                          // no opacity, so every covered pixel names its topmost shape exactly
    std::string full;     // the document as given (previews)
    std::vector<std::string> shapePaint;  // per colour shape: the paint it shows (lower case)
    // The outline again, every line shape i painted labelColour(i), crisp edges: which stroke
    // draws each line pixel (the topmost where strokes overlap).
    std::string strokes;
    // The open ends of the line shapes' strokes, in the root's user units (transforms applied).
    struct LineEnd {
        int shape = 0;  // index of the line shape in `strokes`
        OpenEnd end;
    };
    std::vector<LineEnd> lineEnds;
    double viewBox[4] = {0, 0, 0, 0};  // x, y, width, height of the root's user space; width 0 when unknown
    std::vector<std::string> warnings;  // geometry that could not be read (its shape gets no ends)
};

struct OutlineStyle {
    double minStrokeWidth = 0.0;  // strokes thinner than this (SVG units) are widened to it
};

// Splits `svg`. Returns false and sets `error` when the text is not an SVG with a root <svg>.
// A document without a line group gives an empty outline; one without colour shapes gives none.
bool splitOpenMojiSvg(std::string_view svg, const OutlineStyle& style, SvgLayers& out,
                      std::string& error);

// The unique opaque colour (0xRRGGBB) that shape `index` gets in the label document.
uint32_t labelColour(int index);

// The shape a pixel of the rendered label document shows: its index, or -1 for no shape.
int labelFromPixel(const uint8_t* rgba);

}  // namespace assetgen::pictures
