// The synthesised sounds: every file is well-formed, soft (peak near -3 dBFS, never clipping),
// short, and starts and ends in silence; music decodes, lasts 20-40 s and loops without a seam.
#include <gtest/gtest.h>

#include <set>

#include "tests/tools/assetgen_sounds/AudioProbe.h"
#include "tools/assetgen/sounds/AudioFiles.h"
#include "tools/assetgen/sounds/Music.h"
#include "tools/assetgen/sounds/SoundCatalogue.h"
#include "tools/assetgen/sounds/Songs.h"
#include "tools/assetgen/sounds/Sounds.h"

namespace {

using assetgen::SoundEntry;

// Holds for the WAV effects only; the MP3 test scales its end limits with the peak instead, since
// a lossy codec does not give exact end samples back.
constexpr int kSilence = 40;  // |sample| at the very ends: about -58 dBFS

TEST(Sounds, EveryWavEffectIsShortSoftAndStartsAndEndsSilent) {
    for (const SoundEntry& e : assetgen::soundCatalogue()) {
        if (e.format != SoundEntry::Format::Wav) continue;
        SCOPED_TRACE(e.file);
        const auto wav = probe::parseWav(assetgen::renderSoundFile(e, false));
        ASSERT_TRUE(wav.has_value());
        EXPECT_EQ(wav->formatTag, 1);
        EXPECT_EQ(wav->channels, 1);
        EXPECT_EQ(wav->sampleRate, 44100);
        EXPECT_EQ(wav->bitsPerSample, 16);
        // The sample count equals the frame count only because the file is mono, which the channel
        // check above expects.
        const double seconds = static_cast<double>(wav->samples.size()) / wav->sampleRate;
        EXPECT_GT(seconds, 0.04);
        EXPECT_LT(seconds, 2.0);
        const int peak = probe::peakOf(wav->samples);
        EXPECT_LT(peak, 32767) << "clipped";
        // Levelled by loudness under a peak ceiling: neither passes its mark, and one of them is met.
        const double peakDb = probe::dbfs(peak), loudDb = probe::dbfs(probe::loudestRms(wav->samples, 2205));
        // Levels are compared in dB with a small margin for rounding to 16 bits. The loudness is
        // the RMS of the loudest 2205 samples, a 50 ms window at 44100 Hz.
        EXPECT_LE(peakDb, e.peakDbfs + 0.05);
        EXPECT_LE(loudDb, e.loudnessDbfs + 0.1);
        // With a peak mark of -3, for example, a peak of -3.1 dB passes through the first half; a
        // peak of -8 dB passes only if the loudness lies within 0.2 dB of its own mark. An effect
        // that misses both was levelled too low.
        EXPECT_TRUE(peakDb > e.peakDbfs - 0.2 || loudDb > e.loudnessDbfs - 0.2) << peakDb << " " << loudDb;
        EXPECT_LE(std::abs(wav->samples.front()), kSilence);
        EXPECT_LE(std::abs(wav->samples.back()), kSilence);
        // No hard edge: the first and last millisecond stay far below the peak.
        EXPECT_LT(probe::rmsOf(wav->samples, 0, 44), peak * 0.1);
        // 44 samples are one millisecond at 44100 Hz, and a tenth of the peak is 20 dB below it.
        // The single-sample checks above would miss an effect that starts at zero and jumps to
        // full level on the next sample.
        EXPECT_LT(probe::rmsOf(wav->samples, wav->samples.size() - 44, wav->samples.size()), peak * 0.1);
    }
}

TEST(Sounds, EveryMp3EffectDecodesSoftAndShort) {
    for (const SoundEntry& e : assetgen::soundCatalogue()) {
        // Music is MP3 as well but has other length and level limits, so it is left to the next
        // test.
        if (e.format != SoundEntry::Format::Mp3 || e.kind != SoundEntry::Kind::Effect) continue;
        SCOPED_TRACE(e.file);
        const std::string bytes = assetgen::renderSoundFile(e, false);
        ASSERT_GE(bytes.size(), 4u);
        // Frame sync (11 set bits) at the very start: no ID3 tag or other header in front.
        EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xFF);
        // The mask keeps the top three bits of the second byte, which with the eight bits of the
        // first make up the 11: 0xFB & 0xE0 gives 0xE0. An ID3 tag starts with the letter 'I'
        // (0x49) and already fails on the first byte.
        EXPECT_EQ(static_cast<uint8_t>(bytes[1]) & 0xE0, 0xE0);
        const auto mp3 = probe::decodeMp3(bytes);
        ASSERT_TRUE(mp3.has_value());
        EXPECT_EQ(mp3->sampleRate, 44100);
        EXPECT_EQ(mp3->channels, 1);
        const double seconds = static_cast<double>(mp3->samples.size()) / 44100.0;
        EXPECT_GT(seconds, 0.04);
        EXPECT_LT(seconds, 2.2);
        const int peak = probe::peakOf(mp3->samples);
        EXPECT_LT(probe::dbfs(peak), -2.0) << "too loud after decoding";
        // Coding shifts the level, so the target gets 6 dB either way where the WAV test allows
        // fractions of a dB.
        EXPECT_NEAR(probe::dbfs(probe::loudestRms(mp3->samples, 2205)), e.loudnessDbfs, 6.0);
        // The codec leaves a little noise around the ends, far below a click.
        EXPECT_LE(std::abs(mp3->samples.front()), peak / 100);
        // The division is in integers and sets the limit 40 dB under the peak: a peak of 20000
        // allows 200.
        EXPECT_LE(std::abs(mp3->samples.back()), peak / 100);
        // The last 441 samples are 10 ms. Their RMS shows an ending that is still sounding even if
        // the very last sample happens to cross zero.
        EXPECT_LT(probe::rmsOf(mp3->samples, mp3->samples.size() - 441, mp3->samples.size()), peak / 100.0);
    }
}

