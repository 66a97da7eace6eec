/*
 * Plays clips on mixer channels and hands out voice ids that go dead once their channel is reused.
 * Play takes one of two paths: a chunk converted in full and cached, or a looping silence chunk
 * that a ClipStream overwrites through a channel effect. channelSerial and streams run parallel,
 * one entry per mixer channel, and grow together in FreeChannel. The looping silence never ends by
 * itself, so HaltFinishedStreams must halt the channel of a finished stream; until it does,
 * IsPlaying and VoiceCount already treat that voice as ended.
 */
#include "platform/desktop/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/audio/AudioClipReader.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/desktop/ClipStream.h"

namespace gw {

namespace {

constexpr int MixFrequencyHz = 44100;
constexpr int MixChunkFrames = 1024;   // about 23 ms of latency at 44.1 kHz

// Leaves nothing initialised when it fails. SDL picks its driver when the subsystem starts, so the
// constructor can change the hint and simply call this again.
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
    // Serial 3 on channel 5 gives 0x0000000300000005. Serials start at 1, so a voice on channel 0
    // still differs from 0, the value for no voice.
    return (VoiceId{serial} << 32) | static_cast<std::uint32_t>(channel);
}

int MixVolume(float volume)
{
    // Adding 0.5 rounds to the nearest step of the mixer's 0 to 128 range: 0.3 becomes 38.9 and is
    // cut to 38, and anything above 1 stays at 128.
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// The mixer's effect on a streamed clip's channel: the stream writes over the silence it plays.
void FillFromStream(int /*channel*/, void* samples, int byteCount, void* stream)
{
    // The mixer calls this on SDL's audio thread, so the stream must stay alive until its channel
    // has been halted.
    static_cast<ClipStream*>(stream)->Fill(static_cast<std::uint8_t*>(samples), static_cast<std::size_t>(byteCount));
}

// One mixer call's worth: the silence loops under the stream, so its length only sets how often
// the mixer starts it over.
constexpr std::size_t SilenceFrames = 4096;

} // namespace

MixerAudioDevice::MixerAudioDevice()
{
    if (!OpenMixer()) {
        // Copied now, because the second attempt may replace SDL's error text before it is logged.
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
    // The card may have been opened with another rate or channel count than was asked for, so
    // every conversion uses these values and not the constants above.
    Mix_QuerySpec(&frequencyHz, &format, &outputChannels);
    // Serial 0 marks a channel no voice has started on; ChannelOf rejects it.
    channelSerial.assign(static_cast<std::size_t>(Mix_AllocateChannels(InitialChannels)), 0);
    streams.resize(channelSerial.size());
}

MixerAudioDevice::~MixerAudioDevice()
{
    if (!open) return;
    // Halting comes first: it drops the effects that read the streams and stops the channels that
    // read the chunks, so both can then be freed. The chunks must go before the mixer closes.
    Mix_HaltChannel(-1);
    streams.clear();
    if (silence) Mix_FreeChunk(silence);
    for (auto& entry : converted) Mix_FreeChunk(entry.second.chunk);
    converted.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (dummyDriver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

Mix_Chunk* MixerAudioDevice::ChunkFor(const std::shared_ptr<const AudioClip>& clip)
{
    // A new clip can be allocated at the address of one that died. The expired weak pointer gives
    // that away, and the clip is then converted afresh.
    if (auto it = converted.find(clip.get()); it != converted.end()) {
        if (!it->second.clip.expired()) return it->second.chunk;
    }
    // This also removes a dead entry under this clip's own address, so the insert at the end never
    // overwrites an entry whose chunk is still to be freed.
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
    // A clip kept in its file that cannot be streamed at this card's rate is read whole for it.
    std::vector<std::uint8_t> fromFile;
    if (clip->InFile()) {
        std::string error;
        AudioClipReader reader(clip, error);
        fromFile.resize(clip->ByteCount());
        // Cut to what was really read: after a short read the part that arrived is still played,
        // while an empty one fails the size check below.
        fromFile.resize(reader.Read(fromFile.data(), fromFile.size()));
        if (!reader.Ok()) Log::Debug("AUDIO: cannot read clip '%s' (%s)", clip->Name().c_str(), error.c_str());
    }
    const std::uint8_t* samples = clip->InFile() ? fromFile.data() : clip->Bytes();
    const std::size_t sampleBytes = clip->InFile() ? fromFile.size() : clip->ByteCount();
    // The flush releases samples the converter holds back while waiting for more input; without it
    // the end of the clip would be missing.
    bool ok = sampleBytes > 0 && SDL_AudioStreamPut(stream, samples, static_cast<int>(sampleBytes)) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        entry.pcm.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        ok = SDL_AudioStreamGet(stream, entry.pcm.data(), static_cast<int>(entry.pcm.size())) ==
             static_cast<int>(entry.pcm.size());
    }
    SDL_FreeAudioStream(stream);
    // The chunk borrows the buffer of `pcm`. Moving the entry into the map hands over that same
    // buffer, so the pointer survives the move.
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

bool MixerAudioDevice::Streams(const AudioClip& clip) const
{
    // Checked first, because it rules out streaming even for a clip kept in its file; ChunkFor
    // then reads that one whole.
    if (!ClipStream::SupportsRates(clip.FrequencyHz(), frequencyHz)) return false;
    if (clip.InFile()) return true;
    const double seconds = clip.LengthSeconds();
    const double outputFrameBytes = static_cast<double>(SDL_AUDIO_BITSIZE(format) / 8 * outputChannels);
    // The size is reckoned after conversion. At 44100 Hz, 16-bit stereo, a second takes 176400
    // bytes, so clips of about 5.95 seconds and longer are streamed.
    return seconds * frequencyHz * outputFrameBytes >= static_cast<double>(StreamedBytes);
}

Mix_Chunk* MixerAudioDevice::SilenceChunk()
{
    if (silence) return silence;
    const std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8 * outputChannels);
    // Unsigned 8-bit samples rest at 0x80, where a zero would be full deflection. One buffer
    // serves every streamed channel, since the effect writes to the mixer's buffer and not to the
    // chunk.
    silencePcm.assign(SilenceFrames * frameBytes, format == AUDIO_U8 ? 0x80 : 0);
    silence = Mix_QuickLoad_RAW(silencePcm.data(), static_cast<Uint32>(silencePcm.size()));
    return silence;
}

bool MixerAudioDevice::StreamEnded(int channel) const
{
    const auto c = static_cast<std::size_t>(channel);
    return c < streams.size() && streams[c] && streams[c]->Finished();
}

void MixerAudioDevice::HaltFinishedStreams()
{
    for (int channel = 0; channel < static_cast<int>(streams.size()); ++channel) {
        auto& stream = streams[static_cast<std::size_t>(channel)];
        if (!stream) continue;
        // Halt before the check below, so that a stream finished just now is freed in the same
        // pass. The check also frees streams whose channel stopped in some other way.
        if (stream->Finished()) Mix_HaltChannel(channel);
        if (!Mix_Playing(channel)) stream.reset();
    }
}

void MixerAudioDevice::BeforeUpdate(float /*deltaSeconds*/)
{
    if (open) HaltFinishedStreams();
}

// Returns a channel that is not playing, or -1 when all are taken. A paused channel still counts
// as playing to the mixer, so its voice is not replaced. When none is free the number doubles, 16
// to 32 and so on up to 256, and the first new channel is returned.
int MixerAudioDevice::FreeChannel()
{
    HaltFinishedStreams();
    for (std::size_t channel = 0; channel < channelSerial.size(); ++channel) {
        if (!Mix_Playing(static_cast<int>(channel))) return static_cast<int>(channel);
    }
    const int allocated = static_cast<int>(channelSerial.size());
    if (allocated >= MaxChannels) return -1;
    channelSerial.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::min(allocated * 2, MaxChannels))), 0);
    streams.resize(channelSerial.size());
    return static_cast<int>(channelSerial.size()) > allocated ? allocated : -1;
}

