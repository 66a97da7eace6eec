#pragma once
// Clips as functions of time. A rig names the nodes a clip drives; a clip's pose function fills one
// JointPose per rig joint for a time in seconds, and AddClip samples it into a glTF animation that
// keys every joint, so switching clips never leaves a part where another clip put it.

#include "contentgen/Model.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gw::gen {

// Angles in degrees. Rotations compose as yaw (y) * roll (z) * pitch (x): pitch swings a limb in
// its parent's sagittal plane, roll lifts that plane sideways, yaw turns about the parent's up.
// With this order the pitches of a chain simply add up, which the poses rely on.
struct JointPose {
    glm::quat turn{1, 0, 0, 0};   // applied before the Euler angles (set by the IK solvers)
    glm::vec3 euler{0};
    glm::vec3 offset{0};   // metres, added to the joint's rest translation
    float scale = 1;       // uniform; 0 hides a part (an arrow that has left the string)
    glm::quat Rotation() const;
};

struct Joint {
    int node = 0;
    glm::vec3 rest{0};     // the node's translation in the model
    glm::quat restRotation{1, 0, 0, 0};
    bool moves = false;    // translation is keyed
    bool scales = false;   // scale is keyed
};

struct Rig {
    std::vector<Joint> joints;
    int Add(const Model& model, int node, bool moves = false, bool scales = false);
    int Count() const { return int(joints.size()); }
};

using Pose = std::vector<JointPose>;
using PoseFunction = std::function<void(float seconds, Pose& pose)>;

struct ClipPlan {
    std::string name;
    float seconds = 1;
    bool loop = false;
    PoseFunction pose;
};

glm::quat EulerDegrees(glm::vec3 euler);

// Blends two poses joint by joint (u = 0: a, u = 1: b): rotations slerp, offsets and scales lerp.
Pose Blend(const Pose& a, const Pose& b, float u);

// Samples the clip at `framesPerSecond`, always including both ends. A looping clip's pose
// function must give the same pose at 0 and at `seconds`.
void AddClip(Model& model, const Rig& rig, const ClipPlan& clip, float framesPerSecond = 20);

// sin(2 pi (t / period + phase)): exactly periodic, so loops close.
float Wave(float t, float period, float phase = 0);

// World matrices of every node at time t of animation `anim` (-1: the rest pose), sampled the way
// an engine would (linear keys, slerped rotations).
std::vector<glm::mat4> WorldMatrices(const Model& model, int anim, float t);

struct Bounds {
    glm::vec3 min{1e9f}, max{-1e9f};
    bool Empty() const { return min.x > max.x; }
};
// Bounds of the parts in the given world pose; `bodyOnly` leaves out held and worn gear.
Bounds PoseBounds(const Model& model, const std::vector<glm::mat4>& world, bool bodyOnly);
// Largest horizontal distance of a body vertex from the root's vertical axis, in the rest pose.
float FootprintRadius(const Model& model);

}  // namespace gw::gen
