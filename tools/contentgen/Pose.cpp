/*
 * Bakes pose functions into keyframed clips and plays clips back to measure a model. A Rig
 * remembers each joint's rest transform; AddClip calls the clip's pose function at evenly spaced
 * times and stores rest and pose combined as absolute local transforms. WorldMatrices samples
 * those channels, or takes the rest pose, and multiplies them down the node tree. PoseBounds and
 * FootprintRadius then run mesh vertices through the matrices.
 */
#include "contentgen/Pose.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace gw::gen {

// The returned index is also the joint's slot in every Pose for this rig. The rest transform is
// copied here, so moving the node afterwards does not reach clips baked from the rig.
int Rig::Add(const Model& model, int node, bool moves, bool scales)
{
    if (node < 0) throw std::logic_error("rig joint without a node in " + model.name);
    joints.push_back(Joint{node, model.nodes[node].translation, model.nodes[node].rotation, moves, scales});
    return int(joints.size()) - 1;
}

// Applied to a vector, the turns run x first, then z, then y, all about fixed axes; another order
// gives different poses for the same angles.
glm::quat EulerDegrees(glm::vec3 e)
{
    glm::quat y = glm::angleAxis(glm::radians(e.y), glm::vec3(0, 1, 0));
    glm::quat z = glm::angleAxis(glm::radians(e.z), glm::vec3(0, 0, 1));
    glm::quat x = glm::angleAxis(glm::radians(e.x), glm::vec3(1, 0, 0));
    return glm::normalize(y * z * x);
}

// The euler angles act first and `turn` is applied on top of them.
glm::quat JointPose::Rotation() const { return glm::normalize(turn * EulerDegrees(euler)); }

// `u` of 0 gives `a` and 1 gives `b`. The result has the size of `a`, so `b` needs at least as
// many joints.
Pose Blend(const Pose& a, const Pose& b, float u)
{
    Pose out(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Blended poses carry their whole rotation in `turn`.
        out[i].turn = glm::slerp(a[i].Rotation(), b[i].Rotation(), u);
        out[i].offset = a[i].offset + (b[i].offset - a[i].offset) * u;
        out[i].scale = a[i].scale + (b[i].scale - a[i].scale) * u;
    }
    return out;
}

void AddClip(Model& model, const Rig& rig, const ClipPlan& clip, float framesPerSecond)
{
    // Rounds up and adds the closing key: 0.51 s at 30 frames a second is 15.3, so 16 steps and 17
    // keys. The minimum of two keeps the divisor below from being zero.
    int frames = std::max(2, int(std::ceil(clip.seconds * framesPerSecond)) + 1);
    Animation anim;
    anim.name = clip.name;
    anim.loop = clip.loop;
    anim.seconds = clip.seconds;
    // The step is stretched to fit the clip, here 0.51 / 16 s and not 1 / 30 s, so the last key
    // lands on the clip's end.
    for (int f = 0; f < frames; ++f) anim.times.push_back(clip.seconds * float(f) / float(frames - 1));

    std::vector<Channel> rot(rig.Count()), pos(rig.Count()), scl(rig.Count());
    Pose pose(rig.Count());
    for (float t : anim.times) {
        // Every key starts from a neutral pose, so a pose function need only set the joints it
        // moves and nothing carries over from the key before.
        std::fill(pose.begin(), pose.end(), JointPose{});
        clip.pose(t, pose);
        for (int j = 0; j < rig.Count(); ++j) {
            const Joint& joint = rig.joints[j];
            // The pose's rotation acts inside the joint's rest frame, whereas the offset below is
            // added along the parent's axes.
            glm::quat q = glm::normalize(joint.restRotation * pose[j].Rotation());
            // Keep neighbouring keys in the same hemisphere so slerp takes the short way.
            if (!rot[j].values.empty()) {
                glm::vec4 prev = rot[j].values.back();
                if (prev.x * q.x + prev.y * q.y + prev.z * q.z + prev.w * q.w < 0) q = -q;
            }
            rot[j].values.push_back(glm::vec4(q.x, q.y, q.z, q.w));
            glm::vec3 p = joint.rest + pose[j].offset;
            pos[j].values.push_back(glm::vec4(p, 0));
            // One factor serves all three axes; negative values are held at zero so a part cannot
            // turn inside out.
            scl[j].values.push_back(glm::vec4(glm::vec3(std::max(pose[j].scale, 0.0f)), 0));
        }
    }
    for (int j = 0; j < rig.Count(); ++j) {
        const Joint& joint = rig.joints[j];
        rot[j].node = pos[j].node = scl[j].node = joint.node;
        rot[j].path = ChannelPath::Rotation;
        anim.channels.push_back(rot[j]);
        // An offset or scale posed on a joint without the matching flag is dropped here; rotation
        // is always written.
        if (joint.moves) {
            pos[j].path = ChannelPath::Translation;
            anim.channels.push_back(pos[j]);
        }
        if (joint.scales) {
            scl[j].path = ChannelPath::Scale;
            anim.channels.push_back(scl[j]);
        }
    }
    model.animations.push_back(std::move(anim));
}

