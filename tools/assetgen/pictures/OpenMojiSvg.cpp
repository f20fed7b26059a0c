/*
 * Parses the SVG once and then works on two copies of the tree. The first keeps the line group and
 * the definitions and is saved twice, in black and then with one colour per line shape. The second
 * gives up the line group, takes its coloured shapes in at the end, and is recoloured by shape
 * number. Paints can be inherited, so they are read before stripEffects removes the declarations
 * they may come from. The numbers in lineEnds and shapePaint match the colours in the strokes and
 * labels documents.
 */
#include "tools/assetgen/pictures/OpenMojiSvg.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace assetgen::pictures {

namespace {

// Other elements, such as groups, are treated as containers by forEachRenderedShape and get no
// number of their own.
bool isLeafShape(const pugi::xml_node& node) {
    static const char* const kShapes[] = {"path", "rect", "circle", "ellipse", "polygon", "polyline", "line"};
    for (const char* name : kShapes) {
        if (std::string_view(node.name()) == name) return true;
    }
    return false;
}

// Containers whose content is not painted where it stands.
bool isNonRendering(const pugi::xml_node& node) {
    static const char* const kNames[] = {"defs", "clipPath", "mask", "pattern", "marker", "symbol"};
    for (const char* name : kNames) {
        if (std::string_view(node.name()) == name) return true;
    }
    return false;
}

// The bytes pass through unsigned char because tolower is undefined for negative values other than
// EOF.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The value of a property on this element, from its style attribute or presentation attribute.
std::string ownProperty(const pugi::xml_node& node, const char* name) {
    const std::string style = node.attribute("style").as_string();
    if (!style.empty()) {
        // "fill:#FFF; stroke: none" splits into two declarations, and trimming lets " stroke"
        // match "stroke". The whole name is compared, so stroke-width is not taken for stroke.
        std::stringstream ss(style);
        std::string decl;
        while (std::getline(ss, decl, ';')) {
            const auto colon = decl.find(':');
            if (colon == std::string::npos) continue;
            if (trim(decl.substr(0, colon)) == name) return trim(decl.substr(colon + 1));
        }
    }
    return node.attribute(name).as_string();
}

// The inherited value of a property (fill, stroke, stroke-width), or `fallback` when none is set.
std::string computedProperty(pugi::xml_node node, const char* name, const char* fallback) {
    // Climbs from the element towards the root: an unset value or "inherit" passes the question on
    // to the parent. The loop ends at the document node, which is not an element.
    for (; node && node.type() == pugi::node_element; node = node.parent()) {
        std::string v = ownProperty(node, name);
        if (!v.empty() && v != "inherit") return lower(v);
    }
    return fallback;
}

// True for black and near-black paints (the outline colours OpenMoji uses).
bool isDarkPaint(const std::string& paint) {
    if (paint == "black") return true;
    // Only "black" and hexadecimal paints can be dark; other colour names and url(...) references
    // count as coloured.
    if (paint.size() < 4 || paint[0] != '#') return false;
    std::string hex = paint.substr(1);
    // Short forms double each digit and drop the alpha digit. #333 becomes 333333 and is dark, as
    // 0x33 is within the limit of 0x40; #444 becomes 444444 and is not.
    if (hex.size() == 3 || hex.size() == 4) {
        std::string full;
        for (size_t i = 0; i < 3; ++i) full += std::string(2, hex[i]);
        hex = full;
    }
    if (hex.size() < 6) return false;
    for (int c = 0; c < 3; ++c) {
        const long v = std::strtol(hex.substr(c * 2, 2).c_str(), nullptr, 16);
        if (v > 0x40) return false;
    }
    return true;
}

// Visits shapes depth-first in document order, which is SVG's painting order, so numbers given in
// this order grow from bottom to top. The callback must not remove the shape it receives, because
// the loop steps on from that node.
template <class Fn>
void forEachRenderedShape(pugi::xml_node node, Fn&& fn) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element || isNonRendering(child)) continue;
        if (isLeafShape(child)) {
            fn(child);
        } else {
            forEachRenderedShape(child, fn);
        }
    }
}

// The result is an empty node when no group has this id, so callers test it before they walk the
// group.
pugi::xml_node findLineGroup(pugi::xml_node root) {
    return root.find_node([](const pugi::xml_node& n) {
        return std::string_view(n.name()) == "g" && std::string_view(n.attribute("id").as_string()) == "line";
    });
}

