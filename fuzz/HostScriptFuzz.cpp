// Fuzzes the headless runner's script reader and the --size reader: any text gives commands or an
// error naming a line, never a crash; parsed commands hold finite numbers and lines in order.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "hosts/desktop/HostScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    const auto script = zanzo_host::parseScript(text, error);
    if (!script) {
        if (error.empty()) __builtin_trap();
    } else {
        int line = 0;
        for (const zanzo_host::ScriptCommand& c : *script) {
            if (c.line <= line || !std::isfinite(c.seconds) || c.seconds < 0) __builtin_trap();
            for (const auto& v : {c.x1, c.y1, c.x2, c.y2})
                if (!std::isfinite(v.value)) __builtin_trap();
            line = c.line;
        }
    }
    int width = 0, height = 0;
    if (zanzo_host::parseSize(text, width, height) && (width <= 0 || height <= 0)) __builtin_trap();
    return 0;
}