// `phase` counts whole turns, not radians: at t = 0 a phase of 0.25 gives sin(90 degrees) = 1.
// `period` must not be zero.
float Wave(float t, float period, float phase)
{
    return std::sin(6.28318530718f * (t / period + phase));
}

namespace {

// Times outside the clip hold the first or last key; nothing wraps, even for a looping clip.
glm::vec4 SampleChannel(const Animation& anim, const Channel& c, float t, bool rotation)
{
    const auto& times = anim.times;
    if (t <= times.front()) return c.values.front();
    if (t >= times.back()) return c.values.back();
    // Finds the first key after `t`; the two returns above guarantee a key on either side. With
    // keys at 0, 0.5 and 1 and t = 0.6, i is 2 and u is 0.2.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    std::size_t i = std::size_t(it - times.begin());
    float u = (t - times[i - 1]) / (times[i] - times[i - 1]);
    glm::vec4 a = c.values[i - 1], b = c.values[i];
    if (!rotation) return a + (b - a) * u;
    // Keys store x, y, z, w, but glm's constructor takes w first.
    glm::quat qa(a.w, a.x, a.y, a.z), qb(b.w, b.x, b.y, b.z);
    glm::quat q = glm::slerp(qa, qb, u);
    return glm::vec4(q.x, q.y, q.z, q.w);
}

}  // namespace

// A negative `anim` gives the rest pose and ignores `t`. Channels replace a node's rest values,
// and nodes without a channel keep theirs.
std::vector<glm::mat4> WorldMatrices(const Model& model, int anim, float t)
{
    std::vector<glm::vec3> tr, sc;
    std::vector<glm::quat> ro;
    for (const Node& n : model.nodes) {
        tr.push_back(n.translation);
        ro.push_back(n.rotation);
        sc.push_back(n.scale);
    }
    if (anim >= 0) {
        const Animation& a = model.animations[anim];
        for (const Channel& c : a.channels) {
            glm::vec4 v = SampleChannel(a, c, t, c.path == ChannelPath::Rotation);
            if (c.path == ChannelPath::Translation) tr[c.node] = glm::vec3(v);
            if (c.path == ChannelPath::Rotation) ro[c.node] = glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
            if (c.path == ChannelPath::Scale) sc[c.node] = glm::vec3(v);
        }
    }
    // Parents always come before their children in a generated model.
    std::vector<glm::mat4> world(model.nodes.size());
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        glm::mat4 local = glm::translate(glm::mat4(1), tr[i]) * glm::mat4_cast(ro[i]) * glm::scale(glm::mat4(1), sc[i]);
        int parent = model.nodes[i].parent;
        world[i] = parent >= 0 ? world[parent] * local : local;
    }
    return world;
}

namespace {

// Looks at the node and all its ancestors, so one flag on a held item covers everything beneath
// it.
bool IsGear(const Model& model, int node)
{
    for (int n = node; n >= 0; n = model.nodes[n].parent)
        if (model.nodes[n].gear) return true;
    return false;
}

}  // namespace

// `world` must hold one matrix per node of this same model, in node order.
Bounds PoseBounds(const Model& model, const std::vector<glm::mat4>& world, bool bodyOnly)
{
    Bounds b;
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const Node& n = model.nodes[i];
        if (n.mesh < 0 || (bodyOnly && IsGear(model, int(i)))) continue;
        // A hidden part (scale 0) collapses to its origin; leave it out.
        if (std::abs(glm::determinant(glm::mat3(world[i]))) < 1e-9f) continue;
        for (const Primitive& p : model.meshes[n.mesh].primitives)
            for (glm::vec3 v : p.positions) {
                glm::vec3 w = glm::vec3(world[i] * glm::vec4(v, 1));
                b.min = glm::min(b.min, w);
                b.max = glm::max(b.max, w);
            }
    }
    return b;
}

float FootprintRadius(const Model& model)
{
    std::vector<glm::mat4> world = WorldMatrices(model, -1, 0);
    float r = 0;
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const Node& n = model.nodes[i];
        if (n.mesh < 0 || IsGear(model, int(i))) continue;
        for (const Primitive& p : model.meshes[n.mesh].primitives)
            for (glm::vec3 v : p.positions) {
                glm::vec3 w = glm::vec3(world[i] * glm::vec4(v, 1));
                r = std::max(r, std::sqrt(w.x * w.x + w.z * w.z));
            }
    }
    return r;
}

}  // namespace gw::gen
