#pragma once
// Where AudioSources send their sounds. Two implementations: MixerAudioDevice plays through
// SDL2_mixer; SilentAudioDevice plays nothing but keeps each voice "playing" for its clip's
// length, so game logic that waits for a sound to end behaves the same in tests and the headless
// runner. OpenAudioDevice picks one for the game.
//
// A device is also a frame system (bookkeeping that needs the frame's time); add it to the Engine
// as well as setting it as the scene's service: `scene.services.Set<AudioDevice>(device.get())`.
// Main thread only.

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

namespace gw {

// One sound started by Play; 0 is never a voice. A voice that ended reads as not playing, and
// stopping or pausing it is harmless.
using VoiceId = std::uint64_t;

class AudioDevice : public FrameSystem {
public:
    ~AudioDevice() override = default;

    // Starts the whole clip from its beginning; a loop repeats until stopped. `volume` in [0, 1].
    // 0 when nothing could start (an empty clip, or no free channel).
    virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // A paused voice keeps its place and reads as not playing until it is resumed.
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Started, not yet at its end (never, for a loop), not stopped and not paused.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Voices started and not yet ended or stopped, paused ones included.
    virtual std::size_t VoiceCount() const = 0;
    // False for a device that makes no sound.
    virtual bool IsAudible() const = 0;
    // Holds every voice that is playing where it is, as when the app goes to the background, and
    // lets go of exactly those again: a voice paused on its own before stays paused. A device
    // that plays nothing needs no more than not being ticked meanwhile (the silent one ages its
    // voices only when ticked).
    virtual void PauseAll() {}
    virtual void ResumeAll() {}
};

} // namespace gw
