/*
 * Copies the alpha of each region frame out of the decoded atlas into a byte mask, then answers
 * point queries from those bytes alone. load fills the list in the order of the frame names, so a
 * region's number is its index there; covers turns a point measured from the image's centre into a
 * column and row of that region's mask.
 */
#include "drawing/scene/RegionMasks.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

bool RegionMasks::load(const std::string& atlasImage, const std::vector<std::string>& frameNames) {
    _masks.clear();
    engine::Image atlas;
    if (!atlas.initWithImageFile(atlasImage)) {
        engine::logAt(engine::LogLevel::Warning, "RegionMasks: cannot read %s; taps use the small copies only",
                      atlasImage.c_str());
        return false;
    }
    auto& cache = engine::SpriteFrameCache::getInstance();
    // Gathered in a local list, so that a failure at a later frame leaves _masks empty instead of
    // holding the first few regions.
    std::vector<Mask> masks;
    for (const std::string& name : frameNames) {
        const engine::SpriteFrame* frame = cache.getSpriteFrameByName(name);
        const engine::Texture2D* texture = frame ? frame->getTexture() : nullptr;
        // The frame's rectangle counts pixels of its texture; equal dimensions are what allow it
        // to index the atlas image.
        if (!texture || texture->getPixelsWide() != atlas.getWidth() || texture->getPixelsHigh() != atlas.getHeight()) {
            engine::logAt(engine::LogLevel::Warning, "RegionMasks: frame %s is not in %s; taps use the small copies only",
                          name.c_str(), atlasImage.c_str());
            return false;
        }
        const engine::Rect rect = frame->getRectInPixels();
        const engine::Rect trimmed = frame->getTrimmedRectInOriginal();
        Mask mask;
        const engine::Size original = frame->getOriginalSizeInPixels();
        // An original 100 wide whose trimmed part starts at x 10 gives left = 10 - 50 = -40.
        mask.left = trimmed.origin.x - original.width / 2;
        mask.bottom = trimmed.origin.y - original.height / 2;
        // These are the upright dimensions for a rotated frame too: its block in the atlas is
        // mask.height wide and mask.width high.
        mask.width = static_cast<int>(rect.size.width);
        mask.height = static_cast<int>(rect.size.height);
        mask.alpha.resize(static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height));
        const int x0 = static_cast<int>(rect.origin.x), y0 = static_cast<int>(rect.origin.y);
        for (int j = 0; j < mask.height; ++j)
            for (int i = 0; i < mask.width; ++i) {
                // A rotated frame is stored turned 90° clockwise: column i of row j sits at
                // (height - 1 - j, i) of its block.
                const int x = frame->isRotated() ? x0 + (mask.height - 1 - j) : x0 + i;
                // In a rotated frame 4 high, the top left pixel (i 0, j 0) is read from (x0 + 3,
                // y0).
                const int y = frame->isRotated() ? y0 + i : y0 + j;
                mask.alpha[static_cast<size_t>(j) * mask.width + i] = atlas.getPixel(x, y).a;
            }
        masks.push_back(std::move(mask));
    }
    _masks = std::move(masks);
    return true;
}

bool RegionMasks::covers(size_t region, float dx, float dy) const {
    if (region >= _masks.size()) return false;
    const Mask& mask = _masks[region];
    // floor, not a plain cast: -0.5 becomes -1 and is rejected, where truncation would give 0 and
    // count as inside.
    const float i = std::floor(dx - mask.left), fromBottom = std::floor(dy - mask.bottom);
    if (i < 0 || fromBottom < 0 || i >= static_cast<float>(mask.width) || fromBottom >= static_cast<float>(mask.height))
        return false;
    // Rows are stored from the top, so in a mask 10 high the lowest row, fromBottom 0, is j = 9.
    const int j = mask.height - 1 - static_cast<int>(fromBottom);
    return mask.alpha[static_cast<size_t>(j) * mask.width + static_cast<size_t>(i)] != 0;
}