VoiceId MixerAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume)
{
    if (!open || !clip || clip->FrameCount() == 0) return 0;
    // A streamed clip needs no chunk of its own, only the shared silence.
    const bool streamed = Streams(*clip);
    Mix_Chunk* chunk = streamed ? SilenceChunk() : ChunkFor(clip);
    if (!chunk) return 0;
    const int channel = FreeChannel();
    if (channel < 0) {
        if (!reportedFull) Log::Debug("AUDIO: all %d channels busy, sounds are being dropped", MaxChannels);
        reportedFull = true;
        return 0;
    }
    std::unique_ptr<ClipStream> stream;
    if (streamed) {
        std::string error;
        stream = ClipStream::Open(clip, loop, OutputFormat{format, outputChannels, frequencyHz}, error);
        // Before it plays, so that its first mixing already comes from the clip.
        if (!stream || !Mix_RegisterEffect(channel, FillFromStream, nullptr, stream.get())) {
            Log::Debug("AUDIO: cannot stream clip '%s' (%s)", clip->Name().c_str(), stream ? SDL_GetError() : error.c_str());
            return 0;
        }
    }
    // Volume first: the channel may start mixing as soon as it plays.
    Mix_Volume(channel, MixVolume(volume));
    // The silence loops even for a clip that plays once; there the stream decides when the sound
    // is over.
    if (Mix_PlayChannel(channel, chunk, loop || streamed ? -1 : 0) < 0) {
        // The channel never started, so no halt will drop the effect, and `stream` is freed on
        // return.
        if (streamed) Mix_UnregisterAllEffects(channel);
        return 0;
    }
    // The channel was free, so a stream it had before has been halted and is no longer read.
    streams[static_cast<std::size_t>(channel)] = std::move(stream);
    const std::uint32_t serial = nextSerial++;
    channelSerial[static_cast<std::size_t>(channel)] = serial;
    return MakeVoice(serial, channel);
}

