#pragma once
// Small sound files made byte by byte for the audio tests: WAV files with chosen formats and
// chunks, and MP3 streams of empty frames behind chosen headers. With libmp3lame present
// (ZANZO_TEST_HAVE_LAME), real encoder output as well.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#ifdef ZANZO_TEST_HAVE_LAME
#include <lame/lame.h>
#endif

namespace sound_fixtures {

inline void put16(std::string& s, uint32_t v) { s += char(v & 0xFF); s += char((v >> 8) & 0xFF); }
inline void put32(std::string& s, uint32_t v) { put16(s, v & 0xFFFF); put16(s, v >> 16); }

struct WavLayout {
    WavLayout(int sampleRate_ = 44100, int channels_ = 1, int bitsPerSample_ = 16, int frames_ = 4410,
            int formatTag_ = 1, std::string chunkBeforeData_ = "", int64_t declaredDataBytes_ = -1,
            int presentFrames_ = -1)
        : sampleRate(sampleRate_), channels(channels_), bitsPerSample(bitsPerSample_), frames(frames_),
          formatTag(formatTag_), chunkBeforeData(std::move(chunkBeforeData_)),
          declaredDataBytes(declaredDataBytes_), presentFrames(presentFrames_) {}
    int sampleRate;
    int channels;
    int bitsPerSample;
    int frames;
    int formatTag;                 // 1 PCM, 3 IEEE float
    std::string chunkBeforeData;   // e.g. a "LIST" chunk, written as id + size + body (+ pad)
    int64_t declaredDataBytes;     // -1: the real size; larger to fake a file cut short
    int presentFrames;             // -1: all frames
};

inline std::string chunk(const std::string& id, const std::string& body) {
    std::string s = id;
    put32(s, static_cast<uint32_t>(body.size()));
    s += body;
    if (body.size() % 2) s += '\0';
    return s;
}

// A tone (or silence for 8-bit) so that a decoder has real samples to work on.
inline std::string wav(const WavLayout& layout) {
    const int blockAlign = layout.channels * layout.bitsPerSample / 8;
    std::string fmt;
    put16(fmt, static_cast<uint32_t>(layout.formatTag));
    put16(fmt, static_cast<uint32_t>(layout.channels));
    put32(fmt, static_cast<uint32_t>(layout.sampleRate));
    put32(fmt, static_cast<uint32_t>(layout.sampleRate * blockAlign));
    put16(fmt, static_cast<uint32_t>(blockAlign));
    put16(fmt, static_cast<uint32_t>(layout.bitsPerSample));
    const int frames = layout.presentFrames >= 0 ? layout.presentFrames : layout.frames;
    std::string samples(static_cast<size_t>(frames) * blockAlign, '\0');
    if (layout.bitsPerSample == 16 && layout.formatTag == 1)
        for (int i = 0; i < frames * layout.channels; ++i) {
            const auto v = static_cast<int16_t>(8000 * std::sin(i * 0.05));
            samples[2 * i] = char(v & 0xFF);
            samples[2 * i + 1] = char((v >> 8) & 0xFF);
        }
    const uint32_t declared = layout.declaredDataBytes >= 0 ? static_cast<uint32_t>(layout.declaredDataBytes)
                                                          : static_cast<uint32_t>(samples.size());
    std::string body = "WAVE" + chunk("fmt ", fmt) + layout.chunkBeforeData + "data";
    put32(body, declared);
    body += samples;
    std::string file = "RIFF";
    put32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

// `count` frames behind the four header bytes h, each `length` bytes long, with empty payloads.
inline std::string mp3(const std::string& header, size_t length, int count) {
    std::string frame = header + std::string(length - header.size(), '\0');
    std::string s;
    for (int i = 0; i < count; ++i) s += frame;
    return s;
}

// MPEG-1 layer III, 128 kbit/s, 44100 Hz, stereo, no CRC: 417-byte frames of 1152 samples.
inline const std::string kMpeg1Layer3("\xFF\xFB\x90\x00", 4);
constexpr size_t kMpeg1Layer3Length = 417;

inline std::string id3Tag(size_t bodySize) {
    std::string s("ID3\x03\x00\x00", 6);
    s += char((bodySize >> 21) & 0x7F);
    s += char((bodySize >> 14) & 0x7F);
    s += char((bodySize >> 7) & 0x7F);
    s += char(bodySize & 0x7F);
    return s + std::string(bodySize, 'T');
}

#ifdef ZANZO_TEST_HAVE_LAME
// `seconds` of a 440 Hz tone, mono, 44100 Hz, 64 kbit/s. With xingTag, the first frame carries
// the encoder's Info header (frame count), as the asset tool's files do.
inline std::string lameMp3(double seconds, bool xingTag) {
    lame_global_flags* gf = lame_init();
    lame_set_in_samplerate(gf, 44100);
    lame_set_out_samplerate(gf, 44100);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, 64);
    lame_set_bWriteVbrTag(gf, xingTag ? 1 : 0);
    lame_init_params(gf);
    const int n = static_cast<int>(seconds * 44100);
    std::vector<short> pcm(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) pcm[static_cast<size_t>(i)] = static_cast<short>(8000 * std::sin(i * 2 * M_PI * 440 / 44100));
    std::vector<unsigned char> out(static_cast<size_t>(1.25 * n + 7200) + 16384);
    int used = lame_encode_buffer(gf, pcm.data(), pcm.data(), n, out.data(), static_cast<int>(out.size()));
    used += lame_encode_flush(gf, out.data() + used, static_cast<int>(out.size()) - used);
    if (xingTag) {
        std::vector<unsigned char> tag(4096);
        const size_t tagSize = lame_get_lametag_frame(gf, tag.data(), tag.size());
        std::copy(tag.begin(), tag.begin() + static_cast<long>(tagSize), out.begin());
    }
    lame_close(gf);
    return std::string(out.begin(), out.begin() + used);
}
#endif

}  // namespace sound_fixtures
