#include "platform/physics/bullet/MoverLeaves.h"

#include <algorithm>

namespace gw::detail {

void MoverLeaves::Clear()
{
    entries.clear();
    widest = 0;
}

void MoverLeaves::Push(const btDbvtVolume& box, btCollisionObject& object)
{
    entries.push_back({box, &object});
    widest = std::max(widest, box.Maxs().x() - box.Mins().x());
}

void MoverLeaves::Add(btCollisionObject& object)
{
    Push(static_cast<const btDbvtProxy*>(object.getBroadphaseHandle())->leaf->volume, object);
}

void MoverLeaves::AddPosed(btCollisionObject& object)
{
    btVector3 low, high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    PushPosed(low, high, object);
}

void MoverLeaves::AddPosedUpright(btCollisionObject& object)
{
    btVector3 low, high;
    UprightBox(object, low, high);
    PushPosed(low, high, object);
}

void MoverLeaves::UprightBox(const btCollisionObject& object, btVector3& low, btVector3& high)
{
    // btCapsuleShape::getAabb with the basis's absolute rows, the identity's, as they stand: its
    // products with zeros are kept, as they carry a NaN as Bullet's do.
    const auto& capsule = *static_cast<const btCapsuleShape*>(object.getCollisionShape());
    btVector3 half(capsule.getRadius(), capsule.getRadius(), capsule.getRadius());
    half[capsule.getUpAxis()] = capsule.getRadius() + capsule.getHalfHeight();
    const btVector3 extent = half.dot3(btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1));
    const btVector3& centre = object.getWorldTransform().getOrigin();
    low = centre - extent;
    high = centre + extent;
}

void MoverLeaves::PushPosed(btVector3 low, btVector3 high, btCollisionObject& object)
{
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    low -= threshold;
    high += threshold;
    Push(btDbvtVolume::FromMM(low, high), object);
}

void MoverLeaves::Sort()
{
    // A few dozen leaves are tested faster one by one than sorted first, at every step.
    sorted = entries.size() > SortAbove;
    if (!sorted) return;
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.leaf.Mins().x() < b.leaf.Mins().x(); });
}

void MoverLeaves::Gather(const btVector3& low, const btVector3& high, std::vector<btCollisionObject*>& out) const
{
    const btDbvtVolume box = btDbvtVolume::FromMM(low, high);
    if (!sorted) {
        for (const Entry& entry : entries) {
            if (Intersect(entry.leaf, box)) out.push_back(entry.object);
        }
        return;
    }
    // A leaf reaching into the box starts no farther left than the widest leaf is wide; a centimetre
    // more against the rounding of the widths.
    const float from = low.x() - widest - 0.01f;
    auto at = std::lower_bound(entries.begin(), entries.end(), from,
                               [](const Entry& e, float x) { return e.leaf.Mins().x() < x; });
    for (; at != entries.end() && at->leaf.Mins().x() <= high.x(); ++at) {
        if (Intersect(at->leaf, box)) out.push_back(at->object);
    }
}

} // namespace gw::detail
