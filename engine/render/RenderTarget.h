#pragma once
// An off-screen render target: an RGBA8 texture with a framebuffer object, W × H points at a
// content scale factor (pixels = floor(points × factor); products within 1/1000 of a whole number
// count as that number, so float noise does not lose a pixel). This is the GPU part of
// RenderTexture; the node that shows it lives in RenderTexture.
//
// Between `begin` and `end`, whatever is queued into the renderer lands in this target, with
// world points (0, 0) at its bottom-left pixel (or the world origin set: a target that covers only
// a part of the world) and one point = factor pixels. `end` flushes and
// pops, so the pixels are there when `end` returns. Rows run bottom-up: a sprite showing the
// texture must be flipped vertically.
//
// Readback gives premultiplied RGBA8, top row first. `saveToFile` writes a PNG with straight
// alpha, atomically, before it returns; its callback runs later on the main thread.
// A target must not outlive its renderer. Failures log "RenderTarget: ..." and give null / false.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GLObjects.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

class RenderTarget : public Ref {
public:
    using SaveCallback = std::function<void(bool success, const std::string& path)>;
    // Runs a function on the main thread at the start of the next frame.
    using MainThreadPoster = std::function<void(std::function<void()>)>;

    // A transparent target. Null when the size is not positive or the GL objects cannot be made.
    static RefPtr<RenderTarget> create(Renderer& renderer, float widthPoints, float heightPoints,
                                       float contentScaleFactor);
    ~RenderTarget() override;

    void begin();                                          // pushes this target, its viewport and projection
    void beginWithClear(float r, float g, float b, float a);   // begin, then clear to (r, g, b, a) as given
    void end();                                            // flushes and pops
    bool isBegun() const { return _begun; }
    // Counts the times the pixels may have changed (each end, each clear): a holder that tracks
    // what the target contains sees writes it did not make itself.
    uint64_t getWriteCount() const { return _writeCount; }
    // Clears at once to (r, g, b, a), whether begun or not.
    void clear(float r, float g, float b, float a);

    // The pixels now (queued quads flushed first), premultiplied, top row first.
    Image newImage();
    // Writes the PNG now; `callback(success, path)` runs on the main thread afterwards.
    bool saveToFile(const std::string& path, SaveCallback callback = {});

    Texture2D* getTexture() const { return _texture.get(); }
    Size getSizeInPoints() const { return _points; }
    // The world point at the target's bottom-left pixel (0, 0 unless set); takes effect at begin.
    void setWorldOrigin(const Vec2& points) { _origin = points; }
    const Vec2& getWorldOrigin() const { return _origin; }
    float getContentScaleFactor() const { return _contentScaleFactor; }
    int getPixelsWide() const { return _texture->getPixelsWide(); }
    int getPixelsHigh() const { return _texture->getPixelsHigh(); }
    RenderTargetInfo getTargetInfo() const;

    // How save callbacks reach the main thread. The director installs its run-on-main-thread
    // queue; without one, callbacks run at once inside saveToFile.
    static void setMainThreadPoster(MainThreadPoster poster);

    static int pixelsFor(float points, float contentScaleFactor);

private:
    explicit RenderTarget(Renderer& renderer) : _renderer(&renderer) {}

    Renderer* _renderer;
    RefPtr<Texture2D> _texture;
    GLFramebuffer _framebuffer;
    Size _points;                  // the size in points that the pixels make at the factor
    Vec2 _origin;                  // world points at the bottom-left pixel
    float _contentScaleFactor = 1;
    bool _begun = false;
    uint64_t _writeCount = 0;
};

}  // namespace engine
