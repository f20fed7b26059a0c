/*
 * Turns the text of a particle plist into a ParticleConfig. The XML is parsed into a document,
 * PlistDict indexes the key/value pairs of its top dictionary, and parse then pulls out one
 * setting after another, each with its own default. Only malformed XML or a missing dictionary
 * makes parse fail; a single bad value is logged and replaced. Some settings build on earlier ones
 * (the emission rate on the particle count and life, the finish colour on the start colour), so
 * the order of reading matters.
 */
#include "engine/fx/ParticleConfig.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Holds node handles into the XML document and a view of the source name, copying neither, so both
// must outlive it.
class PlistDict {
public:
    // In a plist dictionary, keys and values are alternating siblings, so each key element is
    // paired with the next element that is not a key. Text and comment nodes between them are
    // skipped. A value with no key before it is ignored, and of two keys in a row the second
    // counts.
    PlistDict(const pugi::xml_node& dict, std::string_view source) : _source(source) {
        std::string key;
        bool haveKey = false;
        for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element) continue;
            if (std::string_view(n.name()) == "key") {
                key = n.child_value();
                haveKey = true;
            } else if (haveKey) {
                _values.emplace(key, n);  // the first value of a key wins
                haveKey = false;
            }
        }
    }

    bool has(const char* key) const { return _values.count(key) != 0; }

    // The number under the first of `keys` present, or `fallback`.
    float number(std::initializer_list<const char*> keys, float fallback) const {
        // The first key present decides: if its value is unusable the result is the fallback, and
        // later spellings are not tried. A key that is absent altogether gives the fallback
        // without a log line.
        for (const char* key : keys) {
            const auto it = _values.find(key);
            if (it == _values.end()) continue;
            const std::string_view type = it->second.name();
            if (type == "true") return 1;
            if (type == "false") return 0;
            if (type == "real" || type == "integer" || type == "string") {
                const char* text = it->second.child_value();
                char* end = nullptr;
                const double v = std::strtod(text, &end);
                while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
                // Rejects empty text (end == text), trailing junk such as "12px", and the "nan"
                // and "inf" that strtod accepts. The 1e9 bound keeps later conversions to integers
                // in range, such as lround where long has 32 bits.
                if (end != text && end && *end == '\0' && std::isfinite(v) && std::fabs(v) < 1e9)
                    return static_cast<float>(v);
            }
            logAt(LogLevel::Warning, "ParticleSystem: \"%.*s\": \"%s\" is not a usable number; using %g",
                  static_cast<int>(_source.size()), _source.data(), key, fallback);
            return fallback;
        }
        return fallback;
    }

    // A missing key, a value of another type and an empty string all come back as "", so callers
    // can only test for empty.
    std::string string(const char* key) const {
        const auto it = _values.find(key);
        if (it == _values.end() || std::string_view(it->second.name()) != "string") return {};
        return it->second.child_value();
    }

private:
    std::string_view _source;
    std::unordered_map<std::string, pugi::xml_node> _values;
};

Color4F readColor(const PlistDict& d, const char* prefix, Color4F fallback) {
    const std::string p(prefix);
    // Each channel falls back separately, so a file may give only some of them. The joined key
    // strings are temporaries that live until the end of the full expression, long enough for the
    // lookups.
    return {d.number({(p + "Red").c_str()}, fallback.r), d.number({(p + "Green").c_str()}, fallback.g),
            d.number({(p + "Blue").c_str()}, fallback.b), d.number({(p + "Alpha").c_str()}, fallback.a)};
}

bool isBlendFactor(float v) {
    const long f = std::lround(v);
    // Values arrive as floats, so fractions must be refused: 770.5 rounds to 771 and differs,
    // while 770 (0x0302) passes and lies in the first range.
    if (f != v) return false;
    return f == 0 || f == 1 || (f >= 0x0300 && f <= 0x0308) || (f >= 0x8001 && f <= 0x8004);
}

}  // namespace

