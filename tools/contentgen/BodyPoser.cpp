#include "contentgen/BodyPoser.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace gw::gen {

namespace {

glm::mat4 Frame(glm::vec3 at, glm::quat rotation) { return glm::translate(glm::mat4(1), at) * glm::mat4_cast(rotation); }

glm::vec3 Side(int side, glm::vec3 leftEuler)
{
    // Mirrors angles given for the left side onto the right: yaw and roll change sign.
    return side == 0 ? leftEuler : glm::vec3(leftEuler.x, -leftEuler.y, -leftEuler.z);
}

}  // namespace

TwoBone SolveTwoBone(glm::vec3 root, glm::vec3 target, float l1, float l2, glm::vec3 pole, bool bendsTowardLocalZ)
{
    glm::vec3 d = target - root;
    float dist = glm::length(d);
    glm::vec3 dHat = dist > 1e-6f ? d / dist : glm::vec3(0, -1, 0);
    dist = std::clamp(dist, std::abs(l1 - l2) + 1e-4f, (l1 + l2) * 0.9995f);
    glm::vec3 n = pole - dHat * glm::dot(pole, dHat);
    if (glm::length(n) < 1e-5f) {
        glm::vec3 any = std::abs(dHat.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
        n = any - dHat * glm::dot(any, dHat);
    }
    n = glm::normalize(n);
    float cosA = std::clamp((l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist), -1.0f, 1.0f);
    float sinA = std::sqrt(1 - cosA * cosA);
    glm::vec3 u = dHat * cosA + n * sinA;
    glm::vec3 mid = root + u * l1;
    glm::vec3 lower = glm::normalize(root + dHat * dist - mid);
    // The lower segment turns away from the pole, in the plane of the limb.
    glm::vec3 bend = glm::normalize(dHat * sinA - n * cosA);
    glm::vec3 y = -u;
    glm::vec3 z = bendsTowardLocalZ ? bend : -bend;
    glm::vec3 x = glm::cross(y, z);
    TwoBone out;
    out.upper = glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
    out.bendDegrees = glm::degrees(std::acos(std::clamp(glm::dot(u, lower), -1.0f, 1.0f)));
    return out;
}

glm::quat WeaponPitch(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

void BodyPoser::Pelvis(glm::vec3 offset, glm::vec3 euler)
{
    pose[hu.pelvis].offset = offset;
    pose[hu.pelvis].euler = euler;
}

void BodyPoser::Torso(glm::vec3 euler) { pose[hu.torso].euler = euler + glm::vec3(hu.hunchDegrees, 0, 0); }

void BodyPoser::Head(glm::vec3 euler) { pose[hu.head].euler = euler - glm::vec3(hu.hunchDegrees * 0.8f, 0, 0); }

void BodyPoser::SetArm(int side, const Arm& a)
{
    pose[hu.upperArm[side]].turn = glm::quat(1, 0, 0, 0);
    pose[hu.upperArm[side]].euler = Side(side, glm::vec3(-a.raise, -a.in, a.out));
    pose[hu.lowerArm[side]].turn = glm::quat(1, 0, 0, 0);
    pose[hu.lowerArm[side]].euler = glm::vec3(-a.elbow, 0, 0);
    // Pitches along the arm add up (see JointPose), so the hand cancels the arm's.
    pose[hu.hand[side]].turn = glm::quat(1, 0, 0, 0);
    pose[hu.hand[side]].euler = glm::vec3(a.weapon + a.raise + a.elbow, 0, 0);
}

glm::mat4 BodyPoser::PelvisFrame() const
{
    return Frame(hu.pelvisAt + pose[hu.pelvis].offset, pose[hu.pelvis].Rotation());
}

glm::mat4 BodyPoser::TorsoFrame() const { return PelvisFrame() * Frame(hu.torsoAt, pose[hu.torso].Rotation()); }

void BodyPoser::ReachArm(int side, glm::vec3 grip, glm::quat hand, glm::vec3 pole)
{
    glm::mat4 torsoInv = glm::inverse(TorsoFrame());
    glm::quat torsoRot = glm::quat_cast(glm::mat3(TorsoFrame()));
    glm::quat handInTorso = glm::normalize(glm::inverse(torsoRot) * hand);
    glm::vec3 gripOffset = glm::vec3(0, -0.05f, 0.005f) * hu.scale;
    glm::vec3 wrist = glm::vec3(torsoInv * glm::vec4(grip, 1)) - handInTorso * gripOffset;
    glm::vec3 poleInTorso = glm::inverse(torsoRot) * pole;
    TwoBone ik = SolveTwoBone(hu.shoulder[side], wrist, hu.upperArmLength, hu.lowerArmLength, poleInTorso, true);
    pose[hu.upperArm[side]].turn = ik.upper;
    pose[hu.upperArm[side]].euler = glm::vec3(0);
    pose[hu.lowerArm[side]].turn = glm::quat(1, 0, 0, 0);
    pose[hu.lowerArm[side]].euler = glm::vec3(-ik.bendDegrees, 0, 0);
    glm::quat chain = ik.upper * EulerDegrees(glm::vec3(-ik.bendDegrees, 0, 0));
    pose[hu.hand[side]].turn = glm::normalize(glm::inverse(chain) * handInTorso);
    pose[hu.hand[side]].euler = glm::vec3(0);
}

void BodyPoser::PlantFoot(int side, glm::vec3 ankle, float toesUp, float yaw, glm::vec3 pole)
{
    glm::mat4 pelvis = PelvisFrame();
    glm::quat pelvisRot = glm::quat_cast(glm::mat3(pelvis));
    glm::vec3 target = glm::vec3(glm::inverse(pelvis) * glm::vec4(ankle, 1));
    glm::vec3 poleInPelvis = glm::inverse(pelvisRot) * pole;
    TwoBone ik = SolveTwoBone(hu.hip[side], target, hu.upperLegLength, hu.lowerLegLength, poleInPelvis, false);
    pose[hu.upperLeg[side]].turn = ik.upper;
    pose[hu.upperLeg[side]].euler = glm::vec3(0);
    pose[hu.lowerLeg[side]].euler = glm::vec3(ik.bendDegrees, 0, 0);
    glm::quat chain = pelvisRot * ik.upper * EulerDegrees(glm::vec3(ik.bendDegrees, 0, 0));
    glm::quat want = EulerDegrees(glm::vec3(-toesUp, yaw, 0));
    pose[hu.foot[side]].turn = glm::normalize(glm::inverse(chain) * want);
    pose[hu.foot[side]].euler = glm::vec3(0);
}

void BodyPoser::SetLeg(int side, float raise, float out, float knee, float toesUp)
{
    pose[hu.upperLeg[side]].turn = glm::quat(1, 0, 0, 0);
    pose[hu.upperLeg[side]].euler = Side(side, glm::vec3(-raise, 0, out));
    pose[hu.lowerLeg[side]].turn = glm::quat(1, 0, 0, 0);
    pose[hu.lowerLeg[side]].euler = glm::vec3(knee, 0, 0);
    pose[hu.foot[side]].turn = glm::quat(1, 0, 0, 0);
    pose[hu.foot[side]].euler = glm::vec3(raise - knee - toesUp, 0, 0);
}

glm::vec3 BodyPoser::StandingAnkle(int side, float spread) const
{
    float x = hu.hip[side].x * (1.0f + 0.25f * spread);
    return glm::vec3(x, hu.ankleHeight, 0.0f);
}

}  // namespace gw::gen
