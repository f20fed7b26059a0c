#pragma once
// The headless runner's script: one command a line, run in order with fixed time steps.
//
//   tap X Y                      a touch down and up at (X, Y), one frame apart
//   drag X1 Y1 X2 Y2 SECONDS     a touch down at (X1, Y1), moving evenly to (X2, Y2) over SECONDS,
//                                then up there
//   wait SECONDS                 frames for SECONDS
//   shot FILE.png                a PNG of the frame as it is now
//   key back                     the back key (Esc / Android back)
// X and Y are points from the bottom-left corner of the screen (the engine's convention), or
// percentages of the screen's width and height such as 50%. Blank lines and lines starting with
// '#' are skipped. Any other line is an error naming its line number; nothing runs then.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zanzo_host {

struct ScriptCoordinate {
    float value = 0;
    bool percent = false;
    float resolve(float extent) const { return percent ? extent * value / 100.0f : value; }
};

struct ScriptCommand {
    enum class Kind { Tap, Drag, Wait, Shot, Key };
    Kind kind = Kind::Wait;
    ScriptCoordinate x1, y1, x2, y2;   // tap uses x1, y1
    float seconds = 0;                 // drag, wait
    std::string file;                  // shot
    std::string key;                   // key: "back"
    int line = 0;                      // 1-based line of the script
};

// Parses the whole script; on failure answers nothing and sets `error` ("line 3: ...").
std::optional<std::vector<ScriptCommand>> parseScript(std::string_view text, std::string& error);

// "--size 1920x1080": width and height in pixels, both positive.
bool parseSize(std::string_view text, int& width, int& height);

}  // namespace zanzo_host
