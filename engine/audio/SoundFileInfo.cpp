/*
 * Works out the length, sample rate and channel count of a sound from its raw bytes.
 * probeSoundFile hands data that begins with "RIFF" to probeWav and all other data to probeMp3. A
 * WAV is measured by dividing the size of its data chunk by the byte rate, an MP3 by the frame
 * count of its Xing or Info header or, without one, by walking from frame to frame and adding up
 * samples. No state is kept between calls, and data that cannot be measured gives nullopt.
 */
#include "engine/audio/SoundFileInfo.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
// Built from single bytes, so neither the alignment of p nor the byte order of the machine
// matters. The bytes 44 AC 00 00 give 0xAC44, which is 44100.
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// --- WAV: "RIFF" size "WAVE", then chunks of id, little-endian size and a body padded to even size.
std::optional<SoundFileInfo> probeWav(const uint8_t* data, size_t size) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return std::nullopt;
    SoundFileInfo info;
    info.format = SoundFormat::Wav;
    uint32_t byteRate = 0;
    bool haveFormat = false;
    // 64 bits wide, so adding a chunk length of nearly 4 GiB cannot wrap round to an earlier
    // position; a length beyond the file just ends the loop.
    uint64_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        const uint64_t length = le32(chunk + 4);
        const uint64_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below lie within the first 16 bytes. A longer format chunk is
            // accepted and its extra bytes are skipped through its length.
            if (length < 16 || body + 16 > size) return std::nullopt;
            const uint8_t* f = data + body;
            info.channels = static_cast<int>(le16(f + 2));
            info.sampleRate = static_cast<int>(le32(f + 4));
            byteRate = le32(f + 8);
            const uint32_t blockAlign = le16(f + 12);
            // A missing byte rate is rebuilt from the frame size: 44100 Hz with 4 bytes per frame
            // gives 176400. If it is still 0 the file is refused, since the duration is divided by
            // it.
            if (byteRate == 0) byteRate = static_cast<uint32_t>(info.sampleRate) * blockAlign;
            if (info.channels <= 0 || info.sampleRate <= 0 || byteRate == 0) return std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return std::nullopt;   // every writer puts "fmt " first
            // A data chunk that claims more than the file holds counts up to the end of the file.
            // At 176400 bytes per second, 352800 bytes last 2 s; with half of them present the
            // result is 1 s.
            const uint64_t available = std::min<uint64_t>(length, size - body);
            info.duration = static_cast<double>(available) / byteRate;
            return info;
        }
        // Odd bodies are followed by one padding byte that the length does not include: a body of
        // 5 bytes moves the position on by 6. Without this the next chunk id would be read one
        // byte too early.
        pos = body + length + (length & 1);
    }
    return std::nullopt;
}

// --- MP3 ---
struct FrameHeader {
    int version = 0;          // 1 MPEG-1, 2 MPEG-2, 25 MPEG-2.5
    int layer = 0;            // 1..3
    int sampleRate = 0;
    int channels = 0;
    int samplesPerFrame = 0;
    size_t length = 0;        // bytes, header included
    // True when a 2-byte checksum follows the 4 header bytes; xingFrameCount must then look 2
    // bytes further on.
    bool crc = false;
};

// Takes the fields out of the 32 header bits after checking the 11 sync bits. The bytes FF FB 90
// 00, for example, are MPEG-1 layer III without checksum, bitrate index 9 (128 kbit/s), 44100 Hz,
// two channels and no padding, which makes a frame of 417 bytes.
std::optional<FrameHeader> parseFrameHeader(const uint8_t* p) {
    const uint32_t h = be32(p);
    if ((h >> 21) != 0x7FF) return std::nullopt;
    const int versionBits = (h >> 19) & 3, layerBits = (h >> 17) & 3;
    const int bitrateIndex = (h >> 12) & 15, rateIndex = (h >> 10) & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;   // reserved values; free-format streams are not measured

    // In kbit/s, by MPEG-1 or not, then layer, then bitrate index. Indexes 0 and 15 were refused
    // above, so the zeros are not used and the index stays inside the row.
    static const int kBitrates[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},   // MPEG-1 layer I
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},      // layer II
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},      // layer III
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},      // MPEG-2/2.5 layer I
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},           // layers II and III
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

    FrameHeader f;
    f.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    f.layer = 4 - layerBits;
    f.crc = ((h >> 16) & 1) == 0;
    f.channels = ((h >> 6) & 3) == 3 ? 1 : 2;
    const bool mpeg1 = f.version == 1;
    f.sampleRate = kRates[mpeg1 ? 0 : f.version == 2 ? 1 : 2][rateIndex];
    const long bitrate = kBitrates[mpeg1 ? 0 : 1][f.layer - 1][bitrateIndex] * 1000L;
    const long padding = (h >> 9) & 1;
    if (f.layer == 1) {
        f.samplesPerFrame = 384;
        f.length = static_cast<size_t>((12 * bitrate / f.sampleRate + padding) * 4);
    } else {
        f.samplesPerFrame = (f.layer == 3 && !mpeg1) ? 576 : 1152;
        // Samples over 8 turns bits per second into bytes per frame: 144 * 128000 / 44100 is cut
        // to 417, and padding makes it 418.
        f.length = static_cast<size_t>((f.samplesPerFrame / 8) * bitrate / f.sampleRate + padding);
    }
    return f;
}

