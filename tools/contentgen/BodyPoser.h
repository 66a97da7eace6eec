#pragma once
// Poses a humanoid for one key: pelvis, torso and head by angles, arms by angles or by reaching
// for a point, feet by planting them on a point. Positions are in the body frame: the frame of the
// pelvis's parent (the model root for a walker, whose ground is y = 0; the saddle for a rider).
// Set the pelvis and the torso first: reaching and planting read them.

#include "contentgen/Humanoid.h"
#include "contentgen/Pose.h"

namespace gw::gen {

// An arm by angles, in degrees, relative to the torso. `raise` swings it forward (90: pointing
// ahead, 180: straight up), `out` lifts it sideways, `in` turns it towards the body's midline,
// `elbow` bends the forearm forwards. `weapon` is the pitch of the held item in the torso's frame
// (0: pointing up, 90: ahead, 180: down), whatever the arm does.
struct Arm {
    float raise = 0, out = 8, in = 0, elbow = 15, weapon = 150;
};

struct TwoBone {
    glm::quat upper{1, 0, 0, 0};   // the upper segment's rotation in its parent's frame
    float bendDegrees = 0;         // the lower segment's bend, always >= 0
};

// Solves a two-segment limb hanging along -y at rest, reaching `target` from `root` (both in the
// parent's frame), the middle joint pushed towards `pole`. `bendsTowardLocalZ`: the lower segment
// folds towards the upper segment's +z (an elbow) or -z (a knee).
TwoBone SolveTwoBone(glm::vec3 root, glm::vec3 target, float upperLength, float lowerLength, glm::vec3 pole,
                     bool bendsTowardLocalZ);

class BodyPoser {
public:
    BodyPoser(const Humanoid& body, Pose& pose) : hu(body), pose(pose) {}

    void Pelvis(glm::vec3 offset, glm::vec3 euler);
    void Torso(glm::vec3 euler);   // the style's hunch comes on top
    void Head(glm::vec3 euler);    // looks level again over a hunched torso
    void SetArm(int side, const Arm& arm);
    // The grip (where held gear sits) goes to `grip`, the hand takes the rotation `hand` (both in
    // the body frame), the elbow is pushed towards `pole` (a direction in the body frame).
    void ReachArm(int side, glm::vec3 grip, glm::quat hand, glm::vec3 pole);
    // The ankle goes to `ankle` (body frame), the sole pitched by `toesUpDegrees` and turned by
    // `yawDegrees`, the knee towards `pole`.
    void PlantFoot(int side, glm::vec3 ankle, float toesUpDegrees = 0, float yawDegrees = 0,
                   glm::vec3 pole = {0, 0, 1});
    // A leg by angles (lying bodies): forward swing, sideways lift, knee bend, sole pitch.
    void SetLeg(int side, float raise, float out, float knee, float toesUpDegrees = 0);

    // Where a standing foot's ankle rests, feet slightly apart.
    glm::vec3 StandingAnkle(int side, float spread = 1.0f) const;
    glm::mat4 PelvisFrame() const;   // body frame <- pelvis frame
    glm::mat4 TorsoFrame() const;    // body frame <- torso frame
    const Humanoid& Body() const { return hu; }
    Pose& PoseRef() { return pose; }

private:
    const Humanoid& hu;
    Pose& pose;
};

// Rotation of the held item for an arm pose's `weapon` pitch, in the torso's frame.
glm::quat WeaponPitch(float degrees);

}  // namespace gw::gen
