/*
 * Builds the mesh of one held item and hangs it as a child node under a hand. AddGear gets the
 * materials, adds the node, lets the builder chosen by kind fill a MeshBuilder, then stores the
 * finished mesh on the node. The builders share the Paints indices and the scale k, and what they
 * leave in the MeshBuilder is their only result. Push and Pop must pair up within a builder, since
 * a transform left open would also move the parts drawn after it.
 */
#include "contentgen/Gear.h"

#include "contentgen/MeshBuilder.h"
#include "contentgen/Palette.h"

#include <array>
#include <cmath>

namespace gw::gen {

namespace {

// Material indices in the model, not colours. AddGear fills the fields by position, so their order
// must match its list of Paint and Glow calls.
struct Paints {
    int metal, wood, trim, cloth, glow, string;
};

// Outlines are drawn in x (width) and y (length) and turned so that the width runs along z: the
// edge of a blade leads when it swings.
void EdgeOn(MeshBuilder& b, int material, std::span<const glm::vec2> outline, float thickness)
{
    // The turn by -90 degrees about y sends the outline's +x to +z and the extrusion's depth to x.
    // The axe head's corner at x = 0.22, for example, ends up 0.22 k in front of the shaft, on the
    // cutting side.
    b.Push(RotateDegrees(-90, {0, 1, 0}));
    b.Extrude(material, outline, thickness);
    b.Pop();
}

// Every length is multiplied by k, so the item scales about its grip at the origin and the node
// needs no scale of its own. The wooden handle runs from -0.09 to 0.09, which puts the hand at its
// middle.
void Sword(MeshBuilder& b, const Paints& p, float k)
{
    const std::array<glm::vec2, 5> blade{glm::vec2(-0.032f, 0.12f) * k, glm::vec2(0.032f, 0.12f) * k,
                                         glm::vec2(0.028f, 0.82f) * k, glm::vec2(0.0f, 0.92f) * k,
                                         glm::vec2(-0.028f, 0.82f) * k};
    EdgeOn(b, p.metal, blade, 0.018f * k);
    b.Box(p.trim, glm::vec3(0, 0.1f, 0) * k, glm::vec3(0.05f, 0.035f, 0.24f) * k);   // cross-guard
    b.Frustum(p.wood, glm::vec3(0, -0.09f, 0) * k, 0.018f * k, 0.02f * k, 0.18f * k, 5);
    b.Ellipsoid(p.trim, glm::vec3(0, -0.1f, 0) * k, glm::vec3(0.03f) * k, 5, 3);      // pommel
}

void ElfBlade(MeshBuilder& b, const Paints& p, float k)
{
    // A long, gently curved blade, edge forward.
    const std::array<glm::vec2, 7> blade{glm::vec2(-0.02f, 0.08f) * k, glm::vec2(0.025f, 0.08f) * k,
                                         glm::vec2(0.045f, 0.4f) * k,  glm::vec2(0.04f, 0.66f) * k,
                                         glm::vec2(0.0f, 0.82f) * k,   glm::vec2(0.005f, 0.6f) * k,
                                         glm::vec2(-0.01f, 0.35f) * k};
    EdgeOn(b, p.metal, blade, 0.014f * k);
    const std::array<glm::vec2, 4> guard{glm::vec2(-0.03f, 0.06f) * k, glm::vec2(0.09f, 0.04f) * k,
                                         glm::vec2(0.05f, 0.09f) * k, glm::vec2(-0.03f, 0.085f) * k};
    EdgeOn(b, p.trim, guard, 0.03f * k);
    b.Frustum(p.cloth, glm::vec3(0, -0.09f, 0) * k, 0.016f * k, 0.018f * k, 0.16f * k, 5);
}

void Axe(MeshBuilder& b, const Paints& p, float k)
{
    b.Frustum(p.wood, glm::vec3(0, -0.15f, 0) * k, 0.022f * k, 0.026f * k, 0.85f * k, 5);
    const std::array<glm::vec2, 6> head{glm::vec2(-0.04f, 0.52f) * k, glm::vec2(0.05f, 0.54f) * k,
                                        glm::vec2(0.2f, 0.44f) * k,   glm::vec2(0.22f, 0.66f) * k,
                                        glm::vec2(0.05f, 0.66f) * k,  glm::vec2(-0.04f, 0.68f) * k};
    EdgeOn(b, p.metal, head, 0.03f * k);
    b.Box(p.trim, glm::vec3(0, 0.6f, 0) * k, glm::vec3(0.06f, 0.12f, 0.06f) * k);
}

void Club(MeshBuilder& b, const Paints& p, float k)
{
    b.Frustum(p.wood, glm::vec3(0, -0.18f, 0) * k, 0.035f * k, 0.13f * k, 1.05f * k, 7);
    // Starts at 0.87, where the first piece ends (-0.18 + 1.05), with the same radius and seven
    // sides, so the two join without a step.
    b.Frustum(p.wood, glm::vec3(0, 0.87f, 0) * k, 0.13f * k, 0.08f * k, 0.08f * k, 7);
    for (int i = 0; i < 6; ++i) {   // iron spikes in two rings
        // Steps of 60 degrees, with half a radian more for odd i. Even i give the upper ring at 0,
        // 120 and 240 degrees, odd i the lower one at about 89, 209 and 329, so no spike stands
        // right above another.
        float a = 1.047f * float(i) + (i % 2) * 0.5f;
        float y = (i % 2 ? 0.55f : 0.75f) * k;
        // Kept close to the wood's radius at that height, about 0.119 k at 0.75 and 0.101 k at
        // 0.55. Reshaping the club means changing these too, or the spikes sink in or float.
        float r = (i % 2 ? 0.09f : 0.115f) * k;
        glm::vec3 dir(std::sin(a), 0, std::cos(a));
        // A frustum grows along +y, and a quarter turn about cross(y, dir) carries +y onto dir, so
        // the spike points outwards. As dir lies flat, the cross product is never zero.
        b.Push(Translate(glm::vec3(0, y, 0) + dir * r) * RotateDegrees(90, glm::cross(glm::vec3(0, 1, 0), dir)));
        b.Frustum(p.metal, glm::vec3(0), 0.025f * k, 0.0f, 0.09f * k, 4);
        b.Pop();
    }
    b.Box(p.trim, glm::vec3(0, 0.1f, 0) * k, glm::vec3(0.09f, 0.06f, 0.09f) * k);   // rag binding
}

void Glaive(MeshBuilder& b, const Paints& p, float k)
{
    b.Frustum(p.wood, glm::vec3(0, -0.7f, 0) * k, 0.02f * k, 0.022f * k, 1.85f * k, 5);
    const std::array<glm::vec2, 6> blade{glm::vec2(-0.025f, 1.12f) * k, glm::vec2(0.05f, 1.12f) * k,
                                         glm::vec2(0.09f, 1.35f) * k,  glm::vec2(0.02f, 1.62f) * k,
                                         glm::vec2(-0.01f, 1.45f) * k, glm::vec2(-0.03f, 1.3f) * k};
    EdgeOn(b, p.metal, blade, 0.016f * k);
    b.Frustum(p.trim, glm::vec3(0, 1.08f, 0) * k, 0.03f * k, 0.03f * k, 0.06f * k, 6);
    b.Frustum(p.trim, glm::vec3(0, -0.74f, 0) * k, 0.0f, 0.028f * k, 0.05f * k, 5);
}

void Lance(MeshBuilder& b, const Paints& p, float k)
{
    b.Frustum(p.wood, glm::vec3(0, -0.55f, 0) * k, 0.03f * k, 0.025f * k, 3.0f * k, 6);
    b.Frustum(p.metal, glm::vec3(0, 2.45f, 0) * k, 0.028f * k, 0.0f, 0.35f * k, 6);     // point
    b.Frustum(p.metal, glm::vec3(0, 0.08f, 0) * k, 0.04f * k, 0.12f * k, 0.2f * k, 8);   // hand guard
    b.Push(Translate(glm::vec3(0, 2.2f, 0.0f) * k));
    // The cloth spans z from 0.01 k to 0.35 k. Its inner edge lies inside the shaft, which is
    // about 0.025 k in radius here, so it looks fastened.
    b.TaperedBox(p.cloth, glm::vec3(0, -0.12f, 0.18f) * k, glm::vec2(0.005f, 0.34f) * k, glm::vec2(0.005f, 0.34f) * k,
                 0.24f * k, glm::vec2(0, 0.0f));   // pennant
    b.Pop();
}

void Staff(MeshBuilder& b, const Paints& p, float k)
{
    b.Frustum(p.wood, glm::vec3(0, -0.6f, 0) * k, 0.02f * k, 0.026f * k, 1.7f * k, 5);
    for (int i = 0; i < 3; ++i) {   // a crown of prongs around the orb
        float a = 2.094f * float(i);
        glm::vec3 dir(std::sin(a), 0, std::cos(a));
        // A prong starts inside the shaft, which ends at 1.10, swings out to 0.07 and closes in to
        // 0.04 at 1.28, just above the orb's top at 1.255.
        const std::array<glm::vec3, 3> path{glm::vec3(0, 1.08f, 0) * k, glm::vec3(0, 1.12f, 0) * k + dir * 0.07f * k,
                                            glm::vec3(0, 1.28f, 0) * k + dir * 0.04f * k};
        const std::array<float, 3> radii{0.016f * k, 0.012f * k, 0.004f * k};
        b.Tube(p.wood, path, radii, 4);
    }
    b.Ellipsoid(p.glow, glm::vec3(0, 1.19f, 0) * k, glm::vec3(0.065f) * k, 6, 4);
}

void KiteShield(MeshBuilder& b, const Paints& p, float k)
{
    const std::array<glm::vec2, 6> outline{glm::vec2(0.0f, -0.5f) * k, glm::vec2(0.2f, -0.12f) * k,
                                           glm::vec2(0.25f, 0.22f) * k, glm::vec2(0.0f, 0.3f) * k,
                                           glm::vec2(-0.25f, 0.22f) * k, glm::vec2(-0.2f, -0.12f) * k};
    // Shields do without EdgeOn: their width stays along x and their face looks along +z. The
    // shift holds the plate in front of the hand.
    b.Push(Translate(glm::vec3(0, 0, 0.07f) * k));
    b.Extrude(p.cloth, outline, 0.04f * k);
    b.Box(p.trim, glm::vec3(0, 0.0f, 0.024f) * k, glm::vec3(0.05f, 0.66f, 0.012f) * k);   // cross on the face
    b.Box(p.trim, glm::vec3(0, 0.1f, 0.024f) * k, glm::vec3(0.4f, 0.05f, 0.012f) * k);
    b.Pop();
}

void RoundShield(MeshBuilder& b, const Paints& p, float k)
{
    // The quarter turn lays +y along +z, so a greater y in the calls below means further to the
    // front. The boss ends at 0.06 + 0.08 = 0.14 k.
    b.Push(Translate(glm::vec3(0, 0, 0.06f) * k) * RotateDegrees(90, {1, 0, 0}));
    b.Frustum(p.cloth, glm::vec3(0, -0.02f, 0) * k, 0.3f * k, 0.3f * k, 0.04f * k, 10);
    b.Frustum(p.metal, glm::vec3(0, 0.02f, 0) * k, 0.31f * k, 0.27f * k, 0.012f * k, 10);     // rim
    b.Frustum(p.trim, glm::vec3(0, 0.02f, 0) * k, 0.07f * k, 0.0f, 0.06f * k, 6);            // boss
    b.Pop();
}

void OrcShield(MeshBuilder& b, const Paints& p, float k)
{
    // Rough planks bound with iron: a crude square shield.
    b.Push(Translate(glm::vec3(0, 0, 0.07f) * k) * RotateDegrees(6, {0, 0, 1}));
    for (int i = 0; i < 4; ++i)
        b.Box(p.wood, glm::vec3((-0.18f + 0.12f * float(i)), 0.02f * float(i % 2), 0) * k, glm::vec3(0.115f, 0.62f, 0.04f) * k);
    // The band spans z from 0.019 to 0.031 while the planks' face is at 0.02. The small overlap
    // keeps two faces from sharing one plane.
    b.Box(p.metal, glm::vec3(0, 0.18f, 0.025f) * k, glm::vec3(0.5f, 0.05f, 0.012f) * k);
    b.Box(p.metal, glm::vec3(0, -0.18f, 0.025f) * k, glm::vec3(0.5f, 0.05f, 0.012f) * k);
    b.Pop();
}

// The locals below already contain k and must not be scaled again. The stave's middle lies at z =
// belly and its tips behind it: at 0.05 - (0.16 - 0.03) = -0.08 k, or 0.06 - 0.2 = -0.14 k for the
// crude bow.
void Bow(MeshBuilder& b, const Paints& p, float k, bool crude)
{
    const float len = (crude ? 0.55f : 0.7f) * k;
    const float belly = (crude ? 0.06f : 0.05f) * k;
    std::array<glm::vec3, 7> path{};
    std::array<float, 7> radii{};
    for (int i = 0; i < 7; ++i) {
        float u = float(i - 3) / 3.0f;   // -1 .. 1 from the lower tip to the upper
        float back = (crude ? 0.2f : 0.16f) * k * u * u;
        if (!crude && std::abs(u) > 0.9f) back -= 0.03f * k;   // recurved tips
        path[i] = glm::vec3(0, u * len, belly - back);
        radii[i] = (crude ? 0.026f : 0.018f) * k * (1.2f - 0.6f * std::abs(u));
    }
    b.Tube(crude ? p.wood : p.trim, path, radii, 5);
    glm::vec3 lo = path[0], hi = path[6];
    // An upright box can stand in for the string only because both tips have the same x and z.
    // Tips that differ there would need a Tube.
    b.Box(p.string, (lo + hi) * 0.5f, glm::vec3(0.006f * k, hi.y - lo.y, 0.006f * k));
    b.Box(p.cloth, glm::vec3(0, 0, belly), glm::vec3(0.04f, 0.1f, 0.04f) * k);   // grip wrap
}

}  // namespace

int AddGear(Model& model, int handNode, GearKind kind, const GearPaint& paint, float k, const std::string& nodeName)
{
    Paints p{Paint(model, "gear_metal", paint.metal, 0.7f, 0.4f), Paint(model, "gear_wood", paint.wood),
             Paint(model, "gear_trim", paint.trim, 0.4f, 0.5f),   Paint(model, "gear_cloth", paint.cloth),
             Glow(model, "gear_glow", paint.glow, 1.5f),          Paint(model, "gear_string", 0xe8e0c8)};
    int node = model.AddNode(nodeName, handNode, glm::vec3(0, -0.05f * k, 0.005f * k));
    // The node is reached through its index each time, because a reference could dangle once
    // AddNode or AddMesh grows the model's arrays.
    model.nodes[node].gear = true;
    MeshBuilder b(nodeName);
    switch (kind) {
    case GearKind::Sword: Sword(b, p, k); break;
    case GearKind::ElfBlade: ElfBlade(b, p, k); break;
    case GearKind::Axe: Axe(b, p, k); break;
    case GearKind::Club: Club(b, p, k); break;
    case GearKind::Glaive: Glaive(b, p, k); break;
    case GearKind::Lance: Lance(b, p, k); break;
    case GearKind::Staff: Staff(b, p, k); break;
    case GearKind::KiteShield: KiteShield(b, p, k); break;
    case GearKind::RoundShield: RoundShield(b, p, k); break;
    case GearKind::OrcShield: OrcShield(b, p, k); break;
    case GearKind::Bow: Bow(b, p, k, false); break;
    case GearKind::CrudeBow: Bow(b, p, k, true); break;
    }
    model.nodes[node].mesh = model.AddMesh(b.Take());
    // The release point hangs on the bow, not the hand, and lies 0.04 k in front of the middle of
    // either stave.
    if (kind == GearKind::Bow || kind == GearKind::CrudeBow)
        model.AddNode("arrow_release", node, glm::vec3(0, 0.02f * k, (kind == GearKind::Bow ? 0.09f : 0.1f) * k));
    return node;
}

}  // namespace gw::gen
