// The query world's box searches go through cells over its broadphase. Controller moves and trigger
// tests act on the first hit of what a search reports, so the cells must report exactly what
// Bullet's own search does, in its order: checked against it, kept as the reference, while proxies
// come, move and go.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/bullet/StaticCells.h"

namespace gw::detail {
namespace {

struct Collect final : btBroadphaseAabbCallback {
    std::vector<const btBroadphaseProxy*> proxies;
    bool process(const btBroadphaseProxy* proxy) override
    {
        proxies.push_back(proxy);
        return true;
    }
};

TEST(StaticCells, ReportWhatTheBroadphaseReportsInItsOrderWhileProxiesComeMoveAndGo)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    broadphase.m_deferedcollide = true;   // as the query world has it
    StaticCells cells;

    std::mt19937 random(7);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    // Boxes like a stage's: walls, towers and patches over a field 300 m wide, and a ground under all.
    const auto someBox = [&](btVector3& low, btVector3& high) {
        const btVector3 at(uniform(-150, 150), uniform(-2, 10), uniform(-150, 150));
        const float size = random() % 4 == 0 ? uniform(10, 60) : uniform(0.2f, 6);
        low = at - btVector3(uniform(0.1f, size), uniform(0.1f, 3), uniform(0.1f, size));
        high = at + btVector3(uniform(0.1f, size), uniform(0.1f, 3), uniform(0.1f, size));
    };
    std::vector<btBroadphaseProxy*> proxies;
    const auto add = [&] {
        btVector3 low, high;
        someBox(low, high);
        proxies.push_back(broadphase.createProxy(low, high, 0, nullptr, 1 << (random() % 4), 0, &dispatcher));
    };
    proxies.push_back(broadphase.createProxy({-200, -5, -200}, {200, 3, 200}, 0, nullptr, 1, 0, &dispatcher));
    for (int i = 0; i < 60; ++i) add();

    std::size_t found = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        switch (round % 5) {
        case 0: add(); break;
        case 1: {
            const std::size_t at = 1 + random() % (proxies.size() - 1);
            broadphase.destroyProxy(proxies[at], &dispatcher);
            proxies.erase(proxies.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        }
        case 2: broadphase.calculateOverlappingPairs(&dispatcher); break;   // may rebalance the tree
        default: {
            btVector3 low, high;
            someBox(low, high);
            broadphase.setAabb(proxies[random() % proxies.size()], low, high, &dispatcher);
        }
        }
        cells.Invalidate();
        for (int search = 0; search < 100; ++search) {
            // Probes and sweeps of a metre or two, trigger boxes, wide boxes, boxes past every edge.
            const btVector3 at(uniform(-260, 260), uniform(-8, 14), uniform(-260, 260));
            const float reach = search % 10 == 0 ? uniform(20, 200) : uniform(0, 3);
            btVector3 low = at - btVector3(uniform(0, reach), uniform(0, 2), uniform(0, reach));
            btVector3 high = at + btVector3(uniform(0, reach), uniform(0, 2), uniform(0, reach));
            if (search % 25 == 0) std::swap(low, high);   // inside out: Bullet still reports boxes straddling it
            Collect expected, got;
            broadphase.aabbTest(low, high, expected);
            cells.AabbTest(broadphase, low, high, got);
            ASSERT_EQ(got.proxies, expected.proxies) << "box (" << low.x() << ", " << low.y() << ", " << low.z()
                                                      << ") to (" << high.x() << ", " << high.y() << ", " << high.z() << ")";
            found += expected.proxies.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(found, 200u * 100u / 10) << "the searches found things";
    for (btBroadphaseProxy* proxy : proxies) broadphase.destroyProxy(proxy, &dispatcher);
}

} // namespace
} // namespace gw::detail
