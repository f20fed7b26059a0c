#pragma once
// A blend function: the pair of OpenGL factors (source, destination) of
//   result = source · src + destination · dst
// where source is the fragment's premultiplied colour and destination what the target holds.
#include <GLES2/gl2.h>

namespace engine {

struct BlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;

    constexpr bool operator==(const BlendFunc&) const = default;

    // (GL_ONE, GL_ZERO): the source replaces the destination (blending is switched off).
    static const BlendFunc DISABLE;
    // (GL_ONE, GL_ONE_MINUS_SRC_ALPHA): "over" for premultiplied colour; every sprite's default.
    static const BlendFunc ALPHA_PREMULTIPLIED;
    // (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA): "over" for straight colour.
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    // (GL_SRC_ALPHA, GL_ONE): adds the source weighted by its alpha.
    static const BlendFunc ADDITIVE;
};

inline constexpr BlendFunc BlendFunc::DISABLE{GL_ONE, GL_ZERO};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{GL_SRC_ALPHA, GL_ONE};

}  // namespace engine
