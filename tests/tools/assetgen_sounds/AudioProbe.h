/*
 * Turns files on disk into 16-bit samples and then into levels that a test can compare with
 * limits. A file is loaded whole into a string, the WAV or MP3 reader makes a struct of format
 * fields and samples from it, and the level functions reduce the samples to one number in sample
 * units, which dbfs converts to decibels. Both readers answer bad input with an empty optional, so
 * the caller decides whether that fails the test. The calls share no state in memory; only the
 * folders made by freshDir outlast them.
 */
#pragma once
// Test helpers that read the generated sound files back independently of the generator: a strict
// WAV reader, an MP3 decoder (LAME's own decoder) and a few level measurements.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace probe {

// The format fields are kept as the fmt chunk states them. Samples stay in file order, so the
// channels of a stereo file alternate.
struct Pcm {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    int formatTag = 0;
    std::vector<int16_t> samples;
};

// Reads little-endian, and the caller must make sure that four bytes exist at the offset. The step
// through uint8_t matters where char is signed: 0x80 would otherwise widen to 0xFFFFFF80 and spoil
// the higher bytes.
inline uint32_t u32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
inline uint16_t u16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// Walks the RIFF chunks; nothing when the file is not a well-formed RIFF/WAVE with fmt and data
// chunks whose sizes agree with the file size.
inline std::optional<Pcm> parseWav(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
    // The RIFF size leaves out its own 8-byte header: a 44-byte header with 100 bytes of samples
    // is a 144-byte file that states 136.
    if (u32(b, 4) + 8 != b.size()) return std::nullopt;
    Pcm pcm;
    bool haveFmt = false, haveData = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const uint32_t size = u32(b, at + 4);
        // Checked before any field is read. With the minimum fmt size of 16 below, it keeps each
        // read inside the string.
        if (at + 8 + size > b.size()) return std::nullopt;
        if (id == "fmt " && size >= 16) {
            pcm.formatTag = u16(b, at + 8);
            pcm.channels = u16(b, at + 10);
            pcm.sampleRate = static_cast<int>(u32(b, at + 12));
            const uint32_t byteRate = u32(b, at + 16);
            const uint16_t blockAlign = u16(b, at + 20);
            pcm.bitsPerSample = u16(b, at + 22);
            // For 16-bit stereo at 44100 Hz, blockAlign must be 2 * 16 / 8 = 4 and byteRate 44100
            // * 4 = 176400.
            if (blockAlign != pcm.channels * pcm.bitsPerSample / 8 ||
                byteRate != static_cast<uint32_t>(pcm.sampleRate) * blockAlign)
                return std::nullopt;
            haveFmt = true;
        } else if (id == "data") {
            // The sample width comes from fmt, so that chunk must come first. An odd size would
            // leave half a sample.
            if (!haveFmt || pcm.bitsPerSample != 16 || size % 2) return std::nullopt;
            pcm.samples.resize(size / 2);
            for (size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = static_cast<int16_t>(u16(b, at + 8 + 2 * i));
            haveData = true;
        }
        // Chunks start at even offsets, but the pad byte is not counted in the size: a chunk of 5
        // bytes advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    // Stray bytes too few for another chunk header leave the offset short of the end, and a
    // missing pad byte puts it one past. Both are rejected.
    if (!haveFmt || !haveData || at != b.size()) return std::nullopt;
    return pcm;
}

// Rate, channels and bitrate come from the first frame header the decoder parses; later frames do
// not change them.
struct Mp3 {
    int sampleRate = 0;
    int channels = 0;
    int bitrate = 0;
    int encoderDelay = -1;    // from the Info tag, -1 without one
    int encoderPadding = -1;
    std::vector<int16_t> samples;  // first channel, as decoded (delays included)
};

inline std::optional<Mp3> decodeMp3(const std::string& bytes) {
    hip_t hip = hip_decode_init();
    if (!hip) return std::nullopt;
    hip_set_errorf(hip, nullptr);
    Mp3 out;
    std::vector<unsigned char> data(bytes.begin(), bytes.end());
    // One decode call returns at most one frame, up to 1152 samples per channel, so this leaves
    // ample room.
    std::vector<short> left(1152 * 4), right(1152 * 4);
    mp3data_struct info{};
    bool sawHeader = false;
    for (size_t at = 0; at <= data.size(); at += 1024) {
        size_t len = std::min<size_t>(1024, data.size() - std::min(at, data.size()));
        unsigned char* chunk = data.data() + std::min(at, data.size());
        // Each call may give back one frame, so it is repeated until it returns 0, which means the
        // decoder needs more input.
        for (;;) {
            int delay = -1, padding = -1;
            const int n = hip_decode1_headersB(hip, chunk, len, left.data(), right.data(), &info, &delay, &padding);
            if (n < 0) {
                hip_decode_exit(hip);
                return std::nullopt;
            }
            if (info.header_parsed && !sawHeader) {
                sawHeader = true;
                out.sampleRate = info.samplerate;
                out.channels = info.stereo;
                out.bitrate = info.bitrate;
            }
            // Both values are reset to -1 before each call, so a call that finds no Info tag
            // cannot overwrite what an earlier one found.
            if (delay >= 0) out.encoderDelay = delay;
            if (padding >= 0) out.encoderPadding = padding;
            if (n == 0) break;
            out.samples.insert(out.samples.end(), left.begin(), left.begin() + n);
            len = 0;  // drain what the decoder still holds before feeding more
        }
        if (at >= data.size()) break;
    }
    hip_decode_exit(hip);
    // Input in which no frame header was found, such as an empty string, ends here without a
    // decode error.
    if (!sawHeader) return std::nullopt;
    return out;
}

// Works in int because the magnitude of -32768 is 32768, which int16_t cannot hold. No samples
// give 0.
inline int peakOf(const std::vector<int16_t>& s) {
    int p = 0;
    for (int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
}

// Full scale, 32768, is 0 dB and 16384 is about -6 dB. The floor keeps the logarithm finite, so
// silence gives about -270 dB.
inline double dbfs(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9) / 32768.0); }

inline double rmsOf(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0.0;
    to = std::min(to, s.size());
    // The range excludes its end, which was cut to the sample count first. A start at or past that
    // end gives 0 instead of a wrapped-around length.
    if (to <= from) return 0.0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// RMS of the loudest `window` consecutive samples.
inline double loudestRms(const std::vector<int16_t>& s, size_t window) {
    window = std::min(window, s.size());
    if (window == 0) return 0.0;
    double sum = 0.0, best = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += static_cast<double>(s[i]) * s[i];
        // Dropping the sample that leaves the window keeps this to one pass. For 3, 4, 0 and a
        // window of 2 the sums are 9, 25, 16, and the best gives sqrt(25 / 2), about 3.5.
        if (i >= window) sum -= static_cast<double>(s[i - window]) * s[i - window];
        if (i + 1 >= window) best = std::max(best, sum);
    }
    return std::sqrt(best / static_cast<double>(window));
}

// A file that cannot be opened gives an empty string rather than an error, so a missing sound
// shows up as one that does not parse.
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A fresh, empty folder for one test under the test output folder.
inline std::filesystem::path freshDir(const std::string& name) {
    const char* base = std::getenv("ZANZO_TEST_OUTPUT");
    std::filesystem::path dir = std::filesystem::path(base ? base : "/tmp") / "assetgen_sounds" / name;
    // Deletes whatever an earlier run left, so tests that may run at the same time need different
    // names.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace probe
