#pragma once
// Moves every active clip player (Animation, Animator) of a scene through time, once per frame.
//
// When, in the engine's frame order:
//   BeforeUpdate  every player's time advances by the frame delta; a Once clip that reaches its
//                 end stops here, so in the Update that follows IsPlaying() is already false and
//                 Time() / normalised time read as of this frame
//   Update        behaviours play, stop and read clips
//   AfterUpdate   poses are written onto the Transforms, so the frame is drawn with whatever the
//                 Update just started, at the time it reads; not those of players whose pose
//                 nothing shows (AnimationPlayer::PoseSeen)
// A clip started during a frame's Update begins to advance in the next frame. One started during a
// FixedUpdate advances in the same frame's BeforeUpdate.
//
// Wiring: whoever builds the scene owns the system, sets it as the scene's service
// (`scene.services.Set<AnimationSystem>(&system)`) before creating animated objects, and adds it
// to the Engine. Players join and leave it as they become active or inactive. Without the service,
// players still accept Play calls but stay frozen.

#include <cstddef>
#include <vector>

#include "platform/core/Engine.h"

namespace gw {

class AnimationPlayer;

class AnimationSystem final : public FrameSystem {
public:
    AnimationSystem() = default;
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void BeforeUpdate(float deltaSeconds) override;
    void AfterUpdate(float deltaSeconds) override;

    std::size_t PlayerCount() const { return players.size(); }

    // Poses are for drawing: a front end that draws nothing (the headless runner) turns this off
    // and skips AfterUpdate's work. Clip times and playing states, which game code reads, advance
    // the same either way.
    bool writePoses = true;

private:
    friend class AnimationPlayer;
    void Join(AnimationPlayer& player);
    void Leave(AnimationPlayer& player);

    // Active players in the order they became active. Players leave in OnBecameInactive, which
    // also runs when they are destroyed, so none of these can dangle; the frame slots call no game
    // code, so the list does not change while it is walked.
    std::vector<AnimationPlayer*> players;
};

} // namespace gw
