/*
 * Keeps one gain per group and has a scene's sources pick up changes.
 */
#include "platform/audio/AudioMix.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"

namespace gw {

void AudioMix::SetGain(AudioGroup group, float gain)
{
    gains[Index(group)] = std::clamp(gain, 0.0f, 1.0f);
}

void AudioMix::Apply(Scene& scene) const
{
    // Setting a source's unchanged volume makes it recompute the mix for its running voices.
    for (AudioSource* source : scene.FindObjectsOfType<AudioSource>(true)) source->SetVolume(source->Volume());
}

} // namespace gw
