/*
 * Connects a clip's tracks to Transforms and writes sampled poses onto them. Becoming active joins
 * the scene's AnimationSystem, whose frame slots then drive the subclass; becoming inactive leaves
 * it.
 */
#include "platform/animation/AnimationPlayer.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace gw {

void AnimationPlayer::Bind(const AnimationClip& clip)
{
    boundClip = &clip;
    targets.clear();
    targets.reserve(clip.tracks.size());
    for (const NodeTrack& track : clip.tracks) {
        // A path that finds nothing still gets an empty entry, so targets[i] always belongs to
        // clip.tracks[i].
        GameObject* target = track.path.empty() ? &gameObject() : gameObject().FindChild(track.path);
        targets.emplace_back(target ? &target->transform() : nullptr);
    }
}

void AnimationPlayer::ApplyPose(const AnimationClip& clip, double secondsSinceStart)
{
    // Clips are compared by address; the same clip keeps its targets until Bind is called again.
    if (boundClip != &clip) Bind(clip);
    const float localTime = clip.LocalTime(secondsSinceStart);
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        Transform* target = targets[i].Get();
        if (!target) continue;
        const NodePose pose = clip.SampleTrack(i, localTime);
        if (pose.hasPosition) target->SetLocalPosition(pose.position);
        if (pose.hasRotation) target->SetLocalRotation(pose.rotation);
        if (pose.hasScale) target->SetLocalScale(pose.scale);
    }
}

void AnimationPlayer::SetPoseSeen(bool seen)
{
    const bool was = poseSeen;
    poseSeen = seen;
    // Only a change from unseen to seen writes, and only for a member of a system that writes
    // poses.
    if (seen && !was && system && system->writePoses) WritePose();
}

void AnimationPlayer::OnBecameActive()
{
    // Without the service, system stays null and time does not advance.
    if (AnimationSystem* found = scene().services.Get<AnimationSystem>()) found->Join(*this);
}

void AnimationPlayer::OnBecameInactive()
{
    if (system) system->Leave(*this);
}

} // namespace gw
