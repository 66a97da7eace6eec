#include "platform/desktop/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Log.h"

namespace gw {

namespace {

constexpr int MixFrequencyHz = 44100;
constexpr int MixChunkFrames = 1024;   // about 23 ms of latency at 44.1 kHz

bool OpenMixer()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(MixFrequencyHz, AUDIO_S16SYS, 2, MixChunkFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// VoiceId: the serial of the start in the high half, the mixer channel in the low half.
VoiceId MakeVoice(std::uint32_t serial, int channel)
{
    return (VoiceId{serial} << 32) | static_cast<std::uint32_t>(channel);
}

int MixVolume(float volume)
{
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

} // namespace

MixerAudioDevice::MixerAudioDevice()
{
    if (!OpenMixer()) {
        const std::string reason = SDL_GetError();
        // Override, so that an SDL_AUDIODRIVER in the environment does not win over the fallback.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!OpenMixer()) {
            Log::Debug("AUDIO: no audio device (%s; dummy driver: %s), running silent", reason.c_str(), SDL_GetError());
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            return;
        }
        dummyDriver = true;
        Log::Debug("AUDIO: no sound card (%s), playing on SDL's dummy driver", reason.c_str());
    }
    open = true;
    Mix_QuerySpec(&frequencyHz, &format, &outputChannels);
    channelSerial.assign(static_cast<std::size_t>(Mix_AllocateChannels(InitialChannels)), 0);
}

MixerAudioDevice::~MixerAudioDevice()
{
    if (!open) return;
    Mix_HaltChannel(-1);
    for (auto& entry : converted) Mix_FreeChunk(entry.second.chunk);
    converted.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (dummyDriver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

Mix_Chunk* MixerAudioDevice::ChunkFor(const std::shared_ptr<const AudioClip>& clip)
{
    if (auto it = converted.find(clip.get()); it != converted.end()) {
        if (!it->second.clip.expired()) return it->second.chunk;
    }
    FreeStaleChunks();

    const SDL_AudioFormat source = clip->Format() == SampleFormat::Int16 ? AUDIO_S16SYS : AUDIO_F32SYS;
    SDL_AudioStream* stream = SDL_NewAudioStream(source, static_cast<Uint8>(clip->Channels()), clip->FrequencyHz(),
                                                 format, static_cast<Uint8>(outputChannels), frequencyHz);
    if (!stream) {
        Log::Debug("AUDIO: cannot convert clip '%s' (%s)", clip->Name().c_str(), SDL_GetError());
        return nullptr;
    }
    Converted entry;
    entry.clip = clip;
    bool ok = SDL_AudioStreamPut(stream, clip->Bytes(), static_cast<int>(clip->ByteCount())) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        entry.pcm.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        ok = SDL_AudioStreamGet(stream, entry.pcm.data(), static_cast<int>(entry.pcm.size())) ==
             static_cast<int>(entry.pcm.size());
    }
    SDL_FreeAudioStream(stream);
    if (ok && !entry.pcm.empty()) entry.chunk = Mix_QuickLoad_RAW(entry.pcm.data(), static_cast<Uint32>(entry.pcm.size()));
    if (!entry.chunk) {
        Log::Debug("AUDIO: cannot convert clip '%s' (%s)", clip->Name().c_str(), SDL_GetError());
        return nullptr;
    }
    // The map's nodes never move, so the chunk's pointer into `pcm` stays valid.
    return converted.insert_or_assign(clip.get(), std::move(entry)).first->second.chunk;
}

void MixerAudioDevice::FreeStaleChunks()
{
    // Freeing a chunk halts any channel still playing it; its clip is gone, so nobody listens.
    std::erase_if(converted, [](auto& entry) {
        if (!entry.second.clip.expired()) return false;
        Mix_FreeChunk(entry.second.chunk);
        return true;
    });
}

int MixerAudioDevice::FreeChannel()
{
    for (std::size_t channel = 0; channel < channelSerial.size(); ++channel) {
        if (!Mix_Playing(static_cast<int>(channel))) return static_cast<int>(channel);
    }
    const int allocated = static_cast<int>(channelSerial.size());
    if (allocated >= MaxChannels) return -1;
    channelSerial.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::min(allocated * 2, MaxChannels))), 0);
    return static_cast<int>(channelSerial.size()) > allocated ? allocated : -1;
}

VoiceId MixerAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume)
{
    if (!open || !clip || clip->FrameCount() == 0) return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    const int channel = FreeChannel();
    if (channel < 0) {
        if (!reportedFull) Log::Debug("AUDIO: all %d channels busy, sounds are being dropped", MaxChannels);
        reportedFull = true;
        return 0;
    }
    // Volume first: the channel may start mixing as soon as it plays.
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
    const std::uint32_t serial = nextSerial++;
    channelSerial[static_cast<std::size_t>(channel)] = serial;
    return MakeVoice(serial, channel);
}

int MixerAudioDevice::ChannelOf(VoiceId voice) const
{
    const auto channel = static_cast<std::size_t>(voice & 0xffffffffu);
    const auto serial = static_cast<std::uint32_t>(voice >> 32);
    if (!open || serial == 0 || channel >= channelSerial.size() || channelSerial[channel] != serial) return -1;
    return static_cast<int>(channel);
}

void MixerAudioDevice::Stop(VoiceId voice)
{
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
}

void MixerAudioDevice::Pause(VoiceId voice)
{
    if (const int channel = ChannelOf(voice); channel >= 0 && Mix_Playing(channel)) Mix_Pause(channel);
}

void MixerAudioDevice::Resume(VoiceId voice)
{
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Resume(channel);
}

void MixerAudioDevice::PauseAll()
{
    if (!open) return;
    for (int channel = 0; channel < static_cast<int>(channelSerial.size()); ++channel) {
        if (!Mix_Playing(channel) || Mix_Paused(channel)) continue;
        Mix_Pause(channel);
        heldChannels.push_back(channel);
    }
}

void MixerAudioDevice::ResumeAll()
{
    for (const int channel : heldChannels) Mix_Resume(channel);
    heldChannels.clear();
}

void MixerAudioDevice::SetVolume(VoiceId voice, float volume)
{
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

bool MixerAudioDevice::IsPlaying(VoiceId voice) const
{
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) && !Mix_Paused(channel);
}

std::size_t MixerAudioDevice::VoiceCount() const
{
    return open ? static_cast<std::size_t>(Mix_Playing(-1)) : 0;
}

std::unique_ptr<AudioDevice> OpenAudioDevice()
{
    auto mixer = std::make_unique<MixerAudioDevice>();
    if (mixer->IsOpen()) return mixer;
    return std::make_unique<SilentAudioDevice>();
}

} // namespace gw
