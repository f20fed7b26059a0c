#pragma once
// Where the colouring page puts its picture on a screen of a given size, as a pure function of the
// screen's size (points) and the outline's size (pixels at scale 1), so that a drawing saved on one
// screen can be placed again on another.
//
// Landscape screens where the picture fits: the picture is as high as the screen, its centre
// ceil(0.5 W - 0.1 H) from the left edge and at mid-height (room for the tools panel on the right).
// Any other screen (portrait, or a landscape one where the picture at full height would be cut off
// at the left or reach under the panel's visible body): the picture is scaled to fit the area
// left of the panel's body, less a gap of 2% of the shorter side at either end, and centred in
// it, its edges on whole pixels.
#include "engine/base/Math.h"

struct PictureLayout {
    float scale = 1.0f;     // outline pixels to screen points
    engine::Vec2 centre;    // the picture's centre on the screen, points
    engine::Size size;      // the picture's size on the screen, points
    bool fitted = false;    // placed beside the panel rather than at full height
};

// The x of the tools panel's visible left edge (its body, without the transparent rim of its
// image) when the overlay lays the panel out on a screen of this size.
float panelBodyLeftEdge(const engine::Size& screen);

// The picture's place. An outline without size gives scale 1 at the landscape centre.
PictureLayout pictureLayoutFor(const engine::Size& screen, const engine::Size& outline);
