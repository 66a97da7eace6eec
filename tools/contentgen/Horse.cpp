/*
 * Builds a horse as a tree of nodes with meshes and rig joints, and poses it. BuildHorse adds the
 * parts from the body outwards, parents before children, and records joints, rest positions and
 * bone lengths in a Horse. HorsePoser reads these and writes into a shared pose. Body has to come
 * before PlantHoof, which works from the body's pose at that moment, and FoldLeg blends away from
 * whatever pose the leg has by then.
 */
#include "contentgen/Horse.h"

#include "contentgen/BodyPoser.h"
#include "contentgen/MeshBuilder.h"
#include "contentgen/Palette.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <string>

namespace gw::gen {

namespace {

// The order fixes the meaning of a leg number everywhere below: 0 and 1 are front, 2 and 3 hind,
// and even numbers are on the left, at +x. Only 0 to 3 are valid.
const char* LegName(int leg)
{
    static const char* names[4] = {"fl", "fr", "hl", "hr"};
    return names[leg];
}

void Attach(Model& model, int node, MeshBuilder& b) { model.nodes[node].mesh = model.AddMesh(b.Take()); }

}  // namespace

Horse BuildHorse(Model& model, Rig& rig, const HorseStyle& s)
{
    const int coat = Paint(model, "horse_coat", s.coat);
    const int mane = Paint(model, "horse_mane", s.mane);
    const int hoof = Paint(model, "horse_hoof", s.hoof);
    const int blanket = Paint(model, "horse_blanket", s.blanket);
    const int trim = Paint(model, "horse_trim", s.trim, 0.3f, 0.6f);
    const int leather = Paint(model, "horse_leather", s.leather);
    const int metal = Paint(model, "horse_metal", s.metal, 0.6f, 0.45f);
    const int eye = Paint(model, "horse_eye", 0x141010);

    Horse h;
    // These lengths belong together: the hip is at 1.25 - 0.12 = 1.13 m, and 0.5 + 0.5 + 0.13 is
    // also 1.13, so a straight leg just reaches the ground. Changing one of them means changing
    // another.
    h.upperLength = 0.5f;
    h.lowerLength = 0.5f;
    h.hoofHeight = 0.13f;
    h.bodyAt = glm::vec3(0, 1.25f, 0);
    h.saddleAt = glm::vec3(0, 0.3f, 0.05f);

    int body = model.AddNode("horse", 0, h.bodyAt);
    {
        MeshBuilder b("horse");
        b.Push(RotateDegrees(90, {1, 0, 0}));   // the barrel lies along +z
        b.Frustum(coat, glm::vec3(0, -0.72f, 0), 0.25f, 0.28f, 1.42f, 8, 1.15f, 0.3927f);
        b.Pop();
        b.Ellipsoid(coat, glm::vec3(0, 0.02f, 0.68f), glm::vec3(0.26f, 0.34f, 0.28f), 6, 4);    // chest
        b.Ellipsoid(coat, glm::vec3(0, 0.04f, -0.66f), glm::vec3(0.27f, 0.32f, 0.3f), 6, 4);   // rump
        // Saddle and blanket.
        b.TaperedBox(blanket, glm::vec3(0, 0.2f, 0.05f), glm::vec2(0.62f, 0.62f), glm::vec2(0.56f, 0.56f), 0.13f);
        // A centimetre wider than the blanket's hem, so the trim shows around it.
        b.Box(trim, glm::vec3(0, 0.2f, 0.05f), glm::vec3(0.63f, 0.03f, 0.63f));
        b.TaperedBox(leather, glm::vec3(0, 0.32f, 0.05f), glm::vec2(0.34f, 0.5f), glm::vec2(0.3f, 0.42f), 0.06f);
        b.Box(leather, glm::vec3(0, 0.4f, 0.27f), glm::vec3(0.16f, 0.1f, 0.06f));    // pommel
        b.Box(leather, glm::vec3(0, 0.39f, -0.17f), glm::vec3(0.3f, 0.08f, 0.06f));   // cantle
        if (s.caparison) {
            for (float side : {-1.0f, 1.0f}) {
                // The side cloths belong to the body's mesh and do not follow the legs. Their hem
                // hangs at 1.25 - 0.5 = 0.75 m when the horse stands.
                b.TaperedBox(blanket, glm::vec3(side * 0.31f, -0.5f, 0.0f), glm::vec2(0.03f, 1.5f), glm::vec2(0.03f, 1.2f),
                             0.72f);
                b.Box(trim, glm::vec3(side * 0.32f, -0.47f, 0.0f), glm::vec3(0.03f, 0.06f, 1.48f));
            }
        }
        Attach(model, body, b);
    }
    h.body = rig.Add(model, body, true);
    h.bodyNode = body;

    int neck = model.AddNode("horse_neck", body, glm::vec3(0, 0.18f, 0.7f));
    {
        MeshBuilder b("horse_neck");
        // The lean is built into the mesh, and the node gets only an offset. The head's offset
        // below (0.55 up, 0.42 forward) lies on this same slope, so a new angle needs a new offset
        // there.
        b.Push(RotateDegrees(38, {1, 0, 0}));
        b.Frustum(coat, glm::vec3(0, -0.1f, 0), 0.19f, 0.12f, 0.75f, 6, 1.4f);
        b.Box(mane, glm::vec3(0, 0.3f, -0.16f), glm::vec3(0.05f, 0.72f, 0.09f));
        b.Pop();
        if (s.caparison) {
            b.Push(RotateDegrees(38, {1, 0, 0}));
            // Slightly wider than the neck at both ends, 0.205 over about 0.185 and 0.15 over
            // about 0.146, so the coat does not show through the cloth.
            b.Frustum(blanket, glm::vec3(0, -0.05f, 0), 0.205f, 0.15f, 0.42f, 6, 1.42f);
            b.Pop();
        }
        Attach(model, neck, b);
    }
    h.neck = rig.Add(model, neck);

    int head = model.AddNode("horse_head", neck, glm::vec3(0, 0.55f, 0.42f));
    {
        MeshBuilder b("horse_head");
        b.Push(RotateDegrees(125, {1, 0, 0}));   // the face runs forward and down from the poll
        b.TaperedBox(coat, glm::vec3(0, -0.06f, 0), glm::vec2(0.2f, 0.26f), glm::vec2(0.13f, 0.16f), 0.6f);
        b.Box(leather, glm::vec3(0, 0.35f, 0), glm::vec3(0.15f, 0.04f, 0.2f));   // noseband
        if (s.chanfron)
            b.TaperedBox(metal, glm::vec3(0, -0.04f, -0.09f), glm::vec2(0.2f, 0.06f), glm::vec2(0.12f, 0.04f), 0.48f);
        b.Pop();
        for (float side : {-1.0f, 1.0f}) {
            b.Frustum(coat, glm::vec3(side * 0.06f, 0.05f, -0.02f), 0.035f, 0.0f, 0.15f, 4);   // ears
            b.Box(eye, glm::vec3(side * 0.1f, -0.06f, 0.06f), glm::vec3(0.01f, 0.04f, 0.05f));
        }
        b.Box(mane, glm::vec3(0, 0.05f, 0.06f), glm::vec3(0.05f, 0.06f, 0.12f));   // forelock
        Attach(model, head, b);
    }
    h.head = rig.Add(model, head);

    int tail = model.AddNode("horse_tail", body, glm::vec3(0, 0.2f, -0.92f));
    {
        MeshBuilder b("horse_tail");
        const std::array<glm::vec3, 4> path{glm::vec3(0, 0, 0), glm::vec3(0, -0.05f, -0.18f), glm::vec3(0, -0.35f, -0.28f),
                                            glm::vec3(0, -0.75f, -0.3f)};
        const std::array<float, 4> radii{0.05f, 0.07f, 0.08f, 0.04f};
        b.Tube(mane, path, radii, 5);
        Attach(model, tail, b);
    }
    h.tail = rig.Add(model, tail);

    for (int leg = 0; leg < 4; ++leg) {
        const bool front = leg < 2;
        const float sx = leg % 2 == 0 ? 1.0f : -1.0f;
        const std::string n = LegName(leg);
        h.legAt[leg] = glm::vec3(sx * 0.16f, -0.12f, front ? 0.58f : -0.6f);
        int upper = model.AddNode("horse_leg_" + n + "_upper", body, h.legAt[leg]);
        {
            MeshBuilder b("horse_leg_" + n + "_upper");
            // Runs from the knee to 0.12 above the hip joint, so the top stays buried in the body
            // when the leg swings.
            b.Frustum(coat, glm::vec3(0, -h.upperLength, 0), 0.065f, front ? 0.11f : 0.14f, h.upperLength + 0.12f, 6, 1.3f);
            Attach(model, upper, b);
        }
        int lower = model.AddNode("horse_leg_" + n + "_lower", upper, glm::vec3(0, -h.upperLength, 0));
        {
            MeshBuilder b("horse_leg_" + n + "_lower");
            b.Frustum(coat, glm::vec3(0, -h.lowerLength, 0), 0.045f, 0.06f, h.lowerLength, 6);
            Attach(model, lower, b);
        }
        int hoofNode = model.AddNode("horse_hoof_" + n, lower, glm::vec3(0, -h.lowerLength, 0));
        {
            MeshBuilder b("horse_hoof_" + n);
            b.Frustum(hoof, glm::vec3(0, -h.hoofHeight, 0.02f), 0.07f, 0.045f, h.hoofHeight, 6);
            Attach(model, hoofNode, b);
        }
        h.upper[leg] = rig.Add(model, upper);
        h.lower[leg] = rig.Add(model, lower);
        h.hoof[leg] = rig.Add(model, hoofNode);
    }

    // A bare node without a mesh or rig joint. As a child of the body it carries along whatever is
    // hung on it.
    h.saddleNode = model.AddNode("saddle", body, h.saddleAt);
    return h;
}

// The body's place in the model as posed now, on the assumption that the root above it adds no
// movement.
glm::mat4 HorsePoser::BodyFrame() const
{
    return glm::translate(glm::mat4(1), h.bodyAt + pose[h.body].offset) * glm::mat4_cast(pose[h.body].Rotation());
}

void HorsePoser::Body(glm::vec3 offset, glm::vec3 euler)
{
    pose[h.body].offset = offset;
    pose[h.body].euler = euler;
}

void HorsePoser::Neck(glm::vec3 euler) { pose[h.neck].euler = euler; }
void HorsePoser::Head(glm::vec3 euler) { pose[h.head].euler = euler; }
void HorsePoser::Tail(glm::vec3 euler) { pose[h.tail].euler = euler; }

// The ground point right below the hip of the unposed horse, whatever the current pose: (0.16, 0,
// 0.58) for leg 0.
glm::vec3 HorsePoser::RestHoof(int leg) const
{
    glm::vec3 at = h.bodyAt + h.legAt[leg];
    return glm::vec3(at.x, 0, at.z);
}

void HorsePoser::PlantHoof(int leg, glm::vec3 ground, float toePitch)
{
    glm::mat4 frame = BodyFrame();
    glm::quat bodyRot = glm::quat_cast(glm::mat3(frame));
    // The solver aims the hoof's joint, not its sole, hence the added hoof height, and it works in
    // the body's frame. At rest the target is 0.13 - 1.25 = -1.12 and the hip -0.12, a distance of
    // 1.0: the leg is fully stretched, so the knee bends only once the body sinks or the hoof is
    // raised.
    glm::vec3 target = glm::vec3(glm::inverse(frame) * glm::vec4(ground + glm::vec3(0, h.hoofHeight, 0), 1));
    const bool front = leg < 2;
    // Front knees point forwards, hind hocks backwards.
    glm::vec3 pole = glm::inverse(bodyRot) * glm::vec3(0, 0, front ? 1.0f : -1.0f);
    TwoBone ik = SolveTwoBone(h.legAt[leg], target, h.upperLength, h.lowerLength, pole, false);
    pose[h.upper[leg]].turn = ik.upper;
    pose[h.upper[leg]].euler = glm::vec3(0);
    pose[h.lower[leg]].turn = glm::quat(1, 0, 0, 0);
    pose[h.lower[leg]].euler = glm::vec3(ik.bendDegrees, 0, 0);
    // The rotation the hoof would inherit from body and leg. Undoing it first leaves just toePitch
    // in model space, so at 0 the sole stays level however the body leans.
    glm::quat chain = bodyRot * ik.upper * EulerDegrees(glm::vec3(ik.bendDegrees, 0, 0));
    pose[h.hoof[leg]].turn = glm::normalize(glm::inverse(chain) * EulerDegrees(glm::vec3(toePitch, 0, 0)));
    pose[h.hoof[leg]].euler = glm::vec3(0);
}

// Blends the leg from its present pose towards the given angles: an amount of 0 changes nothing, 1
// reaches them fully. Repeated calls add up, so two at 0.5 go three quarters of the way.
void HorsePoser::FoldLeg(int leg, float upperDeg, float lowerDeg, float hoofDeg, float outDeg, float amount)
{
    // Mirrors the sideways angle, so a positive outDeg swings left and right legs alike away from
    // the body.
    float sx = leg % 2 == 0 ? 1.0f : -1.0f;
    const int joints[3] = {h.upper[leg], h.lower[leg], h.hoof[leg]};
    const glm::vec3 target[3] = {{upperDeg, 0, sx * outDeg}, {lowerDeg, 0, 0}, {hoofDeg, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        JointPose& j = pose[joints[i]];
        // The blend already includes the old euler angles, so they are cleared next; otherwise
        // they would be applied twice.
        j.turn = glm::slerp(j.Rotation(), EulerDegrees(target[i]), amount);
        j.euler = glm::vec3(0);
    }
}

}  // namespace gw::gen
