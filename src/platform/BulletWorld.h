#pragma once
// The Bullet side of PhysicsWorld. Included only by the physics sources of the platform layer: this
// is the one header with Bullet types in it, and game code never includes it.
//
// Every collider in the world has one ColliderProxy; every rigid body one BodyProxy. A static
// collider, a trigger and a character controller each own a btCollisionObject in the world; the
// solid colliders of a body are children of the body's shape instead and own no object.

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/Contact.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace gw {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Scene;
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
    GroupSolid = GroupStatic | GroupController | GroupBody,
    GroupTrigger = GroupStaticTrigger | GroupBodyTrigger,
};

// btCollisionObject::getUserIndex() tells which proxy the user pointer holds.
enum ProxyTag : int { TagCollider = 1, TagBody = 2 };

enum class ProxyKind { Static, StaticTrigger, Controller, BodySolid, BodyTrigger };

// The settings a shape was built from; a change rebuilds it.
struct ShapeKey {
    std::array<float, 10> values{};   // centre, sizes, scale, as each shape uses them
    const void* mesh = nullptr;
    int axis = 1;
    bool trigger = false;
    bool operator==(const ShapeKey&) const = default;
};

// A world pose without scale, and the object pose a static collider was last synced from.
struct ObjectPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
    bool operator==(const ObjectPose&) const = default;
};

// Triangles steeper than this make a mesh's walls. A controller moving sideways, a step above the
// ground, can only be stopped by those: the walkable rest of a terrain never stops it (the settling
// ray puts it on that), yet it lies under every controller and would be tested by every sideways
// sweep. Controllers with a lower slope limit sweep the whole mesh.
constexpr float MeshWallDegrees = 30;

// Triangles in Bullet's form, with their search trees; shared by every collider of one TriangleMesh
// at one scale.
struct MeshShape {
    std::vector<float> vertices;
    std::vector<int> indices;
    std::vector<int> wallIndices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> wallArray;
    std::unique_ptr<btBvhTriangleMeshShape> walls;     // null when nothing is steep
    Vector3 scale;
};

struct BodyProxy;

class BulletWorld;

struct ColliderProxy {
    BulletWorld* world = nullptr;
    Collider* collider = nullptr;
    ProxyKind kind = ProxyKind::Static;
    BodyProxy* body = nullptr;                      // set for BodySolid and BodyTrigger
    btCollisionObject object;                       // in the world unless BodySolid
    btCollisionObject walls;                        // static meshes with steep triangles
    bool wallsInWorld = false;
    std::unique_ptr<btCollisionShape> shape;        // convex shapes
    std::shared_ptr<MeshShape> mesh;                // triangle meshes
    ShapeKey built;
    ObjectPose pose;                                // of the collider's object when last synced
    btTransform centre = btTransform::getIdentity();   // shape pose in its object's frame, unscaled
    btTransform local = btTransform::getIdentity();    // shape pose in the body's frame (body parts)
    int childIndex = -1;                            // in the body's compound; -1: the body's only shape
    int group = 0;
    bool inWorld = false;
    std::size_t index = 0;                          // in BulletWorld::proxies
    std::size_t triggerIndex = 0;                   // in BulletWorld::triggers, for triggers
    // Character controllers: capsule in world metres, as built.
    float radius = 0;
    float halfSegment = 0;                          // centre to the centre of either cap
    Vector3 offset;                                 // capsule centre minus object position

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

    // Character controllers (CharacterController.cpp).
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

    // Step phases.
    void SyncStatic(ColliderProxy& proxy);
    void AddStaticToWorld(ColliderProxy& proxy);
    void RemoveStaticFromWorld(ColliderProxy& proxy);
    void SyncController(ColliderProxy& proxy);
    void SyncBody(BodyProxy& body);
    void WriteBack(BodyProxy& body);
    void PlaceTriggers(BodyProxy& body);
    void TestTriggers();

    // Controller helpers (CharacterController.cpp).
    void PlaceController(ColliderProxy& proxy, const btVector3& capsuleCentre);
    // `wallsOnly`: a sideways sweep, which meets only the walls of meshes (see MeshWallDegrees).
    bool SweepController(const ColliderProxy& self, const btVector3& from, const btVector3& to, bool wallsOnly,
                         QueryHit& hit) const;
    bool RayAgainstSolids(const ColliderProxy* self, const btVector3& from, const btVector3& to, bool staticsOnly,
                          QueryHit& hit) const;
    btVector3 SlideController(const CharacterController& controller, const ColliderProxy& self, btVector3 centre,
                              const btVector3& motion, int& flags, bool sideways) const;
    bool PushApart(const ColliderProxy& self, const ColliderProxy& other, btVector3& centre,
                   const btVector3& direction, bool wallsOnly) const;
    // Returns whether the controller ends on walkable ground.
    bool SettleController(const CharacterController& controller, const ColliderProxy& self, btVector3& centre,
                          float drop, float snap, bool wasGrounded, int& flags) const;
    void MoveDetached(CharacterController& controller, Vector3 motion);

    btDefaultCollisionConfiguration configuration;
    FilteringDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;

    std::vector<std::unique_ptr<ColliderProxy>> proxies;
    std::vector<ColliderProxy*> triggers;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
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
    std::vector<ContactEvent> events;
    friend struct TriggerQuery;
};

btVector3 ToBullet(Vector3 v);
Vector3 FromBullet(const btVector3& v);
btQuaternion ToBullet(Quaternion q);
Quaternion FromBullet(const btQuaternion& q);
btTransform ToBullet(const ObjectPose& pose);   // scale left out

} // namespace detail
} // namespace gw
