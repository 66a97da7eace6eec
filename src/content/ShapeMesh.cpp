#include "content/ShapeMesh.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/Terrain.h"

#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"

namespace gw {

namespace {

// One face: four corners clockwise seen from outside, all with the face's normal.
void Face(Mesh& mesh, Vector3 normal, Vector3 a, Vector3 b, Vector3 c, Vector3 d)
{
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (const Vector3& p : {a, b, c, d}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

const Terrain* TerrainUnder(const Scene& scene, Vector3 worldPoint)
{
    for (const Terrain* terrain : scene.FindObjectsOfType<Terrain>(true)) {
        if (terrain->Covers(worldPoint)) return terrain;
    }
    return nullptr;
}

} // namespace

void ShapeMesh::BuildGroundPlane(Mesh& mesh, const Terrain& ground) const
{
    // Finer than the terrain's own grid, so the patch bends with every cell it covers.
    constexpr float StepMeters = 1.0f;
    constexpr float RimMeters = 0.5f;
    const int cellsX = std::max(1, static_cast<int>(std::ceil(size.x / StepMeters)));
    const int cellsZ = std::max(1, static_cast<int>(std::ceil(size.z / StepMeters)));
    const Transform& t = transform();
    const Color rim{color.r, color.g, color.b, std::min(1.0f, color.a * 2.4f)};
    const Color inside{1, 1, 1, 1};
    // The rim colour is the material's times this; the inside keeps the material's own alpha.
    const Color rimFactor{1, 1, 1, color.a > 0 ? rim.a / color.a : 1};
    for (int iz = 0; iz <= cellsZ; ++iz) {
        for (int ix = 0; ix <= cellsX; ++ix) {
            const float x = center.x - size.x * 0.5f + size.x * static_cast<float>(ix) / static_cast<float>(cellsX);
            const float z = center.z - size.z * 0.5f + size.z * static_cast<float>(iz) / static_cast<float>(cellsZ);
            const Vector3 world = t.TransformPoint({x, 0, z});
            const float groundY = t.InverseTransformPoint({world.x, ground.WorldHeightAt(world), world.z}).y;
            mesh.positions.push_back({x, groundY + center.y, z});
            mesh.normals.push_back(Vector3::Up());
            const float edge = std::min({x - (center.x - size.x * 0.5f), (center.x + size.x * 0.5f) - x,
                                         z - (center.z - size.z * 0.5f), (center.z + size.z * 0.5f) - z});
            mesh.colors.push_back(edge < RimMeters ? rimFactor : inside);
        }
    }
    const auto at = [&](int ix, int iz) { return static_cast<std::uint32_t>(iz * (cellsX + 1) + ix); };
    for (int iz = 0; iz < cellsZ; ++iz) {
        for (int ix = 0; ix < cellsX; ++ix) {
            mesh.indices.insert(mesh.indices.end(), {at(ix, iz), at(ix, iz + 1), at(ix + 1, iz + 1),
                                                     at(ix, iz), at(ix + 1, iz + 1), at(ix + 1, iz)});
        }
    }
}

void ShapeMesh::Awake()
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = gameObject().name;
    const Vector3 h = size * 0.5f, c = center;
    const auto p = [&](float sx, float sy, float sz) { return Vector3{c.x + sx * h.x, c.y + sy * h.y, c.z + sz * h.z}; };
    const Terrain* ground = nullptr;
    if (shape == ShapeKind::Plane && followGround) ground = TerrainUnder(scene(), transform().Position());
    if (ground) {
        BuildGroundPlane(*mesh, *ground);
    } else if (shape == ShapeKind::Plane) {
        const auto q = [&](float sx, float sz) { return Vector3{c.x + sx * h.x, c.y, c.z + sz * h.z}; };
        Face(*mesh, Vector3::Up(), q(-1, -1), q(-1, 1), q(1, 1), q(1, -1));
    } else {
        Face(*mesh, Vector3::Up(), p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1));
        Face(*mesh, Vector3::Down(), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1));
        Face(*mesh, Vector3::Forward(), p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1));
        Face(*mesh, Vector3::Back(), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1));
        Face(*mesh, Vector3::Right(), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1));
        Face(*mesh, Vector3::Left(), p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1));
    }
    mesh->RecalculateBounds();

    auto material = std::make_shared<Material>();
    material->name = gameObject().name;
    material->baseColor = color;
    material->flatShaded = flatShaded;
    // Patches and water sheets let the ground show through.
    material->transparent = color.a < 1 || followGround;
    // A clone wakes with its original's renderer already copied: reuse it.
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = &gameObject().AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->materials = {material};
}

} // namespace gw
