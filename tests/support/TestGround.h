#pragma once
// A rolling ground of half-metre squares with slopes and a few cliffs, as a stage's terrain is made,
// in Bullet's mesh shape with its cells, for the tests that compare our searches of a mesh with
// Bullet's own. Its corners can sit far from the origin, as a stage 3.5 km out does.

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/bullet/CelledMeshShape.h"
#include "platform/physics/bullet/TriangleCells.h"

namespace gw::test {

struct TestGround {
    static constexpr int Side = 80;           // squares along either axis
    static constexpr float Square = 0.5f;      // metres

    static float Height(float x, float z)
    {
        const float cliff = std::fmod(std::fabs(x) + 3, 11.0f) < 0.5f ? 3.0f : 0.0f;
        return 1.5f * std::sin(0.3f * x) * std::cos(0.2f * z) + cliff;
    }

    // Corners from (originX - 20, originZ - 20) to (originX + 20, originZ + 20); the heights are those of
    // the ground around the origin.
    explicit TestGround(float atX = 0, float atZ = 0) : originX(atX), originZ(atZ)
    {
        for (int r = 0; r <= Side; ++r) {
            for (int c = 0; c <= Side; ++c) {
                const float x = -20 + Square * c, z = -20 + Square * r;
                vertices.insert(vertices.end(), {originX + x, Height(x, z), originZ + z});
            }
        }
        for (int r = 0; r < Side; ++r) {
            for (int c = 0; c < Side; ++c) {
                const int a = r * (Side + 1) + c, b = a + 1, d = a + Side + 1, e = d + 1;
                indices.insert(indices.end(), {a, d, b, b, d, e});
            }
        }
        array = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                             static_cast<int>(3 * sizeof(int)),
                                                             static_cast<int>(vertices.size() / 3), vertices.data(),
                                                             static_cast<int>(3 * sizeof(float)));
        shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
        cells = std::make_unique<detail::TriangleCells>(*shape);
        celled = std::make_unique<detail::CelledMeshShape>(array.get(), true);
        celledCells = std::make_unique<detail::TriangleCells>(*celled);
        celled->UseCells(celledCells.get());
    }

    // The ground's height under a point of its own frame.
    float HeightAt(float x, float z) const { return Height(x - originX, z - originZ); }

    float originX, originZ;
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;              // searched by Bullet's walk of its tree
    std::unique_ptr<detail::TriangleCells> cells;               // over `shape`'s tree
    std::unique_ptr<detail::CelledMeshShape> celled;            // the same triangles, searched by its cells
    std::unique_ptr<detail::TriangleCells> celledCells;
};

} // namespace gw::test
