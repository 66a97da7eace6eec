#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <limits>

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
    if (!bytes.empty()) std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// Converts SDL's decoded buffer to float with SDL's own converter; false when SDL cannot.
bool ConvertToFloat(const SDL_AudioSpec& wav, const Uint8* data, Uint32 length, std::vector<std::uint8_t>& out)
{
    SDL_AudioStream* stream =
        SDL_NewAudioStream(wav.format, wav.channels, static_cast<int>(wav.freq), AUDIO_F32SYS, wav.channels,
                           static_cast<int>(wav.freq));
    if (!stream) return false;
    bool ok = SDL_AudioStreamPut(stream, data, static_cast<int>(length)) == 0 && SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        ok = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size())) == static_cast<int>(out.size());
    }
    SDL_FreeAudioStream(stream);
    return ok;
}

} // namespace

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> interleaved,
                                                        int channels, int frequencyHz)
{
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
    const RegularFileResult bytes = ReadRegularFile(path, static_cast<std::size_t>(std::numeric_limits<int>::max()));
    if (bytes.status == RegularFileStatus::NotRegular) {
        error = path + ": not a regular file";
        return nullptr;
    }
    if (bytes.status != RegularFileStatus::Read) {
        error = path + ": no such file, or it cannot be read";
        return nullptr;
    }
    SDL_RWops* file = SDL_RWFromConstMem(bytes.bytes.data(), static_cast<int>(bytes.bytes.size()));
    if (!file) {
        error = path + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(file, 1, &wav, &data, &length)) {
        error = path + ": not a readable WAV file (" + SDL_GetError() + ")";
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::filesystem::path(path).stem().string();
    clip->channels = wav.channels;
    clip->frequencyHz = wav.freq;
    bool ok = true;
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
    SDL_FreeWAV(data);
    if (!ok || clip->channels <= 0 || clip->frequencyHz <= 0) {
        error = path + ": WAV sample format could not be converted (" + SDL_GetError() + ")";
        return nullptr;
    }
    // A trailing partial frame would make the length a fraction of a sample off; drop it.
    const std::size_t frameBytes = SampleBytes(clip->format) * static_cast<std::size_t>(clip->channels);
    clip->bytes.resize(clip->bytes.size() / frameBytes * frameBytes);
    return clip;
}

std::size_t AudioClip::FrameCount() const
{
    return bytes.size() / (SampleBytes(format) * static_cast<std::size_t>(channels));
}

} // namespace gw
