#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipReader.h"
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

// Minimal RIFF/WAVE writer: format tag 1 (PCM) or 3 (IEEE float). 8-bit data is silence; wider
// samples carry a pattern of bytes, so what is read back can be checked. `before` is a chunk of
// that many bytes put between the format and the data, as editors do.
void WriteWav(const fs::path& path, int formatTag, int channels, int rate, int bitsPerSample, int frames,
              std::uint32_t before = 0)
{
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * bitsPerSample / 8);
    std::string out;
    auto u16 = [&out](std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    auto u32 = [&out](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    out += "RIFF";
    const std::uint32_t padded = before + (before & 1);   // RIFF chunks start at even offsets
    u32(36 + (before > 0 ? 8 + padded : 0) + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(static_cast<std::uint16_t>(formatTag));
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * bitsPerSample / 8));
    u16(static_cast<std::uint16_t>(channels * bitsPerSample / 8));
    u16(static_cast<std::uint16_t>(bitsPerSample));
    if (before > 0) {
        out += "LIST";
        u32(before);
        out.append(padded, 'x');
    }
    out += "data";
    u32(dataBytes);
    for (std::uint32_t i = 0; i < dataBytes; ++i) {
        out += bitsPerSample == 8 ? '\x80' : static_cast<char>((i * 7 + i / 251) % 253);
    }
    std::ofstream(path, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
}

// The samples of a file WriteWav wrote: everything after its "data" chunk's header.
std::string SamplesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return file.substr(file.find("data") + 8);
}

// Everything a reader gives, in pieces of an odd size.
std::string ReadAll(AudioClipReader& reader)
{
    std::string all;
    std::vector<std::uint8_t> piece(10001);
    while (const std::size_t n = reader.Read(piece.data(), piece.size())) all.append(piece.begin(), piece.begin() + static_cast<long>(n));
    return all;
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

// Music is long: its samples stay in the file and are read as it plays. What a reader gives back
// must be the file's samples, byte for byte, whether the clip is held or kept in its file.
TEST(AudioClip, LongPlainWavStaysInItsFileAndReadsBackTheSamePieces)
{
    const fs::path folder = TestFolder();
    constexpr int LongMono16 = static_cast<int>(AudioClip::InFileBytes / 2) + 3;
    constexpr int LongStereoFloat = static_cast<int>(AudioClip::InFileBytes / 8) + 1;
    struct Case { const char* name; int tag, channels, rate, bits, frames; std::uint32_t before; bool inFile; SampleFormat format; };
    const Case cases[] = {
        {"long 16-bit mono", 1, 1, 44100, 16, LongMono16, 0, true, SampleFormat::Int16},
        {"long float stereo after another chunk", 3, 2, 22050, 32, LongStereoFloat, 33, true, SampleFormat::Float32},
        {"short 16-bit stereo, held", 1, 2, 22050, 16, 4000, 0, false, SampleFormat::Int16},
        {"long 8-bit, held as float", 1, 1, 44100, 8, static_cast<int>(AudioClip::InFileBytes), 0, false, SampleFormat::Float32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / (std::string(c.name) + ".wav");
        WriteWav(path, c.tag, c.channels, c.rate, c.bits, c.frames, c.before);
        std::string error;
        const auto clip = AudioClip::LoadWav(path.string(), error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->InFile(), c.inFile);
        EXPECT_EQ(clip->Bytes() == nullptr, c.inFile);
        EXPECT_EQ(clip->Format(), c.format);
        EXPECT_EQ(clip->FrameCount(), static_cast<std::size_t>(c.frames));
        EXPECT_DOUBLE_EQ(clip->LengthSeconds(), static_cast<double>(c.frames) / c.rate);

        AudioClipReader reader(clip, error);
        ASSERT_TRUE(reader.Ok()) << error;
        const std::string read = ReadAll(reader);
        EXPECT_EQ(read.size(), clip->ByteCount());
        if (c.bits != 8) {
            EXPECT_TRUE(read == SamplesOf(path));
        }
        reader.Rewind();
        std::vector<std::uint8_t> first(16);
        ASSERT_EQ(reader.Read(first.data(), first.size()), first.size());
        EXPECT_TRUE(std::equal(first.begin(), first.end(), read.begin(), [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
    }
}

// The file of a clip kept in it may change under the game (an update while it runs): a file that
// is gone or no longer the one loaded is refused, naming it, and one cut short while it is read
// ends the clip where it now ends.
TEST(AudioClipReader, AFileChangedOrCutShortIsNeverReadPastItsEnd)
{
    const fs::path folder = TestFolder();
    const int frames = static_cast<int>(AudioClip::InFileBytes / 4) + 10;
    struct Case { const char* name; void (*change)(const fs::path&); };
    const Case refused[] = {
        {"removed", [](const fs::path& p) { fs::remove(p); }},
        {"rewritten shorter", [](const fs::path& p) { WriteWav(p, 1, 2, 22050, 16, 1000); }},
        {"rewritten as long, later", [](const fs::path& p) {
             WriteWav(p, 1, 2, 22050, 16, static_cast<int>(AudioClip::InFileBytes / 4) + 10);
             fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(5));
         }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / (std::string(c.name) + ".wav");
        WriteWav(path, 1, 2, 22050, 16, frames);
        std::string error;
        const auto clip = AudioClip::LoadWav(path.string(), error);
        ASSERT_TRUE(clip && clip->InFile()) << error;
        c.change(path);
        AudioClipReader reader(clip, error);
        EXPECT_FALSE(reader.Ok());
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        std::vector<std::uint8_t> piece(64);
        EXPECT_EQ(reader.Read(piece.data(), piece.size()), 0u);
    }

    const fs::path path = folder / "music.wav";
    WriteWav(path, 1, 2, 22050, 16, frames);
    std::string error;
    const auto clip = AudioClip::LoadWav(path.string(), error);
    ASSERT_TRUE(clip && clip->InFile()) << error;
    AudioClipReader reader(clip, error);
    ASSERT_TRUE(reader.Ok()) << error;
    const std::uintmax_t header = fs::file_size(path) - clip->ByteCount();
    fs::resize_file(path, header + 1001);   // 250 whole frames and a byte
    EXPECT_EQ(ReadAll(reader).size(), 1000u);
    EXPECT_EQ(ReadAll(reader).size(), 0u);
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
