#pragma once
// A state player with one layer (layer 0): named states, each bound to a clip, one current state.
// No transitions or blending: Play switches at once.
//
// Normalised time is the current state's time divided by its clip's length. A Once state stops
// at its end, so its normalised time reaches exactly 1 and stays there; a Loop state keeps
// counting (1.5 means halfway through the second pass). A zero-length clip reads 1.
//
// Each time the component becomes active, the state chosen by a Play made while it was inactive
// starts from that Play's time; without such a Play, the first state added (the default state)
// starts from 0. So an object that is hidden when its animation ends and shown again later plays
// it again from the start. Time advances through the AnimationSystem, as for Animation.

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationPlayer.h"

namespace gw {

struct AnimatorStateInfo {
    std::string name;          // empty when the animator has no state
    float normalizedTime = 0;
    float lengthSeconds = 0;
    bool loop = false;
};

class Animator final : public AnimationPlayer {
public:
    Animator() = default;
    Animator(const Animator& other);

    // Names are unique (asserted); the clip is never null. The first state added is the default.
    void AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip);
    std::size_t StateCount() const { return states.size(); }
    bool HasState(const std::string& stateName) const { return IndexOf(stateName) >= 0; }

    // Makes the state current at `normalizedTime` (0: its start), also when it already is the
    // current one. False, changing nothing, when there is no such state.
    bool Play(const std::string& stateName, float normalizedTime = 0);

    // Layer 0 is the only layer (asserted).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // Of the current state; 0 when there is none.
    float NormalizedTime() const;
    // Empty when there is no state.
    std::string CurrentStateName() const;

private:
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
    };

    void OnBecameActive() override;
    void Advance(float deltaSeconds) override;
    void WritePose() override;
    int IndexOf(const std::string& stateName) const;
    void Enter(int index, double seconds);

    std::vector<State> states;
    int current = -1;
    double timeSeconds = 0;            // of the current state, not wrapped; held at the end of a Once clip
    bool playedWhileInactive = false;
};

} // namespace gw
