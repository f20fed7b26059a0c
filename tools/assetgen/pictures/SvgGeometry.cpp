/*
 * Turns SVG path data, point lists and transform lists from text into the open ends of strokes,
 * each with an outward direction, and into affine matrices. The path and point readers pull
 * numbers through one scanner and hand each segment's tangents to a subpath tracer, which emits
 * two ends once a subpath stops away from its start. Ends stay in the coordinates of the text; the
 * matrix functions are there to map points and directions, and nothing here applies them to the
 * ends. Malformed text makes a reader return false, and the path reader may by then have appended
 * the ends of earlier subpaths.
 */
#include "tools/assetgen/pictures/SvgGeometry.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <string>

namespace assetgen::pictures {

namespace {

// Reads SVG numbers and flags out of a text, skipping white space and commas between them.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    // A run of blanks and commas counts as one break, however many commas it holds.
    void skipSeparators() {
        while (pos_ < text_.size() && (std::isspace(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == ',')) ++pos_;
    }
    bool atEnd() {
        skipSeparators();
        return pos_ >= text_.size();
    }
    // Skips separators first and returns '\0' at the end of the text, so loops that wait for a
    // certain character must also stop on failure to read.
    char peek() {
        skipSeparators();
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    // Does not skip separators itself: call it after peek(), which leaves the position on the
    // character just seen.
    char take() { return pos_ < text_.size() ? text_[pos_++] : '\0'; }
    bool startsNumber() {
        const char c = peek();
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
    }
    // SVG's number grammar: sign, digits with at most one point, optional exponent. Nothing else
    // (no "inf", no hexadecimal): the text is outside input.
    bool number(double& out) {
        skipSeparators();
        const size_t begin = pos_;
        size_t p = pos_;
        if (p < text_.size() && (text_[p] == '-' || text_[p] == '+')) ++p;
        bool digits = false;
        while (p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p]))) ++p, digits = true;
        if (p < text_.size() && text_[p] == '.') {
            ++p;
            while (p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p]))) ++p, digits = true;
        }
        // A lone sign or point is not a number. The scan stops at a second point or sign, so
        // "1.5.5" reads as 1.5 and .5, and "10-5" as 10 and -5.
        if (!digits) return false;
        if (p < text_.size() && (text_[p] == 'e' || text_[p] == 'E')) {
            // The exponent is looked at through q and taken only when a digit follows; otherwise
            // the 'e' stays in the text for the next read.
            size_t q = p + 1;
            if (q < text_.size() && (text_[q] == '-' || text_[q] == '+')) ++q;
            if (q < text_.size() && std::isdigit(static_cast<unsigned char>(text_[q]))) {
                while (q < text_.size() && std::isdigit(static_cast<unsigned char>(text_[q]))) ++q;
                p = q;
            }
        }
        // from_chars takes no leading '+'.
        const size_t from = text_[begin] == '+' ? begin + 1 : begin;
        const auto [end, ec] = std::from_chars(text_.data() + from, text_.data() + p, out);
        // Values out of range for a double fail here too, so no infinity reaches the geometry.
        if (ec != std::errc() || end != text_.data() + p || !std::isfinite(out)) return false;
        pos_ = p;
        return true;
    }
    // An arc flag: a single 0 or 1, which may stand right before the next number.
    bool flag(bool& out) {
        skipSeparators();
        // number() can't be used for flags: in "01.5" it would take everything as 1.5, where the
        // flags are 0 and 1 and the next number is .5.
        if (pos_ >= text_.size() || (text_[pos_] != '0' && text_[pos_] != '1')) return false;
        out = text_[pos_++] == '1';
        return true;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

struct Vec {
    double x = 0, y = 0;
};

Vec minus(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
bool isZero(Vec v) { return std::abs(v.x) < 1e-9 && std::abs(v.y) < 1e-9; }
// Gives the first usable tangent in order of preference, or the zero vector when every option has
// no length.
Vec firstNonZero(std::initializer_list<Vec> options) {
    for (Vec v : options) {
        if (!isZero(v)) return v;
    }
    return {};
}

// Scales the direction to unit length. One too short to divide by leaves dx and dy at 0.
OpenEnd endAt(Vec p, Vec direction) {
    const double length = std::hypot(direction.x, direction.y);
    OpenEnd e{p.x, p.y, 0.0, 0.0};
    if (length > 1e-9) {
        e.dx = direction.x / length;
        e.dy = direction.y / length;
    }
    return e;
}

// One subpath being traced: where it started, the tangents at its two ends, whether it has length.
struct Subpath {
    Vec start;
    Vec startTangent;  // along the stroke, away from the start
    Vec endTangent;    // along the stroke, towards the current point
    bool drawn = false;

    // tangentOut is the direction leaving the segment's first point, tangentIn the one arriving at
    // its last. Only the first segment with length sets startTangent, while each later one
    // overwrites endTangent. Segments without length are ignored, so a repeated point does not
    // spoil a direction already found.
    void segment(Vec tangentOut, Vec tangentIn) {
        if (isZero(tangentOut) && isZero(tangentIn)) return;
        if (!drawn) startTangent = isZero(tangentOut) ? tangentIn : tangentOut;
        endTangent = isZero(tangentIn) ? tangentOut : tangentIn;
        drawn = true;
    }
    void finish(Vec current, std::vector<OpenEnd>& ends) const {
        // A subpath that comes back to its start counts as closed even without a Z, and one that
        // never drew anything has no ends.
        if (!drawn || std::hypot(current.x - start.x, current.y - start.y) < 1e-6) return;
        // The start tangent points into the stroke, so it is negated to point out of it. A line
        // from (0,0) to (10,0) gives (0,0) with direction (-1,0) and (10,0) with (1,0).
        ends.push_back(endAt(start, {-startTangent.x, -startTangent.y}));
        ends.push_back(endAt(current, endTangent));
    }
};

}  // namespace

// Applies this matrix first and `o` second. Scaling by 2 and then moving by 10 takes x = 1 to 12;
// the other order gives 22.
Affine Affine::then(const Affine& o) const {
    return {o.a * a + o.c * b, o.b * a + o.d * b, o.a * c + o.c * d, o.b * c + o.d * d,
            o.a * e + o.c * f + o.e, o.b * e + o.d * f + o.f};
}

void Affine::apply(double& x, double& y) const {
    // The new x waits in a temporary because the line for y still needs the old one.
    const double nx = a * x + c * y + e;
    y = b * x + d * y + f;
    x = nx;
}

// Leaves out the translation, since a direction has no position. The length is not kept: scaling
// by 2 turns (1,0) into (2,0).
void Affine::applyToVector(double& x, double& y) const {
    const double nx = a * x + c * y;
    y = b * x + d * y;
    x = nx;
}

// Walks the commands with `cur` as the current point in absolute coordinates. A command letter
// stays in force until another replaces it, so "L 1 2 3 4" draws two lines.
bool openEndsOfPath(std::string_view d, std::vector<OpenEnd>& ends) {
    Scanner s(d);
    Vec cur, lastControl;
    char command = '\0', previous = '\0';
    Subpath sub;
    bool started = false;
    while (!s.atEnd()) {
        if (std::isalpha(static_cast<unsigned char>(s.peek()))) {
            command = s.take();
        } else if (command == '\0' || command == 'Z' || command == 'z') {
            return false;  // numbers with no command before them
        }
        const bool rel = std::islower(static_cast<unsigned char>(command));
        const Vec base = rel ? cur : Vec{};
        // Seven values are the most a command takes (the arc).
        double v[7];
        const auto read = [&](int count) {
            for (int i = 0; i < count; ++i) {
                if (!s.number(v[i])) return false;
            }
            return true;
        };
        // Moveto and closepath draw no segment, so they are handled first and skip the common tail
        // of the loop.
        switch (std::toupper(static_cast<unsigned char>(command))) {
            case 'M': {
                if (!read(2)) return false;
                // The old subpath ends at the point before the move, so this must run before `cur`
                // changes.
                if (started) sub.finish(cur, ends);
                cur = {base.x + v[0], base.y + v[1]};
                sub = Subpath{cur, {}, {}, false};
                started = true;
                command = rel ? 'l' : 'L';  // further pairs are lines
                lastControl = cur;
                previous = 'M';
                continue;
            }
            case 'Z': {
                if (!started) return false;
                // The current point returns to the subpath's start, and `sub.start` is kept:
                // drawing commands that follow without a moveto begin a new stroke there.
                cur = sub.start;
                sub.drawn = false;  // closed: no ends
                lastControl = cur;
                previous = 'Z';
                // Closepath takes no numbers, so a letter must come next.
                command = '\0';
                continue;
            }
            default:
                break;
        }
        if (!started) return false;  // path data starts with a moveto
        Vec to;
        switch (std::toupper(static_cast<unsigned char>(command))) {
            case 'L':
                if (!read(2)) return false;
                to = {base.x + v[0], base.y + v[1]};
                sub.segment(minus(to, cur), minus(to, cur));
                lastControl = to;
                break;
            case 'H':
                if (!read(1)) return false;
                to = {rel ? cur.x + v[0] : v[0], cur.y};
                sub.segment(minus(to, cur), minus(to, cur));
                lastControl = to;
                break;
            case 'V':
                if (!read(1)) return false;
                to = {cur.x, rel ? cur.y + v[0] : v[0]};
                sub.segment(minus(to, cur), minus(to, cur));
                lastControl = to;
                break;
            case 'C':
            case 'S': {
                const bool smooth = std::toupper(static_cast<unsigned char>(command)) == 'S';
                Vec c1, c2;
                if (smooth) {
                    if (!read(4)) return false;
                    const char p = static_cast<char>(std::toupper(static_cast<unsigned char>(previous)));
                    // The first control point mirrors the previous one about the current point:
                    // with `cur` at (10,10) and the last control at (8,6) it is (12,14). After
                    // anything but a cubic it is the current point itself.
                    c1 = (p == 'C' || p == 'S') ? Vec{2 * cur.x - lastControl.x, 2 * cur.y - lastControl.y} : cur;
                    c2 = {base.x + v[0], base.y + v[1]};
                    to = {base.x + v[2], base.y + v[3]};
                } else {
                    if (!read(6)) return false;
                    c1 = {base.x + v[0], base.y + v[1]};
                    c2 = {base.x + v[2], base.y + v[3]};
                    to = {base.x + v[4], base.y + v[5]};
                }
                // A control point lying on its end point gives no direction, so the next point
                // along the curve is tried, and the chord last.
                sub.segment(firstNonZero({minus(c1, cur), minus(c2, cur), minus(to, cur)}),
                            firstNonZero({minus(to, c2), minus(to, c1), minus(to, cur)}));
                lastControl = c2;
                break;
            }
            case 'Q':
            case 'T': {
                Vec q;
                if (std::toupper(static_cast<unsigned char>(command)) == 'T') {
                    if (!read(2)) return false;
                    const char p = static_cast<char>(std::toupper(static_cast<unsigned char>(previous)));
                    q = (p == 'Q' || p == 'T') ? Vec{2 * cur.x - lastControl.x, 2 * cur.y - lastControl.y} : cur;
                    to = {base.x + v[0], base.y + v[1]};
                } else {
                    if (!read(4)) return false;
                    q = {base.x + v[0], base.y + v[1]};
                    to = {base.x + v[2], base.y + v[3]};
                }
                sub.segment(firstNonZero({minus(q, cur), minus(to, cur)}), firstNonZero({minus(to, q), minus(to, cur)}));
                // Stored for T as well, so in a chain of T commands each mirrors the control point
                // worked out for the one before.
                lastControl = q;
                break;
            }
            case 'A': {
                // Radii and rotation do not move the end points; the chord stands for the tangents.
                bool large = false, sweep = false;
                // The flags go through flag(), which leaves v[3] and v[4] unset.
                if (!read(3) || !s.flag(large) || !s.flag(sweep) || !s.number(v[5]) || !s.number(v[6])) return false;
                to = {base.x + v[5], base.y + v[6]};
                sub.segment(minus(to, cur), minus(to, cur));
                lastControl = to;
                break;
            }
            default:
                return false;
        }
        cur = to;
        previous = command;
    }
    // No moveto follows the last subpath, so it is finished here. After a Z this adds nothing.
    if (started) sub.finish(cur, ends);
    return true;
}

// Treats the points as an open line: the last is not joined to the first. `ends` is touched only
// after the whole list has been read, so a failure, such as an odd count of numbers, adds nothing.
bool openEndsOfPoints(std::string_view points, std::vector<OpenEnd>& ends) {
    Scanner s(points);
    std::vector<Vec> list;
    while (!s.atEnd()) {
        Vec p;
        if (!s.number(p.x) || !s.number(p.y)) return false;
        list.push_back(p);
    }
    if (list.size() < 2) return true;
    Subpath sub{list.front(), {}, {}, false};
    for (size_t i = 1; i < list.size(); ++i) sub.segment(minus(list[i], list[i - 1]), minus(list[i], list[i - 1]));
    sub.finish(list.back(), ends);
    return true;
}

// `out` is the identity for an empty text and also after a failure, because the matrices are
// combined only once the whole list has been read.
bool parseTransform(std::string_view text, Affine& out) {
    out = Affine{};
    Scanner s(text);
    // Kept in text order and combined from the back: "translate(10,0) scale(2)" takes x = 1 to 2
    // and then to 12.
    std::vector<Affine> list;
    while (!s.atEnd()) {
        std::string name;
        while (std::isalpha(static_cast<unsigned char>(s.peek()))) name += s.take();
        if (s.peek() != '(') return false;
        s.take();
        double v[6];
        int count = 0;
        while (s.peek() != ')') {
            // The count is tested before the read, so a seventh value fails instead of running
            // past `v`. A missing ')' ends here too, as no number can be read at the end of the
            // text.
            if (count == 6 || !s.number(v[count])) return false;
            ++count;
        }
        s.take();
        constexpr double kDegree = 3.14159265358979323846 / 180.0;
        Affine m;
        if (name == "matrix" && count == 6) {
            m = {v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (name == "translate" && (count == 1 || count == 2)) {
            m.e = v[0];
            m.f = count == 2 ? v[1] : 0.0;
        } else if (name == "scale" && (count == 1 || count == 2)) {
            m.a = v[0];
            // A single factor scales both axes, whereas a single translate value leaves y alone.
            m.d = count == 2 ? v[1] : v[0];
        } else if (name == "rotate" && (count == 1 || count == 3)) {
            const double c = std::cos(v[0] * kDegree), sn = std::sin(v[0] * kDegree);
            const Affine r{c, sn, -sn, c, 0, 0};
            if (count == 3) {
                // Moves the centre to the origin, turns, and moves back. With rotate(90,10,0) the
                // point (20,0) goes to (10,0), (0,10) and finally (10,10).
                m = Affine{1, 0, 0, 1, -v[1], -v[2]}.then(r).then(Affine{1, 0, 0, 1, v[1], v[2]});
            } else {
                m = r;
            }
        } else if (name == "skewX" && count == 1) {
            m.c = std::tan(v[0] * kDegree);
        } else if (name == "skewY" && count == 1) {
            m.b = std::tan(v[0] * kDegree);
        } else {
            return false;
        }
        list.push_back(m);
    }
    // "A B" maps a point through B first, then A.
    for (auto it = list.rbegin(); it != list.rend(); ++it) out = out.then(*it);
    return true;
}

}  // namespace assetgen::pictures
