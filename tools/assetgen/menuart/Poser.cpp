/*
 * Poses a skeleton and paints it with cairo. The files are parsed first, then each page PNG is
 * decoded into a surface, and only when all of that has worked does drawing on the target begin,
 * so a false return leaves the target untouched. After the pose is set, the slots are walked in
 * order, later ones painting over earlier ones, and each visible quad becomes a clip through which
 * its part of the page is painted.
 */
#include "tools/assetgen/menuart/Poser.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/fx/Skeleton.h"
#include "engine/fx/SkeletonAtlas.h"
#include "engine/fx/SkeletonJson.h"

namespace assetgen::menuart {

namespace {

struct ByteReader {
    const std::string* bytes;
    size_t at = 0;
};

// Cairo expects exactly `length` bytes per call, so a PNG that ends early is reported as a read
// error instead of being filled in part.
cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<ByteReader*>(closure);
    if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool drawPose(Surface& target, const SkeletonFiles& files, const std::string& animation, double time,
              const PoseView& view) {
    std::shared_ptr<const engine::skel::SkeletonData> data;
    try {
        const auto atlas = engine::skel::Atlas::parse(files.atlas, "", "pose");
        data = engine::skel::SkeletonJson::read(files.json, atlas, 1.0f, "pose");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: menuart: cannot pose: %s\n", e.what());
        return false;
    }
    std::vector<cairo_surface_t*> pages;
    for (const std::string& file : data->pageFiles) {
        cairo_surface_t* page = nullptr;
        for (const auto& [name, png] : files.pages) {
            if (name != file) continue;
            ByteReader reader{&png};
            page = cairo_image_surface_create_from_png_stream(readBytes, &reader);
        }
        // Null means no file of that name was supplied; a PNG that cannot be decoded gives a
        // surface in an error state instead. Both end the call, after the pages loaded so far are
        // released.
        if (!page || cairo_surface_status(page) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "assetgen: menuart: cannot pose: page %s is missing\n", file.c_str());
            if (page) cairo_surface_destroy(page);
            for (auto* p : pages) cairo_surface_destroy(p);
            return false;
        }
        // Pages keep the order of data->pageFiles, because att.page indexes this vector below.
        pages.push_back(page);
    }

    engine::skel::Skeleton skeleton(data);
    if (!animation.empty()) {
        if (const auto* anim = data->findAnimation(animation)) skeleton.applyAnimation(*anim, static_cast<float>(time));
    }
    skeleton.updateWorldTransform();

    Pen cr(target);
    // Flips y, since the skeleton's axis points up and the image's down: with the default view,
    // (10, 20) lands at (266, 236).
    auto toImage = [&](engine::Vec2 p) {
        return std::pair<double, double>{view.originX + p.x * view.scale, view.originY - p.y * view.scale};
    };
    for (size_t i = 0; i < skeleton.slots().size(); ++i) {
        const auto& slot = skeleton.slots()[i];
        engine::Vec2 corners[4];
        if (slot.attachment < 0 || !skeleton.attachmentQuad(static_cast<int>(i), corners)) continue;
        const auto& att = data->attachments[slot.attachment];
        const double alpha = slot.color.a * att.color.a;
        if (alpha <= 0) continue;
        cairo_surface_t* page = pages[att.page];
        const double pw = cairo_image_surface_get_width(page), ph = cairo_image_surface_get_height(page);
        // Texture pixels of the packed part (not rotated: the builder never turns regions).
        const double tu = att.u * pw, tv = att.v * ph, tu2 = att.u2 * pw, tv2 = att.v2 * ph;
        const auto bl = toImage(corners[0]), tr = toImage(corners[2]), tl = toImage(corners[3]);
        // Texture -> image: (tu, tv) to the top-left corner, u along the top edge, v down the left.
        const double ax = (tr.first - tl.first) / (tu2 - tu), ay = (tr.second - tl.second) / (tu2 - tu);
        const double bx = (bl.first - tl.first) / (tv2 - tv), by = (bl.second - tl.second) / (tv2 - tv);
        cairo_matrix_t m;
        // The translation makes (tu, tv) land on the top-left corner. With tu = 100, ax = 0.5, bx
        // = 0 and a corner at x = 200 it is 150, and 100 * 0.5 + 150 = 200.
        cairo_matrix_init(&m, ax, ay, bx, by, tl.first - ax * tu - bx * tv, tl.second - ay * tu - by * tv);
        // A cairo pattern matrix goes from the drawing to the texture, hence the inverse. A quad
        // squashed to no area has none and is skipped.
        if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) continue;
        cairo_save(cr);
        cairo_new_path(cr);
        for (int k = 0; k < 4; ++k) {
            const auto p = toImage(corners[k]);
            if (k == 0) cairo_move_to(cr, p.first, p.second);
            else cairo_line_to(cr, p.first, p.second);
        }
        cairo_close_path(cr);
        // Without the clip, the rest of the page would be painted around the part. The save and
        // restore keep one slot's clip from narrowing the next one's.
        cairo_clip(cr);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(page);
        cairo_pattern_set_matrix(pattern, &m);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, alpha);
        cairo_pattern_destroy(pattern);
        cairo_restore(cr);
    }
    for (auto* p : pages) cairo_surface_destroy(p);
    return true;
}

}  // namespace assetgen::menuart
