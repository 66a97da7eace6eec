#include "contentgen/MeshBuilder.h"
#include "contentgen/Palette.h"
#include "contentgen/Props.h"

#include <array>
#include <cmath>
#include <vector>

namespace gw::gen {

namespace {

// Seen from 30 to 150 m a unit is a few pixels tall and its own colours blur into the field, so
// every unit stands on a flat mark of its side: a blue disc for ours, an orange diamond pointing
// ahead for theirs, which tells the sides apart by shape for players who cannot tell the colours.
// The marks glow a little so they read under every lighting, and cast no shadow.
constexpr float LiftMeters = 0.06f;   // over the unit's feet, so gentle slopes do not swallow it

int MarkPaint(Model& model, const char* name, std::uint32_t rgb)
{
    Material m;
    m.name = name;
    m.color = Srgb(rgb);
    m.emissive = glm::vec3(Srgb(rgb)) * 0.45f;
    m.roughness = 1.0f;
    m.shadowless = true;
    return model.AddMaterial(m);
}

// A flat polygon at the lift, its corners at `radii` metres from the centre at even angles from
// the unit's front (+z) towards its left (+x), which winds it to face up.
Mesh Mark(const std::string& name, int material, const std::vector<float>& radii)
{
    MeshBuilder b(name);
    std::vector<glm::vec3> ring;
    for (std::size_t i = 0; i < radii.size(); ++i) {
        const float angle = 6.2831853f * float(i) / float(radii.size());
        ring.emplace_back(radii[i] * std::sin(angle), LiftMeters, radii[i] * std::cos(angle));
    }
    b.Face(material, ring);
    return b.Take();
}

}  // namespace

Model SideMarkOurs()
{
    // 1.5 m across: a little wider than a man on foot; scaled up under riders.
    Model m("side_mark_ours");
    const int blue = MarkPaint(m, "side_ours", 0x2f7dff);
    m.nodes[0].mesh = m.AddMesh(Mark("side_mark_ours", blue, std::vector<float>(16, 0.75f)));
    return m;
}

Model SideMarkTheirs()
{
    // A diamond 2.1 m long and 1.5 m wide, its long point ahead of the unit; a little larger
    // than ours, as the orcs are mostly seen at the far end of the field.
    Model m("side_mark_theirs");
    const int orange = MarkPaint(m, "side_theirs", 0xff5a14);
    m.nodes[0].mesh = m.AddMesh(Mark("side_mark_theirs", orange, {1.2f, 0.75f, 0.9f, 0.75f}));
    return m;
}

}  // namespace gw::gen
