// The physics world searches a terrain's triangles through a cell index over Bullet's own tree. The
// battles stay the same only if every search meets the same triangles in the same order as the
// tree's search did: checked here, with the tree's search kept as the reference, on boxes shaped
// like the world's queries over the ground of every stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "content/StageGrounds.h"
#include "support/TriangleVisits.h"

namespace gw {
namespace {

using test::RecordTriangles;
using test::TriangleVisit;

TEST(TerrainTriangleCells, EverySearchMeetsTheTreesTrianglesInItsOrderOnEveryStage)
{
    const test::StageGrounds stages("terrain-cells");
    const std::vector<const TriangleMesh*>& meshes = stages.meshes;
    ASSERT_GE(meshes.size(), 7u) << "a ground for each of the seven stages";

    std::mt19937 random(20261225);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    for (std::size_t m = 0; m < meshes.size(); ++m) {
        SCOPED_TRACE("ground " + std::to_string(m));
        const TriangleMesh& mesh = *meshes[m];
        const test::StageGround ground(mesh, false);
        btVector3 low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
        for (const Vector3& p : mesh.positions) {
            low.setMin({p.x, p.y, p.z});
            high.setMax({p.x, p.y, p.z});
        }
        std::size_t visited = 0, searches = 0, empty = 0;
        const auto compare = [&](btVector3 a, btVector3 b, float grow) {
            btVector3 boxLow = a, boxHigh = a;
            boxLow.setMin(b);
            boxHigh.setMax(b);
            boxLow -= btVector3(grow, grow, grow);
            boxHigh += btVector3(grow, grow, grow);
            RecordTriangles tree, cells;
            ground.shape->processAllTriangles(&tree, boxLow, boxHigh);
            ground.cells->ProcessTriangles(cells, boxLow, boxHigh);
            ASSERT_EQ(cells.visits, tree.visits) << "box (" << boxLow.x() << ", " << boxLow.y() << ", " << boxLow.z()
                                                 << ") to (" << boxHigh.x() << ", " << boxHigh.y() << ", " << boxHigh.z() << ")";
            visited += tree.visits.size();
            empty += tree.visits.empty() ? 1 : 0;
            ++searches;
        };
        for (int i = 0; i < 3000; ++i) {
            // Near the ground, where units stand: on a vertex of the grid itself every tenth time,
            // where a box touches the cells on both sides of a line; anywhere over the ground and
            // a little past its edges every seventh.
            const Vector3& p = mesh.positions[random() % mesh.positions.size()];
            btVector3 at(p.x, p.y + uniform(-1, 2), p.z);
            if (i % 10 != 0) at += btVector3(uniform(-3, 3), 0, uniform(-3, 3));
            if (i % 7 == 0) at = btVector3(uniform(low.x() - 3, high.x() + 3), uniform(low.y() - 1, high.y() + 1),
                                           uniform(low.z() - 3, high.z() + 3));
            switch (i % 6) {
            case 0: compare(at + btVector3(0, 2, 0), at - btVector3(0, 0.5f, 0), 0); break;              // ground probe
            case 1: compare(at, at + btVector3(uniform(-4, 4), uniform(-30, 0), uniform(-4, 4)), 0); break;   // steep tap
            case 2: compare(at, at - btVector3(0, uniform(0, 1), 0), uniform(0.2f, 0.6f)); break;         // vertical sweep
            case 3: compare(at, at + btVector3(uniform(-0.3f, 0.3f), 0, uniform(-0.3f, 0.3f)), 0.5f); break;   // trigger
            case 4: compare(at, at + btVector3(uniform(-8, 8), uniform(-2, 2), uniform(-8, 8)), 0); break;    // fallback sizes
            default: compare(at, at + btVector3(uniform(-60, 60), 0, uniform(-60, 60)), 1); break;           // past the cells
            }
            if (i % 50 == 0) {
                // Inside out: the tree still meets the leaves that straddle it.
                RecordTriangles tree, cells;
                const btVector3 far = at + btVector3(uniform(0.1f, 5), uniform(0.1f, 2), uniform(0.1f, 5));
                ground.shape->processAllTriangles(&tree, far, at);
                ground.cells->ProcessTriangles(cells, far, at);
                ASSERT_EQ(cells.visits, tree.visits) << "inside-out box at (" << at.x() << ", " << at.y() << ", " << at.z() << ")";
            }
            if (::testing::Test::HasFatalFailure()) return;
        }
        EXPECT_GT(visited, 2 * searches) << "the searches met the ground";
        EXPECT_GT(empty, 0u) << "some searches were past the ground's edges";
    }
}

} // namespace
} // namespace gw