std::string serialise(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

void setAttribute(pugi::xml_node node, const char* name, const std::string& value) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) a = node.append_attribute(name);
    a.set_value(value.c_str());
}

// The buffer holds '#', six digits and the terminator; the mask keeps the number within six
// digits.
std::string hexColour(uint32_t rgb) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xffffffu);
    return buf;
}

// A shape is painted when it has a fill or a stroke other than "none".
struct Paint {
    std::string fill;
    std::string stroke;
    bool visible() const { return fill != "none" || stroke != "none"; }
    const std::string& shown() const { return fill != "none" ? fill : stroke; }
};

// The fallbacks are SVG's initial values, so a shape with no paint set anywhere counts as filled
// black and visible.
Paint paintOf(const pugi::xml_node& shape) {
    Paint p{computedProperty(shape, "fill", "#000000"), computedProperty(shape, "stroke", "none")};
    // A transparent paint draws nothing.
    if (p.fill == "transparent") p.fill = "none";
    if (p.stroke == "transparent") p.stroke = "none";
    return p;
}

// One light paint is enough: a shape with a black stroke and a yellow fill leaves the outline as a
// whole and becomes a colour shape.
bool isColourShapeOfLineGroup(const pugi::xml_node& shape) {
    const Paint p = paintOf(shape);
    if (!p.visible()) return false;
    return (p.fill != "none" && !isDarkPaint(p.fill)) || (p.stroke != "none" && !isDarkPaint(p.stroke));
}

// Removes what would make a paint partly transparent or different from the fill and stroke
// attributes set afterwards (style declarations win over presentation attributes).
void stripEffects(pugi::xml_node node) {
    static const char* const kProps[] = {"opacity", "fill-opacity", "stroke-opacity", "filter", "mask", "fill", "stroke"};
    // The fill and stroke attributes stay. Callers overwrite them on painted shapes, and a shape
    // with fill="none" that is not repainted would fall back to an inherited or black fill without
    // its attribute.
    for (const char* name : kProps) {
        if (std::string_view(name) != "fill" && std::string_view(name) != "stroke") node.remove_attribute(name);
    }
    const std::string style = node.attribute("style").as_string();
    if (style.empty()) return;
    std::stringstream ss(style);
    std::string decl, kept;
    while (std::getline(ss, decl, ';')) {
        const auto colon = decl.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = trim(decl.substr(0, colon));
        // For example, "fill:#fff;stroke-width:2" is reduced to "stroke-width:2;".
        if (std::find(std::begin(kProps), std::end(kProps), name) != std::end(kProps)) continue;
        kept += decl + ";";
    }
    if (kept.empty()) {
        node.remove_attribute("style");
    } else {
        setAttribute(node, "style", kept);
    }
}

// The open ends of a stroked line shape, mapped through its own and its groups' transforms.
void addLineEnds(const pugi::xml_node& shape, int index, SvgLayers& out) {
    const std::string_view name = shape.name();
    std::vector<OpenEnd> ends;
    bool ok = true;
    if (name == "path") {
        ok = openEndsOfPath(shape.attribute("d").as_string(), ends);
    } else if (name == "polyline") {
        ok = openEndsOfPoints(shape.attribute("points").as_string(), ends);
    } else if (name == "line") {
        const std::string points = std::string(shape.attribute("x1").as_string("0")) + "," + shape.attribute("y1").as_string("0") +
                                   " " + shape.attribute("x2").as_string("0") + "," + shape.attribute("y2").as_string("0");
        ok = openEndsOfPoints(points, ends);
    }  // rectangles, circles, ellipses and polygons are closed
    // Collects the transforms from the shape outwards. The walk stops before the root element,
    // whose parent is the document node, so the ends come out in the root's user units. One
    // unreadable transform ends the walk and drops all ends of this shape.
    Affine toRoot;
    for (pugi::xml_node n = shape; ok && n && n.parent() && n.parent().type() == pugi::node_element; n = n.parent()) {
        Affine own;
        ok = parseTransform(n.attribute("transform").as_string(), own);
        toRoot = toRoot.then(own);
    }
    if (!ok) {
        out.warnings.push_back("line shape " + std::to_string(index) + " (<" + std::string(name) +
                               ">): unreadable geometry; its ends are not joined");
        return;
    }
    for (OpenEnd e : ends) {
        toRoot.apply(e.x, e.y);
        toRoot.applyToVector(e.dx, e.dy);
        const double length = std::hypot(e.dx, e.dy);
        // A transform can change the direction's length, so it is brought back to 1: (3, 4)
        // becomes (0.6, 0.8). A direction squeezed to almost nothing is kept as it is, which
        // avoids dividing by zero.
        if (length > 1e-9) {
            e.dx /= length;
            e.dy /= length;
        }
        out.lineEnds.push_back({index, e});
    }
}

