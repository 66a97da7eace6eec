#pragma once
// The Bullet side of PhysicsWorld. Included only by the physics sources of the platform layer: with
// the other headers of bullet/ it holds every Bullet type there is, and game code never includes it.
//
// Every collider in the world has one ColliderProxy; every rigid body one BodyProxy. There are two
// Bullet worlds and a grid:
//   the dynamics world  rigid bodies and all they can hit: static solids, controllers, and the
//                       triggers riding on bodies
//   the query world     what stands still: static solids (and the steep parts of meshes) and static
//                       triggers. Controller sweeps and ground probes search only this small tree,
//                       not one churned by hundreds of moving controllers and arrows.
//   the grid            controllers, for each other's moves and probes (closed form, UprightCapsule.h)
// A static solid is in both worlds, with one object in each sharing its shape. A controller's pose
// in the dynamics world is exact at every moment, but its broadphase box is refreshed only before a
// step or a ray (FlushMovers), not on every Move. While no rigid body is in the dynamics world, nothing
// but a ray reads that world's tree: the boxes of controllers and of triggers on bodies then wait for
// the next ray or the next body to arrive, and the trigger pass works them out for itself. The solid
// colliders of a body are children of the body's shape and own no object.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/bullet/MoverLeaves.h"
#include "platform/physics/bullet/MoveStatics.h"
#include "platform/physics/bullet/StaticCells.h"
#include "platform/physics/bullet/TriangleCells.h"
#include "platform/physics/CollideAndSlide.h"
#include "platform/physics/Contact.h"

namespace gw {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
struct RaycastHit;
enum class QueryTriggers;

namespace detail {

// Broadphase groups. Pairs in Bullet's own pair cache are needed only where a dynamic body can hit
// something; triggers and controllers find what they touch with their own queries.
enum CollisionGroup : int {
    GroupStatic = 1 << 0,          // static solid collider
    GroupStaticTrigger = 1 << 1,
    GroupController = 1 << 2,
    GroupBody = 1 << 3,            // solid shape of a rigid body, dynamic or kinematic
    GroupBodyTrigger = 1 << 4,     // trigger riding on a rigid body
    GroupWalls = 1 << 5,           // the steep triangles of a static mesh, for sideways sweeps only
};

// btCollisionObject::getUserIndex() tells which proxy the user pointer holds.
enum ProxyTag : int { TagCollider = 1, TagBody = 2 };

enum class ProxyKind { Static, StaticTrigger, Controller, BodySolid, BodyTrigger };
inline bool IsTriggerKind(ProxyKind kind) { return kind == ProxyKind::StaticTrigger || kind == ProxyKind::BodyTrigger; }

// The settings a shape was built from; a change rebuilds it.
struct ShapeKey {
    std::array<float, 10> values{};   // centre, sizes, scale, as each shape uses them
    const void* mesh = nullptr;
    int axis = 1;
    bool trigger = false;
    bool operator==(const ShapeKey&) const = default;
};

// An object's world pose and scale, as read from its Transform.
struct ObjectPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
    bool operator==(const ObjectPose&) const = default;
};

// One transform of the chain an object's world pose is read from, as it stood at the reading.
struct PoseLink {
    const Transform* transform = nullptr;
    ObjectId id;                  // tells a transform made anew at the same address from the old one
    std::uint64_t version = 0;
};

// Rays reaching less far than this over the ground are cast by a box search (see CastSteepRay).
constexpr float ShortRayMeters = 4;

// Triangles in Bullet's form, with their search trees; shared by every collider of one TriangleMesh
// at one scale.
struct MeshShape {
    std::vector<float> vertices;
    std::vector<int> indices;
    std::vector<int> wallIndices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::unique_ptr<TriangleCells> cells;              // over `shape`'s tree, for its box searches
    std::unique_ptr<btTriangleIndexVertexArray> wallArray;
    std::unique_ptr<btBvhTriangleMeshShape> walls;     // null when nothing is steep
    std::unique_ptr<TriangleCells> wallCells;          // over `walls`' tree
    Vector3 scale;
};

struct BodyProxy;

class BulletWorld;

struct ColliderProxy {
    BulletWorld* world = nullptr;
    Collider* collider = nullptr;
    ProxyKind kind = ProxyKind::Static;
    BodyProxy* body = nullptr;                      // set for BodySolid and BodyTrigger
    btCollisionObject object;                       // see the top of this file for which world; none for BodySolid
    btCollisionObject walls;                        // static meshes with steep triangles: query world
    btCollisionObject mirror;                       // static solids: the dynamics world's copy
    bool wallsInWorld = false;
    bool mirrorInWorld = false;
    // Controllers: their place in the grid. Controllers and triggers on bodies: whether their
    // broadphase box lags their pose.
    std::uint64_t gridCell = 0;
    std::size_t gridIndex = 0;
    bool inGrid = false;
    bool boxStale = false;
    std::unique_ptr<btCollisionShape> shape;        // convex shapes
    std::shared_ptr<MeshShape> mesh;                // triangle meshes
    ShapeKey built;
    ObjectPose pose;                                // of the collider's object when last synced
    // Statics: the transforms `pose` was read from, the object's first, then its parents'. While
    // none of them changes, neither does the object's world pose, and a sync need not work it out
    // again.
    std::vector<PoseLink> chain;
    btTransform centre = btTransform::getIdentity();   // shape pose in its object's frame, unscaled
    btTransform local = btTransform::getIdentity();    // shape pose in the body's frame (body parts)
    bool inWorld = false;                           // `object` is in its world
    std::size_t index = 0;                          // in BulletWorld::proxies
    std::size_t triggerIndex = 0;                   // in BulletWorld::triggers, for triggers
    // Character controllers: capsule in world metres, as built.
    float radius = 0;
    float halfSegment = 0;                          // centre to the centre of either cap
    Vector3 offset;                                 // capsule centre minus object position
    MoveStatics::Kept statics;                      // the search of the statics its moves keep

