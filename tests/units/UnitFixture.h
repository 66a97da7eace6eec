#pragma once
// The battle scene of the battle tests with what fighting units need: a flat terrain under all seven stages (top at y = 0, carrying
// TerrainT), and four unit templates, inactive, each with its clips, character controller, audio
// source, attack and death sounds; archers carry an inactive arrow template (trigger sphere on the
// arrow, weightless rigid body on a child).
//
// Clips, in the order the units index them (attack and death clips Once, the others Loop):
//   archers  stand walk run aim draw shoot(1 s) nock deathA deathB
//   melee    stand walk ready run taunt block attackA(0.5 s) attackB(0.5 s) parry deathA deathB
// Frames are 1/8 s with eight fixed steps of 1/64 s each, all exact in binary. The controller has
// started; no battle is set up, so no waves come: tests set the level and place units themselves.

#include <functional>
#include <memory>
#include <string>

#include "battle/BattleFixture.h"
#include "platform/animation/Animation.h"
#include "platform/physics/CharacterController.h"
#include "units/Bow.h"
#include "units/EnemyWarrior.h"
#include "units/Warrior.h"

namespace gw::testing {

constexpr double FrameSeconds = 0.125;

class UnitFixture : public BattleFixture {
public:
    UnitFixture();

    // A new inactive template. `attackSeconds` is the length of the attack (melee) or shooting
    // (archer) clips.
    Warrior& MakeWarriorTemplate(const std::string& name, EWarriorFightType style, float attackSeconds);
    EnemyWarrior& MakeOrcTemplate(const std::string& name, EWarriorFightType style, float attackSeconds);

    // A clone of `original` with its feet at `feet`, given `configure` before it is activated (as
    // placement and the waves do), and appended to its roster.
    Warrior& Place(const Warrior& original, Vector3 feet, const std::function<void(Warrior&)>& configure = {});
    EnemyWarrior& Spawn(const EnemyWarrior& original, Vector3 feet,
                        const std::function<void(EnemyWarrior&)>& configure = {});

    // A target that stays put: in its roster and solid, but it never starts or ticks.
    static void Inert(BaseWarrior& unit) { unit.SetEnabled(false); }
    // One frame of 1/8 s, `count` times.
    void Frames(int count = 1) { Run(count * FrameSeconds, FrameSeconds); }
    // The arrows now in the scene (not the templates).
    std::vector<Bow*> Arrows() const;
    static std::string Playing(const BaseWarrior& unit);

    std::shared_ptr<const AudioClip> fightSound;   // 0.25 s
    std::shared_ptr<const AudioClip> deathSound;   // 1 s
    Warrior* archer = nullptr;                     // the four templates
    Warrior* swordsman = nullptr;
    EnemyWarrior* orcArcher = nullptr;
    EnemyWarrior* orc = nullptr;

private:
    void Equip(BaseWarrior& unit, EWarriorFightType style, float attackSeconds);
    GameObject* templates = nullptr;
};

} // namespace gw::testing
