#include "tools/assetgen/drawart/ParticleFile.h"

#include <cstdio>
#include <vector>

namespace assetgen::drawart {

std::string particleEffectPlist() {
    // A short celebratory burst: 36 stars thrown out in every direction within 0.1 s, each living
    // about half a second, shrinking and spinning as they fall. The game replaces the colours
    // (the chosen colour with a 0.2 variance) and the texture (the particle star).
    struct Entry {
        const char* key;
        bool integer;  // written as <integer>, else <real>
        double value;
    };
    const std::vector<Entry> reals = {
        {"angle", false, 90},
        {"angleVariance", false, 180},
        {"blendFuncDestination", true, 771},  // GL_ONE_MINUS_SRC_ALPHA
        {"blendFuncSource", true, 1},         // GL_ONE (textures are premultiplied)
        {"duration", false, 0.1},
        {"emissionRate", false, 360},
        {"emitterType", true, 0},
        {"finishColorAlpha", false, 1},
        {"finishColorBlue", false, 1},
        {"finishColorGreen", false, 1},
        {"finishColorRed", false, 1},
        {"finishColorVarianceAlpha", false, 0},
        {"finishColorVarianceBlue", false, 0},
        {"finishColorVarianceGreen", false, 0},
        {"finishColorVarianceRed", false, 0},
        {"finishParticleSize", false, 8},
        {"finishParticleSizeVariance", false, 4},
        {"gravityx", false, 0},
        {"gravityy", false, -520},
        {"maxParticles", true, 36},
        {"particleLifespan", false, 0.5},
        {"particleLifespanVariance", false, 0.15},
        {"radialAccelVariance", false, 0},
        {"radialAcceleration", false, 0},
        {"rotationEnd", false, 270},
        {"rotationEndVariance", false, 90},
        {"rotationStart", false, 0},
        {"rotationStartVariance", false, 180},
        {"sourcePositionVariancex", false, 12},
        {"sourcePositionVariancey", false, 12},
        {"sourcePositionx", false, 0},
        {"sourcePositiony", false, 0},
        {"speed", false, 330},
        {"speedVariance", false, 110},
        {"startColorAlpha", false, 1},
        {"startColorBlue", false, 1},
        {"startColorGreen", false, 1},
        {"startColorRed", false, 1},
        {"startColorVarianceAlpha", false, 0},
        {"startColorVarianceBlue", false, 0},
        {"startColorVarianceGreen", false, 0},
        {"startColorVarianceRed", false, 0},
        {"startParticleSize", false, 42},
        {"startParticleSizeVariance", false, 14},
        {"tangentialAccelVariance", false, 0},
        {"tangentialAcceleration", false, 0},
    };
    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
    s += "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& e : reals) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g", e.value);
        const std::string tag = e.integer ? "integer" : "real";
        s += "    <key>" + std::string(e.key) + "</key>\n    <" + tag + ">" + buf + "</" + tag + ">\n";
    }
    s += "    <key>textureFileName</key>\n    <string>particle-star.png</string>\n";
    s += "</dict>\n</plist>\n";
    return s;
}

}  // namespace assetgen::drawart