    btCollisionShape* Shape() const { return mesh ? static_cast<btCollisionShape*>(mesh->shape.get()) : shape.get(); }
};

struct BodyProxy {
    BulletWorld* world = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* driven = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderProxy*> parts;              // attached colliders, solids and triggers
    std::vector<ColliderProxy*> solids;             // by compound child index
    bool kinematic = false;                         // as applied to Bullet
    bool gravity = true;
    float mass = 1;
    bool inWorld = false;
    // No solid collider: nothing to collide, so not in Bullet's world; stepped by Bullet's own
    // integration of the body alone (see StepLooseBodies).
    bool loose = false;
    ObjectPose written;                             // driven pose after the last write or sync
    std::size_t index = 0;                          // in BulletWorld::bodies
};

// Skips Bullet's own narrow phase where nothing would come of it: triggers are tested by the
// trigger pass, and two bodies that are not dynamic never push each other.
class FilteringDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

// The result of a capsule sweep or a ray against the solid world.
struct QueryHit {
    float fraction = 1;                             // of the way from start to end
    btVector3 normal{0, 0, 0};                      // world, facing the moving shape or ray origin
    btVector3 point{0, 0, 0};
    const btCollisionObject* object = nullptr;
    ColliderProxy* proxy = nullptr;                 // null when the object is a body's
};

// Controllers filed by the cell of their capsule's centre in the ground plane.
class ControllerGrid {
public:
    void File(ColliderProxy& controller);        // after it moved, or to add it
    void Remove(ColliderProxy& controller);
    void Clear()
    {
        slots.clear();
        cells.clear();
    }
    // Every controller whose capsule may reach into the box (only x and z are looked at; the visitor
    // is called for a few more).
    template <class Visit>
    void ForEachNear(const btVector3& low, const btVector3& high, Visit&& visit) const;

private:
    // Two metres: a controller's move then looks at four to nine cells, each with a few members.
    static constexpr float CellMeters = 2;
    static std::uint64_t Key(std::int64_t x, std::int64_t z);
    using Members = std::vector<ColliderProxy*>;
    // The cell of a key in an open-addressed table of a power-of-two size, probed linearly, so a
    // lookup reads neighbouring memory rather than a hash map's chained nodes. A cell once made
    // stays, empty or not: there are only as many as the ground controllers have stood on.
    const Members* Find(std::uint64_t key) const;
    Members& FindOrAdd(std::uint64_t key);
    static std::size_t SlotOf(std::uint64_t key, std::size_t mask);
    struct Slot {
        std::uint64_t key = 0;
        std::int32_t cell = -1;                      // index into cells; -1: free
    };
    std::vector<Slot> slots;                         // empty, or a power of two in size
    std::vector<Members> cells;
    float reach = 0;                                 // largest radius ever filed
};

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();

