#pragma once
// Move-only owners of GL object names (textures, framebuffers, buffers, programs, shaders).
//
// Each owner deletes its name when it is destroyed or reset; copies are impossible, moves leave the
// source empty. Nobody calls glDelete* outside these classes. Destroy them while the context that
// made them is current. When the context itself is gone (Android drops it in the background),
// `abandon()` forgets the name without a GL call, so the owner can be rebuilt later.
#include <GLES2/gl2.h>

#include <utility>

namespace engine {

template <typename Traits>
class GLName {
public:
    GLName() = default;
    explicit GLName(GLuint name) : _name(name) {}
    ~GLName() { reset(); }

    GLName(const GLName&) = delete;
    GLName& operator=(const GLName&) = delete;
    GLName(GLName&& other) noexcept : _name(std::exchange(other._name, 0)) {}
    GLName& operator=(GLName&& other) noexcept {
        if (this != &other) {
            reset();
            _name = std::exchange(other._name, 0);
        }
        return *this;
    }

    // A new name from the driver (0 when there is no context or the driver refuses).
    static GLName generate() { return GLName(Traits::generate()); }

    GLuint get() const { return _name; }
    explicit operator bool() const { return _name != 0; }
    void reset() {
        if (_name != 0) Traits::destroy(_name);
        _name = 0;
    }
    void abandon() { _name = 0; }   // the context is lost: forget the name, call nothing

private:
    GLuint _name = 0;
};

namespace gl_traits {
struct Texture { static GLuint generate(); static void destroy(GLuint); };
struct Framebuffer { static GLuint generate(); static void destroy(GLuint); };
struct Buffer { static GLuint generate(); static void destroy(GLuint); };
struct Program { static GLuint generate(); static void destroy(GLuint); };
// Shaders are made per stage with glCreateShader; wrap the result with GLShader(name).
struct Shader { static GLuint generate() { return 0; } static void destroy(GLuint); };
}  // namespace gl_traits

using GLTexture = GLName<gl_traits::Texture>;
using GLFramebuffer = GLName<gl_traits::Framebuffer>;
using GLBuffer = GLName<gl_traits::Buffer>;
using GLProgram = GLName<gl_traits::Program>;
using GLShader = GLName<gl_traits::Shader>;

}  // namespace engine
