#pragma once
// The ground of every stage as the physics world builds it: the stand-in game scene with each
// stage's terrain shown, and each terrain's triangles in Bullet's arrays with its tree and the cells
// over it; `steepOnly` keeps what the world makes a terrain's walls of. For the tests that check the
// world's queries of a terrain against Bullet's own.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "content/StandInContent.h"
#include "content/Terrain.h"
#include "platform/core/Math.h"
#include "platform/physics/bullet/TriangleCells.h"
#include "platform/physics/CollideAndSlide.h"
#include "platform/physics/MeshCollider.h"
#include "sim/HeadlessWorld.h"
#include "support/ScratchFolder.h"

namespace gw::test {

struct StageGround {
    StageGround(const TriangleMesh& mesh, bool steepOnly)
    {
        for (const Vector3& p : mesh.positions) vertices.insert(vertices.end(), {p.x, p.y, p.z});
        const float steep = std::cos(detail::MeshWallDegrees * Deg2Rad);
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const auto at = [&](std::size_t k) {
                const Vector3& p = mesh.positions[static_cast<std::size_t>(mesh.indices[i + k])];
                return btVector3(p.x, p.y, p.z);
            };
            const btVector3 normal = (at(1) - at(0)).cross(at(2) - at(0));
            if (steepOnly && normal.length() > 0 && std::fabs(normal.y()) / normal.length() >= steep) continue;
            indices.insert(indices.end(), {static_cast<int>(mesh.indices[i]), static_cast<int>(mesh.indices[i + 1]),
                                           static_cast<int>(mesh.indices[i + 2])});
        }
        if (indices.empty()) return;
        array = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                             static_cast<int>(3 * sizeof(int)),
                                                             static_cast<int>(mesh.positions.size()), vertices.data(),
                                                             static_cast<int>(3 * sizeof(float)));
        shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
        cells = std::make_unique<detail::TriangleCells>(*shape);
    }
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;       // null when no triangle was kept
    std::unique_ptr<detail::TriangleCells> cells;
};

// Holds the scene the meshes belong to.
class StageGrounds {
public:
    explicit StageGrounds(const std::string& area)
        : folder(WithContent(ScratchFolder(area))), world(folder / "data")
    {
        std::string error;
        if (!world.Build(folder / "content", error)) {
            ADD_FAILURE() << error;
            return;
        }
        // Hidden stages build their ground when they are first shown.
        for (Terrain* terrain : world.scene.FindObjectsOfType<Terrain>(true)) {
            for (GameObject* o = &terrain->gameObject(); o; o = o->Parent()) o->SetActive(true);
        }
        for (const MeshCollider* collider : world.scene.FindObjectsOfType<MeshCollider>(true)) {
            if (collider->Mesh() && collider->GetComponent<Terrain>()) meshes.push_back(collider->Mesh().get());
        }
    }
    std::vector<const TriangleMesh*> meshes;

private:
    static std::filesystem::path WithContent(std::filesystem::path folder)
    {
        testing::MakeStandInContent(folder / "content");
        return folder;
    }
    std::filesystem::path folder;
    sim::HeadlessWorld world;
};

} // namespace gw::test
