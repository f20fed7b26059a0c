/*
 * Turns script text into a list of commands and a size such as 800x600 into two integers; nothing
 * is carried out here. parseScript splits the text into lines and each line into words, picks the
 * command by the first word and hands the rest to the token helpers. The first bad line ends the
 * parse: the caller gets no commands, only `error` with the line's number and text.
 */
#include "hosts/desktop/HostScript.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace zanzo_host {

namespace {

bool parseNumber(const std::string& token, float& out) {
    if (token.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(token.c_str(), &end);
    // The number must use up the whole token, so "12px" fails; "nan", "inf" and an overflowing
    // "1e99" fail as not finite. `out` keeps its old value on failure.
    if (end != token.c_str() + token.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool parseCoordinate(const std::string& token, ScriptCoordinate& out) {
    // "50%" gives percent = true and value 50, not 0.5. A lone "%" fails because nothing is left
    // to parse.
    if (!token.empty() && token.back() == '%') {
        out.percent = true;
        return parseNumber(token.substr(0, token.size() - 1), out.value);
    }
    out.percent = false;
    return parseNumber(token, out.value);
}

bool parseSeconds(const std::string& token, float& out) {
    // Ten minutes is far more than any script needs; a typo of 1e9 must not hang the runner.
    return parseNumber(token, out) && out >= 0 && out <= 600;
}

}  // namespace

std::optional<std::vector<ScriptCommand>> parseScript(std::string_view text, std::string& error) {
    std::vector<ScriptCommand> commands;
    std::istringstream in{std::string(text)};
    std::string lineText;
    int line = 0;
    while (std::getline(in, lineText)) {
        ++line;
        std::istringstream words(lineText);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        // A # counts only at the start of the first word; after a command it is one word too many
        // and fails the size check.
        if (w.empty() || w[0][0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(line) + ": " + why + " (\"" + lineText + "\")";
            return std::nullopt;
        };
        ScriptCommand c;
        c.line = line;
        if (w[0] == "tap") {
            c.kind = ScriptCommand::Kind::Tap;
            if (w.size() != 3 || !parseCoordinate(w[1], c.x1) || !parseCoordinate(w[2], c.y1))
                return fail("tap takes X Y");
        } else if (w[0] == "drag") {
            c.kind = ScriptCommand::Kind::Drag;
            if (w.size() != 6 || !parseCoordinate(w[1], c.x1) || !parseCoordinate(w[2], c.y1) ||
                !parseCoordinate(w[3], c.x2) || !parseCoordinate(w[4], c.y2) || !parseSeconds(w[5], c.seconds))
                return fail("drag takes X1 Y1 X2 Y2 SECONDS (0 to 600)");
        } else if (w[0] == "wait") {
            c.kind = ScriptCommand::Kind::Wait;
            if (w.size() != 2 || !parseSeconds(w[1], c.seconds)) return fail("wait takes SECONDS (0 to 600)");
        } else if (w[0] == "shot") {
            c.kind = ScriptCommand::Kind::Shot;
            // Five characters are ".png" plus at least one more; the check also keeps size() - 4
            // from wrapping around.
            if (w.size() != 2 || w[1].size() < 5 || w[1].compare(w[1].size() - 4, 4, ".png") != 0)
                return fail("shot takes FILE.png");
            c.file = w[1];
        } else if (w[0] == "key") {
            c.kind = ScriptCommand::Kind::Key;
            if (w.size() != 2 || w[1] != "back") return fail("key takes back");
            c.key = w[1];
        } else {
            return fail("unknown command " + w[0]);
        }
        commands.push_back(std::move(c));
    }
    // A script with only blank lines and comments gives an empty list, which is not a failure.
    return commands;
}

bool parseSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    const std::string w(text.substr(0, x)), h(text.substr(x + 1));
    char* end = nullptr;
    const long wv = std::strtol(w.c_str(), &end, 10);
    if (w.empty() || *end) return false;
    const long hv = std::strtol(h.c_str(), &end, 10);
    // In "800x600x2" the height stops at the second x and is rejected.
    if (h.empty() || *end) return false;
    // strtol clamps an overflowing number to the limits of long, so this range check catches it
    // too.
    if (wv <= 0 || hv <= 0 || wv > 16384 || hv > 16384) return false;
    width = static_cast<int>(wv);
    height = static_cast<int>(hv);
    return true;
}

}  // namespace zanzo_host
