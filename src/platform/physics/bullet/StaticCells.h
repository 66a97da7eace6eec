#pragma once
// What a broadphase that seldom changes holds, filed by cells of the ground plane: the box searches
// of controller moves, ground probes and the trigger pass, answered without walking Bullet's tree,
// which allocates a stack for every search. A search reports exactly the proxies the broadphase's
// own search would, in its order: the proxies whose boxes in the tree overlap the box, by the tree's
// own test, ordered as the tree's walk meets them (a walk cut short keeps the order of the rest).
// Whoever changes the broadphase (adds, removes or moves a proxy) calls Invalidate(); the next search
// files everything again.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace gw::detail {

class StaticCells {
public:
    void Invalidate()
    {
        stale = true;
        ++generation;
    }
    // Counts the calls of Invalidate(): what was found with one generation is found again while it lasts.
    std::uint64_t Generation() const { return generation; }

    // As broadphase.aabbTest(low, high, callback).
    void AabbTest(btDbvtBroadphase& broadphase, const btVector3& low, const btVector3& high,
                  btBroadphaseAabbCallback& callback);

    // A search covering more cells than this looks at every proxy, in order.
    static constexpr int MaxCellsPerSearch = 16;
    // Past this many proxies every search goes to the broadphase.
    static constexpr std::size_t MaxEntries = 1024;

private:
    void Refile(btDbvtBroadphase& broadphase);
    int CellX(float x) const;
    int CellZ(float z) const;

    struct Entry {
        btDbvtVolume volume;             // the proxy's box in the tree, margins included
        btBroadphaseProxy* proxy = nullptr;
    };
    std::vector<Entry> entries;               // in the order of the broadphase's own search
    // Per cell, a bit for each entry whose box reaches into it (entry i: bit i % 64 of word i / 64),
    // so that a search covering a few cells ORs their words and meets the entries in order.
    std::vector<std::uint64_t> masks;
    std::size_t words = 0;                    // per cell
    float originX = 0, originZ = 0, cellMeters = 1;
    float cellsPerMeter = 1, lastX = 0, lastZ = 0;   // what CellX and CellZ work with
    int cellsX = 0, cellsZ = 0;
    bool stale = true;
    std::uint64_t generation = 0;
    bool tooMany = false;                     // more than MaxEntries: searches ask the broadphase
};

} // namespace gw::detail