TEST(Sounds, MusicDecodesLastsTwentyToFortySecondsAndCarriesTheGaplessInfo) {
    // Collects the names seen, so that the comparison after the loop notices a track that was
    // dropped, added or renamed, whatever the catalogue's order.
    std::set<std::string> music;
    for (const SoundEntry& e : assetgen::soundCatalogue()) {
        if (e.kind != SoundEntry::Kind::Music) continue;
        SCOPED_TRACE(e.file);
        music.insert(e.file);
        EXPECT_EQ(e.format, SoundEntry::Format::Mp3);
        const std::string bytes = assetgen::renderSoundFile(e, false);
        ASSERT_GE(bytes.size(), 200u);
        EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xFF);
        // LAME writes this tag into the first frame of a constant-bitrate file. It holds the
        // encoder delay and padding, which a player needs to cut the added samples and loop
        // without a gap.
        EXPECT_NE(bytes.find("Info", 0), std::string::npos) << "no LAME Info frame";
        const auto mp3 = probe::decodeMp3(bytes);
        ASSERT_TRUE(mp3.has_value());
        EXPECT_EQ(mp3->sampleRate, 44100);
        EXPECT_GE(mp3->encoderDelay, 0);
        EXPECT_GE(mp3->encoderPadding, 0);
        const double seconds = static_cast<double>(mp3->samples.size()) / 44100.0;
        EXPECT_GT(seconds, 20.0);
        EXPECT_LT(seconds, 40.5);
        const int peak = probe::peakOf(mp3->samples);
        // Together with the next check this keeps the decoded peak between -9 and -4 dBFS, so
        // music that is too quiet fails just like music that is too loud.
        EXPECT_LT(probe::dbfs(peak), -4.0);
        EXPECT_GT(probe::dbfs(peak), -9.0);
    }
    // An exact comparison of sets: it also fails when the loop met no music at all and none of its
    // checks ran.
    EXPECT_EQ(music, (std::set<std::string>{"bg_menu.mp3", "bg_game.mp3", "intro/bg.mp3"}));
}

// A loop that ends in a fade, a gap or a cut-off tail shows a jump at the seam or a quiet end.
TEST(Sounds, MusicLoopsJoinWithoutASeam) {
    using namespace assetgen::audio;
    for (const auto& [name, score] : {std::pair{"menu", menuSong()}, std::pair{"game", gameSong()},
                                      std::pair{"intro", introSong()}}) {
        SCOPED_TRACE(name);
        const Samples s = renderLoop(score, -6.0);
        // The length must match to the sample. Notes still ringing at the end may not lengthen the
        // buffer, or the next round would come in late.
        ASSERT_EQ(s.size(), samplesFor(score.loopSeconds()));
        std::vector<float> steps;
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        // Sorting the steps between neighbouring samples makes this the 99th percentile: of
        // 1,000,000 steps it takes number 990,000 counted from zero. The limit thus follows the
        // music's own movement instead of a fixed number.
        const float p99 = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::fabs(s.front() - s.back()), p99) << "the seam jumps more than 99% of all steps";
        const double overall = rmsOf(s);
        // 4410 samples are a tenth of a second. Both ends are measured against the RMS of the
        // whole loop, so the check does not depend on the level the song is rendered at.
        const Samples head(s.begin(), s.begin() + 4410), tail(s.end() - 4410, s.end());
        EXPECT_GT(rmsOf(head), 0.2 * overall) << "silence at the loop start";
        EXPECT_GT(rmsOf(tail), 0.2 * overall) << "silence or a fade at the loop end";
    }
}

