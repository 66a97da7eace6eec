#pragma once
// The legacy clip player: a fixed, ordered list of clips on a unit's root object, one of which
// plays at a time.
//
// Play(name) stops whatever else plays and starts the named clip from 0, except when that clip is
// already playing: then it continues without rewinding, so a tick may call Play every frame. A
// Once clip plays until its time reaches its length; then it stops, holding its last pose, and a
// later Play starts it again from 0. A Loop clip plays until it is stopped or another is played.
//
// Time advances only while the component is active and enabled, through the AnimationSystem (see
// there for when in the frame). A clone made by Scene::Instantiate gets the clips and settings but
// none of the original's playing state.

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationPlayer.h"

namespace gw {

class Animation final : public AnimationPlayer {
public:
    Animation() = default;
    Animation(const Animation& other);

    // When true, the first clip starts each time the component becomes active with nothing
    // playing.
    bool playAutomatically = false;

    // Appends a clip; names are unique within one player (asserted), the clip is never null.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    // In the order they were added; the order the game indexes its clip tables by.
    const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const { return clips; }
    std::size_t ClipCount() const { return clips.size(); }
    // nullptr when no clip has that name.
    const AnimationClip* GetClip(const std::string& name) const;

    // False, changing nothing, when no clip has that name.
    bool Play(const std::string& name);
    void Stop();
    bool IsPlaying() const { return current >= 0; }
    bool IsPlaying(const std::string& name) const;
    // Name of the clip now playing; empty when none is.
    std::string CurrentClipName() const;
    // Seconds since the named clip started, not wrapped for a Loop clip (1.5 s into a 1 s loop reads
    // 1.5); 0 when that clip is not playing.
    double Time(const std::string& name) const;

private:
    void OnBecameActive() override;
    void Advance(float deltaSeconds) override;
    void WritePose() override;
    int IndexOf(const std::string& name) const;

    std::vector<std::shared_ptr<const AnimationClip>> clips;
    int current = -1;             // index into clips while a clip plays, else -1
    double timeSeconds = 0;       // of the current clip
    int finished = -1;            // a Once clip that ended, whose last pose is still due (see PoseSeen)
};

} // namespace gw
