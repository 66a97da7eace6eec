/*
 * Renders the generated music and sounds to WAV bytes in memory, reads those bytes back and
 * measures the samples, so the writer and the synthesis are checked together. Parse turns the
 * bytes into a Wav of interleaved floats, and Rms and the seam check work on that. Music tracks
 * and looping sounds share ExpectSeamless, while one-shots are held to a length range, a loud
 * enough peak and quiet ends. The tempo and key test alone looks at the composed score and renders
 * nothing.
 */
#include "contentgen/Music.h"
#include "contentgen/Sounds.h"
#include "contentgen/WavWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace gw::gen;

namespace {

// The PCM of a written file, read back from its RIFF chunks.
struct Wav {
    int rate = 0, channels = 0, bits = 0;
    std::vector<float> samples;
    // Zero when no format chunk was read, so a rejected file fails the length checks instead of
    // dividing by zero.
    int Frames() const { return channels ? int(samples.size()) / channels : 0; }
};

// Returns what it has gathered so far when the header or format is not accepted; the caller
// notices by the zero fields. Samples are read as 16-bit whatever the format chunk says, so the
// tests check `bits` themselves.
Wav Parse(const std::vector<std::uint8_t>& bytes)
{
    // Copied out, not cast, because the offset need not be aligned for the type.
    auto u32 = [&](std::size_t at) { std::uint32_t v; std::memcpy(&v, &bytes[at], 4); return v; };
    auto u16 = [&](std::size_t at) { std::uint16_t v; std::memcpy(&v, &bytes[at], 2); return v; };
    Wav w;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0) return w;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::uint32_t size = u32(at + 4);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
            if (u16(at + 8) != 1) return w;   // PCM only
            w.channels = u16(at + 10);
            w.rate = int(u32(at + 12));
            w.bits = u16(at + 22);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // A size beyond the end of the file is cut to the bytes really there.
            std::size_t count = std::min<std::size_t>(size, bytes.size() - at - 8) / 2;
            std::vector<std::int16_t> pcm(count);
            std::memcpy(pcm.data(), &bytes[at + 8], count * 2);
            w.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i) w.samples[i] = float(pcm[i]) / 32768.0f;
        }
        // Chunks are padded to even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return w;
}

// `frames` must be above zero and the range must lie inside the recording; nothing is clamped
// here.
float Rms(const Wav& w, int channel, int from, int frames)
{
    double sum = 0;
    for (int f = from; f < from + frames; ++f) sum += double(w.samples[std::size_t(f * w.channels + channel)]) * w.samples[std::size_t(f * w.channels + channel)];
    return float(std::sqrt(sum / frames));
}

// A seamless loop: the step from the last sample to the first is no bigger than the steps the
// sound itself takes (99th percentile), and neither end is silent.
void ExpectSeamless(const Wav& w)
{
    // More than a second of sound also guarantees that the quarter-second windows below fit.
    ASSERT_GT(w.Frames(), w.rate);
    for (int c = 0; c < w.channels; ++c) {
        SCOPED_TRACE("channel " + std::to_string(c));
        // Steps between neighbouring samples, counted in 16-bit units.
        std::vector<int> histogram(65536, 0);
        const float* s = w.samples.data() + c;
        const std::size_t stride = std::size_t(w.channels), frames = std::size_t(w.Frames());
        for (std::size_t f = 0; f + 1 < frames; ++f)
            ++histogram[std::size_t(std::min(65535.0f, std::abs(s[(f + 1) * stride] - s[f * stride]) * 32768.0f))];
        // Walks up the bins until 99% of the steps are counted. p99 ends one past the last bin
        // taken: if that was bin 40, the limit is 41 units, which makes up for the fractions
        // dropped in binning.
        std::size_t below = 0, p99 = 0;
        while (below < (frames - 1) * 99 / 100) below += std::size_t(histogram[p99++]);
        const float step99 = float(p99) / 32768.0f;
        float seam = std::abs(w.samples[std::size_t(c)] - w.samples[std::size_t((w.Frames() - 1) * w.channels + c)]);
        EXPECT_LE(seam, step99);
        const int quarter = w.rate / 4;
        // Pure silence would pass the seam check with a step of zero, so loudness is tested
        // separately.
        EXPECT_GT(Rms(w, c, 0, quarter), 0.02f) << "silent start";
        EXPECT_GT(Rms(w, c, w.Frames() - quarter, quarter), 0.02f) << "silent end";
    }
}

}  // namespace

