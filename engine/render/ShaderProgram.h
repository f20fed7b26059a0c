#pragma once
// A linked GLSL ES 1.00 program with the renderer's fixed attribute layout.
//
// Every program the renderer runs takes the same attributes, bound before linking:
//   location 0  a_position  vec2  world points
//   location 1  a_texCoord  vec2  texture coordinates (0..1)
//   location 2  a_color     vec4  premultiplied colour (normalised from 4 bytes)
// and the uniforms u_viewTransform (vec4: xy scale, zw offset from world points to clip space) and
// u_texture (sampler2D on unit 0), either of which a program may leave out.
// Compile or link errors log "Shader: ..." and give null.
#include <memory>

#include "engine/render/GLObjects.h"

namespace engine {

class ShaderProgram {
public:
    enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2 };

    static std::unique_ptr<ShaderProgram> create(const char* vertexSource, const char* fragmentSource);
    // The built-in programs: texture × colour, and colour alone (colour layers); and texture ×
    // colour for a white mask (TextureForm::WhiteMask), whose texels are its alpha alone.
    static std::unique_ptr<ShaderProgram> createTextured();
    static std::unique_ptr<ShaderProgram> createWhiteMask();
    static std::unique_ptr<ShaderProgram> createSolid();

    GLuint getName() const { return _program.get(); }
    GLint getViewTransformLocation() const { return _viewTransform; }   // -1 when unused
    GLint getTextureLocation() const { return _texture; }               // -1 when unused

private:
    ShaderProgram() = default;
    GLProgram _program;
    GLint _viewTransform = -1;
    GLint _texture = -1;
};

}  // namespace engine
