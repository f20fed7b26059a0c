#pragma once
// Software GL drivers keep what they last drew with: llvmpipe's command buffers ("scenes") hold the
// textures and render targets they used until the buffer is taken again, and it takes the first
// free one, so a buffer that was needed only at a busy moment can keep a deleted canvas (8 MB at
// full HD) alive for minutes. releaseDriverReferences draws a pixel a few times into two 1×1
// targets, one after the other without waiting, so that every buffer is taken once more and lets
// go of what it held (after waiting for the ones still drawing: one busy when the rounds pass it
// would be skipped); the last draws also replace the textures the driver keeps bound. It then
// waits for them (glFinish). On a heavily loaded machine a round may still find a buffer free
// again and miss one, so this is a release of most, not a guarantee. On a GPU driver this is a few tiny draws and one wait, after a
// screen or an atlas went. Main thread, current GL context.
namespace engine {

class Renderer;

void releaseDriverReferences(Renderer& renderer);

}  // namespace engine
