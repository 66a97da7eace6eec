#include "DemoMeshes.h"

#include <cmath>

namespace gw::app {

std::uint32_t MeshBuilder::Vertex(Vector3 p, Color c)
{
    mesh.positions.push_back(p);
    mesh.colors.push_back(c);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

MeshBuilder& MeshBuilder::Box(Vector3 lo, Vector3 hi, Color color)
{
    // Corner k has x from bit 0, y from bit 1, z from bit 2.
    std::uint32_t v[8];
    for (int k = 0; k < 8; ++k) {
        v[k] = Vertex({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z}, color);
    }
    // Each face as bottom-left, top-left, top-right, bottom-right seen from outside.
    const int faces[6][4] = {
        {0, 2, 3, 1},   // front, -z
        {5, 7, 6, 4},   // back, +z
        {4, 6, 2, 0},   // left, -x
        {1, 3, 7, 5},   // right, +x
        {2, 6, 7, 3},   // top, +y
        {4, 0, 1, 5},   // bottom, -y
    };
    for (const auto& f : faces) {
        Triangle(v[f[0]], v[f[1]], v[f[2]]);
        Triangle(v[f[0]], v[f[2]], v[f[3]]);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Cone(Vector3 base, float radius, float height, int sides, Color color)
{
    const std::uint32_t apex = Vertex(base + Vector3{0, height, 0}, color);
    const std::uint32_t centre = Vertex(base, color);
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (int i = 0; i < sides; ++i) {
        // Counting clockwise seen from above (left-handed: +z towards +x).
        const float a = 2 * Pi * static_cast<float>(i) / static_cast<float>(sides);
        Vertex(base + Vector3{std::sin(a) * radius, 0, std::cos(a) * radius}, color);
    }
    for (int i = 0; i < sides; ++i) {
        const std::uint32_t a = first + static_cast<std::uint32_t>(i);
        const std::uint32_t b = first + static_cast<std::uint32_t>((i + 1) % sides);
        Triangle(apex, a, b);
        Triangle(centre, b, a);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Terrain(float size, int cells, const std::function<float(float, float)>& height,
                                  const std::function<Color(float, float, float)>& color)
{
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    const float step = size / static_cast<float>(cells);
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float x = -size * 0.5f + step * static_cast<float>(i);
            const float z = -size * 0.5f + step * static_cast<float>(j);
            const float y = height(x, z);
            Vertex({x, y, z}, color(x, z, y));
        }
    }
    const auto row = static_cast<std::uint32_t>(cells + 1);
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            const std::uint32_t b = a + row;   // one step towards +z: "up" seen from above
            // Seen from above (+y, with +z up the picture), a, b, b+1, a+1 run clockwise.
            Triangle(a, b, b + 1);
            Triangle(a, b + 1, a + 1);
        }
    }
    return *this;
}

std::shared_ptr<const Mesh> MeshBuilder::Build(const std::string& name)
{
    mesh.name = name;
    mesh.RecalculateBounds();
    auto built = std::make_shared<const Mesh>(std::move(mesh));
    mesh = Mesh{};
    return built;
}

} // namespace gw::app
