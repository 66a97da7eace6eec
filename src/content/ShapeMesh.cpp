#include "content/ShapeMesh.h"

#include <memory>

#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"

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

} // namespace

void ShapeMesh::Awake()
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = gameObject().name;
    const Vector3 h = size * 0.5f, c = center;
    const auto p = [&](float sx, float sy, float sz) { return Vector3{c.x + sx * h.x, c.y + sy * h.y, c.z + sz * h.z}; };
    if (shape == ShapeKind::Plane) {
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
    material->transparent = transparent;
    material->water = water;
    material->emissive = emissive;
    // A clone wakes with its original's renderer already copied: reuse it.
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = &gameObject().AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->materials = {material};
}

} // namespace gw
