#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "content/Terrain.h"
#include "platform/core/Scene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene3d/Material.h"
#include "platform/scene3d/MeshRenderer.h"
#include "powers/TerrainT.h"

namespace gw {
namespace {

// A field 200 x 160 m with 4 m cells, moved to (1000, 5, 0): a hill, a road that climbs from 0 to
// 2 m, a plateau at 1 m, no noise; all of it drawn at full detail.
Terrain& MakeField(Scene& scene)
{
    GameObject& o = scene.CreateObject("terrain");
    o.SetActive(false);
    o.transform().SetPosition({1000, 5, 0});
    Terrain& t = o.AddComponent<Terrain>();
    t.sizeMeters = {200, 160};
    t.cellMeters = 4;
    t.roughnessMeters = 0;
    t.baseHeightMeters = 0.5f;
    t.hills = {TerrainHill{{60, 40}, {20, 20}, 8}};
    t.roads = {TerrainRoad{{{-80, 0, -60}, {-80, 2, 60}}, 4, 6}};
    t.plateaus = {TerrainPlateau{{0, -40}, {40, 24}, 1, 8}};
    t.fineReachMeters = 1000;   // every piece at full detail
    o.SetActive(true);
    return t;
}

TEST(Terrain, HeightsFollowTheHillsRoadsAndPlateausDescribed)
{
    Scene scene;
    const Terrain& t = MakeField(scene);
    struct Case { const char* name; float x, z, height; };
    const Case cases[] = {
        {"open land keeps the base height", -20, 60, 0.5f},
        {"a hill's centre is base plus its height", 60, 40, 8.5f},
        {"just beyond a hill's radius is the base again", 81, 40, 0.5f},
        {"a road is flat across its width", -77, 0, 1.0f},
        {"and climbs along its line", -80, 30, 1.5f},
        {"a plateau is flat to its edges", 19, -51, 1.0f},
        {"outside the field the edge holds", -400, 60, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(t.HeightAt(c.x, c.z), c.height, 1e-4f);
    }
    // World queries add the object's position.
    EXPECT_NEAR(t.WorldHeightAt({1060, 0, 40}), 13.5f, 1e-4f);
    EXPECT_TRUE(t.Covers({1099, 0, 79}));
    EXPECT_FALSE(t.Covers({1101, 0, 0}));
}

TEST(Terrain, WakesIntoADrawnMeshAndASolidGroundThatArrowsKnow)
{
    Scene scene;
    PhysicsWorld physics(scene);
    const Terrain& t = MakeField(scene);
    const GameObject& o = t.gameObject();
    // Drawn in pieces (children), which together are the whole field once over, every corner on
    // the described ground; ground casts no shadow.
    std::size_t triangles = 0;
    Bounds covered;
    for (std::size_t c = 0; c < o.ChildCount(); ++c) {
        const MeshRenderer* piece = o.Child(c)->GetComponent<MeshRenderer>();
        ASSERT_NE(piece, nullptr) << o.Child(c)->name;
        ASSERT_NE(piece->mesh, nullptr);
        ASSERT_EQ(piece->materials.size(), 1u);
        EXPECT_FALSE(piece->materials[0]->castsShadows);
        triangles += piece->mesh->indices.size() / 3;
        for (const Vector3& p : piece->mesh->positions) {
            ASSERT_NEAR(p.y, t.HeightAt(p.x, p.z), 1e-3f) << p.x << ", " << p.z;
            covered.Encapsulate(p);
        }
    }
    EXPECT_GT(o.ChildCount(), 1u);
    EXPECT_EQ(triangles, static_cast<std::size_t>(50 * 40 * 2));
    EXPECT_NEAR(covered.min.x, -100, 1e-3f);
    EXPECT_NEAR(covered.max.x, 100, 1e-3f);
    EXPECT_NEAR(covered.min.z, -80, 1e-3f);
    EXPECT_NEAR(covered.max.z, 80, 1e-3f);
    EXPECT_EQ(o.GetComponent<MeshRenderer>(), nullptr);
    EXPECT_NE(o.GetComponent<TerrainT>(), nullptr);
    ASSERT_NE(o.GetComponent<MeshCollider>(), nullptr);

    // The collider is the drawn surface: a ray down meets it at the described height, at grid points
    // (exact) and between them (within what one flat cell can differ from the curve).
    physics.SyncTransforms();
    struct Probe { float x, z, tolerance; };
    for (const Probe& p : {Probe{60, 40, 1e-3f}, Probe{-80, 0, 1e-3f}, Probe{0, -40, 1e-3f}, Probe{62, 38, 0.5f},
                           Probe{-79, 31, 0.05f}}) {
        const auto hit = physics.Raycast(Ray{{1000 + p.x, 100, p.z}, {0, -1, 0}});
        ASSERT_TRUE(hit) << p.x << ", " << p.z;
        EXPECT_EQ(hit->gameObject, &o);
        EXPECT_NEAR(hit->point.y, 5 + t.HeightAt(p.x, p.z), p.tolerance) << p.x << ", " << p.z;
        EXPECT_GT(hit->normal.y, 0);   // faces up: the triangles' front is their top
    }
}

TEST(Terrain, FarGroundIsDrawnCoarserAndItsPiecesMeetWithoutCracks)
{
    // A rough strip 400 x 64 m with 2 m cells (pieces of 32 m) and a plateau at its west end:
    // pieces more than 40 m from it take 4 m cells, more than 80 m 8 m cells.
    Scene scene;
    GameObject& o = scene.CreateObject("strip");
    o.SetActive(false);
    Terrain& t = o.AddComponent<Terrain>();
    t.sizeMeters = {400, 64};
    t.cellMeters = 2;
    t.roughnessMeters = 1.5f;
    t.hills = {TerrainHill{{40, 10}, {60, 30}, 12}, TerrainHill{{150, -20}, {40, 40}, -6}};
    t.plateaus = {TerrainPlateau{{-190, 0}, {20, 20}, 1, 4}};
    t.fineReachMeters = 40;
    o.SetActive(true);

    struct Piece {
        const Mesh* mesh;
        Bounds box;
    };
    std::vector<Piece> pieces;
    std::map<std::size_t, int> trianglesByCells;   // a piece's triangles, by how far west it starts
    for (std::size_t c = 0; c < o.ChildCount(); ++c) {
        const Mesh& mesh = *o.Child(c)->GetComponent<MeshRenderer>()->mesh;
        pieces.push_back({&mesh, mesh.bounds});
        trianglesByCells[static_cast<std::size_t>((mesh.bounds.min.x + 200) / 32)] += static_cast<int>(mesh.indices.size() / 3);
    }
    // Two pieces across; the first 40 m of pieces beside the plateau fine, then coarser.
    EXPECT_EQ(trianglesByCells[0], 2 * 16 * 16 * 2);
    EXPECT_EQ(trianglesByCells[2], 2 * 8 * 8 * 2);
    EXPECT_EQ(trianglesByCells[6], 2 * 4 * 4 * 2);

    // Where two pieces meet, every corner of either lies on the other's edge: a straight line
    // between that one's corners along the seam.
    const auto onLine = [](const Mesh& mesh, bool sameX, float at, float along, float& height) {
        std::vector<std::pair<float, float>> line;   // (position along the seam, height)
        for (const Vector3& p : mesh.positions)
            if (std::fabs((sameX ? p.x : p.z) - at) < 1e-4f) line.emplace_back(sameX ? p.z : p.x, p.y);
        std::sort(line.begin(), line.end());
        for (std::size_t k = 0; k + 1 < line.size(); ++k) {
            if (along < line[k].first - 1e-4f || along > line[k + 1].first + 1e-4f) continue;
            const float span = line[k + 1].first - line[k].first;
            height = line[k].second + (line[k + 1].second - line[k].second) * (along - line[k].first) / span;
            return true;
        }
        return false;
    };
    int seamCorners = 0;
    for (const Piece& a : pieces) {
        for (const Vector3& p : a.mesh->positions) {
            const bool onSide = std::fabs(p.x - a.box.min.x) < 1e-4f || std::fabs(p.x - a.box.max.x) < 1e-4f;
            const bool onEnd = std::fabs(p.z - a.box.min.z) < 1e-4f || std::fabs(p.z - a.box.max.z) < 1e-4f;
            for (const Piece& b : pieces) {
                if (&a == &b) continue;
                float height = 0;
                if ((onSide && onLine(*b.mesh, true, p.x, p.z, height)) || (onEnd && onLine(*b.mesh, false, p.z, p.x, height))) {
                    ++seamCorners;
                    EXPECT_NEAR(p.y, height, 1e-4f) << "a crack at " << p.x << ", " << p.z;
                }
            }
        }
    }
    EXPECT_GT(seamCorners, 100);
}

} // namespace
} // namespace gw
