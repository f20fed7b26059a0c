/*
 * Collects textured and solid quads in world points and draws them in batches with OpenGL. Adding
 * a quad only appends to the vertex and batch lists; flush uploads the vertices and issues the
 * draws in the order they were added. Targets form a stack whose first entry is the default one,
 * and each entry carries its own stack of scissors. Queued quads belong to the top entry as it
 * stands, so whatever changes the target or scissor flushes first. Counters gather over the frame
 * until endFrame moves them aside.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Area of a convex polygon clipped to an axis-aligned box (Sutherland-Hodgman, then shoelace).
double clippedArea(const Vec2* corners, int count, const Rect& box) {
    // Each of the four cuts adds at most one corner to a convex polygon, so a quad ends with at
    // most 8 and the 12 places suffice.
    Vec2 a[12], b[12];
    int n = count;
    std::copy(corners, corners + count, a);
    auto clip = [&](auto inside, auto cut) {
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const Vec2 p = a[i], q = a[(i + 1) % n];
            const bool pin = inside(p), qin = inside(q);
            if (pin) b[m++] = p;
            // Called only when p and q lie on different sides of the line, so the division in the
            // cut is never by zero.
            if (pin != qin) b[m++] = cut(p, q);
        }
        std::copy(b, b + m, a);
        n = m;
    };
    const float x0 = box.getMinX(), x1 = box.getMaxX(), y0 = box.getMinY(), y1 = box.getMaxY();
    auto atX = [](float x) { return [x](Vec2 p, Vec2 q) { return Vec2{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)}; }; };
    auto atY = [](float y) { return [y](Vec2 p, Vec2 q) { return Vec2{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y}; }; };
    clip([=](Vec2 p) { return p.x >= x0; }, atX(x0));
    clip([=](Vec2 p) { return p.x <= x1; }, atX(x1));
    clip([=](Vec2 p) { return p.y >= y0; }, atY(y0));
    clip([=](Vec2 p) { return p.y <= y1; }, atY(y1));
    double area = 0;
    // With nothing left inside the box n is 0 and the area stays 0. A 2 by 3 rectangle sums to 12
    // in size, halved to 6; the absolute value makes mirrored quads count alike.
    for (int i = 0; i < n; ++i) {
        const Vec2 p = a[i], q = a[(i + 1) % n];
        area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return std::fabs(area) * 0.5;
}

Rect intersection(const Rect& r, const Rect& s) {
    const float x0 = std::max(r.getMinX(), s.getMinX()), y0 = std::max(r.getMinY(), s.getMinY());
    const float x1 = std::min(r.getMaxX(), s.getMaxX()), y1 = std::min(r.getMaxY(), s.getMaxY());
    // Rectangles that do not meet give a zero size instead of a negative one: x ranges 0 to 10 and
    // 20 to 30 yield x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

std::unique_ptr<Renderer> Renderer::create(const RenderTargetInfo& defaultTarget) {
    std::unique_ptr<Renderer> renderer(new Renderer());
    if (!renderer->init(defaultTarget)) return nullptr;
    return renderer;
}

bool Renderer::init(const RenderTargetInfo& defaultTarget) {
    _textured = ShaderProgram::createTextured();
    _whiteMask = ShaderProgram::createWhiteMask();
    _solid = ShaderProgram::createSolid();
    if (!_textured || !_whiteMask || !_solid) {
        logAt(LogLevel::Error, "Renderer: the built-in shaders cannot be made");
        return false;
    }
    _vertexBuffer = GLBuffer::generate();
    _indexBuffer = GLBuffer::generate();
    if (!_vertexBuffer || !_indexBuffer) {
        logAt(LogLevel::Error, "Renderer: no buffer objects (no GL context?)");
        return false;
    }
    // The index pattern never changes, so it is uploaded once and shared by all draws. Indices are
    // 16 bits wide, which limits kMaxQuadsPerDraw to 16384: the last quad then ends at vertex
    // 65535.
    std::vector<GLushort> indices(size_t{kMaxQuadsPerDraw} * 6);
    for (uint32_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        const auto v = static_cast<GLushort>(q * 4);
        GLushort* i = &indices[size_t{q} * 6];
        // Vertices come as bottom-left, bottom-right, top-left, top-right, and the two triangles
        // share the diagonal from bottom-right to top-left. Quad 1 gets 4, 5, 6 and 6, 5, 7.
        i[0] = v; i[1] = static_cast<GLushort>(v + 1); i[2] = static_cast<GLushort>(v + 2);
        i[3] = static_cast<GLushort>(v + 2); i[4] = static_cast<GLushort>(v + 1); i[5] = static_cast<GLushort>(v + 3);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    _vertices.reserve(size_t{1024} * 4);
    _batches.reserve(256);
    _targets.reserve(8);
    // This entry stays for the renderer's whole life, since popTarget refuses to remove it;
    // _targets.back() and front() are therefore valid everywhere.
    _targets.push_back({defaultTarget, {}});
    return true;
}

Renderer::~Renderer() = default;

void Renderer::abandonGLObjects() {
    _vertexBuffer.abandon();
    _indexBuffer.abandon();
    // Both lists must be emptied together: addQuad derives a batch's first quad from the vertex
    // count.
    _vertices.clear();
    _batches.clear();   // textures in batches release their references normally
}

void Renderer::setDefaultTarget(const RenderTargetInfo& target) {
    // With another target on top, the queue belongs to that one, and pushTarget has already drawn
    // what was meant for the default.
    if (_targets.size() == 1) flush();
    _targets.front().info = target;
}

void Renderer::pushTarget(const RenderTargetInfo& target) {
    flush();
    // The new entry starts without scissors, so a clip set on the outer target does not cut
    // drawing here and is back in force after the pop.
    _targets.push_back({target, {}});
}

void Renderer::popTarget() {
    if (_targets.size() <= 1) {
        logAt(LogLevel::Warning, "Renderer: popTarget without a pushed target (ignored)");
        return;
    }
    // Has to come before the pop, because flush draws into whichever entry is on top.
    flush();
    _targets.pop_back();
}

void Renderer::pushScissor(const Rect& worldPoints) {
    flush();
    auto& scissors = _targets.back().scissors;
    // Storing the intersection means the top entry alone describes the whole clip, and a nested
    // scissor can only shrink it.
    scissors.push_back(scissors.empty() ? worldPoints : intersection(scissors.back(), worldPoints));
}

void Renderer::popScissor() {
    auto& scissors = _targets.back().scissors;
    if (scissors.empty()) {
        logAt(LogLevel::Warning, "Renderer: popScissor without a scissor (ignored)");
        return;
    }
    // The queued quads were added under this scissor, so they are drawn before it goes.
    flush();
    scissors.pop_back();
}

// Estimates the target pixels a quad touches, clipped to the target but not to scissors. For 320
// by 480 points on 640 by 960 pixels there are 4 pixels to a square point, so a 10 by 10 quad
// fully inside counts 400.
double Renderer::coveredPixels(const RenderVertex (&quad)[4]) const {
    const RenderTargetInfo& t = getCurrentTarget();
    if (t.points.size.width <= 0 || t.points.size.height <= 0) return 0;
    // Corners in polygon order: bottom-left, bottom-right, top-right, top-left.
    const Vec2 corners[4] = {{quad[0].x, quad[0].y}, {quad[1].x, quad[1].y}, {quad[3].x, quad[3].y},
                             {quad[2].x, quad[2].y}};
    // Vertex order is a zigzag, so the last two corners are swapped above; otherwise the outline
    // would cross itself and the area come out wrong.
    const double pixelsPerPoint2 = (t.pixelsWide / static_cast<double>(t.points.size.width)) *
                                   (t.pixelsHigh / static_cast<double>(t.points.size.height));
    return clippedArea(corners, 4, t.points) * pixelsPerPoint2;
}

void Renderer::addQuad(Texture2D* texture, const RenderVertex (&quad)[4], BlendFunc blend,
                       const ShaderProgram* program) {
    if (program == nullptr) program = texture ? _textured.get() : _solid.get();
    // Only the built-in textured program is exchanged for the mask one; any other program passed
    // in is used as it is.
    if (program == _textured.get() && texture && texture->getForm() == TextureForm::WhiteMask)
        program = _whiteMask.get();
    // The filter is recorded with the batch, so changing it on the texture later does not affect
    // quads already queued.
    const TextureFilter filter = texture ? texture->getFilter() : TextureFilter::Linear;
    const auto quadIndex = static_cast<uint32_t>(_vertices.size() / 4);
    if (!_batches.empty()) {
        Batch& last = _batches.back();
        // Only the last batch may grow. Joining an earlier one would draw this quad before those
        // queued in between and change what covers what.
        if (last.texture.get() == texture && last.filter == filter && last.blend == blend &&
            last.program == program) {
            ++last.quadCount;
        } else {
            _batches.push_back({texture, filter, blend, program, quadIndex, 1});
        }
    } else {
        _batches.push_back({texture, filter, blend, program, quadIndex, 1});
    }
    _vertices.insert(_vertices.end(), quad, quad + 4);
    ++_current.quads;
    // Overlapping quads are each counted in full, so the sum measures fill work and can exceed the
    // target's own pixel count.
    _current.coveredPixels += coveredPixels(quad);
}

void Renderer::addTexturedRect(Texture2D* texture, const AffineTransform& toWorld, const Rect& local,
                               const Rect& texCoords, Color4B color, BlendFunc blend) {
    const float x0 = local.getMinX(), x1 = local.getMaxX(), y0 = local.getMinY(), y1 = local.getMaxY();
    const float u0 = texCoords.getMinX(), u1 = texCoords.getMaxX();
    const float v0 = texCoords.getMinY(), v1 = texCoords.getMaxY();
    // All four corners are transformed separately, so rotation and skew are kept.
    const Vec2 bl = toWorld.apply(Vec2{x0, y0}), br = toWorld.apply(Vec2{x1, y0});
    const Vec2 tl = toWorld.apply(Vec2{x0, y1}), tr = toWorld.apply(Vec2{x1, y1});
    const RenderVertex quad[4] = {{bl.x, bl.y, u0, v0, color}, {br.x, br.y, u1, v0, color},
                                  {tl.x, tl.y, u0, v1, color}, {tr.x, tr.y, u1, v1, color}};
    addQuad(texture, quad, blend);
}

void Renderer::addSolidRect(const AffineTransform& toWorld, const Rect& local, Color4B color, BlendFunc blend) {
    // The null texture is what makes addQuad pick the solid program.
    addTexturedRect(nullptr, toWorld, local, Rect(0, 0, 1, 1), color, blend);
}

void Renderer::bindCurrentTarget() {
    const TargetEntry& entry = _targets.back();
    const RenderTargetInfo& t = entry.info;
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(0, 0, t.pixelsWide, t.pixelsHigh);
    if (entry.scissors.empty() || t.points.size.width <= 0 || t.points.size.height <= 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // World points to whole pixels of the target; a pixel is inside when its centre is.
    const Rect& s = entry.scissors.back();
    const float sx = t.pixelsWide / t.points.size.width, sy = t.pixelsHigh / t.points.size.height;
    // Edges are rounded, not the width, so scissors sharing an edge in points share it in pixels.
    // At 2 pixels a point, 10.3 to 20.6 becomes 21 to 41, a width of 20.
    const int x0 = static_cast<int>(std::lround((s.getMinX() - t.points.getMinX()) * sx));
    const int x1 = static_cast<int>(std::lround((s.getMaxX() - t.points.getMinX()) * sx));
    const int y0 = static_cast<int>(std::lround((s.getMinY() - t.points.getMinY()) * sy));
    const int y1 = static_cast<int>(std::lround((s.getMaxY() - t.points.getMinY()) * sy));
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void Renderer::clear(const Color4F& color) {
    // Quads queued earlier are drawn first, so that the clear covers them; left in the queue they
    // would appear on top of it.
    flush();
    bindCurrentTarget();
    // glClear obeys the scissor test and the colour mask, so both are opened to reach the whole
    // target even under a pushed scissor. The next flush sets the scissor again through
    // bindCurrentTarget.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::flush() {
    if (_batches.empty()) return;
    bindCurrentTarget();

    const size_t bytes = _vertices.size() * sizeof(RenderVertex);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer.get());
    if (bytes > _vertexBufferBytes) {
        // Doubling keeps reallocations rare as scenes grow: a buffer of 100000 bytes asked for
        // 120000 goes to 200000, and asked for 250000 goes straight to 250000.
        _vertexBufferBytes = std::max(bytes, _vertexBufferBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertexBufferBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer.get());
    glEnableVertexAttribArray(ShaderProgram::kPosition);
    glEnableVertexAttribArray(ShaderProgram::kTexCoord);
    glEnableVertexAttribArray(ShaderProgram::kColor);
    glActiveTexture(GL_TEXTURE0);

    // The view transform: world points of the target to clip space [-1, 1].
    const Rect& view = getCurrentTarget().points;
    // Position times scale plus offset gives clip space. A view starting at x = 100 and 200 wide
    // has scale 0.01 and offset -2, so 100 maps to -1 and 300 to 1.
    const float scaleX = 2.0f / view.size.width, scaleY = 2.0f / view.size.height;
    const float offsetX = -1.0f - view.origin.x * scaleX, offsetY = -1.0f - view.origin.y * scaleY;

    // State is cached within one flush only: whoever touches GL between flushes cannot confuse it.
    const ShaderProgram* boundProgram = nullptr;
    bool blendKnown = false;
    BlendFunc boundBlend{};
    const Texture2D* boundTexture = nullptr;
    TextureFilter boundFilter = TextureFilter::Linear;

    for (const Batch& batch : _batches) {
        if (batch.program != boundProgram) {
            glUseProgram(batch.program->getName());
            // Uniform values belong to a program, so each one bound needs the view of the current
            // target, which may differ from that of its last use.
            if (batch.program->getViewTransformLocation() >= 0)
                glUniform4f(batch.program->getViewTransformLocation(), scaleX, scaleY, offsetX, offsetY);
            boundProgram = batch.program;
        }
        // The flag forces the first batch to set its blending, because the state left in GL is
        // unknown at this point.
        if (!blendKnown || !(batch.blend == boundBlend)) {
            if (batch.blend == BlendFunc::DISABLE) {
                glDisable(GL_BLEND);
            } else {
                glEnable(GL_BLEND);
                glBlendFunc(batch.blend.src, batch.blend.dst);
            }
            boundBlend = batch.blend;
            blendKnown = true;
        }
        // Solid batches have no texture and leave the bound one alone, so a textured batch after
        // them can reuse it.
        if (batch.texture && (batch.texture.get() != boundTexture || batch.filter != boundFilter)) {
            batch.texture->bindWithFilter(batch.filter);
            boundTexture = batch.texture.get();
            boundFilter = batch.filter;
        }
        // The index buffer covers only kMaxQuadsPerDraw quads, so a longer batch is split: two and
        // a half times the limit takes three draws.
        for (uint32_t done = 0; done < batch.quadCount; done += kMaxQuadsPerDraw) {
            const uint32_t count = std::min(kMaxQuadsPerDraw, batch.quadCount - done);
            // The indices start at 0 for each draw, so the attribute pointers move instead. A
            // batch whose first quad is 10 starts 40 vertices into the buffer.
            const size_t base = static_cast<size_t>(batch.firstQuad + done) * 4 * sizeof(RenderVertex);
            const auto stride = static_cast<GLsizei>(sizeof(RenderVertex));
            glVertexAttribPointer(ShaderProgram::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + offsetof(RenderVertex, x)));
            glVertexAttribPointer(ShaderProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + offsetof(RenderVertex, u)));
            // Normalising turns the colour bytes 0 to 255 into 0 to 1 for the shader.
            glVertexAttribPointer(ShaderProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<const void*>(base + offsetof(RenderVertex, color)));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
            ++_current.drawCalls;
        }
    }
    ++_current.flushes;
    // Clearing keeps the capacity for the next flush; dropping the batches also lets go of their
    // textures, which had to live until the draws above.
    _vertices.clear();
    _batches.clear();
}

Image Renderer::readPixels(const RenderTargetInfo& target) {
    // Makes quads still queued for the current target part of the result.
    flush();
    return readFramebuffer(target.framebuffer, target.pixelsWide, target.pixelsHigh);
}

// Reads what the framebuffer holds now and does not flush. It leaves that framebuffer bound, which
// the renderer's next flush or clear replaces.
Image Renderer::readFramebuffer(GLuint framebuffer, int pixelsWide, int pixelsHigh) {
    Image image(pixelsWide, pixelsHigh, true);
    if (image.isEmpty()) return image;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // RGBA rows are always a multiple of 4 bytes, so this alignment adds no padding and the rows
    // land tightly packed: 3 pixels take 12 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, pixelsWide, pixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE, image.getData());
    image.flipVertically();   // GL rows run bottom-up
    return image;
}

// Does not flush. Quads are counted when added but draw calls when flushed, so flush first if both
// are to fall in the same frame.
void Renderer::endFrame() {
    _lastFrame = _current;
    _current = Stats{};
}

}  // namespace engine
