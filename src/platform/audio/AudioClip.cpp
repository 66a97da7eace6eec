/*
 * Makes audio clips from samples in memory or from WAV files. LoadWav first reads just the chunk
 * headers: a large enough file of plain 16-bit or float samples stays on disk, and the clip
 * records its path, offset, byte count and stamp. Other files are read whole and decoded by SDL,
 * with converted samples stored as float if they are in neither of the host's two formats. Failure
 * of the first route is not an error; only the second fills in the error text.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

#include "platform/core/Assert.h"
#include "platform/core/RegularFile.h"

namespace gw {

namespace {

std::size_t SampleBytes(SampleFormat format)
{
    return format == SampleFormat::Int16 ? sizeof(std::int16_t) : sizeof(float);
}

template <class Sample>
std::vector<std::uint8_t> AsBytes(const std::vector<Sample>& samples)
{
    std::vector<std::uint8_t> bytes(samples.size() * sizeof(Sample));
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty()) std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// Converts SDL's decoded buffer to float with SDL's own converter; false when SDL cannot.
bool ConvertToFloat(const SDL_AudioSpec& wav, const Uint8* data, Uint32 length, std::vector<std::uint8_t>& out)
{
    // Channels and rate are the same on both sides, so only the sample format changes.
    SDL_AudioStream* stream =
        SDL_NewAudioStream(wav.format, wav.channels, static_cast<int>(wav.freq), AUDIO_F32SYS, wav.channels,
                           static_cast<int>(wav.freq));
    if (!stream) return false;
    // The flush makes samples the stream still holds back available; without it the end of the
    // sound could be missing.
    bool ok = SDL_AudioStreamPut(stream, data, static_cast<int>(length)) == 0 && SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        ok = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size())) == static_cast<int>(out.size());
    }
    SDL_FreeAudioStream(stream);
    return ok;
}

// Fills the whole of `out` or returns false. pread may deliver less than asked, so the loop goes
// on from where it stopped; reaching the end of the file early counts as failure. The descriptor's
// own position does not move.
bool ReadAt(int fd, std::uint64_t offset, unsigned char* out, std::size_t count)
{
    while (count > 0) {
        const ssize_t n = ::pread(fd, out, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        offset += static_cast<std::uint64_t>(n);
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

std::uint32_t Little32(const unsigned char* p)
{
    // Built byte by byte, so the host's byte order does not matter: 44 AC 00 00 in hex gives 68 +
    // 172 * 256 = 44100. Widening first keeps the shift by 24 out of signed arithmetic.
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

std::uint16_t Little16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

struct WavLayout {
    int formatTag = 0;
    int channels = 0;
    int frequencyHz = 0;
    int bitsPerSample = 0;
    std::uint64_t dataOffset = 0;
    std::uint64_t dataBytes = 0;   // what the file holds of what the data chunk claims
};

// The chunks of a RIFF WAVE file up to its samples, read from the file's head; nothing when the
// file is not laid out as one, and SDL's reader then says what is wrong with it.
std::optional<WavLayout> ReadWavLayout(int fd, std::uint64_t fileBytes)
{
    unsigned char head[12];
    // The size field in bytes 4 to 7 is not used; the walk is bounded by the real file size
    // instead.
    if (!ReadAt(fd, 0, head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    WavLayout layout;
    bool haveFormat = false;
    // Every chunk moves on by at least its 8-byte header, so this ends at the end of the file.
    for (std::uint64_t at = sizeof head; at + 8 <= fileBytes;) {
        unsigned char chunk[8];
        if (!ReadAt(fd, at, chunk, sizeof chunk)) return std::nullopt;
        const std::uint32_t size = Little32(chunk + 4);
        // From here `at` is the start of the chunk's body.
        at += sizeof chunk;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char format[16];
            // A longer format chunk is accepted; the step at the end of the loop passes over the
            // rest of it.
            if (size < sizeof format || !ReadAt(fd, at, format, sizeof format)) return std::nullopt;
            layout.formatTag = Little16(format);
            layout.channels = Little16(format + 2);
            // The cap keeps the value within int, so a huge rate cannot turn negative.
            layout.frequencyHz = static_cast<int>(std::min<std::uint32_t>(Little32(format + 4), 1u << 30));
            layout.bitsPerSample = Little16(format + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Samples cannot be interpreted without a format, so the format chunk has to come
            // first.
            if (!haveFormat) return std::nullopt;
            layout.dataOffset = at;
            // A chunk that claims 1000 bytes with 600 left in the file counts as 600.
            layout.dataBytes = std::min<std::uint64_t>(size, fileBytes - std::min(at, fileBytes));
            return layout;
        }
        // Chunks are padded to an even length, so a size of 5 moves on by 6. The sum is 64-bit
        // because the largest odd size plus its pad byte would wrap to 0 in 32 bits.
        at += std::uint64_t{size} + (size & 1u);
    }
    return std::nullopt;
}

// Samples a device can take from the file as they are: plain PCM in the host's byte order.
std::optional<SampleFormat> PlainFormat(const WavLayout& layout)
{
    if constexpr (std::endian::native != std::endian::little) return std::nullopt;
    // A positive channel count is also what InFileClip needs, since it divides by the frame size.
    if (layout.channels <= 0 || layout.channels > 8 || layout.frequencyHz <= 0) return std::nullopt;
    // Other combinations, such as 8-bit or 24-bit samples, return nothing and go through SDL's
    // decoder.
    if (layout.formatTag == 1 && layout.bitsPerSample == 16) return SampleFormat::Int16;
    if (layout.formatTag == 3 && layout.bitsPerSample == 32) return SampleFormat::Float32;
    return std::nullopt;
}

struct PlainWav {
    WavLayout layout;
    SampleFormat format = SampleFormat::Int16;
    AudioClip::FileStamp stamp;
};

std::optional<PlainWav> ReadPlainWav(int fd)
{
    struct stat info {};
    // Size and stamp come from the open descriptor, so they describe the file whose chunks are
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) return std::nullopt;
    const std::optional<WavLayout> layout = ReadWavLayout(fd, static_cast<std::uint64_t>(info.st_size));
    if (!layout) return std::nullopt;
    const std::optional<SampleFormat> format = PlainFormat(*layout);
    if (!format) return std::nullopt;
    return PlainWav{*layout, *format, AudioClip::StampOf(info)};
}

} // namespace

// Returns nullptr when the samples are too few or too many to be left in the file; LoadWav then
// tries reading it whole. The caller sets the stamp.
std::shared_ptr<AudioClip> AudioClip::InFileClip(const std::string& path, SampleFormat format, int channels,
                                                 int frequencyHz, std::uint64_t offset, std::uint64_t byteCount)
{
    std::shared_ptr<AudioClip> clip(new AudioClip());
    // Format and channels must be set before FrameBytes, which is computed from them.
    clip->format = format;
    clip->channels = channels;
    const std::size_t frameBytes = clip->FrameBytes();
    // Drops a trailing partial frame: 1003 bytes of 16-bit stereo, at 4 bytes a frame, become
    // 1000.
    const std::uint64_t wholeFrames = byteCount / frameBytes * frameBytes;
    // Past what a converter takes in one piece, as a clip read whole is refused too.
    if (wholeFrames < InFileBytes || wholeFrames > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return nullptr;
    clip->name = std::filesystem::path(path).stem().string();
    clip->frequencyHz = frequencyHz;
    clip->inFile = true;
    clip->filePath = path;
    clip->fileOffset = offset;
    clip->fileByteCount = static_cast<std::size_t>(wholeFrames);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> interleaved,
                                                        int channels, int frequencyHz)
{
    // A channel count of zero would make the frame size zero, and FrameCount divides by it.
    GW_ASSERT(channels > 0 && frequencyHz > 0, "an AudioClip needs a positive channel count and frequency");
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::move(name);
    clip->format = SampleFormat::Int16;
    clip->channels = channels;
    clip->frequencyHz = frequencyHz;
    clip->bytes = AsBytes(interleaved);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved,
                                                        int channels, int frequencyHz)
{
    GW_ASSERT(channels > 0 && frequencyHz > 0, "an AudioClip needs a positive channel count and frequency");
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::move(name);
    clip->format = SampleFormat::Float32;
    clip->channels = channels;
    clip->frequencyHz = frequencyHz;
    clip->bytes = AsBytes(interleaved);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error)
{
    RegularFileResult refusal;
    // If the open fails, the whole-file read below meets the problem again and reports it.
    if (const int fd = OpenRegularFile(path, refusal); fd >= 0) {
        const std::optional<PlainWav> wav = ReadPlainWav(fd);
        ::close(fd);
        if (wav) {
            const WavLayout& l = wav->layout;
            if (auto kept = InFileClip(path, wav->format, l.channels, l.frequencyHz, l.dataOffset, l.dataBytes)) {
                // The clip keeps the path rather than the descriptor, which is already closed; the
                // stamp records which state of the file the offset belongs to.
                kept->fileStamp = wav->stamp;
                return kept;
            }
        }
    }
    // The limit is int's maximum because SDL_RWFromConstMem takes its size as an int.
    const RegularFileResult bytes = ReadRegularFile(path, static_cast<std::size_t>(std::numeric_limits<int>::max()));
    if (bytes.status == RegularFileStatus::NotRegular) {
        error = path + ": not a regular file";
        return nullptr;
    }
    if (bytes.status != RegularFileStatus::Read) {
        error = path + ": no such file, or it cannot be read";
        return nullptr;
    }
    // SDL reads straight from this memory without copying it, so `bytes` must outlive the load
    // below.
    SDL_RWops* file = SDL_RWFromConstMem(bytes.bytes.data(), static_cast<int>(bytes.bytes.size()));
    if (!file) {
        error = path + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close `file` whether or not the load succeeds, so no path here closes it.
    if (!SDL_LoadWAV_RW(file, 1, &wav, &data, &length)) {
        error = path + ": not a readable WAV file (" + SDL_GetError() + ")";
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::filesystem::path(path).stem().string();
    clip->channels = wav.channels;
    clip->frequencyHz = wav.freq;
    bool ok = true;
    // Both formats compared here are in the host's byte order, so the bytes are copied unchanged;
    // the same widths in the other order take the conversion branch.
    if (wav.format == AUDIO_S16SYS) {
        clip->format = SampleFormat::Int16;
        clip->bytes.assign(data, data + length);
    } else if (wav.format == AUDIO_F32SYS) {
        clip->format = SampleFormat::Float32;
        clip->bytes.assign(data, data + length);
    } else {
        clip->format = SampleFormat::Float32;
        ok = ConvertToFloat(wav, data, length, clip->bytes);
    }
    // By now the samples are copied or converted, so the buffer can go before the check that may
    // return.
    SDL_FreeWAV(data);
    // The channel test must come before the division by the frame size below.
    if (!ok || clip->channels <= 0 || clip->frequencyHz <= 0) {
        error = path + ": WAV sample format could not be converted (" + SDL_GetError() + ")";
        return nullptr;
    }
    // A trailing partial frame would make the length a fraction of a sample off; drop it.
    const std::size_t frameBytes = clip->FrameBytes();
    clip->bytes.resize(clip->bytes.size() / frameBytes * frameBytes);
    return clip;
}

// Combines the size with the modification time in nanoseconds: 2 s and 5 ns give 2000000005. The
// seconds are widened to 64 bits before the multiplication.
AudioClip::FileStamp AudioClip::StampOf(const struct stat& info)
{
    return {static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// A frame is one sample for each channel: 16-bit stereo takes 2 * 2 = 4 bytes.
std::size_t AudioClip::FrameBytes() const { return SampleBytes(format) * static_cast<std::size_t>(channels); }

// Needs a positive channel count; bytes short of a whole frame are not counted.
std::size_t AudioClip::FrameCount() const { return ByteCount() / FrameBytes(); }

} // namespace gw
