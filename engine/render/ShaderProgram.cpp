/*
 * Turns a pair of GLSL sources into a linked program. Each stage compiles on its own, the
 * attribute names are tied to fixed locations, and the link result decides whether a ShaderProgram
 * or null comes back. The built-in programs share one vertex shader and differ only in how the
 * fragment stage forms its colour. Uniform locations are looked up once after linking and kept
 * beside the program.
 */
#include "engine/render/ShaderProgram.h"

#include <string>

#include "engine/base/Log.h"

namespace engine {

namespace {

// No #version line: GLSL ES 1.00, which Android's GLES 2 and WebGL 1 both run.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_viewTransform;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_viewTransform.xy + u_viewTransform.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Both factors are premultiplied, so one multiplication tints and fades: an opaque red texel (1,
// 0, 0, 1) times half-opaque white (0.5, 0.5, 0.5, 0.5) gives (0.5, 0, 0, 0.5).
const char* const kTexturedFragmentShader = R"(
precision mediump float;
varying vec2 v_texCoord;
varying vec4 v_color;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// A white mask's GL_ALPHA texel samples as (0, 0, 0, a); the RGBA texture it replaces holds the
// premultiplied white (a, a, a, a), which is what this takes, times the colour.
const char* const kWhiteMaskFragmentShader = R"(
precision mediump float;
varying vec2 v_texCoord;
varying vec4 v_color;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord).a * v_color;
}
)";

// Samples nothing, so a program built from it has no u_texture and its texture location stays -1.
const char* const kSolidFragmentShader = R"(
precision mediump float;
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

GLShader compile(GLenum stage, const char* source) {
    GLShader shader(glCreateShader(stage));
    if (!shader) {
        logAt(LogLevel::Error, "Shader: cannot create a shader object");
        return {};
    }
    glShaderSource(shader.get(), 1, &source, nullptr);
    glCompileShader(shader.get());
    // Starts as failure, so a query that writes nothing is not taken for success.
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader.get(), GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminating zero and is 0 when there is no log; one byte
        // is kept then, so the message is an empty string.
        std::string info(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader.get(), static_cast<GLsizei>(info.size()), nullptr, info.data());
        logAt(LogLevel::Error, "Shader: %s shader does not compile: %s",
              stage == GL_VERTEX_SHADER ? "vertex" : "fragment", info.c_str());
        return {};
    }
    return shader;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::create(const char* vertexSource, const char* fragmentSource) {
    // Both stages are compiled before either is tested, so one run logs the errors of both.
    GLShader vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLShader fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) return nullptr;
    GLProgram program = GLProgram::generate();
    if (!program) {
        logAt(LogLevel::Error, "Shader: cannot create a program object");
        return nullptr;
    }
    glAttachShader(program.get(), vs.get());
    glAttachShader(program.get(), fs.get());
    // Bindings take effect at the next link, so they must come before glLinkProgram. Binding a
    // name that the shaders do not declare is no error.
    glBindAttribLocation(program.get(), kPosition, "a_position");
    glBindAttribLocation(program.get(), kTexCoord, "a_texCoord");
    glBindAttribLocation(program.get(), kColor, "a_color");
    glLinkProgram(program.get());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
    // The shaders may go now: the program keeps what it needs.
    glDetachShader(program.get(), vs.get());
    glDetachShader(program.get(), fs.get());
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program.get(), GL_INFO_LOG_LENGTH, &length);
        std::string info(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program.get(), static_cast<GLsizei>(info.size()), nullptr, info.data());
        logAt(LogLevel::Error, "Shader: program does not link: %s", info.c_str());
        return nullptr;
    }
    std::unique_ptr<ShaderProgram> result(new ShaderProgram());
    // Locations exist only after a successful link. A uniform that is absent or unused gives -1,
    // which glUniform calls ignore.
    result->_viewTransform = glGetUniformLocation(program.get(), "u_viewTransform");
    result->_texture = glGetUniformLocation(program.get(), "u_texture");
    result->_program = std::move(program);
    // u_texture needs no glUniform1i: uniforms start at 0 after linking, which is texture unit 0.
    return result;
}

std::unique_ptr<ShaderProgram> ShaderProgram::createTextured() {
    return create(kVertexShader, kTexturedFragmentShader);
}

std::unique_ptr<ShaderProgram> ShaderProgram::createWhiteMask() {
    return create(kVertexShader, kWhiteMaskFragmentShader);
}

std::unique_ptr<ShaderProgram> ShaderProgram::createSolid() {
    return create(kVertexShader, kSolidFragmentShader);
}

}  // namespace engine
