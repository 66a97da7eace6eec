#pragma once
// A sound held in memory as interleaved PCM, in the format it was made or loaded in. Conversion to
// the sound card's format happens in the audio device on first play, so clips load the same
// without a device (headless runner, tests). Immutable and shared by every source that plays it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gw {

enum class SampleFormat { Int16, Float32 };

class AudioClip {
public:
    // `interleaved` holds `channels` samples per frame; `channels` and `frequencyHz` are positive
    // (asserted). Float samples are in [-1, 1].
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::vector<std::int16_t> interleaved,
                                                        int channels, int frequencyHz);
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::vector<float> interleaved,
                                                        int channels, int frequencyHz);
    // A WAV file read through SDL. 16-bit and float data are kept as they are; other sample types
    // become float. nullptr on failure, with `error` a one-line message that starts with `path`.
    static std::shared_ptr<const AudioClip> LoadWav(const std::string& path, std::string& error);

    const std::string& Name() const { return name; }
    SampleFormat Format() const { return format; }
    int Channels() const { return channels; }
    int FrequencyHz() const { return frequencyHz; }
    std::size_t FrameCount() const;                 // samples per channel
    double LengthSeconds() const { return static_cast<double>(FrameCount()) / frequencyHz; }
    // Raw interleaved samples in the host's byte order.
    const std::uint8_t* Bytes() const { return bytes.data(); }
    std::size_t ByteCount() const { return bytes.size(); }

private:
    AudioClip() = default;
    std::string name;
    SampleFormat format = SampleFormat::Int16;
    int channels = 1;
    int frequencyHz = 44100;
    std::vector<std::uint8_t> bytes;
};

} // namespace gw