    // Component notifications (see Collider.h and Rigidbody.h).
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& rigidbody);
    void RemoveBody(Rigidbody& rigidbody);
    // Drops every proxy without events; the components stay as they are, out of the world.
    void DetachAll();

    Vector3 Gravity() const;
    void SetGravity(Vector3 gravity);

    void SyncFromTransforms();
    // Brings colliders and bodies that joined since the last sync up to date. Components are set up
    // right after they are added, which is after they joined; queries call this so that they see
    // the settings, not the defaults.
    void SyncFresh();
    void Step(float deltaSeconds);
    std::vector<ContactEvent> TakeContacts();
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggers triggers, RaycastHit& hit);

    // Body access for Rigidbody.
    Vector3 BodyVelocity(const BodyProxy& body) const;
    void SetBodyVelocity(BodyProxy& body, Vector3 velocity);

    // Character controllers (ControllerSweeps.cpp).
    void MoveController(CharacterController& controller, Vector3 motion);

    // The object a body moves (see Rigidbody.h).
    static GameObject& DrivenObjectOf(const Rigidbody& rigidbody);

private:
    // Registration.
    BodyProxy* FindBodyFor(const Collider& collider) const;
    ColliderProxy* CreateProxy(Collider& collider, BodyProxy* body);
    void DestroyProxy(ColliderProxy* proxy, bool endContacts);
    void ReattachColliders(GameObject& root);
    void RebuildBody(BodyProxy& body);
    void RemoveBodyFromWorld(BodyProxy& body);
    void AddBodyToWorld(BodyProxy& body);
    bool BuildShape(ColliderProxy& proxy);
    ShapeKey KeyOf(const Collider& collider, Vector3 scale) const;
    void EndContactsOf(const Collider& collider);
    void RemakeProxies(const std::vector<Collider*>& colliders);

    // Step phases.
    void SyncStatic(ColliderProxy& proxy);
    void AddStaticToWorld(ColliderProxy& proxy);
    void Unplace(ColliderProxy& proxy);
    void SyncController(ColliderProxy& proxy);
    void SyncBody(BodyProxy& body);
    void WriteBack(BodyProxy& body);
    void StepLooseBodies(float deltaSeconds);
    void PlaceTriggers(BodyProxy& body);
    void TestTriggers();
    // The movers of the dynamics world, into `movers` for the trigger pass's box searches.
    void ListMovers();
    // The exact overlap of a trigger with a collider of another proxy, answered again from the last
    // pass when neither moved nor changed shape; `low` and `high` are the trigger's box.
    bool Touches(const ColliderProxy& trigger, const ColliderProxy& other, const btVector3& low, const btVector3& high);

    // Controller helpers (ControllerSweeps.cpp and PhysicsQueries.cpp).
    // Objects of the query world in `groups` whose boxes overlap the box, into `nearby`.
    void GatherStatics(const btVector3& low, const btVector3& high, int groups = GroupStatic | GroupWalls) const;
    // Static colliders in `groups` along the segment, into a filtering ray callback.
    void CastSteepRay(const btVector3& from, const btVector3& to, int groups,
                      btCollisionWorld::RayResultCallback& filter) const;
    void PlaceController(ColliderProxy& proxy, const btVector3& capsuleCentre);
    // A mover's broadphase box lags its pose until the next flush, in the order they were marked.
    void MarkStale(ColliderProxy& proxy);
    void FlushMovers();
    // No rigid body in the dynamics world: its tree is read by rays alone (see the top of this file).
    bool MoversLazy() const { return bodiesInWorld == 0; }
    // `wallsOnly`: a sideways sweep, which meets only the walls of meshes (see MeshWallDegrees).
    bool SweepController(const ColliderProxy& self, const btVector3& from, const btVector3& to, bool wallsOnly,
                         QueryHit& hit) const;
    bool RayAgainstSolids(const ColliderProxy* self, const btVector3& from, const btVector3& to, bool staticsOnly,
                          QueryHit& hit) const;

    // The world as the collide-and-slide of one controller sees it (ControllerSweeps.cpp).
    class ControllerView;

    // Bullet's default pools hold 4096 contact manifolds and as many collision algorithms, about
    // 4 MiB written through at start-up and resident for the run, where the busiest battle (level
    // 12's boulders) keeps about a dozen pairs touching. Past a pool Bullet takes each one from the
    // heap, with the same results.
    static btDefaultCollisionConstructionInfo PoolSizes();
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    FilteringDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btCollisionDispatcher queryDispatcher;
    // Searching it changes nothing, but Bullet's search is not const.
    mutable btDbvtBroadphase queryBroadphase;
    // Its box searches; every change to the query world invalidates them.
    mutable StaticCells staticCells;
    mutable std::vector<btCollisionObject*> nearby;   // scratch of the controller queries
    mutable MoveStatics moveStatics;                  // what a controller's move searched for
    btCollisionWorld queries;
    ControllerGrid grid;
    std::vector<ColliderProxy*> staleMovers;

    std::vector<std::unique_ptr<ColliderProxy>> proxies;
    std::vector<ColliderProxy*> triggers;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::size_t bodiesInWorld = 0;                  // of `bodies`, those in the dynamics world
    std::vector<ColliderProxy*> freshColliders;     // joined since the last sync
    std::vector<BodyProxy*> freshBodies;

    // Pairs touching after the last trigger pass, sorted; the first id is the smaller.
    struct Pair {
        ObjectId a, b;
        Ref<Collider> first, second;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    std::vector<Pair> touching;
    std::vector<Pair> scratchPairs;
    MoverLeaves movers;   // as the last ListMovers found them
    std::vector<ContactEvent> events;                 // for the next TakeContacts()

    // The exact overlap test of a trigger with another collider gives the same answer as long as
    // neither has moved or changed shape: a trigger resting by a wall, an arrow lying on the
    // ground, an archer standing in a tower spot. The last pass's answers, by pair, and this pass's.
    struct PairKey {
        ObjectId trigger, other;   // the colliders'
        bool operator==(const PairKey&) const = default;
    };
    struct PairAnswer {
        btTransform trigger, other;
        ShapeKey triggerShape, otherShape;
        bool touched;
    };
    // One pass's answers: a list with an open-addressed index over it, emptied without freeing, so
    // that a pass allocates nothing once both have grown to the crowd (a node-based map allocated
    // and freed one node per pair and pass).
    class PairAnswers {
    public:
        const PairAnswer* Find(const PairKey& key) const;
        void Add(const PairKey& key, const PairAnswer& answer);   // a pair already there keeps its answer
        void Clear();
        void Swap(PairAnswers& other) noexcept
        {
            entries.swap(other.entries);
            slots.swap(other.slots);
        }

    private:
        static std::size_t SlotOf(const PairKey& key, std::size_t mask);
        std::vector<std::pair<PairKey, PairAnswer>> entries;
        std::vector<std::int32_t> slots;   // -1: free, else an index into entries; a power of two in size,
                                           // at least twice the entries
    };
    PairAnswers lastAnswers, answers;
};