// A voice is matched by its serial, so an id kept after its channel was given to a newer sound
// finds nothing, and Stop or SetVolume cannot touch that newer sound.
int MixerAudioDevice::ChannelOf(VoiceId voice) const
{
    const auto channel = static_cast<std::size_t>(voice & 0xffffffffu);
    const auto serial = static_cast<std::uint32_t>(voice >> 32);
    if (!open || serial == 0 || channel >= channelSerial.size() || channelSerial[channel] != serial) return -1;
    return static_cast<int>(channel);
}

void MixerAudioDevice::Stop(VoiceId voice)
{
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
        // The halt above has dropped the effect, so the stream can be freed at once.
        streams[static_cast<std::size_t>(channel)].reset();
    }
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
        // Channels already paused are left out of the list, so ResumeAll does not wake a voice
        // that was paused on its own. A second PauseAll therefore adds nothing twice.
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
    return channel >= 0 && Mix_Playing(channel) && !Mix_Paused(channel) && !StreamEnded(channel);
}

std::size_t MixerAudioDevice::VoiceCount() const
{
    if (!open) return 0;
    std::size_t ended = 0;
    for (int channel = 0; channel < static_cast<int>(streams.size()); ++channel) {
        if (StreamEnded(channel) && Mix_Playing(channel)) ++ended;
    }
    // The mixer's count includes paused channels and those looping silence after their stream
    // ended; only the latter are taken off.
    return static_cast<std::size_t>(Mix_Playing(-1)) - ended;
}

std::unique_ptr<AudioDevice> OpenAudioDevice()
{
    auto mixer = std::make_unique<MixerAudioDevice>();
    if (mixer->IsOpen()) return mixer;
    return std::make_unique<SilentAudioDevice>();
}

} // namespace gw
