#pragma once
// Plays nothing; keeps each voice playing for exactly its clip's length of frame time, so the
// headless runner and tests see sounds end when they would have ended. Paused voices do not age;
// loops never end. Time moves in BeforeUpdate (before behaviours' Update), so a sound started in a
// frame's Update starts ageing in the next frame.

#include <unordered_map>

#include "platform/audio/AudioDevice.h"

namespace gw {

class SilentAudioDevice final : public AudioDevice {
public:
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId, float) override {}
    bool IsPlaying(VoiceId voice) const override;
    std::size_t VoiceCount() const override { return voices.size(); }
    bool IsAudible() const override { return false; }

    void BeforeUpdate(float deltaSeconds) override { Advance(deltaSeconds); }
    // Ages every unpaused voice; voices that reach their length end.
    void Advance(double seconds);
    // Voices of `clip` now playing, whichever source started them (tests ask it).
    int PlayingCount(const AudioClip* clip) const;

private:
    struct Voice {
        const AudioClip* clip;   // identity only: never read through
        double lengthSeconds;
        double elapsedSeconds = 0;
        bool loop;
        bool paused = false;
    };
    std::unordered_map<VoiceId, Voice> voices;
    VoiceId nextVoice = 1;
};

} // namespace gw
