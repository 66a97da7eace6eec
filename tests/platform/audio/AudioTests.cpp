#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "support/ScratchFolder.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

constexpr double Frame = 0.25;

// The device outlives the scene, as the wiring contract asks.
struct AudibleScene {
    SilentAudioDevice device;
    Scene scene;
    Engine engine{scene};

    AudibleScene()
    {
        scene.services.Set<AudioDevice>(&device);
        engine.AddSystem(device);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) engine.Frame(Frame);
    }
    AudioSource& Source(double clipSeconds, bool loop = false)
    {
        auto& source = scene.CreateObject("Speaker").AddComponent<AudioSource>();
        const auto frames = static_cast<std::size_t>(clipSeconds * 8000);
        source.clip = AudioClip::FromSamples("beep", std::vector<std::int16_t>(frames), 1, 8000);
        source.loop = loop;
        return source;
    }
};

TEST(SilentAudioDevice, SoundPlaysForExactlyItsClipLength)
{
    struct Case { const char* name; bool loop; int frames; bool playing; };
    const Case cases[] = {
        {"halfway", false, 1, true},
        {"at its length", false, 2, false},
        {"long after", false, 6, false},
        {"a loop never ends", true, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudibleScene s;
        AudioSource& source = s.Source(0.5, c.loop);
        source.Play();
        s.Frames(c.frames);
        EXPECT_EQ(source.IsPlaying(), c.playing);
        EXPECT_EQ(s.device.VoiceCount(), c.playing ? 1u : 0u);
    }
}

TEST(AudioSource, PauseHoldsTheClipsPlace)
{
    AudibleScene s;
    AudioSource& source = s.Source(0.5);
    source.Play();
    s.Frames(1);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    s.Frames(4);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    s.Frames(1);   // the other half
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSource, PlayStartsTheClipAgainFromItsBeginning)
{
    AudibleScene s;
    AudioSource& source = s.Source(0.5);
    source.Play();
    s.Frames(1);
    source.Play();
    s.Frames(1);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(s.device.VoiceCount(), 1u);   // the first sound was cut off, not left running
    s.Frames(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSource, LeavingTheSceneStopsTheSound)
{
    struct Case { const char* name; void (*leave)(AudioSource&); };
    const Case cases[] = {
        {"object deactivated", [](AudioSource& a) { a.gameObject().SetActive(false); }},
        {"parent deactivated", [](AudioSource& a) { a.gameObject().Parent()->SetActive(false); }},
        {"component disabled", [](AudioSource& a) { a.SetEnabled(false); }},
        {"object destroyed", [](AudioSource& a) { a.scene().Destroy(a.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudibleScene s;
        AudioSource& source = s.Source(10, true);
        source.gameObject().SetParent(&s.scene.CreateObject("Carrier"));
        source.Play();
        c.leave(source);
        EXPECT_EQ(s.device.VoiceCount(), 0u);
        s.Frames(1);
    }
}

TEST(AudioSource, CloneTakesSettingsButNotTheSound)
{
    AudibleScene s;
    AudioSource& original = s.Source(1, true);
    original.SetVolume(0.5f);
    original.Play();
    AudioSource& copy = s.scene.Instantiate(original);
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_EQ(copy.clip, original.clip);
    EXPECT_TRUE(copy.loop);
    EXPECT_FLOAT_EQ(copy.Volume(), 0.5f);

    original.playOnAwake = true;
    original.Stop();
    AudioSource& awake = s.scene.Instantiate(original);
    EXPECT_TRUE(awake.IsPlaying());
    EXPECT_FALSE(original.IsPlaying());
}

// Minimal RIFF/WAVE writer: format tag 1 (PCM) or 3 (IEEE float).
void WriteWav(const fs::path& path, int formatTag, int channels, int rate, int bitsPerSample, int frames)
{
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * bitsPerSample / 8);
    std::string out;
    auto u16 = [&out](std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    auto u32 = [&out](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(static_cast<std::uint16_t>(formatTag));
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * bitsPerSample / 8));
    u16(static_cast<std::uint16_t>(channels * bitsPerSample / 8));
    u16(static_cast<std::uint16_t>(bitsPerSample));
    out += "data";
    u32(dataBytes);
    out.append(dataBytes, bitsPerSample == 8 ? '\x80' : '\0');
    std::ofstream(path, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
}

fs::path TestFolder() { return gw::test::ScratchFolder(); }

TEST(AudioClip, LoadsWavFilesWithTheirLength)
{
    const fs::path folder = TestFolder();
    struct Case { const char* name; int tag, channels, rate, bits, frames; SampleFormat format; double seconds; };
    const Case cases[] = {
        {"16-bit mono", 1, 1, 8000, 16, 4000, SampleFormat::Int16, 0.5},
        {"float stereo", 3, 2, 16000, 32, 4000, SampleFormat::Float32, 0.25},
        {"8-bit, converted to float", 1, 1, 8000, 8, 2000, SampleFormat::Float32, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / (std::string(c.name) + ".wav");
        WriteWav(path, c.tag, c.channels, c.rate, c.bits, c.frames);
        std::string error;
        const auto clip = AudioClip::LoadWav(path.string(), error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->Format(), c.format);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->FrequencyHz(), c.rate);
        EXPECT_DOUBLE_EQ(clip->LengthSeconds(), c.seconds);
    }
}

TEST(AudioClip, UnreadableWavGivesAnErrorNamingIt)
{
    const fs::path folder = TestFolder();
    const fs::path notWav = folder / "noise.wav";
    std::ofstream(notWav) << "this is not a wave file";
    const fs::path fifo = folder / "fifo.wav";   // without a writer, reading it would wait for good
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& path : {folder / "absent.wav", notWav, fifo}) {
        SCOPED_TRACE(path.string());
        std::string error;
        EXPECT_FALSE(AudioClip::LoadWav(path.string(), error));
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
}

} // namespace
} // namespace gw
