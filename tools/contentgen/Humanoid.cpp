/*
 * Turns a BodyStyle into a tree of model nodes with one rigid mesh each, and returns the joint ids
 * and rest measures that posing needs. BuildHumanoid makes the paints first, then works outwards
 * from the pelvis: torso, head and headgear, arms, legs. Each part is a node under its parent, a
 * MeshBuilder filled in that node's own frame, and an Attach that hangs the mesh on the node.
 * Nodes that move are then added to the rig, while headgear gets a node but no joint. Lengths
 * follow the scale k, and limb and trunk thickness mostly follow w, which is scale times bulk.
 */
#include "contentgen/Humanoid.h"

#include "contentgen/MeshBuilder.h"
#include "contentgen/Palette.h"

#include <array>

namespace gw::gen {

namespace {

// Material indices into the model. MakePaints fills them by position, so the order here and the
// order of its initialiser must change together.
struct Paints {
    int skin, hair, tunic, trousers, boots, belt, armour, trim, dark;
};

Paints MakePaints(Model& model, const BodyStyle& s)
{
    return {Paint(model, "skin", s.skin),        Paint(model, "hair", s.hair),
            Paint(model, "tunic", s.tunic),      Paint(model, "trousers", s.trousers),
            Paint(model, "boots", s.boots),      Paint(model, "leather", s.belt),
            Paint(model, "armour", s.armour, 0.6f, 0.45f), Paint(model, "trim", s.trim, 0.3f, 0.6f),
            Paint(model, "dark", 0x1a1410)};
}

// Sets the node's single mesh index, so everything that belongs to a node has to go into one
// builder before this call; a second call for the same node would replace the first mesh.
void Attach(Model& model, int node, MeshBuilder& builder) { model.nodes[node].mesh = model.AddMesh(builder.Take()); }

// All sizes are multiples of h, so headSize grows the head about its joint at the top of the neck
// without moving that joint. The plain skull's centre height and vertical radius are both 0.13h,
// which puts its lowest point exactly on the joint.
void BuildHead(Model& model, int node, const BodyStyle& s, const Paints& p, float k, const std::string& prefix)
{
    const float h = s.headSize * k;
    MeshBuilder b(prefix + "head");
    const glm::vec3 c(0, 0.13f * h, 0.01f * h);
    const glm::vec3 r = glm::vec3(0.105f, 0.13f, 0.115f) * h;
    if (s.tusks) {
        // A broad orc skull: heavy brow, wide jaw, two tusks.
        b.Ellipsoid(p.skin, c, r * glm::vec3(1.1f, 0.95f, 1.0f), 8, 5);
        b.Box(p.skin, c + glm::vec3(0, 0.045f, 0.09f) * h, glm::vec3(0.2f, 0.04f, 0.06f) * h);
        b.TaperedBox(p.skin, c + glm::vec3(0, -0.12f, 0.02f) * h, glm::vec2(0.16f, 0.14f) * h,
                     glm::vec2(0.22f, 0.18f) * h, 0.08f * h);
        // The tusks use the trim paint, so they take the style's trim colour.
        for (float side : {-1.0f, 1.0f})
            b.Frustum(p.trim, c + glm::vec3(side * 0.06f, -0.06f, 0.1f) * h, 0.014f * h, 0.0f, 0.06f * h, 4);
        b.Box(p.dark, c + glm::vec3(0, 0.015f, 0.11f) * h, glm::vec3(0.12f, 0.018f, 0.01f) * h);   // eyes
    } else {
        b.Ellipsoid(p.skin, c, r, 8, 5);
        b.TaperedBox(p.skin, c + glm::vec3(0, -0.02f, 0.105f) * h, glm::vec2(0.03f, 0.03f) * h,
                     glm::vec2(0.02f, 0.015f) * h, 0.05f * h);   // nose
        b.Box(p.dark, c + glm::vec3(0, 0.025f, 0.1f) * h, glm::vec3(0.1f, 0.016f, 0.012f) * h);   // eyes
        // Only the branch without tusks looks at the beard flag; a style with both gets tusks and
        // no beard.
        if (s.beard)
            b.TaperedBox(p.hair, c + glm::vec3(0, -0.16f, 0.05f) * h, glm::vec2(0.06f, 0.06f) * h,
                         glm::vec2(0.18f, 0.12f) * h, 0.1f * h);
    }
    // The hair is a second ellipsoid shifted up and back so that the face stays bare: its front
    // reaches 0.102h from the skull's centre against the skull's 0.115h, while its top reaches
    // 0.145h against 0.13h. Under the other kinds of headgear, cap and wizard hat included, no
    // hair is made.
    if (s.headgear == Headgear::None || s.headgear == Headgear::Hood)
        b.Ellipsoid(p.hair, c + glm::vec3(0, 0.025f, -0.015f) * h, r * glm::vec3(1.06f, 0.92f, 1.02f), 8, 4);
    for (float side : {-1.0f, 1.0f}) {
        glm::vec3 at = c + glm::vec3(side * 0.1f, 0.0f, -0.01f) * h;
        if (s.ears == Ears::Pointed) {
            // Long ears sweeping up and back: the elves' silhouette at a distance.
            b.Triangle(p.skin, at + glm::vec3(0, -0.03f, 0.02f) * h, at + glm::vec3(side * 0.07f, 0.1f, -0.06f) * h,
                       at + glm::vec3(0, 0.04f, -0.02f) * h);
            // The same three points in the opposite order, so the flat ear has a face on both
            // sides.
            b.Triangle(p.skin, at + glm::vec3(0, -0.03f, 0.02f) * h, at + glm::vec3(0, 0.04f, -0.02f) * h,
                       at + glm::vec3(side * 0.07f, 0.1f, -0.06f) * h);
        } else if (s.ears == Ears::Orc) {
            b.Triangle(p.skin, at + glm::vec3(0, -0.03f, 0.02f) * h, at + glm::vec3(side * 0.09f, 0.03f, -0.03f) * h,
                       at + glm::vec3(0, 0.04f, -0.02f) * h);
            b.Triangle(p.skin, at + glm::vec3(0, -0.03f, 0.02f) * h, at + glm::vec3(0, 0.04f, -0.02f) * h,
                       at + glm::vec3(side * 0.09f, 0.03f, -0.03f) * h);
        } else {
            // Round ears are small boxes half sunk in the skull: centred at 0.1h, they reach
            // 0.1125h, just past the plain skull's 0.105h.
            b.Box(p.skin, at, glm::vec3(0.025f, 0.05f, 0.035f) * h);
        }
    }
    Attach(model, node, b);
}

// The headgear node sits under the head with no offset, so it shares the head's frame and follows
// its joint without having one of its own. The centre c is worked out as in BuildHead; if the
// skull moves there, it must move here too, or helmets will sit off the head.
void BuildHeadgear(Model& model, int head, const BodyStyle& s, const Paints& p, float k, const std::string& prefix)
{
    // Leaving before AddNode keeps a bare head from getting an empty helmet node.
    if (s.headgear == Headgear::None) return;
    const float h = s.headSize * k;
    const glm::vec3 c(0, 0.13f * h, 0.01f * h);
    int node = model.AddNode(prefix + "helmet", head, glm::vec3(0));
    MeshBuilder b(prefix + "helmet");
    switch (s.headgear) {
    case Headgear::KettleHelm:
        b.Ellipsoid(p.armour, c + glm::vec3(0, 0.03f, 0) * h, glm::vec3(0.12f, 0.12f, 0.125f) * h, 8, 4);
        b.Frustum(p.armour, c + glm::vec3(0, 0.02f, 0) * h, 0.2f * h, 0.13f * h, 0.025f * h, 10);   // brim
        b.Box(p.trim, c + glm::vec3(0, 0.16f, 0) * h, glm::vec3(0.02f, 0.05f, 0.2f) * h);        // crest
        break;
    case Headgear::GreatHelm:
        b.Frustum(p.armour, c + glm::vec3(0, -0.11f, 0) * h, 0.125f * h, 0.12f * h, 0.22f * h, 8, 1.05f);
        // Continues the wall below: that one starts at -0.11h, is 0.22h tall and ends with radius
        // 0.12h, which are this piece's starting height and radius.
        b.Frustum(p.armour, c + glm::vec3(0, 0.11f, 0) * h, 0.12f * h, 0.06f * h, 0.06f * h, 8, 1.05f);
        b.Box(p.dark, c + glm::vec3(0, 0.03f, 0.125f) * h, glm::vec3(0.17f, 0.022f, 0.01f) * h);   // visor slit
        // This upright bar is 0.003h further forward than the visor slit, so it crosses in front
        // of it.
        b.Box(p.trim, c + glm::vec3(0, 0.0f, 0.128f) * h, glm::vec3(0.02f, 0.16f, 0.01f) * h);
        b.TaperedBox(p.tunic, c + glm::vec3(0, 0.16f, -0.02f) * h, glm::vec2(0.03f, 0.14f) * h,
                     glm::vec2(0.01f, 0.22f) * h, 0.12f * h, glm::vec2(0, -0.05f) * h);   // plume
        break;
    case Headgear::ElfHelm:
        // A tall, pointed silver cap with a long tail: slender from any side.
        b.Frustum(p.armour, c + glm::vec3(0, 0.0f, -0.005f) * h, 0.118f * h, 0.0f, 0.3f * h, 8, 1.05f);
        b.Frustum(p.trim, c + glm::vec3(0, 0.0f, -0.005f) * h, 0.122f * h, 0.119f * h, 0.03f * h, 8, 1.05f);
        b.TaperedBox(p.tunic, c + glm::vec3(0, -0.05f, -0.12f) * h, glm::vec2(0.05f, 0.02f) * h,
                     glm::vec2(0.1f, 0.02f) * h, 0.18f * h);
        break;
    case Headgear::Hood: {
        b.Ellipsoid(p.tunic, c + glm::vec3(0, 0.025f, -0.025f) * h, glm::vec3(0.13f, 0.145f, 0.14f) * h, 8, 4);
        // The hood's point falls back over the neck.
        b.Frustum(p.tunic, c + glm::vec3(0, 0.05f, -0.1f) * h, 0.06f * h, 0.0f, 0.18f * h, 4);
        break;
    }
    case Headgear::OrcHelm:
        b.Ellipsoid(p.armour, c + glm::vec3(0, 0.045f, -0.005f) * h, glm::vec3(0.13f, 0.11f, 0.13f) * h, 8, 3);
        for (float side : {-1.0f, 1.0f}) {   // horns
            // The horn goes outwards first and then curves up and slightly forward. Each path
            // point has its own radius in the array below, so the two arrays must keep the same
            // length.
            const std::array<glm::vec3, 4> path{c + glm::vec3(side * 0.1f, 0.08f, 0) * h,
                                                 c + glm::vec3(side * 0.17f, 0.11f, 0.0f) * h,
                                                 c + glm::vec3(side * 0.21f, 0.19f, 0.02f) * h,
                                                 c + glm::vec3(side * 0.2f, 0.26f, 0.05f) * h};
            const std::array<float, 4> radii{0.03f * h, 0.024f * h, 0.014f * h, 0.002f * h};
            b.Tube(p.trim, path, radii, 4);
        }
        break;
    case Headgear::Cap:
        b.Ellipsoid(p.tunic, c + glm::vec3(0, 0.05f, -0.01f) * h, glm::vec3(0.118f, 0.1f, 0.125f) * h, 8, 3);
        b.TaperedBox(p.trim, c + glm::vec3(0, 0.1f, -0.02f) * h, glm::vec2(0.015f, 0.04f) * h,
                     glm::vec2(0.01f, 0.02f) * h, 0.16f * h, glm::vec2(0, -0.08f) * h);   // feather
        break;
    case Headgear::WizardHat:
        b.Frustum(p.tunic, c + glm::vec3(0, 0.06f, 0) * h, 0.24f * h, 0.2f * h, 0.02f * h, 10);
        // The cone stands on the brim, which runs from 0.06h to 0.08h; the trim band that follows
        // is wider than the cone at its height and so shows around it.
        b.Frustum(p.tunic, c + glm::vec3(0, 0.08f, 0) * h, 0.12f * h, 0.0f, 0.34f * h, 8);
        b.Frustum(p.trim, c + glm::vec3(0, 0.075f, 0) * h, 0.125f * h, 0.12f * h, 0.035f * h, 8);
        break;
    case Headgear::None:
        break;
    }
    Attach(model, node, b);
}

}  // namespace

// The 0.94 is the sum of thigh 0.44, shin 0.42 and ankle 0.08 in BuildHumanoid, and the 0.02 is
// the drop from pelvis to hip joint, which does not grow with legLength. With scale and legLength
// at 1 the pelvis is at 0.96, the hip at 0.94, the knee at 0.5, the ankle at 0.08 and the sole at
// 0.
float StandingPelvisHeight(const BodyStyle& s) { return (0.94f * s.legLength + 0.02f) * s.scale; }

// The rest pose is upright with arms and legs straight down, facing +z. Each joint is added to the
// rig after its parent, and the caller owns both model and rig, which are only added to here.
Humanoid BuildHumanoid(Model& model, Rig& rig, int parent, glm::vec3 pelvisAt, const BodyStyle& s,
                       const std::string& prefix)
{
    const Paints p = MakePaints(model, s);
    const float k = s.scale;
    const float w = s.bulk * k;
    const float legK = s.legLength * k;
    const float armK = s.armLength * k;
    Humanoid hu;
    hu.scale = k;
    // Only recorded for the posing code; the nodes built here stay upright whatever the stoop.
    hu.hunchDegrees = s.hunchDegrees;
    hu.legLength = 0.94f * legK;
    // Taken straight from the argument, so it matches the leg length only when the caller passes
    // StandingPelvisHeight.
    hu.hipHeight = pelvisAt.y;
    hu.pelvisAt = pelvisAt;
    // Follows the width rather than the height, because a body lying down rests on its depth: the
    // pelvis is about 0.2w deep, so half of it is close to 0.11w.
    hu.lyingHeight = 0.11f * w;
    hu.bulk = w;

    // Pelvis: hips and belt.
    int pelvis = model.AddNode(prefix + "pelvis", parent, pelvisAt);
    {
        MeshBuilder b(prefix + "pelvis");
        b.TaperedBox(p.trousers, glm::vec3(0, -0.09f, 0) * k, glm::vec2(0.29f, 0.19f) * w, glm::vec2(0.31f, 0.2f) * w, 0.16f * k);
        // The belt spans 0.06k to 0.11k and is slightly wider than the hips, so it covers the seam
        // at 0.1k where the torso joint sits.
        b.TaperedBox(p.belt, glm::vec3(0, 0.06f * k, 0), glm::vec2(0.315f, 0.205f) * w, glm::vec2(0.315f, 0.205f) * w, 0.05f * k);
        b.Box(p.trim, glm::vec3(0, 0.085f * k, 0.104f * w), glm::vec3(0.06f, 0.04f, 0.012f) * k);   // buckle
        if (s.tabard) {
            // Both cloths run from -0.3k up to 0.06k, the belt's lower edge. They are part of the
            // pelvis mesh and therefore do not swing with the legs.
            b.TaperedBox(p.tunic, glm::vec3(0, -0.3f * k, 0.1f * w), glm::vec2(0.22f, 0.02f) * w, glm::vec2(0.24f, 0.02f) * w, 0.36f * k);
            b.TaperedBox(p.tunic, glm::vec3(0, -0.3f * k, -0.1f * w), glm::vec2(0.22f, 0.02f) * w, glm::vec2(0.24f, 0.02f) * w, 0.36f * k);
        }
        Attach(model, pelvis, b);
    }
    hu.pelvis = rig.Add(model, pelvis, true);

    // Torso: waist to shoulders; breastplate, cape and quiver ride on it.
    hu.torsoAt = glm::vec3(0, 0.1f * k, 0);
    int torso = model.AddNode(prefix + "torso", pelvis, hu.torsoAt);
    {
        MeshBuilder b(prefix + "torso");
        b.TaperedBox(p.tunic, glm::vec3(0), glm::vec2(0.29f, 0.19f) * w, glm::vec2(0.4f, 0.24f) * w, 0.4f * k,
                     glm::vec2(0, 0.01f) * k);
        b.TaperedBox(p.tunic, glm::vec3(0, 0.4f * k, 0.01f * k), glm::vec2(0.44f, 0.24f) * w, glm::vec2(0.3f, 0.18f) * w, 0.07f * k);
        // The neck ends at 0.56k, a little above the head joint at 0.54k, so that the two parts
        // overlap.
        b.Frustum(p.skin, glm::vec3(0, 0.44f * k, 0.0f), 0.055f * w, 0.05f * w, 0.12f * k, 6);   // neck
        if (s.cuirass) {
            b.TaperedBox(p.armour, glm::vec3(0, 0.1f * k, 0.0f), glm::vec2(0.31f, 0.21f) * w, glm::vec2(0.42f, 0.26f) * w,
                         0.31f * k, glm::vec2(0, 0.012f) * k);
            b.Box(p.trim, glm::vec3(0, 0.3f * k, 0.136f * w), glm::vec3(0.08f, 0.08f, 0.01f) * k);   // chest badge
        } else {
            b.Box(p.trim, glm::vec3(0, 0.38f * k, 0.12f * w), glm::vec3(0.2f, 0.03f, 0.012f) * w);    // collar trim
        }
        // The cape is a stiff board in the torso's mesh and leans with it. It hangs from 0.45k
        // down to -0.55k, which on a standing body of default proportions puts the hem at 0.96 +
        // 0.1 - 0.55 = 0.51 m, about knee height.
        if (s.cape)
            b.TaperedBox(p.trim, glm::vec3(0, -0.55f * k, -0.16f * w), glm::vec2(0.5f, 0.02f) * w, glm::vec2(0.38f, 0.02f) * w,
                         1.0f * k, glm::vec2(0, 0.04f) * w);
        if (s.quiver) {
            // The quiver is built upright around the origin of this tilted frame. Its body ends at
            // 0.26k and the fletchings reach 0.33k, so they stick out of the top. The Pop below
            // must pair with this Push, or later parts would be tilted as well.
            b.Push(Translate(glm::vec3(0.08f, 0.22f, -0.16f) * glm::vec3(w, k, w)) * RotateDegrees(-25, {0, 0, 1}));
            b.Frustum(p.belt, glm::vec3(0, -0.22f * k, 0), 0.055f * k, 0.065f * k, 0.48f * k, 6);
            for (float dx : {-0.025f, 0.0f, 0.025f})
                b.Box(p.trim, glm::vec3(dx * k, 0.29f * k, 0), glm::vec3(0.008f, 0.08f, 0.04f) * k);   // fletchings
            b.Pop();
        }
        Attach(model, torso, b);
    }
    hu.torso = rig.Add(model, torso);
    // Joint ids from the rig and node indices from the model are separate numberings, so both are
    // kept.
    hu.torsoNode = torso;

    int head = model.AddNode(prefix + "head", torso, glm::vec3(0, 0.54f * k, 0));
    BuildHead(model, head, s, p, k, prefix);
    BuildHeadgear(model, head, s, p, k, prefix);
    hu.head = rig.Add(model, head);
    hu.headNode = head;

    const float upperArm = 0.29f * armK, lowerArm = 0.26f * armK;
    hu.upperArmLength = upperArm;
    hu.lowerArmLength = lowerArm;
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? 1.0f : -1.0f;   // the character's left is +x
        const std::string name = side == 0 ? "_l" : "_r";
        // The shoulder moves out with bulk but keeps a fixed 0.03k beyond it: 0.23 m from the
        // middle at bulk 1, 0.33 m at bulk 1.5. That is just outside the torso's 0.22w half-width,
        // and the arm's thickness closes the gap.
        hu.shoulder[side] = glm::vec3(sx * (0.2f * w + 0.03f * k), 0.42f * k, 0);
        int upper = model.AddNode(prefix + "upper_arm" + name, torso, hu.shoulder[side]);
        {
            MeshBuilder b(prefix + "upper_arm" + name);
            // Starts at the elbow and runs 0.03k past the shoulder joint, so the arm stays sunk in
            // the shoulder when it turns.
            b.Frustum(p.tunic, glm::vec3(0, -upperArm, 0), 0.042f * w, 0.056f * w, upperArm + 0.03f * k, 6);
            if (s.shoulderPads)
                b.Ellipsoid(p.armour, glm::vec3(sx * 0.015f * w, -0.01f * k, 0), glm::vec3(0.085f, 0.06f, 0.085f) * w, 6, 3);
            Attach(model, upper, b);
        }
        int lower = model.AddNode(prefix + "lower_arm" + name, upper, glm::vec3(0, -upperArm, 0));
        {
            MeshBuilder b(prefix + "lower_arm" + name);
            // Bracers change only the paint of the forearm, and of the hand below; the shapes stay
            // the same.
            b.Frustum(s.bracers ? p.armour : p.skin, glm::vec3(0, -lowerArm, 0), 0.034f * w, 0.043f * w, lowerArm, 6);
            Attach(model, lower, b);
        }
        int hand = model.AddNode(prefix + "hand" + name, lower, glm::vec3(0, -lowerArm, 0));
        {
            MeshBuilder b(prefix + "hand" + name);
            // The box is centred half its height below the wrist, so its top face lies on the
            // joint.
            b.Box(s.bracers ? p.belt : p.skin, glm::vec3(0, -0.045f * k, 0.005f * k), glm::vec3(0.05f * w, 0.09f * k, 0.08f * w));
            Attach(model, hand, b);
        }
        hu.upperArm[side] = rig.Add(model, upper);
        hu.lowerArm[side] = rig.Add(model, lower);
        hu.hand[side] = rig.Add(model, hand);
        hu.handNode[side] = hand;
    }

