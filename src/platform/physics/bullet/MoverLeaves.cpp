#include "platform/physics/bullet/MoverLeaves.h"

#include <algorithm>

namespace gw::detail {

namespace {

const btDbvtVolume& LeafOf(const btCollisionObject& object)
{
    return static_cast<const btDbvtProxy*>(object.getBroadphaseHandle())->leaf->volume;
}

} // namespace

bool LeafMeets(const btCollisionObject& object, const btDbvtVolume& box)
{
    return Intersect(LeafOf(object), box);
}

void MoverLeaves::Clear()
{
    entries.clear();
    widest = 0;
}

void MoverLeaves::Add(btCollisionObject& object)
{
    const btDbvtVolume& leaf = LeafOf(object);
    entries.push_back({leaf.Mins().x(), &object});
    widest = std::max(widest, leaf.Maxs().x() - leaf.Mins().x());
}

void MoverLeaves::Sort()
{
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.low < b.low; });
}

void MoverLeaves::Gather(const btDbvtVolume& box, std::vector<btCollisionObject*>& out) const
{
    // A leaf reaching into the box starts no farther left than the widest leaf is wide; a centimetre
    // more against the rounding of the widths.
    const float from = box.Mins().x() - widest - 0.01f;
    auto at = std::lower_bound(entries.begin(), entries.end(), from, [](const Entry& e, float x) { return e.low < x; });
    for (; at != entries.end() && at->low <= box.Maxs().x(); ++at) {
        if (LeafMeets(*at->object, box)) out.push_back(at->object);
    }
}

} // namespace gw::detail
