/*
 * Plays one named state at a time. AddState, Play and activation go through Enter, which sets the
 * state and its time and binds the clip; the AnimationSystem then calls Advance and WritePose.
 * Time is kept unwrapped for loops and is wrapped only when a pose is sampled.
 */
#include "platform/animation/Animator.h"

#include <algorithm>

#include "platform/core/Assert.h"

namespace gw {

// The copy shares the clips but has no current state until it becomes active or Play is called.
Animator::Animator(const Animator& other) : AnimationPlayer(other), states(other.states) {}

void Animator::AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip)
{
    GW_ASSERT(clip, "AddState with a null clip; load the clip first");
    GW_ASSERT(IndexOf(stateName) < 0, "AddState with a name this animator already holds; names must be unique");
    states.push_back({std::move(stateName), std::move(clip)});
    // The first state added to an already active animator starts here, since OnBecameActive found
    // no states to enter.
    if (current < 0 && IsActiveAndEnabled()) Enter(0, 0);
}

int Animator::IndexOf(const std::string& stateName) const
{
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

void Animator::Enter(int index, double seconds)
{
    current = index;
    timeSeconds = seconds;
    // Binds even when the clip is unchanged, so that a restart finds parts added since.
    Bind(*states[static_cast<std::size_t>(index)].clip);
}

bool Animator::Play(const std::string& stateName, float normalizedTime)
{
    const int index = IndexOf(stateName);
    if (index < 0) return false;
    const AnimationClip& clip = *states[static_cast<std::size_t>(index)].clip;
    // On a 2 s clip, 0.5 starts at 1 s and a negative value at 0. 1.5 starts at 3 s in a loop but
    // is held at 2 s in a Once clip.
    double seconds = std::max(0.0f, normalizedTime) * double{clip.length};
    if (!clip.IsLooping()) seconds = std::min(seconds, double{clip.length});
    Enter(index, seconds);
    // Tells the next OnBecameActive to keep this state and time instead of entering the default
    // state.
    playedWhileInactive = !IsActiveAndEnabled();
    return true;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const
{
    GW_ASSERT(layer == 0, "an Animator has only layer 0");
    if (current < 0) return {};
    const AnimationClip& clip = *states[static_cast<std::size_t>(current)].clip;
    return {states[static_cast<std::size_t>(current)].name, NormalizedTime(), clip.length, clip.IsLooping()};
}

float Animator::NormalizedTime() const
{
    if (current < 0) return 0;
    const float length = states[static_cast<std::size_t>(current)].clip->length;
    return length > 0 ? static_cast<float>(timeSeconds / length) : 1.0f;
}

std::string Animator::CurrentStateName() const
{
    return current >= 0 ? states[static_cast<std::size_t>(current)].name : std::string();
}

void Animator::OnBecameActive()
{
    AnimationPlayer::OnBecameActive();
    if (!playedWhileInactive && !states.empty()) Enter(0, 0);
    // The flag serves one activation; the next one without a new Play starts the default state
    // again.
    playedWhileInactive = false;
}

void Animator::Advance(float deltaSeconds)
{
    if (current < 0) return;
    const AnimationClip& clip = *states[static_cast<std::size_t>(current)].clip;
    timeSeconds += deltaSeconds;
    // Holding the time at exactly the length is what makes the normalised time end at exactly 1.
    if (!clip.IsLooping()) timeSeconds = std::min(timeSeconds, double{clip.length});
}

void Animator::WritePose()
{
    if (current >= 0) ApplyPose(*states[static_cast<std::size_t>(current)].clip, timeSeconds);
}

} // namespace gw
