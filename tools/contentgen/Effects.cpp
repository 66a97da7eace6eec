// Small props and effect meshes: the arrow, the banner, the war horn, fire and water.
#include "contentgen/MeshBuilder.h"
#include "contentgen/Palette.h"
#include "contentgen/Pose.h"
#include "contentgen/Props.h"

#include <array>
#include <cmath>
#include <string>

namespace gw::gen {

namespace {

// Any alpha below 1 switches blending on, so cloth and feathers at 1.0 stay opaque while water and
// foam blend. Sheets are single layers of quads, hence double-sided: without that they could
// vanish when seen from behind.
int Sheet(Model& m, const std::string& name, std::uint32_t rgb, float alpha, float glow = 0.0f)
{
    Material mat;
    mat.name = name;
    mat.color = Srgb(rgb, alpha);
    mat.emissive = glm::vec3(Srgb(rgb)) * glow;
    mat.roughness = 0.2f;
    mat.blend = alpha < 1.0f;
    mat.doubleSided = true;
    return m.AddMaterial(mat);
}

// A flickering tongue of flame: a few cones, hot at the core.
void FlameMesh(MeshBuilder& b, int outer, int inner, float height, float radius)
{
    b.Frustum(outer, glm::vec3(0), radius, 0.0f, height, 5);
    // The inner cone is sized from the outer one: for height 0.75 and radius 0.22 it is 0.525 high
    // and 0.121 wide, moved 2 cm towards +z.
    b.Frustum(inner, glm::vec3(0, 0.0f, 0.02f), radius * 0.55f, 0.0f, height * 0.7f, 5, 1.0f, 0.6f);
}

// Flames sway and flare out of step: each node scales and leans on its own phase.
void AddBurn(Model& m, const std::vector<int>& flames, float seconds)
{
    Rig rig;
    // Joints are numbered in the order they are added, so p[i] in the clip below is flames[i].
    // Nodes whose scale a clip writes are added with the last flag true; the banner's strips,
    // which only turn, do without it.
    for (int f : flames) rig.Add(m, f, false, true);
    // The length and the flame count are captured by value, because the clip must not refer back
    // to the caller's local list.
    AddClip(m, rig, {"burn", seconds, true, [seconds, n = int(flames.size())](float t, Pose& p) {
                         for (int i = 0; i < n; ++i) {
                             float ph = 0.37f * float(i);
                             // Both periods divide the clip length, so the loop closes without a
                             // jump: at 0.8 s they are 0.4 s and 0.2 s, two and four full swings.
                             // A new term needs a period that also fits a whole number of times.
                             p[i].scale = 1.0f + 0.14f * Wave(t, seconds / 2, ph) + 0.06f * Wave(t, seconds / 4, ph * 2);
                             // The lean about z runs 0.25 of phase apart from the lean about x, so
                             // the tip wanders round instead of rocking along one line.
                             p[i].euler = glm::vec3(7 * Wave(t, seconds, ph), 20 * Wave(t, seconds / 2, ph), 7 * Wave(t, seconds, ph + 0.25f));
                         }
                     }},
            24);
}

}  // namespace

Model Arrow()
{
    // 0.8 m long on its x axis with the tip at -x, centred on its middle; fletching at +x.
    Model m("arrow");
    int shaft = Paint(m, "arrow_shaft", 0x8a6a40), head = Paint(m, "arrow_head", 0x9aa0a8, 0.6f, 0.4f);
    int feather = Sheet(m, "arrow_feather", 0xf0f0e8, 1.0f);
    MeshBuilder b("arrow");
    b.Push(RotateDegrees(90, {0, 0, 1}));   // +y of the solids becomes -x
    // Solids grow from their base along +y: the shaft runs from -0.4 to 0.32 and the head from
    // there to 0.4, which makes up the 0.8 m. Changing one length means moving the other's base.
    b.Frustum(shaft, glm::vec3(0, -0.4f, 0), 0.008f, 0.008f, 0.72f, 4, 1.0f, 0.785f);
    b.Frustum(head, glm::vec3(0, 0.32f, 0), 0.022f, 0.0f, 0.08f, 4, 1.0f, 0.785f);
    for (int i = 0; i < 3; ++i) {
        // This turn nests inside the one that lays the arrow down, so the vanes are spread round
        // the shaft at 0, 120 and 240 degrees before the whole is tipped over.
        b.Push(RotateDegrees(120.0f * float(i), {0, 1, 0}));
        b.Quad(feather, glm::vec3(0, -0.39f, 0), glm::vec3(0, -0.26f, 0), glm::vec3(0.035f, -0.29f, 0), glm::vec3(0.035f, -0.38f, 0));
        b.Pop();
    }
    b.Pop();
    // The root already exists as node 0 once the model is constructed; only nodes below it come
    // from AddNode.
    m.nodes[0].mesh = m.AddMesh(b.Take());
    return m;
}

Model Banner()
{
    // A standard on a 4.5 m pole; the cloth hangs from a cross-bar in four hinged strips that
    // ripple in the "wave" clip.
    Model m("banner");
    int wood = Paint(m, "pole", 0x5a3e26), gold = Paint(m, "gold", 0xe0b64a, 0.5f, 0.4f);
    int cloth = Sheet(m, "cloth", 0x2b56b0, 1.0f), device = Sheet(m, "device", 0xe0b64a, 1.0f);
    {
        MeshBuilder b("banner");
        b.Frustum(wood, glm::vec3(0), 0.06f, 0.05f, 4.5f, 6);
        b.Ellipsoid(gold, glm::vec3(0, 4.58f, 0), glm::vec3(0.09f), 6, 4);
        // The right-hand factor acts first: the bar is turned to lie along x, then lifted to 4.3
        // m. Its base at y = -0.7 ends up at x = +0.7, so the 1.4 m bar is centred on the pole.
        b.Push(Translate(glm::vec3(0, 4.3f, 0.03f)) * RotateDegrees(90, {0, 0, 1}));
        b.Frustum(wood, glm::vec3(0, -0.7f, 0), 0.035f, 0.035f, 1.4f, 5);
        b.Pop();
        m.nodes[0].mesh = m.AddMesh(b.Take());
    }
    const float width = 1.2f, drop = 0.55f;
    int parent = 0;
    // The first hinge is measured from the root. From the second strip on, `at` is relative to the
    // strip above and is simply one drop down, so the hinges rest at 4.28, 3.73, 3.18 and 2.63 m.
    glm::vec3 at(0, 4.28f, 0.06f);
    Rig rig;
    for (int i = 0; i < 4; ++i) {
        int node = m.AddNode("cloth_" + std::to_string(i), parent, at);
        MeshBuilder b("cloth_" + std::to_string(i));
        const float w = width * 0.5f;
        if (i < 3) {
            b.Quad(cloth, glm::vec3(-w, -drop, 0), glm::vec3(w, -drop, 0), glm::vec3(w, 0, 0), glm::vec3(-w, 0, 0));
        } else {   // swallow-tailed end
            // The notch rises to 0.55 of the drop, about 0.30 m below the hinge, while the corners
            // hang the full 0.55 m. Two quads meeting at the centre line are needed because one
            // quad can't have five or more corners.
            b.Quad(cloth, glm::vec3(-w, -drop, 0), glm::vec3(0, -drop * 0.55f, 0), glm::vec3(0, 0, 0), glm::vec3(-w, 0, 0));
            b.Quad(cloth, glm::vec3(0, -drop * 0.55f, 0), glm::vec3(w, -drop, 0), glm::vec3(w, 0, 0), glm::vec3(0, 0, 0));
        }
        if (i == 1) {
            const std::array<glm::vec2, 4> diamond{glm::vec2(0, -0.45f), glm::vec2(0.3f, -0.2f), glm::vec2(0, 0.05f),
                                                   glm::vec2(-0.3f, -0.2f)};
            // Raised by 0.1, the diamond spans y = -0.35 to 0.15 in this strip's frame, so its top
            // overlaps the strip above. Being part of this strip's mesh, it swings with this strip
            // alone.
            b.Push(Translate(glm::vec3(0, 0.1f, 0)));
            b.Extrude(device, diamond, 0.012f);
            b.Pop();
        }
        m.nodes[node].mesh = m.AddMesh(b.Take());
        rig.Add(m, node);
        // Each strip hangs from the one before, so turns add up down the chain: the constant 6
        // degrees of pitch in the clip becomes about 24 at the lowest strip.
        parent = node;
        at = glm::vec3(0, -drop, 0);
    }
    AddClip(m, rig, {"wave", 2.4f, true, [](float t, Pose& p) {
                         for (int i = 0; i < 4; ++i) {
                             // The phase shifts by the same amount from strip to strip, which
                             // makes the swing travel along the cloth. The count of 4 here must
                             // match the number of strips added to the rig.
                             float ph = -0.18f * float(i);
                             p[i].euler = glm::vec3(6 + 7 * Wave(t, 2.4f, ph), 5 * Wave(t, 1.2f, ph), 2 * Wave(t, 2.4f, ph + 0.3f));
                         }
                     }},
            20);
    return m;
}

Model Horn()
{
    // A curved war horn, mouthpiece at the origin, bell forward and up; about 0.6 m.
    Model m("horn");
    int hornMat = Paint(m, "horn", 0xd8c8a0, 0.0f, 0.5f), band = Paint(m, "band", 0xe0b64a, 0.6f, 0.35f),
        strap = Paint(m, "strap", 0x5a3b22);
    MeshBuilder b("horn");
    std::array<glm::vec3, 8> path{};
    std::array<float, 8> radii{};
    for (int i = 0; i < 8; ++i) {
        float u = float(i) / 7.0f;
        float a = u * 1.4f;
        // The points follow an elliptical arc through 1.4 radians, from the origin to about y =
        // 0.27, z = 0.41. The squared term in the radius keeps the horn slim near the mouth and
        // widens it from 0.018 to 0.093 at the bell.
        path[i] = glm::vec3(0, 0.32f * (1 - std::cos(a)), 0.42f * std::sin(a));
        radii[i] = 0.018f + 0.075f * u * u;
    }
    b.Tube(hornMat, path, radii, 8);
    // Each band reads the point after its own to find the horn's direction, so 6 is the highest
    // index allowed with 8 points. It reaches 8% of that segment both ways and is 18% wider than
    // the horn, which keeps it outside the surface.
    for (int i : {1, 4, 6}) {
        const std::array<glm::vec3, 2> ring{path[i] - (path[i + 1] - path[i]) * 0.08f, path[i] + (path[i + 1] - path[i]) * 0.08f};
        const std::array<float, 2> rr{radii[i] * 1.18f, radii[i] * 1.18f};
        b.Tube(band, ring, rr, 8);
    }
    b.Box(strap, (path[1] + path[6]) * 0.5f + glm::vec3(0, -0.04f, 0), glm::vec3(0.02f, 0.02f, 0.36f));
    m.nodes[0].mesh = m.AddMesh(b.Take());
    return m;
}

Model FireBrazier()
{
    Model m("fire_brazier");
    int iron = Paint(m, "iron", 0x3a3a3e, 0.7f, 0.45f), coal = Glow(m, "embers", 0xff5a20, 1.2f);
    int outer = Glow(m, "flame", 0xff8a20, 2.0f), inner = Glow(m, "flame_core", 0xffe070, 2.5f);
    {
        MeshBuilder b("fire_brazier");
        for (int i = 0; i < 3; ++i) {
            // Read from right to left: the leg is tilted about its foot so the top leans inwards,
            // moved 0.3 m out, then turned to its place round the bowl.
            b.Push(RotateDegrees(120.0f * float(i), {0, 1, 0}) * Translate(glm::vec3(0, 0, 0.3f)) * RotateDegrees(-12, {1, 0, 0}));
            b.Box(iron, glm::vec3(0, 0.42f, 0), glm::vec3(0.05f, 0.86f, 0.05f));
            b.Pop();
        }
        b.Frustum(iron, glm::vec3(0, 0.8f, 0), 0.22f, 0.45f, 0.28f, 10);
        // At y = 1.02 the bowl is about 0.40 wide in radius, so the coals just fill it and end at
        // 1.07, one centimetre below the rim. The flames start at 1.05, inside the coals, which
        // hides their flat bases.
        b.Frustum(coal, glm::vec3(0, 1.02f, 0), 0.4f, 0.3f, 0.05f, 8);
        m.nodes[0].mesh = m.AddMesh(b.Take());
    }
    std::vector<int> flames;
    const std::array<glm::vec3, 3> spots{glm::vec3(0, 1.05f, 0), glm::vec3(0.15f, 1.05f, 0.08f), glm::vec3(-0.13f, 1.05f, -0.1f)};
    for (int i = 0; i < 3; ++i) {
        int node = m.AddNode("flame_" + std::to_string(i), 0, spots[i]);
        MeshBuilder b("flame_" + std::to_string(i));
        FlameMesh(b, outer, inner, i == 0 ? 0.75f : 0.5f, i == 0 ? 0.22f : 0.14f);
        m.nodes[node].mesh = m.AddMesh(b.Take());
        flames.push_back(node);
    }
    AddBurn(m, flames, 0.8f);
    return m;
}

Model Flame()
{
    // The fire power's blaze: about 1.6 m high, 1.2 m across, standing on the ground.
    Model m("flame");
    int outer = Glow(m, "flame", 0xff7a1a, 2.0f), inner = Glow(m, "flame_core", 0xffd860, 2.5f),
        ember = Glow(m, "embers", 0xc03a10, 1.0f);
    {
        MeshBuilder b("flame");
        b.Rock(ember, glm::vec3(0, 0.05f, 0), glm::vec3(0.6f, 0.1f, 0.6f), 0, 0.2f, 61);
        m.nodes[0].mesh = m.AddMesh(b.Take());
    }
    std::vector<int> flames;
    // The first three numbers are the flame's foot, the fourth its height. The radius follows from
    // the height: 1.6 m gives 0.352 and 0.8 m gives 0.256.
    const std::array<glm::vec4, 5> spots{glm::vec4(0, 0, 0, 1.6f), glm::vec4(0.35f, 0, 0.15f, 1.0f), glm::vec4(-0.3f, 0, 0.25f, 1.1f),
                                         glm::vec4(0.1f, 0, -0.35f, 0.9f), glm::vec4(-0.25f, 0, -0.2f, 0.8f)};
    for (int i = 0; i < 5; ++i) {
        int node = m.AddNode("flame_" + std::to_string(i), 0, glm::vec3(spots[i]));
        MeshBuilder b("flame_" + std::to_string(i));
        FlameMesh(b, outer, inner, spots[i].w, 0.16f + 0.12f * spots[i].w);
        m.nodes[node].mesh = m.AddMesh(b.Take());
        flames.push_back(node);
    }
    AddBurn(m, flames, 1.0f);
    return m;
}

Model Waterfall()
{
    // A sheet 8 m wide falling 12 m from a lip at the top (y = 12) and bowing out towards +z,
    // with foam at its foot that churns in the "flow" clip.
    Model m("waterfall");
    int water = Sheet(m, "water_fall", 0xbfe0f4, 0.78f, 0.15f), streak = Sheet(m, "water_streak", 0xf2fbff, 0.85f, 0.25f);
    // Sheet doesn't mark materials as water, so the flag is set afterwards through the index it
    // returned. The streaks and the foam are left without it.
    m.materials[static_cast<std::size_t>(water)].water = true;
    int foam = Sheet(m, "foam", 0xffffff, 0.92f, 0.3f);
    {
        MeshBuilder b("waterfall");
        // Each pair is height first, then distance out along z, listed from the lip down. The
        // loops below join neighbouring pairs, so the order matters.
        const std::array<glm::vec2, 7> profile{glm::vec2(12.0f, 0.0f), glm::vec2(11.6f, 0.45f), glm::vec2(10.6f, 0.8f),
                                               glm::vec2(8.0f, 1.05f), glm::vec2(5.0f, 1.2f),   glm::vec2(2.0f, 1.28f),
                                               glm::vec2(0.0f, 1.3f)};
        const int columns = 6;
        for (std::size_t r = 0; r + 1 < profile.size(); ++r)
            for (int c = 0; c < columns; ++c) {
                float x0 = -4 + 8 * float(c) / columns, x1 = -4 + 8 * float(c + 1) / columns;
                glm::vec2 a = profile[r], d = profile[r + 1];
                b.Quad(water, glm::vec3(x0, d.x, d.y), glm::vec3(x1, d.x, d.y), glm::vec3(x1, a.x, a.y), glm::vec3(x0, a.x, a.y));
            }
        for (float x : {-3.1f, -1.4f, 0.3f, 1.9f, 3.3f})
            for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
                glm::vec2 a = profile[r], d = profile[r + 1];
                // The streaks follow the same profile 3 cm in front of the sheet; in the same
                // plane the two would flicker against each other.
                b.Quad(streak, glm::vec3(x - 0.15f, d.x, d.y + 0.03f), glm::vec3(x + 0.15f, d.x, d.y + 0.03f),
                       glm::vec3(x + 0.15f, a.x, a.y + 0.03f), glm::vec3(x - 0.15f, a.x, a.y + 0.03f));
            }
        m.nodes[0].mesh = m.AddMesh(b.Take());
    }
    Rig rig;
    for (int i = 0; i < 5; ++i) {
        // The lumps stand at x = -3.2 to 3.2 in steps of 1.6, and at z = 1.5, just in front of the
        // sheet's foot at 1.3.
        int node = m.AddNode("foam_" + std::to_string(i), 0, glm::vec3(-3.2f + 1.6f * float(i), 0.1f, 1.5f));
        MeshBuilder b("foam_" + std::to_string(i));
        b.Rock(foam, glm::vec3(0), glm::vec3(1.0f, 0.45f, 0.8f), 1, 0.25f, 70u + std::uint32_t(i));
        m.nodes[node].mesh = m.AddMesh(b.Take());
        rig.Add(m, node, false, true);
    }
    AddClip(m, rig, {"flow", 1.2f, true, [](float t, Pose& p) {
                         for (int i = 0; i < 5; ++i) {
                             p[i].scale = 1.0f + 0.15f * Wave(t, 0.6f, 0.31f * float(i));
                             p[i].euler = glm::vec3(0, 30 * Wave(t, 1.2f, 0.2f * float(i)), 0);
                         }
                     }},
            20);
    return m;
}

Model WaterPlane()
{
    // 20 m x 20 m of water at y = 0, in 4 x 4 tiles; scale it to cover a lake or river.
    Model m("water_plane");
    Material mat;
    mat.name = "water";
    mat.color = Srgb(0x3a78a8, 0.72f);
    mat.roughness = 0.15f;
    mat.metallic = 0.1f;
    mat.blend = true;
    mat.water = true;
    int water = m.AddMaterial(mat);
    MeshBuilder b("water_plane");
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float x0 = -10 + 5 * float(i), z0 = -10 + 5 * float(j);
            // The corners run counter-clockwise seen from above, so the face normal points up.
            // Reversing them would turn the surface downwards.
            b.Quad(water, glm::vec3(x0, 0, z0 + 5), glm::vec3(x0 + 5, 0, z0 + 5), glm::vec3(x0 + 5, 0, z0), glm::vec3(x0, 0, z0));
        }
    m.nodes[0].mesh = m.AddMesh(b.Take());
    return m;
}

}  // namespace gw::gen
