#include "platform/animation/Animation.h"

#include "platform/core/Assert.h"

namespace gw {

Animation::Animation(const Animation& other)
    : AnimationPlayer(other), playAutomatically(other.playAutomatically), clips(other.clips)
{
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip)
{
    GW_ASSERT(clip, "AddClip with a null clip; load the clip first");
    GW_ASSERT(IndexOf(clip->name) < 0, "AddClip with a name this player already holds; names must be unique");
    clips.push_back(std::move(clip));
}

const AnimationClip* Animation::GetClip(const std::string& name) const
{
    const int index = IndexOf(name);
    return index < 0 ? nullptr : clips[static_cast<std::size_t>(index)].get();
}

int Animation::IndexOf(const std::string& name) const
{
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i]->name == name) return static_cast<int>(i);
    }
    return -1;
}

bool Animation::Play(const std::string& name)
{
    // Units ask for the clip they already play on most ticks; names are unique, so the search
    // would end where it starts.
    if (current >= 0 && clips[static_cast<std::size_t>(current)]->name == name) return true;
    const int index = IndexOf(name);
    if (index < 0) return false;
    if (index == current) return true;
    current = index;
    timeSeconds = 0;
    finished = -1;
    Bind(*clips[static_cast<std::size_t>(index)]);
    return true;
}

void Animation::Stop()
{
    current = -1;
    timeSeconds = 0;
    finished = -1;
}

bool Animation::IsPlaying(const std::string& name) const
{
    return current >= 0 && clips[static_cast<std::size_t>(current)]->name == name;
}

std::string Animation::CurrentClipName() const
{
    return current >= 0 ? clips[static_cast<std::size_t>(current)]->name : std::string();
}

double Animation::Time(const std::string& name) const
{
    return IsPlaying(name) ? timeSeconds : 0.0;
}

void Animation::OnBecameActive()
{
    AnimationPlayer::OnBecameActive();
    if (playAutomatically && current < 0 && !clips.empty()) Play(clips.front()->name);
}

void Animation::Advance(float deltaSeconds)
{
    // An ended clip's last pose waits for the first frame that shows it.
    if (PoseSeen()) finished = -1;
    if (current < 0) return;
    timeSeconds += deltaSeconds;
    const AnimationClip& clip = *clips[static_cast<std::size_t>(current)];
    if (!clip.IsLooping() && timeSeconds >= clip.length) {
        finished = current;
        current = -1;
        timeSeconds = 0;
    }
}

void Animation::WritePose()
{
    if (current >= 0) {
        ApplyPose(*clips[static_cast<std::size_t>(current)], timeSeconds);
    } else if (finished >= 0) {
        const AnimationClip& clip = *clips[static_cast<std::size_t>(finished)];
        ApplyPose(clip, clip.length);
    }
    finished = -1;
}

} // namespace gw
