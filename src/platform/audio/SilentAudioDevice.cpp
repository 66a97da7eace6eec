/*
 * Imitates playback with a table of voices: Play adds an entry holding the clip's length, Advance
 * ages it and removes it at its end, and an id not in the table reads as not playing. Ids count up
 * from 1, so an old id does not reach a newer voice.
 */
#include "platform/audio/SilentAudioDevice.h"

#include <iterator>

namespace gw {

VoiceId SilentAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float /*volume*/)
{
    if (!clip || clip->FrameCount() == 0) return 0;
    const VoiceId id = nextVoice++;
    voices.emplace(id, Voice{clip.get(), clip->LengthSeconds(), 0, loop});
    return id;
}

int SilentAudioDevice::PlayingCount(const AudioClip* clip) const
{
    int count = 0;
    for (const auto& [id, v] : voices) count += v.clip == clip && !v.paused ? 1 : 0;
    return count;
}

void SilentAudioDevice::Stop(VoiceId voice)
{
    voices.erase(voice);
}

void SilentAudioDevice::Pause(VoiceId voice)
{
    if (auto it = voices.find(voice); it != voices.end()) it->second.paused = true;
}

void SilentAudioDevice::Resume(VoiceId voice)
{
    if (auto it = voices.find(voice); it != voices.end()) it->second.paused = false;
}

bool SilentAudioDevice::IsPlaying(VoiceId voice) const
{
    const auto it = voices.find(voice);
    return it != voices.end() && !it->second.paused;
}

void SilentAudioDevice::Advance(double seconds)
{
    for (auto it = voices.begin(); it != voices.end();) {
        Voice& v = it->second;
        // A one-second clip advanced by 0.4 a tick reaches 0.4, 0.8, then 1.2, and ends on the
        // third.
        if (!v.paused && !v.loop) v.elapsedSeconds += seconds;
        const bool ended = !v.loop && v.elapsedSeconds >= v.lengthSeconds;
        // Erasing invalidates the current iterator, so the loop continues from the one erase
        // returns.
        it = ended ? voices.erase(it) : std::next(it);
    }
}

} // namespace gw
