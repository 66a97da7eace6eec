#pragma once
// The clip sets of units on foot, in the clip player's order:
//   melee:  idle, walk, idle_alert, run, hit_react, victory, attack1, attack2, block, death1, death2
//   archer: idle, walk, run, idle_alert, hit_react, shoot, victory, death1, death2
// The root is never keyed (the engine moves it); the pelvis carries the body's motion.

#include "contentgen/Humanoid.h"
#include "contentgen/Pose.h"

#include <vector>

namespace gw::gen {

enum class FightStyle { SwordShield, TwinBlades, Axe, Club, Polearm, Staff, Bow };

struct FootUnit {
    Humanoid body;
    FightStyle style = FightStyle::SwordShield;
    int arrowJoint = -1;     // rig joint of the arrow on the string (archers); shown only while drawing
    float crouch = 0;        // metres of extra knee bend in every stance (orcs stand low)
    float attackSeconds = 1.0f;   // the first attack's length: it sets the pace of the blows
};

std::vector<ClipPlan> MeleeClips(const FootUnit& unit);
std::vector<ClipPlan> ArcherClips(const FootUnit& unit);

// Times, in seconds, at which a shoot clip releases its arrow, and its length.
constexpr float ShootReleaseSeconds = 0.6f;
constexpr float ShootSeconds = 1.3f;

// For a clip that ends with the body on the ground: from `lyingFrom` seconds on, the node `lift`
// (the pelvis, or a horse's body) is moved up or down so that the lowest body part touches y = 0;
// before that it is only lifted where a part would sink below the ground.
void SettleOnGround(Model& model, int animation, int lift, float lyingFrom);

}  // namespace gw::gen