// The bitrate is left out on purpose: in a stream of variable bitrate it changes from frame to
// frame, and each frame's length comes from its own header.
bool sameStream(const FrameHeader& a, const FrameHeader& b) {
    return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

// A Xing or Info header in the first frame counts the frames of the whole stream (excluding itself).
std::optional<uint32_t> xingFrameCount(const uint8_t* frame, const FrameHeader& f, size_t available) {
    if (f.layer != 3) return std::nullopt;
    // The Xing header follows the layer III side information, whose size depends on version and
    // channels. For MPEG-1 stereo without checksum it starts at byte 4 + 32 = 36 of the frame.
    const size_t sideInfo = f.version == 1 ? (f.channels == 1 ? 17 : 32) : (f.channels == 1 ? 9 : 17);
    const size_t at = 4 + (f.crc ? 2 : 0) + sideInfo;
    if (at + 12 > std::min(available, f.length)) return std::nullopt;
    const uint8_t* x = frame + at;
    if (std::memcmp(x, "Xing", 4) != 0 && std::memcmp(x, "Info", 4) != 0) return std::nullopt;
    if ((be32(x + 4) & 1) == 0) return std::nullopt;   // frame count not present
    return be32(x + 8);
}

std::optional<SoundFileInfo> probeMp3(const uint8_t* data, size_t size) {
    size_t pos = 0;
    // ID3v2 tags (there may be more than one): "ID3", version, flags, a 28-bit sync-safe size.
    while (pos + 10 <= size && std::memcmp(data + pos, "ID3", 3) == 0) {
        const uint8_t* t = data + pos;
        if (t[3] == 0xFF || ((t[6] | t[7] | t[8] | t[9]) & 0x80)) return std::nullopt;
        // Each size byte carries 7 bits: 00 00 02 01 means 2 * 128 + 1 = 257. The size leaves out
        // the 10 header bytes and the optional footer of another 10, so both are added below.
        const size_t tagSize = (size_t(t[6]) << 21) | (size_t(t[7]) << 14) | (size_t(t[8]) << 7) | t[9];
        pos += 10 + tagSize + ((t[5] & 0x10) ? 10 : 0);
    }

    // The first frame: a valid header followed by another of the same stream (or by the end), so
    // that a stray 0xFF byte in leading junk is not taken for a frame.
    constexpr size_t kSyncSearch = 64 * 1024;
    std::optional<FrameHeader> first;
    // Limits the work on data that is not MP3. When a tag claims to reach past the end of the
    // file, the loop does not run and the result is nullopt.
    const size_t searchEnd = std::min(size, pos + kSyncSearch);
    for (; pos + 4 <= searchEnd; ++pos) {
        auto h = parseFrameHeader(data + pos);
        if (!h || pos + h->length > size) continue;
        const size_t next = pos + h->length;
        if (next + 4 <= size) {
            auto h2 = parseFrameHeader(data + next);
            if (!h2 || !sameStream(*h, *h2)) continue;
        }
        first = h;
        break;
    }
    if (!first) return std::nullopt;

    SoundFileInfo info;
    info.format = SoundFormat::Mp3;
    info.sampleRate = first->sampleRate;
    info.channels = first->channels;
    // A count of 0 is treated like a missing one, and the frames are walked instead. 1000 frames
    // of 1152 samples at 44100 Hz last about 26.1 s.
    if (auto frames = xingFrameCount(data + pos, *first, size - pos); frames && *frames > 0) {
        info.duration = static_cast<double>(*frames) * first->samplesPerFrame / first->sampleRate;
        return info;
    }
    uint64_t samples = 0;
    // Starts again at the first frame, so that one is counted too. Accepted headers have a length
    // above 0, so each round moves forward.
    while (pos + 4 <= size) {
        auto h = parseFrameHeader(data + pos);
        if (!h || !sameStream(*first, *h) || pos + h->length > size) break;   // end, a tag, or cut short
        samples += static_cast<uint64_t>(h->samplesPerFrame);
        pos += h->length;
    }
    info.duration = static_cast<double>(samples) / first->sampleRate;
    return info;
}

}  // namespace

std::optional<SoundFileInfo> probeSoundFile(const uint8_t* data, size_t size) {
    if (!data || size < 4) return std::nullopt;
    // A RIFF file of another kind is refused by probeWav and not searched for MP3 frames.
    if (std::memcmp(data, "RIFF", 4) == 0) return probeWav(data, size);
    return probeMp3(data, size);
}

}  // namespace engine
