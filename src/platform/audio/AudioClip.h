#pragma once
// A sound as interleaved PCM, in the format it was made or loaded in. Conversion to the sound
// card's format happens in the audio device, so clips load the same without a device (headless
// runner, tests). Immutable and shared by every source that plays it.
//
// A long WAV file of plain 16-bit or float samples (music, and the few effects of several seconds:
// a waterfall's loop, the horn, the fanfares) is not read into memory: the clip keeps
// where its samples lie in the file and a device reads them as it plays (AudioClipReader). The
// headless runner, which only needs a clip's length, then never holds them at all. Such a clip
// reads the file again on every play; a file changed since (an update of the game while it runs)
// is refused then rather than played from the wrong place.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stat;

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
    // Plain 16-bit or float WAV samples of at least InFileBytes stay in the file (InFile()).
    static std::shared_ptr<const AudioClip> LoadWav(const std::string& path, std::string& error);

    // Above about two seconds of mono 16-bit sound. Such effects play one at a time (a power, a
    // battle's end), so reading them as they play costs little; the short ones heard many times at
    // once (blows, deaths, arrows) stay in memory.
    static constexpr std::size_t InFileBytes = std::size_t{192} << 10;

    const std::string& Name() const { return name; }
    SampleFormat Format() const { return format; }
    int Channels() const { return channels; }
    int FrequencyHz() const { return frequencyHz; }
    std::size_t FrameCount() const;                 // samples per channel
    double LengthSeconds() const { return static_cast<double>(FrameCount()) / frequencyHz; }
    std::size_t FrameBytes() const;                 // one sample per channel
    // Raw interleaved samples in the host's byte order; null for a clip kept in its file.
    const std::uint8_t* Bytes() const { return inFile ? nullptr : bytes.data(); }
    std::size_t ByteCount() const { return inFile ? fileByteCount : bytes.size(); }
    // Where the samples of a clip kept in its file lie: ByteCount() bytes from FileOffset().
    bool InFile() const { return inFile; }
    const std::string& FilePath() const { return filePath; }
    std::uint64_t FileOffset() const { return fileOffset; }
    // The file's size and modification time when it was loaded, to tell it is still that file.
    struct FileStamp {
        std::uint64_t bytes = 0;
        std::int64_t modifiedNanoseconds = 0;
        bool operator==(const FileStamp&) const = default;
    };
    const FileStamp& Stamp() const { return fileStamp; }
    static FileStamp StampOf(const struct stat& info);

private:
    AudioClip() = default;
    // Null when `byteCount` holds fewer than InFileBytes of whole frames.
    static std::shared_ptr<AudioClip> InFileClip(const std::string& path, SampleFormat format, int channels,
                                                 int frequencyHz, std::uint64_t offset, std::uint64_t byteCount);
    std::string name;
    SampleFormat format = SampleFormat::Int16;
    int channels = 1;
    int frequencyHz = 44100;
    std::vector<std::uint8_t> bytes;   // empty when in the file
    bool inFile = false;
    std::string filePath;
    std::uint64_t fileOffset = 0;
    std::size_t fileByteCount = 0;     // whole frames
    FileStamp fileStamp;
};

} // namespace gw