// The root's user space: its viewBox, else its width and height (plain numbers).
void readViewBox(const pugi::xml_node& root, SvgLayers& out) {
    double v[4] = {0, 0, 0, 0};
    std::string box = root.attribute("viewBox").as_string();
    int count = 0;
    if (!box.empty()) {
        // With commas turned into spaces, "0,0,72,72" and "0 0 72 72" read the same.
        std::replace(box.begin(), box.end(), ',', ' ');
        std::istringstream ss(box);
        // The classic locale keeps '.' as the decimal point whatever the global locale is.
        ss.imbue(std::locale::classic());
        while (count < 4 && ss >> v[count]) ++count;
        std::string rest;
        if (ss >> rest) count = 0;  // more than four values
    } else {
        v[2] = root.attribute("width").as_double(0.0);
        v[3] = root.attribute("height").as_double(0.0);
        count = 4;
    }
    // The negated comparisons also reject NaN, and an infinite or NaN value makes the sum
    // non-finite. On rejection out.viewBox keeps its zeros, which stand for unknown.
    if (count != 4 || !(v[2] > 0.0) || !(v[3] > 0.0) || !std::isfinite(v[0] + v[1] + v[2] + v[3])) {
        out.warnings.push_back("no usable viewBox; line ends are not joined");
        return;
    }
    std::copy(v, v + 4, out.viewBox);
}

}  // namespace

// Adding 1 keeps black free for "no shape": index 0 becomes 0x000001 and index 255 becomes
// 0x000100.
uint32_t labelColour(int index) { return static_cast<uint32_t>(index + 1); }

int labelFromPixel(const uint8_t* rgba) {
    // Pixels less than about half opaque show no shape. An opaque (0, 1, 0) reads as 256 and gives
    // index 255, while opaque black gives −1.
    if (rgba[3] < 128) return -1;
    const uint32_t v = (uint32_t(rgba[0]) << 16) | (uint32_t(rgba[1]) << 8) | rgba[2];
    return static_cast<int>(v) - 1;
}

