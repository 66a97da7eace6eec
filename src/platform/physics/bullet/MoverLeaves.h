#pragma once
// The leaves that rigid bodies and the triggers riding on them hold in a Bullet broadphase, listed by
// their low x, for the trigger pass's box searches. Bullet's search of its tree meets the leaves
// whose boxes overlap the searched box; so does a search of this list, by the same test of the same
// boxes, without walking a tree churned by every controller's move. Internal to the physics sources
// (Bullet's types).

#include <vector>

#include <btBulletCollisionCommon.h>

namespace gw::detail {

// How far a controller's leaf may reach past its capsule: the contact threshold Bullet adds to its
// box, and Bullet's update margin on either side of where the box last moved the leaf (a leaf is
// grown by the margin when the box moves out of it, and kept while the box stays inside), twelve
// centimetres in all. A search of the controller grid widened by this meets them all.
constexpr float ControllerLeafSlackMeters = 0.25f;

// Whether the object's leaf in its broadphase (a btDbvtBroadphase) overlaps the box, as that
// broadphase's own box search tests it.
bool LeafMeets(const btCollisionObject& object, const btDbvtVolume& box);

class MoverLeaves {
public:
    void Clear();
    // An object in a btDbvtBroadphase; Sort before searching.
    void Add(btCollisionObject& object);
    void Sort();
    // Every listed object whose leaf overlaps the box, appended to `out`.
    void Gather(const btDbvtVolume& box, std::vector<btCollisionObject*>& out) const;

private:
    struct Entry {
        float low;
        btCollisionObject* object;
    };
    std::vector<Entry> entries;
    float widest = 0;
};

} // namespace gw::detail