TEST(Sounds, MelodyNotationReadsNotesRestsAndLengths) {
    using assetgen::audio::parseMelody;
    // Reading starts at beat 4. C4 takes one beat, the rest moves the position from 5 to 5.5
    // without making a note, the bar line takes no time, F#5 fills 5.5 to 6 and Bb3 starts at 6.
    const auto notes = parseMelody("C4/1 r/0.5 | F#5/0.5 Bb3/2", 4.0, 0.5f);
    ASSERT_EQ(notes.size(), 3u);
    // C4 is MIDI note 60, so F#5 is 60 + 12 + 6 = 78 and Bb3 is 48 + 10 = 58.
    const struct { double beat, beats; int midi; } expected[] = {{4.0, 1.0, 60}, {5.5, 0.5, 78}, {6.0, 2.0, 58}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(notes[i].beat, expected[i].beat);
        EXPECT_DOUBLE_EQ(notes[i].beats, expected[i].beats);
        EXPECT_EQ(notes[i].midi, expected[i].midi);
        EXPECT_FLOAT_EQ(notes[i].velocity, 0.5f);
    }
    EXPECT_NEAR(assetgen::audio::midiToHz(69), 440.0, 1e-9);
    // In order: a letter that is no note name, a note without an octave, a note without a length,
    // and a length that is no number.
    for (const char* bad : {"H4/1", "C/1", "C4", "C4/x"}) EXPECT_ANY_THROW(parseMelody(bad)) << bad;
}

TEST(Sounds, RenderingTwiceGivesTheSameBytes) {
    for (const SoundEntry& e : assetgen::soundCatalogue()) {
        SCOPED_TRACE(e.file);
        const std::string first = assetgen::renderSoundFile(e, true);
        // Two failed renders would both be empty and compare equal, so emptiness is ruled out
        // first.
        ASSERT_FALSE(first.empty());
        // Both renders run in one process, so a random generator that carried its state from one
        // call to the next would show up here.
        EXPECT_EQ(first, assetgen::renderSoundFile(e, true));
    }
}

TEST(Sounds, IntroSoundsArePlainFilesAndEverythingElseIsArchived) {
    size_t intro = 0;
    for (const SoundEntry& e : assetgen::soundCatalogue()) {
        SCOPED_TRACE(e.file);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        const bool isIntro = e.file.rfind("intro/", 0) == 0;
        intro += isIntro;
        // The intro plays while the archive is unpacked on first start, so its sounds cannot be in it.
        EXPECT_EQ(e.placement, isIntro ? SoundEntry::Placement::Plain : SoundEntry::Placement::Archive);
        EXPECT_EQ(e.storedPath(), "sounds/" + e.file);
    }
    EXPECT_EQ(intro, 40u);  // 39 effects and the intro music
}

TEST(Sounds, GeneratorWritesThePlainSoundsAndRejectsAnUncataloguedName) {
    const auto out = probe::freshDir("plain");
    assetgen::BuildContext ctx{out, ZANZO_REPO_ASSETS_DIR, {}, true, 2};
    ASSERT_TRUE(assetgen::generateSounds(ctx));
    for (const SoundEntry& e : assetgen::soundCatalogue()) {
        // Works in both directions: a plain sound has to be on disk, and an archived one must not
        // lie there as a loose file.
        EXPECT_EQ(std::filesystem::exists(out / e.storedPath()), e.placement == SoundEntry::Placement::Plain) << e.file;
    }

    const auto source = probe::freshDir("plain-source");
    // The temporary stream closes at the end of the statement, so the list is on disk before the
    // check reads it. boing.wav is what makes it fail: the font line is in the accepted list below
    // too.
    std::ofstream(source / "required-files.txt") << "# a sound nobody makes\nclick.wav\nboing.wav\nfonts/x.ttf\n";
    EXPECT_TRUE(assetgen::checkRequiredSoundsCatalogued({out, source, {}, true, 1}) == false);
    std::ofstream(source / "required-files.txt", std::ios::trunc) << "click.wav\nintro/hat.wav\nfonts/x.ttf\n";
    EXPECT_TRUE(assetgen::checkRequiredSoundsCatalogued({out, source, {}, true, 1}));
    std::filesystem::remove(source / "required-files.txt");
    // Without a list there is nothing to check against, and that counts as a failure, not as an
    // empty list that passes.
    EXPECT_FALSE(assetgen::checkRequiredSoundsCatalogued({out, source, {}, true, 1}));
}

}  // namespace
