#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/desktop/MixerAudioDevice.h"

namespace gw {
namespace {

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
