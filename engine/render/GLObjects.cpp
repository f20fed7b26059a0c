/*
 * Supplies the GL calls through which GLName makes and deletes its names; the generated names
 * start at 0, so a glGen* call that writes nothing yields an empty owner, not a garbage name.
 */
#include "engine/render/GLObjects.h"

namespace engine::gl_traits {

GLuint Texture::generate() { GLuint n = 0; glGenTextures(1, &n); return n; }
void Texture::destroy(GLuint n) { glDeleteTextures(1, &n); }

GLuint Framebuffer::generate() { GLuint n = 0; glGenFramebuffers(1, &n); return n; }
void Framebuffer::destroy(GLuint n) { glDeleteFramebuffers(1, &n); }

GLuint Buffer::generate() { GLuint n = 0; glGenBuffers(1, &n); return n; }
void Buffer::destroy(GLuint n) { glDeleteBuffers(1, &n); }

GLuint Program::generate() { return glCreateProgram(); }
void Program::destroy(GLuint n) { glDeleteProgram(n); }

void Shader::destroy(GLuint n) { glDeleteShader(n); }

}  // namespace engine::gl_traits
