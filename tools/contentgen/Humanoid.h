#pragma once
// The two-legged body shared by humans, elves and orcs: separate rigid parts on a joint tree
// (pelvis, torso, head, two arms of three parts, two legs of three parts), with race features and
// armour as parts of their own. Everything is sized from the style, in metres.

#include "contentgen/Model.h"
#include "contentgen/Pose.h"

#include <cstdint>

namespace gw::gen {

enum class Headgear { None, KettleHelm, GreatHelm, ElfHelm, Hood, OrcHelm, Cap, WizardHat };
enum class Ears { Round, Pointed, Orc };

struct BodyStyle {
    float scale = 1;         // 1: a 1.8 m human
    float bulk = 1;          // widths and limb thickness
    float armLength = 1;
    float legLength = 1;
    float headSize = 1;
    float hunchDegrees = 0;  // forward stoop of the torso at rest (orcs)
    std::uint32_t skin = 0xe0b090, hair = 0x5a3a20, tunic = 0x2f55a8, trousers = 0x3a3f4a,
                  boots = 0x3b2a1c, belt = 0x4a3220, armour = 0xa8adb5, trim = 0xd8b24a;
    bool cuirass = false;    // metal breastplate over the tunic
    bool shoulderPads = false;
    bool tabard = false;     // cloth hanging from the belt, front and back
    bool cape = false;
    bool quiver = false;
    bool beard = false;
    bool tusks = false;
    bool bracers = false;    // armoured forearms
    Headgear headgear = Headgear::None;
    Ears ears = Ears::Round;
};

// Joint ids of the rig ([0] left, [1] right) and the measures the clips scale their moves by.
struct Humanoid {
    int pelvis = -1, torso = -1, head = -1;
    int upperArm[2]{-1, -1}, lowerArm[2]{-1, -1}, hand[2]{-1, -1};
    int upperLeg[2]{-1, -1}, lowerLeg[2]{-1, -1}, foot[2]{-1, -1};
    int handNode[2]{-1, -1};   // model nodes that gear hangs on
    int torsoNode = -1, headNode = -1;
    float scale = 1;
    float hipHeight = 0;       // pelvis above the feet's ground, standing
    float legLength = 0;       // hip to sole
    float lyingHeight = 0;     // pelvis height when the body lies on its back or front
    float hunchDegrees = 0;
    float bulk = 1;            // width factor, times the scale
    // Rest geometry for the solvers: shoulders in the torso's frame, hips in the pelvis's frame.
    glm::vec3 shoulder[2]{}, hip[2]{};
    glm::vec3 pelvisAt{0};     // pelvis joint in the body frame (its parent's)
    glm::vec3 torsoAt{0};      // torso joint in the pelvis's frame
    float upperArmLength = 0, lowerArmLength = 0, upperLegLength = 0, lowerLegLength = 0, ankleHeight = 0;
};

// The pelvis height at which a standing body's soles touch y = 0.
float StandingPelvisHeight(const BodyStyle& style);

// Builds the body under `parent` with the pelvis at `pelvisAt` (the hip height above the ground
// for a walker, the saddle for a rider) and adds its joints to `rig`.
Humanoid BuildHumanoid(Model& model, Rig& rig, int parent, glm::vec3 pelvisAt, const BodyStyle& style,
                       const std::string& prefix = "");

}  // namespace gw::gen
