/*
 * Converts float samples to 16-bit integers and wraps them either in a hand-written WAV header or
 * in an MP3 stream made by LAME. Both encoders share the same conversion and return the whole file
 * as a byte string, leaving the writing to the caller.
 */
#include "tools/assetgen/sounds/AudioFiles.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen::audio {

namespace {

// Shifting the bytes out, lowest first, gives the little-endian order RIFF requires whatever the
// host's own order: 0x01020304 becomes 04 03 02 01.
void putU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void putU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// Scaling by 32767 maps 1.0 to 32767 and -1.0 to -32767. The clamp has to come before the cast:
// 1.5 would become about 49150, which doesn't fit in a short.
std::vector<short> toPcm16(const Samples& samples) {
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const float v = std::clamp(samples[i], -1.0f, 1.0f);
        pcm[i] = static_cast<short>(std::lrint(v * 32767.0f));
    }
    return pcm;
}

}  // namespace

std::string encodeWav(const Samples& samples) {
    const std::vector<short> pcm = toPcm16(samples);
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8 leading bytes, hence 44 - 8 = 36. One second of sound has
    // 88200 data bytes, a RIFF size of 88236 and a file of 88244 bytes.
    putU32(out, 36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    putU32(out, 16);              // format chunk size
    putU16(out, 1);               // PCM
    putU16(out, 1);               // mono
    putU32(out, kSampleRate);
    putU32(out, kSampleRate * 2); // bytes per second
    putU16(out, 2);               // block align
    putU16(out, 16);              // bits per sample
    out += "data";
    putU32(out, dataBytes);
    for (short s : pcm) putU16(out, static_cast<uint16_t>(s));
    return out;
}

// Follows LAME's required order: settings, lame_init_params, encode, flush, tag frame, close. Each
// return after a successful lame_init closes the encoder first.
std::string encodeMp3(const Samples& samples, int kbps) {
    lame_global_flags* lame = lame_init();
    if (!lame) return {};
    lame_set_in_samplerate(lame, kSampleRate);
    // Set explicitly because LAME may otherwise choose a lower output rate for a low bit rate.
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 2);
    lame_set_bWriteVbrTag(lame, 1);
    // With no ID3 tag in front, the placeholder frame sits at offset 0, which the replacement at
    // the end relies on.
    lame_set_write_id3tag_automatic(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return {};
    }
    std::vector<short> pcm = toPcm16(samples);
    // Worst case from lame.h: 1.25 × samples + 7200 bytes.
    std::vector<unsigned char> buffer(pcm.size() * 5 / 4 + 7200);
    std::string out;
    const int n = lame_encode_buffer(lame, pcm.data(), nullptr, static_cast<int>(pcm.size()),
                                     buffer.data(), static_cast<int>(buffer.size()));
    // Only a negative result is an error; zero is valid, as LAME may hold samples back until the
    // flush.
    if (n < 0) {
        lame_close(lame);
        return {};
    }
    out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(n));
    const int tail = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    if (tail < 0) {
        lame_close(lame);
        return {};
    }
    out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(tail));
    // The stream starts with a placeholder frame; the Info frame with the real counts replaces it.
    unsigned char tag[2880];
    // Must follow the flush, since the final counts are known only then. The bytes are overwritten
    // one for one, so the audio frames after them don't move.
    const size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    if (tagSize > 0 && tagSize <= out.size()) out.replace(0, tagSize, reinterpret_cast<const char*>(tag), tagSize);
    lame_close(lame);
    return out;
}

}  // namespace assetgen::audio