class MusicTrack : public testing::TestWithParam<std::string> {};

TEST_P(MusicTrack, LoopsSeamlesslyForAMinuteOrMore)
{
    Wav w = Parse(WriteWav(RenderScore(ComposeTrack(GetParam()))));
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.rate, 22050);
    EXPECT_EQ(w.channels, 2);
    EXPECT_GE(float(w.Frames()) / float(w.rate), 60.0f);
    ExpectSeamless(w);
}

// The track name becomes the test's name, so it must be unique and hold only characters GoogleTest
// accepts there.
INSTANTIATE_TEST_SUITE_P(Music, MusicTrack, testing::ValuesIn(MusicNames()),
                         [](const testing::TestParamInfo<std::string>& track) { return track.param; });

TEST(Music, TracksDifferInTempoAndKey)
{
    std::vector<float> tempi;
    std::vector<float> tonics;
    for (const std::string& name : MusicNames()) {
        Score s = ComposeTrack(name);
        tempi.push_back(s.bpm);
        // The lowest pitched note of the first bar stands for the key.
        float low = 1e9f;
        for (const Note& n : s.notes)
            if (n.beat < float(s.beatsPerBar) && n.instrument == Instrument::Bass) low = std::min(low, n.midi);
        // Octaves are dropped: notes 36 and 48 both give 0 and count as the same key.
        tonics.push_back(std::fmod(low, 12.0f));
    }
    for (std::size_t i = 0; i < tempi.size(); ++i)
        for (std::size_t j = i + 1; j < tempi.size(); ++j) {
            EXPECT_NE(tempi[i], tempi[j]);
            EXPECT_NE(tonics[i], tonics[j]);
        }
}

TEST(Sounds, LoopsRunSeamlessly)
{
    for (const SoundInfo& s : SoundList()) {
        if (!s.loop) continue;
        SCOPED_TRACE(s.name);
        ExpectSeamless(Parse(WriteWav(BuildSound(s.name))));
    }
}

TEST(Sounds, OneShotsAreAudibleAndStartAndEndAtSilence)
{
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"sword_clash_1", 0.2f, 1.0f}, {"sword_clash_2", 0.2f, 1.0f}, {"sword_clash_3", 0.2f, 1.0f},
        {"bow_shot", 0.2f, 0.8f},      {"arrow_hit", 0.1f, 0.6f},     {"human_death", 0.5f, 2.0f},
        {"orc_death", 0.5f, 2.0f},     {"orc_shout", 0.4f, 1.5f},     {"incorrect", 0.15f, 0.6f},
        {"horn", 2.0f, 3.2f},          {"rock_rumble", 1.0f, 4.0f},   {"click", 0.02f, 0.2f},
        {"win", 1.0f, 4.0f},           {"lose", 1.0f, 4.0f},          {"coin", 0.2f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wav w = Parse(WriteWav(BuildSound(c.name)));
        // Stops before the division by the rate when parsing failed, and makes the first and last
        // samples whole frames.
        ASSERT_EQ(w.channels, 1);
        EXPECT_EQ(w.bits, 16);
        EXPECT_TRUE(w.rate == 44100 || w.rate == 22050);
        const float seconds = float(w.Frames()) / float(w.rate);
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        float peak = 0;
        for (float s : w.samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.5f);
        // 0.01 is about 327 steps of 16-bit sound, low enough to start and stop without a click.
        EXPECT_LT(std::abs(w.samples.front()), 0.01f);
        EXPECT_LT(std::abs(w.samples.back()), 0.01f);
    }
}
