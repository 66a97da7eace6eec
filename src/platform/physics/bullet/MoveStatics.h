#pragma once
// The statics near one controller move. A move searches the query world three or four times (its
// sweeps, the ground probe under it, a probe into a face it met), each box within a metre or so of
// the first. One search of a box a little wider than the first, kept for the length of the move,
// answers each of them by testing its few candidates with the search's own box test, in the
// search's order: exactly what a search of their own would report. Internal to the physics
// sources (Bullet's types).

#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/bullet/StaticCells.h"

namespace gw::detail {

class MoveStatics {
public:
    // A move begins: what was kept is forgotten, as the world may have changed since the last.
    void Begin()
    {
        active = true;
        kept = false;
    }
    // Between moves every search goes to the cells.
    void End() { active = false; }

    // The client objects of the proxies in `groups` that cells.AabbTest(broadphase, low, high, ...)
    // reports, in its order, into `out`.
    void Gather(StaticCells& cells, btDbvtBroadphase& broadphase, const btVector3& low, const btVector3& high,
                int groups, std::vector<btCollisionObject*>& out);

    // How much wider than the first search of a move the kept box is, on every side: the ground probe
    // reaches a step and a fall below the sweeps.
    static constexpr float SlackMeters = 1;

private:
    struct Candidate {
        btDbvtVolume volume;             // the proxy's box in the tree, as the search tests it
        btBroadphaseProxy* proxy = nullptr;
    };
    std::vector<Candidate> candidates;   // every proxy the search of the kept box reported, in its order
    btVector3 keptLow{0, 0, 0}, keptHigh{0, 0, 0};
    bool active = false;
    bool kept = false;
};

} // namespace gw::detail
