#pragma once
// What the fighting units of both sides share: health, pending damage, blow strength, speed, reach,
// side and fighting style, clip names, audio, and the link to the battle controller; and the steps
// of the unit tick that both sides take alike (falling, damage and death, running, attacking).
//
// Units are clones of templates: the public fields are designer values of the template, the clip
// names and index ranges are read from the unit's own clip player at start-up. Clip layout by index
// (index 0 stands): archers walk 1, run 2, shoot 5, die 7..8; melee units walk 1, run 3, attack 6..7,
// die 9..10. Attack and death clips must end rather than loop: the length of an attack clip sets
// the pace of the blows.

#include <memory>
#include <string>
#include <vector>

#include "battle/TickedBehaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "units/LookMemo.h"
#include "units/WarriorTypes.h"

namespace gw {

class Animation;
class AudioClip;
class AudioSource;
class Bow;
class CanvasUI;
class CharacterController;

class BaseWarrior : public TickedBehaviour {
public:
    bool isOnlyWalk = false;
    float onlyWalkTimeSecond = 5;
    Ref<Animation> anim;                           // found at start-up
    Ref<CharacterController> m_CharacterController;
    float speed = 5;                               // world units per second when running
    std::string previousAttackAnimName;
    std::vector<std::string> listAnimName;
    float demage = 0;                              // pending damage, taken at the next tick
    std::string deadAnimName;
    float energy = 100;                            // dead at 0 or less; never clamped
    float hit = 1;
    EWarriorFightType warriorFightType = EWarriorFightType::Warrior;
    std::string runAnimName;
    std::string walkAnimName;
    int firstAtttackIndex = 0;
    int endAttacIndex = 0;
    int firstDeadIndex = 0;
    int endDeadIndex = 0;
    bool isFireArrow = false;
    Ref<Bow> bow;                                  // an archer's arrow template
    float fightDistance = 2;                       // reach
    EWarriorType warriorType = EWarriorType::Human;
    Ref<AudioSource> audioSource;                  // found at start-up
    std::shared_ptr<const AudioClip> fightClip;    // may be empty
    std::shared_ptr<const AudioClip> deadClip;     // may be empty
    Ref<CanvasUI> canvasUI;
    double walkTime = 0;                           // scene-clock seconds the walk order was issued
    std::shared_ptr<TargetForWalk> targetForWalk;  // shared by the group that got the order

    // The one way damage reaches a unit, whatever its source: it replaces the pending damage (of
    // several blows between two of the unit's ticks only the last counts); an archer takes three
    // times the value.
    void Demage(float demage);
    // A walk-only phase of `onlyWalkTimeSecond` from now, then the walk order `targetForWalk`.
    void SetOnlyWalk(float onlyWalkTimeSecond, std::shared_ptr<TargetForWalk> targetForWalk);
    bool IsOnlyWalk() const { return isOnlyWalk; }
    bool IsArcher() const { return warriorFightType == EWarriorFightType::Archer; }

protected:
    BaseWarrior() = default;
    BaseWarrior(const BaseWarrior&) = default;

    // Start-up shared by both sides: the unit's own audio source, clip player and controller, the
    // clip names in the player's order, and the run, attack and death clips of the unit's kind.
    void TakeComponentsAndClips();
    // The clip name at `index`; empty (a name no clip has) when the template has too few clips.
    const std::string& ClipName(int index) const;
    void PlayClip(const std::string& name);
    void PlayStanding() { PlayClip(ClipName(0)); }
    // Look rotation along the full 3D vector to `point`, so height differences tilt the unit. A
    // point at the unit's own position leaves the facing as it is.
    void FaceTowards(Vector3 point);
    void MoveBy(Vector3 motion);
    // The run clip, and `speed` world units per second along the unit's forward.
    void RunForward(float deltaSeconds);
    // Three times the world's gravity while the controller is off the ground.
    void Fall(float deltaSeconds);
    // Takes the pending damage; dies when the energy is now 0 or less. False when the unit is dead,
    // before or now: its tick ends there.
    bool TakeDamageOrDie(CanvasUI& ui);
    bool IsAttackRunning() const;
    void StartAttack();
    // A unit in reach of `target`: melee units strike at the start of each attack clip; archers
    // release one arrow 0.6 s into each shooting clip.
    void Attack(BaseWarrior& target, CanvasUI& ui);
    double Now() const;

private:
    LookMemo facing;   // for FaceTowards

    void Die(CanvasUI& ui);
    void ReleaseArrow(const BaseWarrior& target, CanvasUI& ui);
    void PlaySwordSound(CanvasUI& ui);
};

} // namespace gw
