#pragma once
// The leaves that controllers, rigid bodies and the triggers riding on bodies hold in a Bullet
// broadphase, copied and listed by their low x, for the trigger pass's box searches. Bullet's search
// of its tree meets the leaves whose boxes overlap the searched box; so does a search of this list,
// by the same test of the same boxes, without walking a tree churned by every controller's move.
// Internal to the physics sources (Bullet's types).

#include <cstddef>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace gw::detail {

class MoverLeaves {
public:
    void Clear();
    // An object in a btDbvtBroadphase, its leaf as it is now; Sort before searching.
    void Add(btCollisionObject& object);
    // An object whose leaf may lag its pose, by the box a refresh would give it: its shape's box at
    // its pose, grown by Bullet's contact threshold as btCollisionWorld::updateSingleAabb grows it.
    // The leaf, once refreshed, holds this box (Bullet fattens it further), so a search meets the
    // object here wherever its box, not only its leaf, overlaps the searched box.
    void AddPosed(btCollisionObject& object);
    // The same for a controller: an upright capsule (Bullet's btCapsuleShape, the identity basis),
    // whose box is worked out in place of Bullet's general one.
    void AddPosedUpright(btCollisionObject& object);
    // Bullet's box of an upright capsule at its pose, by the same steps as its getAabb.
    static void UprightBox(const btCollisionObject& object, btVector3& low, btVector3& high);
    void Sort();

    // Fewer leaves than this are searched one by one, unsorted.
    static constexpr std::size_t SortAbove = 64;
    // Every listed object whose leaf overlaps the box, appended to `out`: what the broadphase's own
    // box search would meet of them while their leaves stay as they were listed, in another order.
    void Gather(const btVector3& low, const btVector3& high, std::vector<btCollisionObject*>& out) const;

private:
    void Push(const btDbvtVolume& box, btCollisionObject& object);
    void PushPosed(btVector3 low, btVector3 high, btCollisionObject& object);   // grown as updateSingleAabb grows it
    struct Entry {
        btDbvtVolume leaf;
        btCollisionObject* object;
    };
    std::vector<Entry> entries;
    float widest = 0;
    bool sorted = false;
};

} // namespace gw::detail
