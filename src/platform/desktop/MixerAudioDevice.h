#pragma once
// Sound through SDL2_mixer. Opening tries the system's audio driver first and, when that fails
// (no sound card), SDL's dummy driver, which plays in real time into nothing; IsOpen() is false
// when neither works, and then every Play returns 0. Each outcome other than the first is noted
// once in the debug log; none is an error.
//
// The device owns SDL's audio subsystem: it initialises it and quits it again, so nothing else
// should initialise SDL audio. Mixer channels are allocated as needed, up to MaxChannels playing
// at once; a sound that finds all of them busy is dropped.
//
// A short clip is converted to the card's format once, on its first play, and the copy is kept
// while the clip lives: effects play often and many at once. A long one (music, or any clip kept
// in its file) is converted as it plays instead (ClipStream), on a channel playing a short
// silence that the stream writes over, so the mixer's volume, pause and halt work on it as on any
// sound; but only where the card's rate is a whole multiple of the clip's, since at other ratios
// the converter would not give the same samples piece by piece (a clip kept in its file is then
// read whole and converted ahead after all).

#include "platform/desktop/DesktopOnly.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;

namespace gw {

class ClipStream;

class MixerAudioDevice final : public AudioDevice {
public:
    static constexpr int InitialChannels = 16;
    static constexpr int MaxChannels = 256;
    // Clips that would take at least this much converted are streamed.
    static constexpr std::size_t StreamedBytes = std::size_t{1} << 20;

    MixerAudioDevice();
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    bool IsOpen() const { return open; }
    bool UsesDummyDriver() const { return dummyDriver; }

    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    std::size_t VoiceCount() const override;
    bool IsAudible() const override { return open && !dummyDriver; }
    void PauseAll() override;
    void ResumeAll() override;
    // Lets go of the streams of clips that have played to their end.
    void BeforeUpdate(float deltaSeconds) override;

private:
    // A clip converted to the device's format. Keyed by the clip's address; `clip` tells whether
    // that clip is still the one living there.
    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        std::vector<std::uint8_t> pcm;      // owned here; the chunk only points at it
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    void FreeStaleChunks();
    bool Streams(const AudioClip& clip) const;
    Mix_Chunk* SilenceChunk();
    void HaltFinishedStreams();
    bool StreamEnded(int channel) const;
    int FreeChannel();
    // The mixer channel of a voice that still owns it, else -1.
    int ChannelOf(VoiceId voice) const;

    bool open = false;
    bool dummyDriver = false;
    int frequencyHz = 0;
    std::uint16_t format = 0;
    int outputChannels = 0;
    std::unordered_map<const AudioClip*, Converted> converted;
    std::vector<std::uint32_t> channelSerial;   // per mixer channel: serial of the voice started on it last
    std::uint32_t nextSerial = 1;
    bool reportedFull = false;
    std::vector<int> heldChannels;   // paused by PauseAll, to resume by ResumeAll
    // Per mixer channel: the stream feeding it, or null. Freed only once its channel has been
    // halted, which is when the mixer drops the effect that reads it.
    std::vector<std::unique_ptr<ClipStream>> streams;
    std::vector<std::uint8_t> silencePcm;
    Mix_Chunk* silence = nullptr;
};

// The game's device: SDL2_mixer on the sound card, or on SDL's dummy driver when there is no sound
// card; when neither opens, a SilentAudioDevice, with one line in the debug log. Never fails.
std::unique_ptr<AudioDevice> OpenAudioDevice();

} // namespace gw
