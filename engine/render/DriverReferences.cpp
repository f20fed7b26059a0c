#include "engine/render/DriverReferences.h"

#include "engine/render/GLObjects.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// More rounds than the driver has busy buffers at our busiest moments (a frame that prepares a
// canvas switches targets a few times); each round costs a tiny draw, but also a hand-over to the
// driver's threads (about half a millisecond with 16 of them), so no more than that.
constexpr int kRounds = 8;
constexpr int kSide = 1;

// A kSide² colour target made with plain GL objects: nothing of the scene sees it, and making it
// asks for no frame.
struct PixelTarget {
    GLTexture texture = GLTexture::generate();
    GLFramebuffer framebuffer = GLFramebuffer::generate();

    bool make() {
        if (!texture || !framebuffer) return false;
        glBindTexture(GL_TEXTURE_2D, texture.get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.get(), 0);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    RenderTargetInfo info() const { return {framebuffer.get(), kSide, kSide, Rect(0, 0, kSide, kSide)}; }
};

}  // namespace

void releaseDriverReferences(Renderer& renderer) {
    renderer.flush();
    // Every buffer idle first: one still drawing when the rounds start is passed over by them, and
    // would keep what it holds once it is done (seen on a loaded machine: two of three canvases).
    glFinish();
    PixelTarget targets[2];
    const bool made = targets[0].make() && targets[1].make();
    if (made) {
        for (int round = 0; round < kRounds; ++round) {
            // A solid quad: the draw binds no texture, so the driver drops the ones it kept bound.
            renderer.pushTarget(targets[round % 2].info());
            renderer.addSolidRect(AffineTransform::identity(), Rect(0, 0, kSide, kSide), Color4B{0, 0, 0, 0},
                                  BlendFunc::DISABLE);
            renderer.popTarget();   // draws; the next push binds the other target, which hands this one on
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, renderer.getCurrentTarget().framebuffer);
    // Waiting for the rounds is part of it: flushed only, llvmpipe keeps about half of what the
    // buffers held (the demo's first page: 19 of 59 MB let go instead of all).
    glFinish();
}

}  // namespace engine
