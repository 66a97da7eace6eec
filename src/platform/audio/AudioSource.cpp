/*
 * Turns play requests into voices on the scene's device, which is looked up on each call. The clip
 * has one voice id and one-shots have a list: Stop and volume changes reach both, pausing only the
 * first. Activation may start the clip, and deactivation goes through Stop, which forgets every
 * id.
 */
#include "platform/audio/AudioSource.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace gw {

// The voice ids stay behind, so a copy cannot stop or pause the original's sounds.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), loop(other.loop), playOnAwake(other.playOnAwake), group(other.group),
      volume(other.volume)
{
}

AudioDevice* AudioSource::Device() const
{
    return scene().services.Get<AudioDevice>();
}

float AudioSource::MixedVolume() const
{
    const AudioMix* mix = scene().services.Get<AudioMix>();
    return mix ? volume * mix->Gain(group) : volume;
}

void AudioSource::Play()
{
    AudioDevice* device = Device();
    if (!device || !IsActiveAndEnabled()) return;
    // Stopped before the id is overwritten; after that this source could no longer reach the old
    // voice.
    if (voice) device->Stop(voice);
    paused = false;
    voice = clip ? device->Play(clip, loop, MixedVolume()) : 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& sound)
{
    AudioDevice* device = Device();
    if (!device || !sound || !IsActiveAndEnabled()) return;
    // Without this pruning the list would grow with every shot until Stop.
    std::erase_if(oneShots, [device](VoiceId v) { return !device->IsPlaying(v); });
    if (const VoiceId started = device->Play(sound, false, MixedVolume())) oneShots.push_back(started);
}

void AudioSource::Stop()
{
    AudioDevice* device = Device();
    if (device && voice) device->Stop(voice);
    if (device) {
        for (const VoiceId v : oneShots) device->Stop(v);
    }
    oneShots.clear();
    voice = 0;
    paused = false;
}

void AudioSource::Pause()
{
    AudioDevice* device = Device();
    // A voice that has already ended must not be marked as paused.
    if (!device || !voice || !device->IsPlaying(voice)) return;
    device->Pause(voice);
    paused = true;
}

void AudioSource::UnPause()
{
    AudioDevice* device = Device();
    if (!device || !voice || !paused) return;
    device->Resume(voice);
    paused = false;
}

bool AudioSource::IsPlaying() const
{
    const AudioDevice* device = Device();
    return device && voice && device->IsPlaying(voice);
}

void AudioSource::SetVolume(float value)
{
    volume = value < 0 ? 0 : (value > 1 ? 1 : value);
    AudioDevice* device = Device();
    // The new volume is already stored, so a later Play uses it even if there is no device now.
    if (!device) return;
    const float mixed = MixedVolume();
    if (voice) device->SetVolume(voice, mixed);
    for (const VoiceId v : oneShots) device->SetVolume(v, mixed);
}

void AudioSource::OnBecameActive()
{
    if (playOnAwake) Play();
}

void AudioSource::OnBecameInactive()
{
    Stop();
}

} // namespace gw
