/*
 * Turns an emoji's SVG file into pixels with librsvg and cairo, either drawn onto a caller's
 * context or as a trimmed surface of its own; failures go to stderr and come back as false or an
 * empty surface.
 */
#include "tools/assetgen/menuart/Emoji.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>

namespace assetgen::menuart {

std::filesystem::path emojiFile(const std::filesystem::path& artDir, const std::string& hexcode) {
    return artDir / "color" / "svg" / (hexcode + ".svg");
}

bool drawEmoji(cairo_t* cr, const std::filesystem::path& artDir, const std::string& hexcode, double x, double y,
               double size) {
    const auto file = emojiFile(artDir, hexcode);
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (!handle) {
        std::fprintf(stderr, "assetgen: menuart: cannot read %s: %s\n", file.c_str(),
                     error ? error->message : "unknown error");
        if (error) g_error_free(error);
        return false;
    }
    const RsvgRectangle viewport{x, y, size, size};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (!ok) {
        std::fprintf(stderr, "assetgen: menuart: cannot draw %s: %s\n", file.c_str(),
                     error ? error->message : "unknown error");
        if (error) g_error_free(error);
    }
    g_object_unref(handle);
    return ok;
}

Surface renderEmoji(const std::filesystem::path& artDir, const std::string& hexcode, double boxSize) {
    // Rounding up and adding 2 leaves a pixel of margin on each side: a box of 100.5 gives 101 + 2
    // = 103, drawn from (1, 1).
    const int side = static_cast<int>(std::ceil(boxSize)) + 2;
    Surface s = Surface::argb(side, side);
    {
        Pen cr(s);
        if (!drawEmoji(cr, artDir, hexcode, 1, 1, boxSize)) return {};
    }
    const PixelRect r = opaqueBounds(s);
    // A picture that drew without error but left nothing opaque also counts as empty.
    if (r.w == 0) return {};
    return crop(s, r);
}

}  // namespace assetgen::menuart
