#pragma once
// What the fighting units of both sides share: health, pending damage, blow strength, speed, reach,
// side and fighting style, clip names, audio, and the link to the battle controller.

#include <memory>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "units/WarriorTypes.h"

namespace gw {

class Animation;
class AudioClip;
class AudioSource;
class Bow;
class CanvasUI;
class CharacterController;

class BaseWarrior : public Behaviour {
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

protected:
    BaseWarrior() = default;
    BaseWarrior(const BaseWarrior&) = default;
};

} // namespace gw
