#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/desktop/ClipStream.h"

namespace gw {
namespace {

constexpr OutputFormat CardFormat{AUDIO_S16SYS, 2, 44100};

template <class Sample>
std::shared_ptr<const AudioClip> Sweep(int channels, int rate, int frames)
{
    std::vector<Sample> samples(static_cast<std::size_t>(frames * channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double wave = static_cast<double>(static_cast<int>(i * 37 % 200) - 100) / 100;
        if constexpr (std::is_same_v<Sample, float>) {
            samples[i] = static_cast<float>(wave * 0.5);
        } else {
            samples[i] = static_cast<std::int16_t>(wave * 12000);
        }
    }
    return AudioClip::FromSamples("sweep", std::move(samples), channels, rate);
}

// What converting the whole clip ahead of playing gives, as the device does for short clips.
std::vector<std::uint8_t> ConvertedWhole(const AudioClip& clip)
{
    const SDL_AudioFormat source = clip.Format() == SampleFormat::Int16 ? AUDIO_S16SYS : AUDIO_F32SYS;
    SDL_AudioStream* stream = SDL_NewAudioStream(source, static_cast<Uint8>(clip.Channels()), clip.FrequencyHz(),
                                                 CardFormat.format, static_cast<Uint8>(CardFormat.channels),
                                                 CardFormat.frequencyHz);
    EXPECT_TRUE(stream);
    EXPECT_EQ(SDL_AudioStreamPut(stream, clip.Bytes(), static_cast<int>(clip.ByteCount())), 0);
    EXPECT_EQ(SDL_AudioStreamFlush(stream), 0);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
    EXPECT_EQ(SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size())), static_cast<int>(out.size()));
    SDL_FreeAudioStream(stream);
    return out;
}

// A streamed clip must sound exactly as the converted copy it replaces: the mixer's pieces are
// of any size, and the converter's filter must carry over between them.
TEST(ClipStream, GivesTheSamplesOfTheWholeConversionPieceByPiece)
{
    struct Case { const char* name; std::shared_ptr<const AudioClip> clip; std::size_t pieceBytes; int stepsOff; };
    const Case cases[] = {
        {"a sound effect: mono at the card's rate", Sweep<std::int16_t>(1, 44100, 30000), 4096, 0},
        {"music: stereo at half the card's rate", Sweep<std::int16_t>(2, 22050, 30011), 1000 * 4, 1},
        {"float mono at a third of it", Sweep<float>(1, 14700, 20000), 333 * 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> whole = ConvertedWhole(*c.clip);
        std::string error;
        const auto stream = ClipStream::Open(c.clip, false, CardFormat, error);
        ASSERT_TRUE(stream) << error;
        std::vector<std::uint8_t> streamed;
        std::vector<std::uint8_t> piece(c.pieceBytes);
        while (streamed.size() < whole.size() + piece.size()) {
            stream->Fill(piece.data(), piece.size());
            streamed.insert(streamed.end(), piece.begin(), piece.end());
        }
        EXPECT_TRUE(stream->Finished());
        ASSERT_GE(streamed.size(), whole.size());
        // SDL rounds float to integer samples one way in bulk and another in a short remainder, so
        // where the converter filters, a sample may land one step off: far below hearing.
        const auto* expected = reinterpret_cast<const std::int16_t*>(whole.data());
        const auto* got = reinterpret_cast<const std::int16_t*>(streamed.data());
        for (std::size_t i = 0; i < whole.size() / 2; ++i) {
            ASSERT_LE(std::abs(expected[i] - got[i]), c.stepsOff) << "sample " << i;
        }
        // Past its end a clip that does not loop is silence.
        EXPECT_TRUE(std::all_of(streamed.begin() + static_cast<long>(whole.size()), streamed.end(),
                                [](std::uint8_t b) { return b == 0; }));
    }
}

TEST(ClipStream, ALoopStartsOverWithoutAGapAndNeverFinishes)
{
    const auto clip = Sweep<std::int16_t>(2, 44100, 5000);   // the card's own format: no filter
    std::string error;
    const auto stream = ClipStream::Open(clip, true, CardFormat, error);
    ASSERT_TRUE(stream) << error;
    std::vector<std::uint8_t> out(clip->ByteCount() * 3 + 12);
    stream->Fill(out.data(), out.size());
    EXPECT_FALSE(stream->Finished());
    const std::uint8_t* bytes = clip->Bytes();
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i], bytes[i % clip->ByteCount()]) << "byte " << i;
    }
}

} // namespace
} // namespace gw
