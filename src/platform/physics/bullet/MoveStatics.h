#pragma once
// The statics near one controller move. A move searches the query world three or four times (its
// sweeps, the ground probe under it, a probe into a face it met), each box within a metre or so of
// the first. One search of a box a little wider than the first answers each of them by testing its
// few candidates with the search's own box test, in the search's order: exactly what a search of
// their own would report. The wider search is kept with the controller for its next moves too,
// which stay inside it for a second or more, until the statics change (the cells' generation).
// Internal to the physics sources (Bullet's types).

#include <cstdint>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/bullet/StaticCells.h"

namespace gw::detail {

class MoveStatics {
    struct Candidate {
        btDbvtVolume volume;             // the proxy's box in the tree, as the search tests it
        btBroadphaseProxy* proxy = nullptr;
    };

public:
    // One mover's wider search, kept between its moves.
    class Kept {
        friend class MoveStatics;
        std::vector<Candidate> candidates;   // every proxy the search of the box reported, in its order
        btVector3 low{0, 0, 0}, high{0, 0, 0};
        std::uint64_t generation = 0;        // of the cells it was made with
        bool made = false;
    };

    // A move begins, with the mover's kept search, or none for a mover that keeps none.
    void Begin(Kept* kept = nullptr)
    {
        scratch.made = false;
        active = kept ? kept : &scratch;
    }
    // Between moves every search goes to the cells.
    void End() { active = nullptr; }

    // The client objects of the proxies in `groups` that cells.AabbTest(broadphase, low, high, ...)
    // reports, in its order, into `out`.
    void Gather(StaticCells& cells, btDbvtBroadphase& broadphase, const btVector3& low, const btVector3& high,
                int groups, std::vector<btCollisionObject*>& out);

    // How much wider than the search that made it the kept box is, on every side: the ground probe
    // reaches a step and a fall below the sweeps, and later moves go on from there.
    static constexpr float SlackMeters = 1;

private:
    Kept* active = nullptr;
    Kept scratch;
};

} // namespace gw::detail
