#include "content/ShapeMesh.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/Terrain.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/Material.h"
#include "platform/scene3d/Mesh.h"
#include "platform/scene3d/MeshRenderer.h"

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

// The terrains of the object's own battlefield first: every patch of every stage wakes while the
// scene loads, and a look through the whole scene for each of them was a good part of the load.
// The whole scene after, for a patch that stands elsewhere (a clone at the top of the scene).
const Terrain* TerrainUnder(const GameObject& object, Vector3 worldPoint)
{
    const GameObject* root = &object;
    while (root->Parent()) root = root->Parent();
    for (const Terrain* terrain : root->GetComponentsInChildren<Terrain>(true)) {
        if (terrain->Covers(worldPoint)) return terrain;
    }
    for (const Terrain* terrain : object.scene().FindObjectsOfType<Terrain>(true)) {
        if (terrain->Covers(worldPoint)) return terrain;
    }
    return nullptr;
}

} // namespace

void ShapeMesh::BuildGroundPlane(Mesh& mesh, const Terrain& ground) const
{
    // A band along the patch's border, one grid cell wide, solid at the edge and fading inwards:
    // it marks the ground without covering it, which also keeps blended pixels few. The grid is
    // finer than the terrain's own, so the band bends with every cell it crosses.
    constexpr float StepMeters = 2.0f;
    const int cellsX = std::max(2, static_cast<int>(std::ceil(size.x / StepMeters)));
    const int cellsZ = std::max(2, static_cast<int>(std::ceil(size.z / StepMeters)));
    const Transform& t = transform();
    for (int iz = 0; iz <= cellsZ; ++iz) {
        for (int ix = 0; ix <= cellsX; ++ix) {
            const float x = center.x - size.x * 0.5f + size.x * static_cast<float>(ix) / static_cast<float>(cellsX);
            const float z = center.z - size.z * 0.5f + size.z * static_cast<float>(iz) / static_cast<float>(cellsZ);
            const Vector3 world = t.TransformPoint({x, 0, z});
            const float groundY = t.InverseTransformPoint({world.x, ground.WorldHeightAt(world), world.z}).y;
            mesh.positions.push_back({x, groundY + center.y, z});
            mesh.normals.push_back(Vector3::Up());
            const bool edge = ix == 0 || iz == 0 || ix == cellsX || iz == cellsZ;
            mesh.colors.push_back({1, 1, 1, edge ? 1.0f : 0.0f});
        }
    }
    const auto at = [&](int ix, int iz) { return static_cast<std::uint32_t>(iz * (cellsX + 1) + ix); };
    for (int iz = 0; iz < cellsZ; ++iz) {
        for (int ix = 0; ix < cellsX; ++ix) {
            if (ix > 0 && iz > 0 && ix < cellsX - 1 && iz < cellsZ - 1) continue;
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
    if (shape == ShapeKind::Plane && followGround) ground = TerrainUnder(gameObject(), transform().Position());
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
    // The ground band's edge carries the patch's whole presence, so it is drawn stronger.
    if (ground) material->baseColor.a = std::min(1.0f, color.a * 2.8f);
    material->flatShaded = flatShaded && !ground;
    material->transparent = transparent || ground;
    material->water = water;
    material->emissive = emissive;
    // A clone wakes with its original's renderer already copied: reuse it.
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = &gameObject().AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->materials = {material};
}

} // namespace gw
