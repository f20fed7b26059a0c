#pragma once
// A small skeleton whose poses are worked out by hand in the tests.
//
// Bones: root at the origin; body on root at (10, 0) turned 90°, so body space maps (x, y) to
// (10 − y, x); arm on body at (5, 0) scaled 2 along x, so arm space maps (x, y) to (10 − y, 5 + 2x).
// Attachments: "body" 20 × 10 untrimmed; "arm" packed 8 × 4 (stored rotated) inside an original
// 10 × 6 at offset (1, 2), shown 10 × 6.
// Animation "wave" (2 s): body rotates 0 → 90 → 0 (linear), arm translates (0,0) → (4,2) held until
// 1 s ("stepped"), arm scales 1 → 3 along x with the curve [1/3, 0, 2/3, 0] (value = t³), the body
// slot goes white → black, the arm attachment disappears at 1.5 s; events "sound"/"start" at 0,
// "sound" (default string "beep") at 1, "end" at 2.
// Animation "blink" (0.5 s): body slot half-transparent red; "sound"/"blink" at 0.25.
#include <string>

namespace fx_fixture {

inline const char* kAtlas = R"(
fixture.png
size: 64,32
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
arm
  rotate: true
  xy: 32, 0
  size: 8, 4
  orig: 10, 6
  offset: 1, 2
  index: -1
)";

inline const char* kSkeleton = R"({
  "skeleton": { "spine": "3.8", "width": 40, "height": 30 },
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "x": 10, "rotation": 90, "length": 20 },
    { "name": "arm", "parent": "body", "x": 5, "scaleX": 2 }
  ],
  "slots": [
    { "name": "body", "bone": "body", "attachment": "body" },
    { "name": "arm", "bone": "arm", "attachment": "arm", "color": "ffffff80" }
  ],
  "skins": {
    "default": {
      "body": { "body": { "width": 20, "height": 10 } },
      "arm": { "arm": { "width": 10, "height": 6 } }
    }
  },
  "events": { "sound": { "string": "beep" }, "end": {} },
  "animations": {
    "wave": {
      "bones": {
        "body": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 }, { "time": 2, "angle": 0 } ] },
        "arm": {
          "translate": [ { "time": 0, "x": 0, "y": 0, "curve": "stepped" }, { "time": 1, "x": 4, "y": 2 } ],
          "scale": [ { "time": 0, "x": 1, "y": 1, "curve": [ 0.3333333333, 0, 0.6666666667, 0 ] }, { "time": 2, "x": 3, "y": 1 } ]
        }
      },
      "slots": {
        "body": { "color": [ { "time": 0, "color": "ffffffff" }, { "time": 2, "color": "000000ff" } ] },
        "arm": { "attachment": [ { "time": 0, "name": "arm" }, { "time": 1.5, "name": null } ] }
      },
      "events": [
        { "time": 0, "name": "sound", "string": "start" },
        { "time": 1, "name": "sound" },
        { "time": 2, "name": "end" }
      ]
    },
    "blink": {
      "slots": { "body": { "color": [ { "time": 0, "color": "ff000080" }, { "time": 0.5, "color": "ff000080" } ] } },
      "events": [ { "time": 0.25, "name": "sound", "string": "blink" } ]
    }
  }
})";

}  // namespace fx_fixture
