#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/desktop/MixerAudioDevice.h"
#include "support/ScratchFolder.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriverEnv {
public:
    explicit AudioDriverEnv(const char* driver)
    {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverEnv()
    {
        if (previous.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
        }
    }

private:
    std::string previous;
};

std::shared_ptr<const AudioClip> OneSecondTone()
{
    std::vector<std::int16_t> samples(22050);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>((i % 50) * 400 - 10000);
    return AudioClip::FromSamples("tone", std::move(samples), 1, 22050);
}

// The dummy driver plays in real time, so a one-second clip is still playing when each check runs.
TEST(MixerAudioDevice, PlaysPausesAndStopsOnTheDummyDriver)
{
    AudioDriverEnv env("dummy");
    MixerAudioDevice device;
    ASSERT_TRUE(device.IsOpen());
    const auto clip = OneSecondTone();

    const VoiceId voice = device.Play(clip, false, 1.0f);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(device.IsPlaying(voice));
    device.Pause(voice);
    EXPECT_FALSE(device.IsPlaying(voice));
    device.Resume(voice);
    EXPECT_TRUE(device.IsPlaying(voice));
    device.Stop(voice);
    EXPECT_FALSE(device.IsPlaying(voice));

    // More sounds at once than the channels first allocated: the mixer grows.
    std::vector<VoiceId> voices;
    for (int i = 0; i < MixerAudioDevice::InitialChannels + 4; ++i) voices.push_back(device.Play(clip, true, 0.5f));
    for (VoiceId v : voices) EXPECT_TRUE(device.IsPlaying(v));
    EXPECT_EQ(device.VoiceCount(), voices.size());
    EXPECT_FALSE(device.IsPlaying(voice));   // a stopped voice stays stopped when its channel is reused
}

// What the mixer hands the sound card, collected on the audio thread.
class MixCapture {
public:
    MixCapture() { Mix_SetPostMix(&MixCapture::Take, this); }
    ~MixCapture() { Mix_SetPostMix(nullptr, nullptr); }
    MixCapture(const MixCapture&) = delete;
    MixCapture& operator=(const MixCapture&) = delete;

    // The first `count` samples from the first that is not silence on; empty when they do not
    // come out within a few seconds (the dummy driver mixes in real time).
    std::vector<std::int16_t> FirstSound(std::size_t count)
    {
        for (int attempt = 0; attempt < 500; ++attempt) {
            {
                std::lock_guard lock(mutex);
                const auto first = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
                if (samples.end() - first >= static_cast<long>(count)) return {first, first + static_cast<long>(count)};
            }
            SDL_Delay(10);
        }
        return {};
    }

private:
    static void Take(void* self, Uint8* stream, int byteCount)
    {
        auto& capture = *static_cast<MixCapture*>(self);
        const auto* begin = reinterpret_cast<const std::int16_t*>(stream);
        std::lock_guard lock(capture.mutex);
        capture.samples.insert(capture.samples.end(), begin, begin + byteCount / 2);
    }

    std::mutex mutex;
    std::vector<std::int16_t> samples;
};

// A mono 16-bit WAV file of `samples`.
fs::path WriteWav(const std::string& name, const std::vector<std::int16_t>& samples, int rate)
{
    const fs::path path = test::ScratchFolder() / (name + ".wav");
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    auto u16 = [&out](std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    auto u32 = [&out](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    out.append(reinterpret_cast<const char*>(samples.data()), dataBytes);
    std::ofstream(path, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
    return path;
}

// Long clips (music) are converted while they play instead of ahead, from memory or from their
// file: what reaches the card must be the clip's own samples either way, from its first one on.
// A clip kept in its file at a rate the card's is no multiple of is converted whole instead.
TEST(MixerAudioDevice, HeldStreamedAndFileClipsReachTheMixAsTheyAre)
{
    // Long enough to be kept in its file, and so to be streamed from memory as well.
    constexpr int Long = static_cast<int>(std::max(AudioClip::InFileBytes / 2, MixerAudioDevice::StreamedBytes / 4)) + 1000;
    static_assert(Long * 4 >= static_cast<int>(MixerAudioDevice::StreamedBytes));
    struct Case { const char* name; int frames, rate; bool inFile; };
    const Case cases[] = {
        {"short, converted ahead", 22050, 44100, false},
        {"long, streamed from memory", Long, 44100, false},
        {"long, streamed from its file", Long, 44100, true},
        {"long, in its file at 48 kHz", Long, 48000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioDriverEnv env("dummy");
        MixerAudioDevice device;
        ASSERT_TRUE(device.IsOpen());
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        ASSERT_TRUE(rate == 44100 && channels == 2 && format == AUDIO_S16SYS) << "a card format this test does not cover";
        std::vector<std::int16_t> samples(static_cast<std::size_t>(c.frames));
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(1000 + (i % 300) * 10);
        std::shared_ptr<const AudioClip> clip;
        if (c.inFile) {
            std::string error;
            clip = AudioClip::LoadWav(WriteWav(c.name, samples, c.rate).string(), error);
            ASSERT_TRUE(clip && clip->InFile()) << error;
        } else {
            clip = AudioClip::FromSamples("pattern", samples, 1, c.rate);
        }

        MixCapture capture;
        const VoiceId voice = device.Play(clip, false, 1.0f);
        ASSERT_NE(voice, 0u);
        const std::vector<std::int16_t> heard = capture.FirstSound(2 * 8192);
        ASSERT_FALSE(heard.empty()) << "nothing reached the mix";
        if (c.rate == rate) {
            for (std::size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], samples[i / 2]) << "sample " << i;
        }
        EXPECT_TRUE(device.IsPlaying(voice));
        EXPECT_EQ(device.VoiceCount(), 1u);
        device.Pause(voice);
        EXPECT_FALSE(device.IsPlaying(voice));
        device.Resume(voice);
        device.Stop(voice);
        EXPECT_FALSE(device.IsPlaying(voice));
        EXPECT_EQ(device.VoiceCount(), 0u);
    }
}

TEST(MixerAudioDevice, FallsBackToTheDummyDriverAndSaysSoOnce)
{
    AudioDriverEnv env("no-such-driver");
    LogCapture log;
    MixerAudioDevice device;
    EXPECT_TRUE(device.IsOpen());
    EXPECT_TRUE(device.UsesDummyDriver());
    EXPECT_FALSE(device.IsAudible());
    EXPECT_EQ(log.Count(LogLevel::Debug), 1);
    EXPECT_EQ(log.Count(LogLevel::Warn) + log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "dummy"));
}

} // namespace
} // namespace gw
