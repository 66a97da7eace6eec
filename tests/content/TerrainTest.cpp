#include <gtest/gtest.h>

#include "content/Terrain.h"
#include "platform/MeshCollider.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/PhysicsWorld.h"
#include "platform/Scene.h"
#include "powers/Markers.h"

namespace gw {
namespace {

// A field 200 x 160 m with 4 m cells, moved to (1000, 5, 0): a hill, a road that climbs from 0 to
// 2 m, a plateau at 1 m, no noise.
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

} // namespace
} // namespace gw
