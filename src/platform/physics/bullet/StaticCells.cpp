#include "platform/physics/bullet/StaticCells.h"

#include <algorithm>
#include <cmath>

namespace gw::detail {

namespace {

// Cells at least this wide; a wider world gets wider cells, at most this many a side.
constexpr float MinCellMeters = 8;
constexpr int MaxCellsPerSide = 64;

struct InOrder final : btBroadphaseAabbCallback {
    std::vector<btBroadphaseProxy*> proxies;
    bool process(const btBroadphaseProxy* proxy) override
    {
        proxies.push_back(const_cast<btBroadphaseProxy*>(proxy));
        return true;
    }
};

bool Finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

} // namespace

int StaticCells::CellX(float x) const
{
    return std::clamp(static_cast<int>(std::floor((x - originX) / cellMeters)), 0, cellsX - 1);
}

int StaticCells::CellZ(float z) const
{
    return std::clamp(static_cast<int>(std::floor((z - originZ) / cellMeters)), 0, cellsZ - 1);
}

void StaticCells::Refile(btDbvtBroadphase& broadphase)
{
    stale = false;
    entries.clear();
    cellStart.clear();
    members.clear();
    cellsX = cellsZ = 0;
    InOrder all;
    broadphase.aabbTest(btVector3(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT),
                        btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), all);
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (btBroadphaseProxy* proxy : all.proxies) {
        const btDbvtVolume& volume = static_cast<btDbvtProxy*>(proxy)->leaf->volume;
        if (!Finite(volume.Mins()) || !Finite(volume.Maxs())) {
            // Nothing sensible to file it by: every search then asks the broadphase.
            entries.clear();
            stale = true;
            return;
        }
        entries.push_back({volume, proxy});
        low.setMin(volume.Mins());
        high.setMax(volume.Maxs());
    }
    if (entries.empty()) return;
    const float width = std::max(high.x() - low.x(), high.z() - low.z());
    cellMeters = std::max(MinCellMeters, width / MaxCellsPerSide);
    originX = low.x();
    originZ = low.z();
    cellsX = std::clamp(static_cast<int>(std::ceil((high.x() - low.x()) / cellMeters)), 1, MaxCellsPerSide);
    cellsZ = std::clamp(static_cast<int>(std::ceil((high.z() - low.z()) / cellMeters)), 1, MaxCellsPerSide);
    std::vector<std::uint32_t> counts(static_cast<std::size_t>(cellsX * cellsZ) + 1, 0);
    const auto forCells = [&](const Entry& e, auto&& visit) {
        for (int z = CellZ(e.volume.Mins().z()); z <= CellZ(e.volume.Maxs().z()); ++z) {
            for (int x = CellX(e.volume.Mins().x()); x <= CellX(e.volume.Maxs().x()); ++x) {
                visit(static_cast<std::size_t>(z * cellsX + x));
            }
        }
    };
    for (const Entry& e : entries) forCells(e, [&](std::size_t cell) { ++counts[cell + 1]; });
    for (std::size_t c = 1; c < counts.size(); ++c) counts[c] += counts[c - 1];
    cellStart = counts;
    members.resize(cellStart.back());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        forCells(entries[i], [&](std::size_t cell) { members[counts[cell]++] = static_cast<std::uint32_t>(i); });
    }
}

void StaticCells::AabbTest(btDbvtBroadphase& broadphase, const btVector3& low, const btVector3& high,
                           btBroadphaseAabbCallback& callback)
{
    if (stale) Refile(broadphase);
    if (stale || !Finite(low) || !Finite(high)) {
        broadphase.aabbTest(low, high, callback);
        return;
    }
    if (entries.empty()) return;
    const btDbvtVolume bounds = btDbvtVolume::FromMM(low, high);
    const auto visit = [&](std::uint32_t index) {
        const Entry& e = entries[index];
        if (Intersect(e.volume, bounds)) callback.process(e.proxy);
    };
    // Clamping puts a box past the edges in the edge cells, which hold everything out there.
    const int x0 = CellX(low.x()), x1 = CellX(high.x()), z0 = CellZ(low.z()), z1 = CellZ(high.z());
    if (x1 < x0 || z1 < z0) return;
    const int cellCount = (x1 - x0 + 1) * (z1 - z0 + 1);
    if (cellCount > MaxCellsPerSearch) {
        for (std::uint32_t i = 0; i < entries.size(); ++i) visit(i);
        return;
    }
    if (cellCount == 1) {
        const std::size_t cell = static_cast<std::size_t>(z0 * cellsX + x0);
        for (std::uint32_t m = cellStart[cell]; m < cellStart[cell + 1]; ++m) visit(members[m]);
        return;
    }
    // An entry filed in several of the cells is met in each: merge their ascending lists, once each.
    const std::uint32_t* next[MaxCellsPerSearch];
    const std::uint32_t* end[MaxCellsPerSearch];
    int lists = 0;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const std::size_t cell = static_cast<std::size_t>(z * cellsX + x);
            if (cellStart[cell] == cellStart[cell + 1]) continue;
            next[lists] = members.data() + cellStart[cell];
            end[lists] = members.data() + cellStart[cell + 1];
            ++lists;
        }
    }
    for (;;) {
        int smallest = -1;
        for (int l = 0; l < lists; ++l) {
            if (next[l] != end[l] && (smallest < 0 || *next[l] < *next[smallest])) smallest = l;
        }
        if (smallest < 0) return;
        const std::uint32_t index = *next[smallest];
        for (int l = 0; l < lists; ++l) {
            if (next[l] != end[l] && *next[l] == index) ++next[l];
        }
        visit(index);
    }
}

} // namespace gw::detail
