#pragma once
// The renderer: queues quads, batches them and draws them into the current render target.
//
// Vertex format (RenderVertex, 20 bytes):
//   x, y   float    world points. The target's projection (a uniform) maps points to its pixels,
//                   so a queued quad never depends on the target it lands in and the projection
//                   changes without touching vertices.
//   u, v   float    texture coordinates 0..1 (unused by solid quads). Floats rather than 16-bit
//                   normalised values: atlas frames and sub-rectangles of large render textures
//                   need more than 1/65535 precision to hit texel centres.
//   colour 4 bytes  premultiplied RGBA, normalised in the shader. A tint (r, g, b) with opacity a
//                   is (r·a, g·a, b·a, a)/255; the fragment is texture × colour, which is the
//                   tinted, faded premultiplied texel.
// Quads are 4 vertices (bottom-left, bottom-right, top-left, top-right) drawn as two triangles
// from one static 16-bit index buffer of kMaxQuadsPerDraw quads.
//
// Batch key: (texture, its filter when queued, blend function, shader program). The built-in
// textured program is chosen per texture: a white mask (TextureForm::WhiteMask, its alpha alone)
// is drawn by a variant that takes its texel as (a, a, a, a), so it gives the pixels of the RGBA
// texture it replaces and, being another program, never shares a batch with an RGBA texture. Consecutive quads
// with an equal key form one batch and one draw call; any change starts a new batch. Batches are
// never reordered, so overlapping quads are composited in submission order (the scene's z-order)
// whatever their keys. The filter is part of the key because filtering is texture state in GLES 2:
// recording it per batch keeps "draw with nearest, then with linear" correct before a flush.
//
// Targets: a stack whose bottom is the default target (the window, or the headless frame
// buffer). Each entry is a framebuffer, its size in pixels and the rectangle of world points that
// fills it. Pushing or popping a target, clearing and scissor changes flush first, so whatever
// was queued lands in the target that was current when it was queued.
//
// Buffers are reused: after the largest frame so far, a frame allocates nothing.
// Counters: `getCurrentStats` since the last `endFrame`, `getFrameStats` of the last whole frame.
// Needs a current GL context (GLES 2.0); main thread only. If the context is lost, drop the
// renderer with `abandonGLObjects()` and make a new one on the new context.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/GLObjects.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct RenderVertex {
    float x, y;       // world points
    float u, v;       // texture coordinates
    Color4B color;    // premultiplied
};
static_assert(sizeof(RenderVertex) == 20, "vertex layout is part of the shader contract");

struct RenderTargetInfo {
    GLuint framebuffer = 0;          // 0: the window's own framebuffer
    int pixelsWide = 0, pixelsHigh = 0;
    Rect points;                      // world points that fill the target (origin at its bottom-left)
};

class Renderer {
public:
    static constexpr uint32_t kMaxQuadsPerDraw = 16384;   // 65536 vertices: 16-bit indices

    struct Stats {
        uint64_t drawCalls = 0;
        uint64_t quads = 0;
        double coveredPixels = 0;   // target pixels under the quads (overlaps counted each time)
        uint64_t flushes = 0;       // flushes that drew something
    };

    // Null and a "Renderer: " log line when the built-in shaders cannot be made.
    static std::unique_ptr<Renderer> create(const RenderTargetInfo& defaultTarget);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Targets.
    void setDefaultTarget(const RenderTargetInfo& target);   // e.g. after the window was resized
    const RenderTargetInfo& getDefaultTarget() const { return _targets.front().info; }
    void pushTarget(const RenderTargetInfo& target);          // flushes the queue first
    void popTarget();                                         // flushes; the default target stays
    const RenderTargetInfo& getCurrentTarget() const { return _targets.back().info; }
    size_t getTargetDepth() const { return _targets.size(); } // 1: only the default target

    // Clipping of the current target to a rectangle of world points (nested ones intersect).
    void pushScissor(const Rect& worldPoints);
    void popScissor();

    // Queues one quad. `texture` null draws a solid quad with the colour alone; `program` null (or
    // the textured program) uses the built-in program of the kind and the texture's form. A
    // program of the caller's own samples a white mask as it is stored, (0, 0, 0, a).
    void addQuad(Texture2D* texture, const RenderVertex (&quad)[4], BlendFunc blend,
                 const ShaderProgram* program = nullptr);
    // Queues `local` (points, in the node's space) mapped by `toWorld`, showing `texCoords`
    // (u0, v0 at the rectangle's bottom-left, u1 = u0 + width, v1 = v0 + height).
    void addTexturedRect(Texture2D* texture, const AffineTransform& toWorld, const Rect& local,
                         const Rect& texCoords, Color4B premultipliedColor, BlendFunc blend);
    // The solid-colour path (colour layers, fades).
    void addSolidRect(const AffineTransform& toWorld, const Rect& local, Color4B premultipliedColor,
                      BlendFunc blend);

    // Flushes, then sets every pixel of the current target to `color` (taken as it stands:
    // premultiplied values), ignoring the scissor.
    void clear(const Color4F& color);
    // Draws everything queued into the current target.
    void flush();

    // Flushes, then reads the target's pixels: premultiplied RGBA8, top row first.
    Image readPixels(const RenderTargetInfo& target);
    // The same without a flush, for callers that know nothing is queued.
    static Image readFramebuffer(GLuint framebuffer, int pixelsWide, int pixelsHigh);

    const Stats& getCurrentStats() const { return _current; }
    const Stats& getFrameStats() const { return _lastFrame; }
    void endFrame();   // the current counters become the frame's; counting starts again

    const ShaderProgram& getTexturedProgram() const { return *_textured; }
    const ShaderProgram& getSolidProgram() const { return *_solid; }

    // The context is gone: forget every GL name without calling GL.
    void abandonGLObjects();

private:
    struct Batch {
        RefPtr<Texture2D> texture;   // keeps the texture alive until the batch is drawn
        TextureFilter filter;
        BlendFunc blend;
        const ShaderProgram* program;
        uint32_t firstQuad;
        uint32_t quadCount;
    };
    struct TargetEntry {
        RenderTargetInfo info;
        std::vector<Rect> scissors;   // world points, already intersected
    };

    Renderer() = default;
    bool init(const RenderTargetInfo& defaultTarget);
    void bindCurrentTarget();
    double coveredPixels(const RenderVertex (&quad)[4]) const;

    std::unique_ptr<ShaderProgram> _textured, _whiteMask, _solid;
    GLBuffer _vertexBuffer, _indexBuffer;
    size_t _vertexBufferBytes = 0;
    std::vector<RenderVertex> _vertices;
    std::vector<Batch> _batches;
    std::vector<TargetEntry> _targets;
    Stats _current, _lastFrame;
};

// The premultiplied vertex colour of a tint with an opacity (both 0..255).
constexpr Color4B premultipliedColor(Color3B tint, uint8_t opacity) {
    auto mul = [](unsigned c, unsigned a) { return static_cast<uint8_t>((c * a + 127) / 255); };
    return {mul(tint.r, opacity), mul(tint.g, opacity), mul(tint.b, opacity), opacity};
}

}  // namespace engine
