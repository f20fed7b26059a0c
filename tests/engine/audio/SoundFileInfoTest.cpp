/*
 * Checks that probeSoundFile reads format, length, sample rate and channel count from the bytes of
 * a WAV or MP3 file, and gives no result for input it cannot measure. Inputs are built in memory
 * by the fixtures, so the expected length follows from the frame counts: WAV frames divided by the
 * rate, or MP3 frames times samples per frame divided by the rate. Tables of cases go through one
 * small helper, and the label of a case is printed when it fails.
 */
#include "engine/audio/SoundFileInfo.h"

#include <gtest/gtest.h>

#include "tests/engine/audio/SoundFixtures.h"

using engine::probeSoundFile;
using engine::SoundFormat;
using namespace sound_fixtures;

namespace {
// Passes the size explicitly, because the bytes hold zeros and may stop anywhere.
std::optional<engine::SoundFileInfo> probe(const std::string& bytes) {
    return probeSoundFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
}  // namespace

TEST(SoundFileInfo, MeasuresWavFilesFromTheirChunks) {
    struct Case { const char* what; WavLayout layout; double seconds; int rate, channels; };
    // Seconds are frames / rate, e.g. 4000 / 8000 = 0.5. The LIST body has 7 bytes and a pad byte,
    // so a reader that skips 7 misses the data chunk. The cut file declares 16000 bytes (1 s) but
    // holds 4000 frames of 2 bytes, so 0.5 s counts.
    const Case cases[] = {
        {"8-bit mono", {8000, 1, 8, 4000}, 0.5, 8000, 1},
        {"16-bit stereo", {44100, 2, 16, 11025}, 0.25, 44100, 2},
        {"float with an odd-sized chunk before the data",
         {48000, 2, 32, 24000, 3, chunk("LIST", "INFOabc")}, 0.5, 48000, 2},
        {"cut short: measured to where it ends",
         {8000, 1, 16, 8000, 1, "", 16000, 4000}, 0.5, 8000, 1},
        {"no samples", {22050, 1, 16, 0}, 0.0, 22050, 1},
    };
    for (const auto& c : cases) {
        const auto info = probe(wav(c.layout));
        ASSERT_TRUE(info) << c.what;
        EXPECT_EQ(info->format, SoundFormat::Wav) << c.what;
        EXPECT_DOUBLE_EQ(info->duration, c.seconds) << c.what;
        EXPECT_EQ(info->sampleRate, c.rate) << c.what;
        EXPECT_EQ(info->channels, c.channels) << c.what;
    }
}

TEST(SoundFileInfo, MeasuresMp3StreamsFromTheirFrames) {
    std::string xing = mp3(kMpeg1Layer3, kMpeg1Layer3Length, 3);
    // The tag sits after the 4-byte header and the 32 bytes of side information of an MPEG-1
    // stereo frame. Its count must win over the 3 frames present: about 26.1 s instead of 0.08 s.
    xing.replace(4 + 32, 12, std::string("Xing\0\0\0\x0F\0\0\x03\xE8", 12));   // 1000 frames
    // The header at offset 4 promises a next frame at 4 + 417 = 421. The real frames start at 12
    // and 429, so 421 falls among zero bytes and the candidate must be dropped. The explicit
    // length keeps the zero byte inside the string.
    const std::string junk = std::string("junk\xFF\xFB\x90\x00junk", 12);     // a false sync first

    struct Case { const char* what; std::string bytes; double seconds; int rate, channels; };
    // Layer III lengths for MPEG-1 are 144 * bitrate / rate: 144 * 128000 / 44100 gives 417, or
    // 418 with padding. MPEG-2 halves samples and factor: 72 * 64000 / 22050 gives 208.
    const Case cases[] = {
        {"MPEG-1 layer III", mp3(kMpeg1Layer3, 417, 38), 38 * 1152 / 44100.0, 44100, 2},
        {"padded frames", mp3(std::string("\xFF\xFB\x92\x00", 4), 418, 10), 10 * 1152 / 44100.0, 44100, 2},
        {"behind an ID3v2 tag", id3Tag(300) + mp3(kMpeg1Layer3, 417, 5), 5 * 1152 / 44100.0, 44100, 2},
        {"behind junk", junk + mp3(kMpeg1Layer3, 417, 5), 5 * 1152 / 44100.0, 44100, 2},
        {"MPEG-2 layer III mono, 64 kbit/s at 22050 Hz",
         mp3(std::string("\xFF\xF3\x80\xC0", 4), 208, 20), 20 * 576 / 22050.0, 22050, 1},
        {"MPEG-1 layer II, 192 kbit/s at 48000 Hz",
         mp3(std::string("\xFF\xFD\xA4\x00", 4), 576, 7), 7 * 1152 / 48000.0, 48000, 2},
        {"a Xing header gives the frame count", xing, 1000 * 1152 / 44100.0, 44100, 2},
        {"cut short: the last incomplete frame is not counted",
         mp3(kMpeg1Layer3, 417, 10) + std::string("\xFF\xFB\x90\x00", 4) + std::string(100, '\0'),
         10 * 1152 / 44100.0, 44100, 2},
        {"an ID3v1 tag at the end", mp3(kMpeg1Layer3, 417, 4) + "TAG" + std::string(125, ' '),
         4 * 1152 / 44100.0, 44100, 2},
    };
    for (const auto& c : cases) {
        const auto info = probe(c.bytes);
        ASSERT_TRUE(info) << c.what;
        EXPECT_EQ(info->format, SoundFormat::Mp3) << c.what;
        EXPECT_NEAR(info->duration, c.seconds, 1e-9) << c.what;
        EXPECT_EQ(info->sampleRate, c.rate) << c.what;
        EXPECT_EQ(info->channels, c.channels) << c.what;
    }
}

TEST(SoundFileInfo, RefusesWhatItCannotMeasure) {
    WavLayout noChannels;
    // Makes the block size 0, which a reader must refuse before dividing by it.
    noChannels.channels = 0;
    const std::string wavHeader = wav({});
    // Assembled by hand because wav() puts the format chunk first. No format chunk follows the
    // data here either.
    std::string dataFirst = "WAVE";
    dataFirst += chunk("data", "abcd");
    std::string dataBeforeFormat = "RIFF";
    put32(dataBeforeFormat, static_cast<uint32_t>(dataFirst.size()));
    dataBeforeFormat += dataFirst;

    // The cuts count 12 bytes up to "WAVE", 8 for the chunk's id and size, then 16 or 6 of its
    // body. The broken ID3 size has the top bit set in its bytes, which that format forbids, so
    // the good frames behind it do not help.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"RIFF alone", "RIFF"},
        {"WAVE without data", wavHeader.substr(0, 12 + 8 + 16)},
        {"fmt cut off", wavHeader.substr(0, 12 + 8 + 6)},
        {"data before fmt", dataBeforeFormat},
        {"no channels", wav(noChannels)},
        {"not RIFF WAVE", std::string("RIFF\x10\0\0\0AVI LIST", 16)},
        {"text", "this is not a sound file at all"},
        {"a lone MP3 header longer than the file", std::string("\xFF\xFB\x90\x00", 4) + std::string(20, '\0')},
        {"an ID3 tag and nothing else", id3Tag(50)},
        {"a bad bitrate index", mp3(std::string("\xFF\xFB\xF0\x00", 4), 417, 3)},
        {"a reserved sample rate", mp3(std::string("\xFF\xFB\x9C\x00", 4), 417, 3)},
        {"a broken ID3 size", std::string("ID3\x03\x00\x00\x80\x80\x80\x80", 10) + mp3(kMpeg1Layer3, 417, 3)},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(probe(bytes)) << what;
    // No bytes at all: the pointer must not be read.
    EXPECT_FALSE(probeSoundFile(nullptr, 0));
}

#ifdef ZANZO_TEST_HAVE_LAME
TEST(SoundFileInfo, MeasuresRealEncoderOutput) {
    // The encoder adds its delay and pads the last frame: within two frames of the true length.
    const double frame = 1152 / 44100.0;
    // Without the tag the length comes from counting frames, with it from the count in the first
    // frame; both must agree with the 1.5 s encoded.
    for (bool tag : {false, true}) {
        const auto info = probe(lameMp3(1.5, tag));
        ASSERT_TRUE(info) << "tag " << tag;
        EXPECT_NEAR(info->duration, 1.5, 2 * frame) << "tag " << tag;
        EXPECT_EQ(info->channels, 1);
    }
}
#endif
