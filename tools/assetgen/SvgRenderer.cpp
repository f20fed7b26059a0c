/*
 * Draws an SVG into a cairo image surface and copies the result out as straight RGBA rows. The
 * handle, context and surface belong to one call and are released on the failure paths as well as
 * on success. No drawing state is kept between calls.
 */
#include "tools/assetgen/SvgRenderer.h"

#include "tools/assetgen/CairoPixels.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace assetgen {

RgbaImage renderSvg(std::string_view svgText, int width, int height, std::string* error) {
    // GLib requires an error pointer to be null before a call that may set it.
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()),
                                                   svgText.size(), &gerror);
    if (!handle) {
        if (error) *error = std::string("SVG not readable: ") + (gerror ? gerror->message : "?");
        if (gerror) g_error_free(gerror);
        return {};
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    cairo_destroy(cr);
    // The drawing is already in the surface, so the handle can go before the result is checked.
    g_object_unref(handle);
    if (!ok) {
        if (error) *error = std::string("SVG not renderable: ") + (gerror ? gerror->message : "?");
        if (gerror) g_error_free(gerror);
        cairo_surface_destroy(surface);
        return {};
    }
    // Finishes pending drawing before the pixel memory is read directly.
    cairo_surface_flush(surface);

    RgbaImage out(width, height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // Cairo rows are stride bytes apart, which need not be width * 4, while the output rows
        // are packed tightly; hence the copy by rows.
        straightRgbaRow(reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride), width,
                        out.pixels.data() + static_cast<size_t>(y) * width * 4);
    }
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace assetgen
