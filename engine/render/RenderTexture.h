#pragma once
// RenderTexture: an off-screen canvas as a node. W × H points at the director's content scale
// factor (RenderTarget has the GPU side and the pixel rules); the node shows its texture through
// a child sprite flipped vertically (render-texture rows run bottom-up), centred in the node's
// content (anchor middle: a canvas of the screen's size at the screen's centre covers it exactly).
//
// Drawing into it: begin (or beginWithClear), visit nodes, end:
//     canvas->begin(); stamp->visit(); canvas->end();
// Nodes visited in between land in the canvas with their own blend functions, world point (0, 0)
// at its bottom-left pixel. `end` flushes: the pixels are there when it returns.
// Readback (`newImage`) is premultiplied RGBA8, top row first. `saveToFile` writes a PNG with
// straight alpha through FileUtils (a relative name under the writable directory) before it
// returns, and runs `callback(success, fullPath)` afterwards on the main thread.
// `create` returns an autoreleased node, or null and a "RenderTexture: " log line.
#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class RenderTexture : public Node {
public:
    enum class PixelFormat { RGBA8888 };   // the only format: 8 bits for each of r, g, b, a
    using SaveCallback = std::function<void(bool success, const std::string& path)>;

    static RenderTexture* create(int widthPoints, int heightPoints, PixelFormat format = PixelFormat::RGBA8888);
    bool initWithWidthAndHeight(int widthPoints, int heightPoints, PixelFormat format);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    void clear(float r, float g, float b, float a);   // at once, begun or not

    Image newImage();
    bool saveToFile(const std::string& fileName, SaveCallback callback = {});

    // The sprite that shows the canvas (flipped vertically). It may be detached and kept: it keeps
    // the texture alive after the render texture is gone.
    Sprite* getSprite() const { return _sprite.get(); }
    Texture2D* getTexture() const { return _target ? _target->getTexture() : nullptr; }
    RenderTarget* getRenderTarget() const { return _target.get(); }

protected:
    RenderTexture();
    ~RenderTexture() override;

private:
    RefPtr<RenderTarget> _target;
    RefPtr<Sprite> _sprite;
};

}  // namespace engine