bool splitOpenMojiSvg(std::string_view svg, const OutlineStyle& style, SvgLayers& out, std::string& error) {
    pugi::xml_document source;
    const pugi::xml_parse_result parsed = source.load_buffer(svg.data(), svg.size());
    if (!parsed) {
        error = std::string("not XML: ") + parsed.description();
        return false;
    }
    if (std::string_view(source.document_element().name()) != "svg") {
        error = "the root element is not <svg>";
        return false;
    }
    // Reached only once the input is accepted, so a failed call leaves out untouched. The lists
    // must start empty because the helpers append to them.
    out = SvgLayers{};
    out.full = std::string(svg);

    // The outline: the line group alone, dark paints forced to black, coloured shapes dropped.
    {
        pugi::xml_document doc;
        // A deep copy, because source has to stay whole for the label document below.
        doc.reset(source);
        pugi::xml_node root = doc.document_element();
        pugi::xml_node line = findLineGroup(root);
        for (pugi::xml_node child = root.first_child(); child;) {
            // The next sibling is fetched first, since removing child makes its handle unusable.
            pugi::xml_node next = child.next_sibling();
            // Definitions stay because line shapes may refer to them. Without a line group, line
            // is an empty node that equals no child, so nothing else survives.
            if (child != line && std::string_view(child.name()) != "defs") root.remove_child(child);
            child = next;
        }
        std::vector<pugi::xml_node> kept;
        if (line) {
            std::vector<pugi::xml_node> drop;
            forEachRenderedShape(line, [&](pugi::xml_node shape) {
                if (isColourShapeOfLineGroup(shape)) {
                    drop.push_back(shape);
                    return;
                }
                const Paint p = paintOf(shape);
                if (p.visible()) {
                    // kept.size() is the number this shape is about to get, so the ends must be
                    // recorded before push_back.
                    if (p.stroke != "none") addLineEnds(shape, static_cast<int>(kept.size()), out);
                    kept.push_back(shape);
                }
                stripEffects(shape);
                setAttribute(shape, "fill", p.fill == "none" ? "none" : "#000000");
                setAttribute(shape, "stroke", p.stroke == "none" ? "none" : "#000000");
                if (p.stroke != "none" && style.minStrokeWidth > 0.0) {
                    const double w = std::atof(computedProperty(shape, "stroke-width", "1").c_str());
                    if (w < style.minStrokeWidth) setAttribute(shape, "stroke-width", std::to_string(style.minStrokeWidth));
                }
            });
            // Coloured shapes are removed only after the walk, which would otherwise lose its
            // place.
            for (pugi::xml_node n : drop) n.parent().remove_child(n);
        }
        out.outline = serialise(doc);
        // The outline text is already saved, so the same tree can be recoloured. paintOf now reads
        // the black or "none" set above, which is enough to tell whether a shape has a fill and a
        // stroke.
        for (size_t i = 0; i < kept.size(); ++i) {
            const std::string colour = hexColour(labelColour(static_cast<int>(i)));
            const Paint p = paintOf(kept[i]);
            setAttribute(kept[i], "fill", p.fill == "none" ? "none" : colour);
            setAttribute(kept[i], "stroke", p.stroke == "none" ? "none" : colour);
        }
        // Smoothed edges would blend neighbouring colours, and a blend decodes as the number of
        // some unrelated shape.
        setAttribute(root, "shape-rendering", "crispEdges");
        out.strokes = serialise(doc);
        readViewBox(root, out);
    }

    // The label document: every colour shape in painter's order with its own colour.
    {
        pugi::xml_document doc;
        doc.reset(source);
        pugi::xml_node root = doc.document_element();
        pugi::xml_node line = findLineGroup(root);
        if (line) {
            // Coloured shapes of the line group are painted last, as in the original.
            std::vector<pugi::xml_node> coloured;
            forEachRenderedShape(line, [&](pugi::xml_node shape) {
                if (isColourShapeOfLineGroup(shape)) coloured.push_back(shape);
            });
            // Appended as the root's last child, so the numbering walk below reaches these copies
            // last and gives them the highest numbers.
            pugi::xml_node extra = root.append_child("g");
            for (pugi::xml_node shape : coloured) {
                pugi::xml_node copy = extra.append_copy(shape);
                // Keep the transforms of the groups between the line group and the shape.
                std::string transform;
                // For a shape in group B inside group A, the loop meets B first and then A and
                // puts each in front, giving "A B own". SVG applies the rightmost transform first,
                // so the nesting order is kept.
                for (pugi::xml_node p = shape.parent(); p && p != line; p = p.parent()) {
                    const std::string t = p.attribute("transform").as_string();
                    if (!t.empty()) transform = t + " " + transform;
                }
                const std::string own = copy.attribute("transform").as_string();
                if (!transform.empty()) setAttribute(copy, "transform", transform + own);
                // The copy must resolve the same paint as the original did.
                const Paint p = paintOf(shape);
                setAttribute(copy, "fill", p.fill);
                setAttribute(copy, "stroke", p.stroke);
            }
            // The group can go only now, because the handles in coloured point into it.
            root.remove_child(line);
        }
        // Paints are resolved before the effects (and style paints) are stripped.
        std::vector<std::pair<pugi::xml_node, Paint>> shapes;
        forEachRenderedShape(root, [&](pugi::xml_node shape) {
            const Paint p = paintOf(shape);
            if (p.visible()) shapes.emplace_back(shape, p);
        });
        stripEffects(root);
        // find_node visits descendants only, hence the separate call for the root. Returning false
        // makes it run through the whole tree.
        root.find_node([](pugi::xml_node n) {
            if (n.type() == pugi::node_element) stripEffects(n);
            return false;
        });
        // Stripping changed attributes but removed no nodes, so the stored handles are still
        // valid. Fill and stroke share one colour, so both decode to the same index, and
        // shapePaint grows in step with the numbers.
        for (size_t i = 0; i < shapes.size(); ++i) {
            const auto& [shape, p] = shapes[i];
            const std::string colour = hexColour(labelColour(static_cast<int>(i)));
            setAttribute(shape, "fill", p.fill == "none" ? "none" : colour);
            setAttribute(shape, "stroke", p.stroke == "none" ? "none" : colour);
            out.shapePaint.push_back(p.shown());
        }
        setAttribute(root, "shape-rendering", "crispEdges");
        out.labels = serialise(doc);
    }
    return true;
}

}  // namespace assetgen::pictures
