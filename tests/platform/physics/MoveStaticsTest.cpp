// A controller's move answers its searches of the statics from one wider search, which it keeps for
// its next moves until the statics change. Each must report what a search of its own through the
// cells would, in its order, whatever the groups asked for: checked against that search, kept as the
// reference, over moves like a unit's (a sweep, a probe reaching below it, a level probe into a face,
// now and then a box off to the side or turned inside out) by a few movers walking on, while the
// world's proxies come, move and go between moves, near the movers too.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/bullet/MoveStatics.h"
#include "platform/physics/bullet/StaticCells.h"

namespace gw::detail {
namespace {

struct Collect final : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*> objects;
    int groups = 0;
    bool process(const btBroadphaseProxy* proxy) override
    {
        if (proxy->m_collisionFilterGroup & groups) objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

TEST(MoveStatics, EverySearchOfAMoveReportsWhatItsOwnSearchWouldInItsOrder)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    broadphase.m_deferedcollide = true;   // as the query world has it
    StaticCells cells;
    MoveStatics move;

    std::mt19937 random(5);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    // Client objects only to tell the proxies apart.
    std::vector<btCollisionObject> clients(400);
    std::size_t nextClient = 0;
    std::vector<btBroadphaseProxy*> proxies;
    // Movers walking on, each keeping its search between its moves.
    struct Mover {
        btVector3 centre;
        MoveStatics::Kept kept;
    };
    std::vector<Mover> movers(4);
    for (Mover& mover : movers) mover.centre = btVector3(uniform(-60, 60), uniform(-1, 4), uniform(-60, 60));
    const auto someBox = [&](btVector3& low, btVector3& high) {
        // Anywhere, or right by a mover, where its kept search must learn of it.
        btVector3 at(uniform(-60, 60), uniform(-2, 6), uniform(-60, 60));
        if (random() % 2 == 0) at = movers[random() % movers.size()].centre + btVector3(uniform(-2, 2), 0, uniform(-2, 2));
        const float size = random() % 4 == 0 ? uniform(5, 30) : uniform(0.2f, 3);
        low = at - btVector3(uniform(0.1f, size), uniform(0.1f, 2), uniform(0.1f, size));
        high = at + btVector3(uniform(0.1f, size), uniform(0.1f, 2), uniform(0.1f, size));
    };
    const auto add = [&] {
        btVector3 low, high;
        someBox(low, high);
        const int group = 1 << (random() % 3);
        proxies.push_back(broadphase.createProxy(low, high, 0, &clients[nextClient++ % clients.size()], group, 0,
                                                 &dispatcher));
    };
    proxies.push_back(broadphase.createProxy({-80, -3, -80}, {80, 0, 80}, 0, &clients[nextClient++], 1, 0, &dispatcher));
    for (int i = 0; i < 40; ++i) add();

    std::size_t found = 0;
    std::vector<btCollisionObject*> got;
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The world changes between moves, never during one.
        bool changed = true;
        switch (round % 8) {
        case 0: add(); break;
        case 1: {
            const std::size_t at = 1 + random() % (proxies.size() - 1);
            broadphase.destroyProxy(proxies[at], &dispatcher);
            proxies.erase(proxies.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        }
        case 2: {
            btVector3 low, high;
            someBox(low, high);
            broadphase.setAabb(proxies[1 + random() % (proxies.size() - 1)], low, high, &dispatcher);
            break;
        }
        default: changed = false; break;
        }
        if (changed) cells.Invalidate();

        // One move: the capsule's sweep, a step up, then the probes under and beside it.
        Mover& mover = movers[static_cast<std::size_t>(round) % movers.size()];
        const bool moving = round % 10 != 9;   // and some searches between moves
        const bool keeping = round % 13 != 12;   // and some moves of a mover that keeps nothing
        if (moving) move.Begin(keeping ? &mover.kept : nullptr);
        if (random() % 40 == 0) mover.centre = btVector3(uniform(-70, 70), uniform(-1, 4), uniform(-70, 70));
        const btVector3 centre = mover.centre;
        const btVector3 way(uniform(-0.5f, 0.5f), 0, uniform(-0.5f, 0.5f));
        const btVector3 reach(0.4f, 1.2f, 0.4f);
        std::vector<std::pair<btVector3, btVector3>> boxes;
        btVector3 low = centre - reach, high = centre + reach;
        low.setMin(centre + way - reach);
        high.setMax(centre + way + reach);
        boxes.push_back({low, high});
        const btVector3 end = centre + way;
        mover.centre = end;
        boxes.push_back({end - btVector3(0, 1.9f, 0), end + btVector3(0, 1.2f, 0)});
        boxes.push_back({end - btVector3(0.1f, 0.9f, 0), end + btVector3(0, -0.7f, 0.1f)});
        if (round % 3 == 0) boxes.push_back({end + btVector3(1.5f, 0, 0), end + btVector3(2.5f, 1, 0.5f)});
        if (round % 7 == 0) boxes.push_back({end + reach, end - reach});   // inside out
        if (round % 11 == 0) {
            const float nan = std::numeric_limits<float>::quiet_NaN();
            boxes.push_back({btVector3(nan, 0, 0), end});
        }
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            const int groups = b % 2 == 0 ? 1 | 2 : 1 | 4;
            Collect expected;
            expected.groups = groups;
            cells.AabbTest(broadphase, boxes[b].first, boxes[b].second, expected);
            move.Gather(cells, broadphase, boxes[b].first, boxes[b].second, groups, got);
            ASSERT_EQ(got, expected.objects) << "search " << b;
            found += expected.objects.empty() ? 0 : 1;
        }
        if (moving) move.End();
    }
    EXPECT_GT(found, 300u) << "the searches found things";
    for (btBroadphaseProxy* proxy : proxies) broadphase.destroyProxy(proxy, &dispatcher);
}

} // namespace
} // namespace gw::detail