std::optional<ParticleConfig> ParticleConfig::parse(std::string_view xml, std::string_view plistPath) {
    const int pathLength = static_cast<int>(plistPath.size());
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        logAt(LogLevel::Error, "ParticleSystem: \"%.*s\" is not XML: %s at offset %ld", pathLength, plistPath.data(),
              result.description(), static_cast<long>(result.offset));
        return std::nullopt;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    // A bare dict as the root element, without the plist wrapper, is accepted too.
    if (!dict) dict = doc.child("dict");
    if (!dict) {
        logAt(LogLevel::Error, "ParticleSystem: \"%.*s\" has no plist dictionary", pathLength, plistPath.data());
        return std::nullopt;
    }
    const PlistDict d(dict, plistPath);
    ParticleConfig c;

    const float type = d.number({"emitterType"}, 0);
    if (type == 1) {
        c.mode = EmitterMode::Radius;
    } else if (type != 0) {
        logAt(LogLevel::Warning, "ParticleSystem: \"%.*s\": emitterType %g is not supported; using gravity mode",
              pathLength, plistPath.data(), type);
    }

    const float maxParticles = d.number({"maxParticles"}, 0);
    // Clamped while still a float, then truncated: 20000 becomes 10000, -5 becomes 0, and 99.9
    // becomes 99 with no log line.
    c.maxParticles = static_cast<int>(std::clamp(maxParticles, 0.0f, static_cast<float>(kMaxParticlesLimit)));
    if (maxParticles > kMaxParticlesLimit || maxParticles < 0)
        logAt(LogLevel::Warning, "ParticleSystem: \"%.*s\": maxParticles %g clamped to %d", pathLength, plistPath.data(),
              maxParticles, c.maxParticles);
    c.duration = d.number({"duration"}, -1);
    c.life = std::max(0.0f, d.number({"particleLifespan"}, 1));
    c.lifeVar = d.number({"particleLifespanVariance"}, 0);
    // An explicit rate takes precedence. Otherwise the rate is the one at which births balance
    // deaths: 100 particles living 2 s need 50 per second. The life > 0 test keeps the division
    // from meeting zero.
    if (d.has("emissionRate")) {
        c.emissionRate = std::max(0.0f, d.number({"emissionRate"}, 0));
    } else if (c.life > 0) {
        c.emissionRate = c.maxParticles / c.life;  // enough to keep the system full
    } else {
        c.emissionRate = static_cast<float>(c.maxParticles);
        logAt(LogLevel::Warning, "ParticleSystem: \"%.*s\": no emissionRate and no lifespan; emitting %d per second",
              pathLength, plistPath.data(), c.maxParticles);
    }
    c.angle = d.number({"angle"}, 90);
    c.angleVar = d.number({"angleVariance"}, 0);
    c.sourcePosition = {d.number({"sourcePositionx"}, 0), d.number({"sourcePositiony"}, 0)};
    c.sourcePositionVar = {d.number({"sourcePositionVariancex"}, 0), d.number({"sourcePositionVariancey"}, 0)};
    c.startColor = readColor(d, "startColor", {1, 1, 1, 1});
    c.startColorVar = readColor(d, "startColorVariance", {0, 0, 0, 0});
    // The start colour just read is the default, so a file without finish colours keeps the base
    // colour constant; startColor must therefore be read first. rotationEnd leans on startSpin in
    // the same way.
    c.endColor = readColor(d, "finishColor", c.startColor);
    c.endColorVar = readColor(d, "finishColorVariance", {0, 0, 0, 0});
    c.startSize = d.number({"startParticleSize"}, 0);
    c.startSizeVar = d.number({"startParticleSizeVariance"}, 0);
    c.endSize = d.number({"finishParticleSize"}, -1);
    c.endSizeVar = d.number({"finishParticleSizeVariance"}, 0);
    c.startSpin = d.number({"rotationStart"}, 0);
    c.startSpinVar = d.number({"rotationStartVariance"}, 0);
    c.endSpin = d.number({"rotationEnd"}, c.startSpin);
    c.endSpinVar = d.number({"rotationEndVariance"}, 0);

    const float src = d.number({"blendFuncSource"}, 1), dst = d.number({"blendFuncDestination"}, 0x0303);
    // The factors are taken as a pair or not at all: one bad value leaves both at the struct's
    // defaults, so a file's factor is never mixed with a default chosen for a different partner.
    if (isBlendFactor(src) && isBlendFactor(dst)) {
        c.blendSrc = static_cast<uint32_t>(src);
        c.blendDst = static_cast<uint32_t>(dst);
    } else {
        logAt(LogLevel::Warning, "ParticleSystem: \"%.*s\": blend (%g, %g) is not a pair of GL blend factors; "
              "using (GL_ONE, GL_ONE_MINUS_SRC_ALPHA)", pathLength, plistPath.data(), src, dst);
    }

    // The gravity and radius settings are both read whatever the mode, so the config is filled
    // completely even if the mode is changed afterwards.
    c.gravity = {d.number({"gravityx"}, 0), d.number({"gravityy"}, 0)};
    c.speed = d.number({"speed"}, 0);
    c.speedVar = d.number({"speedVariance"}, 0);
    c.radialAccel = d.number({"radialAcceleration"}, 0);
    // Two spellings of this key are accepted; when a file has both, the first listed wins.
    c.radialAccelVar = d.number({"radialAccelVariance", "radialAccelerationVariance"}, 0);
    c.tangentialAccel = d.number({"tangentialAcceleration"}, 0);
    c.tangentialAccelVar = d.number({"tangentialAccelVariance", "tangentialAccelerationVariance"}, 0);

    // Particles start at maxRadius and end at minRadius, so they spiral inwards when the maximum
    // is the larger. Nothing here orders the two, and swapped values make them move outwards.
    c.startRadius = d.number({"maxRadius"}, 0);
    c.startRadiusVar = d.number({"maxRadiusVariance"}, 0);
    c.endRadius = d.number({"minRadius"}, 0);
    c.endRadiusVar = d.number({"minRadiusVariance"}, 0);
    c.rotatePerSecond = d.number({"rotatePerSecond"}, 0);
    c.rotatePerSecondVar = d.number({"rotatePerSecondVariance"}, 0);

    const std::string texture = d.string("textureFileName");
    if (!texture.empty()) {
        // The name comes from the file: it may only name a texture inside the plist's folder.
        const size_t slash = plistPath.rfind('/');
        // The folder keeps its trailing slash: "fx/fire.plist" gives "fx/", and a path without a
        // slash gives an empty folder. An empty result means the name was refused; the config is
        // still returned, just without a texture.
        c.texturePath = FileUtils::joinConfined(
            slash == std::string_view::npos ? std::string() : std::string(plistPath.substr(0, slash + 1)), texture);
        if (c.texturePath.empty())
            logAt(LogLevel::Warning, "ParticleSystem: \"%.*s\": textureFileName \"%s\" is not a name inside the "
                  "plist's folder; ignored", pathLength, plistPath.data(), texture.c_str());
    }
    // Comes after the texture path is settled, because the message depends on whether there is
    // one.
    if (!d.string("textureImageData").empty())
        logAt(LogLevel::Info, "ParticleSystem: \"%.*s\": embedded textureImageData is not read%s", pathLength,
              plistPath.data(), c.texturePath.empty() ? " (no texture until one is set)" : "; using textureFileName");
    return c;
}

}  // namespace engine
