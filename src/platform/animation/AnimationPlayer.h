#pragma once
// Shared base of the two clip players, Animation and Animator: membership of the AnimationSystem
// and writing a clip's pose onto the Transforms below the player's object.
//
// A pose overwrites only the properties a clip animates; everything else about the parts (and the
// player's own object, unless a track has the empty path) stays as the game left it.

#include <cstddef>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace gw {

class AnimationSystem;

class AnimationPlayer : public Component {
public:
    // Whether anything shows the pose. A renderer that draws one stand-in for the whole figure
    // far away clears it; meanwhile time runs on as ever but no pose is written, and setting it
    // again writes the present pose at once, so the parts are drawn in it from that frame on.
    void SetPoseSeen(bool seen);
    bool PoseSeen() const { return poseSeen; }

protected:
    AnimationPlayer() = default;
    // Only the configuration of a subclass is copied; the bound targets belong to the original.
    AnimationPlayer(const AnimationPlayer& other) : Component(other) {}

    // Resolves the clip's track paths below this object. Called when a clip (re)starts, so parts
    // added or renamed since the last start are found; a path that names nothing is skipped.
    void Bind(const AnimationClip& clip);
    // Writes the clip's pose at `secondsSinceStart` (mapped through the clip's wrap mode) onto the
    // bound Transforms. Bind must have been called with the same clip.
    void ApplyPose(const AnimationClip& clip, double secondsSinceStart);

    // Subclasses that override these call them first.
    void OnBecameActive() override;
    void OnBecameInactive() override;

private:
    friend class AnimationSystem;
    // Frame slots, called only while active and enabled; see AnimationSystem for when.
    virtual void Advance(float deltaSeconds) = 0;
    virtual void WritePose() = 0;

    std::vector<Ref<Transform>> targets;   // one per track of the bound clip; empty Refs are skipped
    const AnimationClip* boundClip = nullptr;
    AnimationSystem* system = nullptr;     // the system this player joined, while it is a member
    bool poseSeen = true;
};

} // namespace gw
