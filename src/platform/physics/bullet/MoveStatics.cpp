#include "platform/physics/bullet/MoveStatics.h"

#include <cmath>

namespace gw::detail {

namespace {

bool Finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

struct Into final : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*>* objects = nullptr;
    int groups = 0;
    bool process(const btBroadphaseProxy* proxy) override
    {
        if (proxy->m_collisionFilterGroup & groups) objects->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

} // namespace

void MoveStatics::Gather(StaticCells& cells, btDbvtBroadphase& broadphase, const btVector3& low, const btVector3& high,
                         int groups, std::vector<btCollisionObject*>& out)
{
    out.clear();
    // A box that a search would meet something straddling it with, inside out or not a box at all,
    // goes to the cells as it is.
    const bool proper = Finite(low) && Finite(high) && low.x() <= high.x() && low.y() <= high.y() && low.z() <= high.z();
    if (!active || !proper) {
        Into into;
        into.objects = &out;
        into.groups = groups;
        cells.AabbTest(broadphase, low, high, into);
        return;
    }
    Kept& kept = *active;
    const bool within = kept.made && kept.generation == cells.Generation() && kept.low.x() <= low.x() &&
                        kept.low.y() <= low.y() && kept.low.z() <= low.z() && high.x() <= kept.high.x() &&
                        high.y() <= kept.high.y() && high.z() <= kept.high.z();
    if (!within) {
        // Every proxy the search reports whose box overlaps this one overlaps any box holding it,
        // and the search reports both in one order: testing the wider box's answers again keeps it.
        const btVector3 slack(SlackMeters, SlackMeters, SlackMeters);
        kept.low = low - slack;
        kept.high = high + slack;
        struct Collect final : btBroadphaseAabbCallback {
            std::vector<Candidate>* into = nullptr;
            bool process(const btBroadphaseProxy* proxy) override
            {
                auto* p = const_cast<btBroadphaseProxy*>(proxy);
                into->push_back({static_cast<const btDbvtProxy*>(p)->leaf->volume, p});
                return true;
            }
        } collect;
        kept.candidates.clear();
        collect.into = &kept.candidates;
        cells.AabbTest(broadphase, kept.low, kept.high, collect);
        kept.generation = cells.Generation();
        kept.made = true;
    }
    const btDbvtVolume bounds = btDbvtVolume::FromMM(low, high);
    for (const Candidate& c : kept.candidates) {
        if ((c.proxy->m_collisionFilterGroup & groups) && Intersect(c.volume, bounds)) {
            out.push_back(static_cast<btCollisionObject*>(c.proxy->m_clientObject));
        }
    }
}

} // namespace gw::detail
