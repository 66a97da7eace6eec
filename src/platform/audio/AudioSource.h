#pragma once
// A point that plays one clip at a time through the scene's AudioDevice.
//
// Play always starts the clip from its beginning, cutting off what this source was playing, also
// when that was the same clip; Pause keeps the place and UnPause continues from it. IsPlaying is
// false while paused. A source that becomes inactive (its object deactivated or destroyed, or the
// component disabled) stops its sound; Play on an inactive source does nothing. Without an
// AudioDevice service a source never plays. The scene's AudioMix, when there is one, scales every
// sound by the gain of the source's group.

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMix.h"
#include "platform/core/Component.h"

namespace gw {

class AudioSource final : public Component {
public:
    AudioSource() = default;
    // A copy plays nothing; it takes the designer values only.
    AudioSource(const AudioSource& other);

    std::shared_ptr<const AudioClip> clip;   // may be empty: Play does nothing
    bool loop = false;                       // read by Play
    bool playOnAwake = false;                // plays each time the source becomes active
    AudioGroup group = AudioGroup::Effects;  // whose slider it follows

    void Play();
    // Plays `sound` once beside whatever this source plays, leaving `clip` as it is. Stop and
    // deactivation end it too; IsPlaying and Pause see the clip's sound only.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& sound);
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    // Paused by Pause and not yet resumed, stopped or ended.
    bool IsPaused() const { return paused; }

    float Volume() const { return volume; }
    // In [0, 1]; applies to the sound now playing too. The sound plays at this times its group's gain.
    void SetVolume(float value);

private:
    void OnBecameActive() override;
    void OnBecameInactive() override;
    AudioDevice* Device() const;
    float MixedVolume() const;

    float volume = 1;
    VoiceId voice = 0;     // the sound this source started last; may have ended since
    std::vector<VoiceId> oneShots;   // may have ended since; pruned when another starts
    bool paused = false;
};

} // namespace gw