template <class Visit>
void ControllerGrid::ForEachNear(const btVector3& low, const btVector3& high, Visit&& visit) const
{
    const auto first = [&](float v) { return static_cast<std::int64_t>(std::floor((v - reach) / CellMeters)); };
    const auto last = [&](float v) { return static_cast<std::int64_t>(std::floor((v + reach) / CellMeters)); };
    const std::int64_t x0 = first(low.x()), x1 = last(high.x()), z0 = first(low.z()), z1 = last(high.z());
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > static_cast<std::int64_t>(cells.size())) {
        // A long reach: fewer cells exist than the box covers.
        for (const Members& members : cells) {
            for (ColliderProxy* member : members) visit(*member);
        }
        return;
    }
    for (std::int64_t x = x0; x <= x1; ++x) {
        for (std::int64_t z = z0; z <= z1; ++z) {
            const Members* members = Find(Key(x, z));
            if (!members) continue;
            for (ColliderProxy* member : *members) visit(*member);
        }
    }
}

// In the header, as every controller query looks up several cells.
inline std::uint64_t ControllerGrid::Key(std::int64_t x, std::int64_t z)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
}

inline std::size_t ControllerGrid::SlotOf(std::uint64_t key, std::size_t mask)
{
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
}

inline const ControllerGrid::Members* ControllerGrid::Find(std::uint64_t key) const
{
    if (slots.empty()) return nullptr;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = SlotOf(key, mask);; i = (i + 1) & mask) {
        const Slot& slot = slots[i];
        if (slot.cell < 0) return nullptr;
        if (slot.key == key) return &cells[static_cast<std::size_t>(slot.cell)];
    }
}

btVector3 ToBullet(Vector3 v);
Vector3 FromBullet(const btVector3& v);
btQuaternion ToBullet(Quaternion q);
Quaternion FromBullet(const btQuaternion& q);
btTransform ToBullet(const ObjectPose& pose);   // scale left out

} // namespace detail
} // namespace gw