    // These two and the ankle height add up to 0.94 legK, the figure used for hu.legLength above
    // and in StandingPelvisHeight. Change one and the others must follow, or the soles will float
    // above the ground or sink into it.
    const float upperLeg = 0.44f * legK, lowerLeg = 0.42f * legK;
    hu.upperLegLength = upperLeg;
    hu.lowerLegLength = lowerLeg;
    hu.ankleHeight = 0.08f * legK;
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? 1.0f : -1.0f;
        const std::string name = side == 0 ? "_l" : "_r";
        hu.hip[side] = glm::vec3(sx * 0.085f * w, -0.02f * k, 0);
        int upper = model.AddNode(prefix + "upper_leg" + name, pelvis, hu.hip[side]);
        {
            MeshBuilder b(prefix + "upper_leg" + name);
            b.Frustum(p.trousers, glm::vec3(0, -upperLeg, 0), 0.052f * w, 0.075f * w, upperLeg + 0.02f * k, 6);
            Attach(model, upper, b);
        }
        int lower = model.AddNode(prefix + "lower_leg" + name, upper, glm::vec3(0, -upperLeg, 0));
        {
            MeshBuilder b(prefix + "lower_leg" + name);
            // The boot covers the lower 70% of the shin and the trouser leg the rest; both have
            // radius 0.058w where they meet. The trousers also run 0.02k above the knee joint to
            // overlap the thigh.
            b.Frustum(p.boots, glm::vec3(0, -lowerLeg, 0), 0.046f * w, 0.058f * w, lowerLeg * 0.7f, 6);
            b.Frustum(p.trousers, glm::vec3(0, -lowerLeg * 0.3f, 0), 0.058f * w, 0.056f * w, lowerLeg * 0.3f + 0.02f * k, 6);
            Attach(model, lower, b);
        }
        int foot = model.AddNode(prefix + "foot" + name, lower, glm::vec3(0, -lowerLeg, 0));
        {
            MeshBuilder b(prefix + "foot" + name);
            const float ankle = 0.08f * legK;
            // The sole lies one ankle height below the joint and reaches from 0.085k behind it to
            // 0.165k in front. The top is shorter and shifted back, which makes the slope of the
            // instep.
            b.TaperedBox(p.boots, glm::vec3(0, -ankle, 0.04f * k), glm::vec2(0.1f * w, 0.25f * k), glm::vec2(0.09f * w, 0.14f * k),
                         ankle + 0.02f * k, glm::vec2(0, -0.05f * k));
            Attach(model, foot, b);
        }
        hu.upperLeg[side] = rig.Add(model, upper);
        hu.lowerLeg[side] = rig.Add(model, lower);
        hu.foot[side] = rig.Add(model, foot);
    }
    return hu;
}

}  // namespace gw::gen
