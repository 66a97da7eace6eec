#include "platform/physics/bullet/StaticCells.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace gw::detail {

namespace {

// Cells at least this wide; a wider world gets wider cells, at most this many a side.
constexpr float MinCellMeters = 8;
constexpr int MaxCellsPerSide = 16;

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

// Clamped before it is truncated, so truncating floors it. Any cell function that never decreases
// files a box and finds it alike; this one spares a division and a floor on every search.
int StaticCells::CellX(float x) const
{
    return static_cast<int>(std::clamp((x - originX) * cellsPerMeter, 0.0f, lastX));
}

int StaticCells::CellZ(float z) const
{
    return static_cast<int>(std::clamp((z - originZ) * cellsPerMeter, 0.0f, lastZ));
}

void StaticCells::Refile(btDbvtBroadphase& broadphase)
{
    stale = false;
    tooMany = false;
    entries.clear();
    masks.clear();
    words = 0;
    cellsX = cellsZ = 0;
    InOrder all;
    broadphase.aabbTest(btVector3(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT),
                        btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), all);
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (btBroadphaseProxy* proxy : all.proxies) {
        const btDbvtVolume& volume = static_cast<btDbvtProxy*>(proxy)->leaf->volume;
        if (!Finite(volume.Mins()) || !Finite(volume.Maxs()) || entries.size() == MaxEntries) {
            // Nothing sensible to file it by, or too much to file: every search asks the broadphase.
            entries.clear();
            tooMany = true;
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
    cellsPerMeter = 1 / cellMeters;
    lastX = static_cast<float>(cellsX - 1);
    lastZ = static_cast<float>(cellsZ - 1);
    words = (entries.size() + 63) / 64;
    masks.assign(static_cast<std::size_t>(cellsX * cellsZ) * words, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const btDbvtVolume& v = entries[i].volume;
        for (int z = CellZ(v.Mins().z()); z <= CellZ(v.Maxs().z()); ++z) {
            for (int x = CellX(v.Mins().x()); x <= CellX(v.Maxs().x()); ++x) {
                masks[static_cast<std::size_t>(z * cellsX + x) * words + i / 64] |= std::uint64_t{1} << (i % 64);
            }
        }
    }
}

void StaticCells::AabbTest(btDbvtBroadphase& broadphase, const btVector3& low, const btVector3& high,
                           btBroadphaseAabbCallback& callback)
{
    if (stale) Refile(broadphase);
    // A box turned inside out still meets the boxes that straddle it in the tree's test.
    if (tooMany || !Finite(low) || !Finite(high) || low.x() > high.x() || low.z() > high.z()) {
        broadphase.aabbTest(low, high, callback);
        return;
    }
    if (entries.empty()) return;
    const btDbvtVolume bounds = btDbvtVolume::FromMM(low, high);
    const auto visit = [&](std::size_t index) {
        const Entry& e = entries[index];
        if (Intersect(e.volume, bounds)) callback.process(e.proxy);
    };
    // Clamping puts a box past the edges in the edge cells, which hold everything out there.
    const int x0 = CellX(low.x()), x1 = CellX(high.x()), z0 = CellZ(low.z()), z1 = CellZ(high.z());
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > MaxCellsPerSearch) {
        for (std::size_t i = 0; i < entries.size(); ++i) visit(i);
        return;
    }
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t bits = 0;
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) bits |= masks[static_cast<std::size_t>(z * cellsX + x) * words + w];
        }
        for (; bits; bits &= bits - 1) visit(w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
    }
}

} // namespace gw::detail
