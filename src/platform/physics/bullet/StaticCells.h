#pragma once
// What a broadphase that seldom changes holds, filed by cells of the ground plane: the box searches
// of controller moves, ground probes and the trigger pass, answered without walking Bullet's tree,
// which allocates a stack for every search. A search reports exactly the proxies the broadphase's
// own search would, in its order: the proxies whose boxes in the tree overlap the box, by the tree's
// own test, ordered as the tree's walk meets them (a walk cut short keeps the order of the rest).
// Whoever changes the broadphase (adds, removes or moves a proxy) calls Invalidate(); the next search
// files everything again.

#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace gw::detail {

class StaticCells {
public:
    void Invalidate() { stale = true; }

    // As broadphase.aabbTest(low, high, callback).
    void AabbTest(btDbvtBroadphase& broadphase, const btVector3& low, const btVector3& high,
                  btBroadphaseAabbCallback& callback);

    // A search covering more cells than this looks at every proxy, in order.
    static constexpr int MaxCellsPerSearch = 16;

private:
    void Refile(btDbvtBroadphase& broadphase);
    int CellX(float x) const;
    int CellZ(float z) const;

    struct Entry {
        btDbvtVolume volume;             // the proxy's box in the tree, margins included
        btBroadphaseProxy* proxy = nullptr;
    };
    std::vector<Entry> entries;               // in the order of the broadphase's own search
    std::vector<std::uint32_t> cellStart;     // per cell, into members; one more at the end
    std::vector<std::uint32_t> members;       // entry indices, ascending within each cell
    float originX = 0, originZ = 0, cellMeters = 1;
    int cellsX = 0, cellsZ = 0;               // none: no entries
    bool stale = true;
};

} // namespace gw::detail
