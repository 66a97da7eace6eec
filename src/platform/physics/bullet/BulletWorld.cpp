/*
 * Mirrors the scene's colliders and rigid bodies in two Bullet worlds: one is stepped and holds
 * bodies, controllers and body triggers, the other holds the static side for queries. Each
 * component has a proxy that remembers the pose and settings Bullet was last given, and the sync
 * functions act where these differ from the component. A step reads the Transforms, lets Bullet
 * move the bodies that have solid shapes, integrates the others itself, writes poses back and then
 * tests triggers. Every Bullet object must leave its world before its proxy or shape is freed.
 */
#include "platform/physics/bullet/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/bullet/CelledMeshShape.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace gw::detail {

namespace {

// Smallest size a shape is built with: Bullet's narrow phase breaks down on zero-sized shapes, and a
// dead unit shrinks its controller to nothing before it disables it.
constexpr float MinShapeMeters = 0.001f;
// Bullet's default box margin, kept smaller on boxes that are thinner than it.
constexpr float BoxMarginMeters = 0.04f;

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

ObjectPose ReadPose(const GameObject& object)
{
    const Transform& t = object.transform();
    return {t.Position(), t.Rotation(), t.LossyScale()};
}

// Any write at all, of the same values included, takes the full reading.
bool ChainUnchanged(const std::vector<PoseLink>& chain, const Transform& transform)
{
    const Transform* at = &transform;
    for (const PoseLink& link : chain) {
        // The pointer is compared before anything else, and the id tells a new Transform from an
        // older one that stood at the same address.
        if (!at || link.transform != at || link.id != at->Id() || link.version != at->Version()) return false;
        at = at->Parent();
    }
    // Both walks must end together. An empty chain was never recorded, and a Transform left over
    // means the object has gained an ancestor since.
    return !chain.empty() && !at;
}

void RecordChain(std::vector<PoseLink>& chain, const Transform& transform)
{
    chain.clear();
    for (const Transform* at = &transform; at; at = at->Parent()) chain.push_back({at, at->Id(), at->Version()});
}

// Allows for rounding: the origin may be off by less than 1e-6 m, squared 1e-12, and w may be near
// 1 or -1, since q and -q are the same rotation. RebuildBody uses it to do without a compound.
bool IsIdentity(const btTransform& t)
{
    return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(t.getRotation().getW()) - 1) < 1e-6f;
}

// Copies the vertices with the scale multiplied in and builds two shapes over them, the whole mesh
// and its steep triangles. Bullet's index arrays point into the vectors of the MeshShape without
// copying, so these vectors must not be resized once the arrays exist and must live as long as the
// shapes.
std::shared_ptr<MeshShape> BuildMeshShape(const TriangleMesh& mesh, Vector3 scale)
{
    // Without a single triangle there is no shape; BuildShape passes that on and the collider gets
    // no Bullet object.
    if (mesh.indices.size() < 3) return nullptr;
    auto built = std::make_shared<MeshShape>();
    built->scale = scale;
    built->vertices.reserve(mesh.positions.size() * 3);
    for (const Vector3& p : mesh.positions) {
        built->vertices.push_back(p.x * scale.x);
        built->vertices.push_back(p.y * scale.y);
        built->vertices.push_back(p.z * scale.z);
    }
    built->indices.assign(mesh.indices.begin(), mesh.indices.end());
    built->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(built->indices.size() / 3), built->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(mesh.positions.size()), built->vertices.data(), static_cast<int>(3 * sizeof(float)));
    auto shape = std::make_unique<CelledMeshShape>(built->array.get(), true);
    // The cells are computed from the shape and then handed to it as a raw pointer. The MeshShape
    // owns both, which keeps that pointer valid while the shape is in use.
    built->cells = std::make_unique<TriangleCells>(*shape);
    shape->UseCells(built->cells.get());
    built->shape = std::move(shape);

    // The y part of a unit normal is the cosine of the triangle's slope, so at 30 degrees the
    // bound is about 0.866. Level ground gives 1 and is left out, a vertical face gives 0 and is
    // kept.
    const float steep = std::cos(MeshWallDegrees * Deg2Rad);
    const float* v = built->vertices.data();
    // One or two indices left over at the end make no triangle here, just as the division by 3
    // drops them from the triangle count above.
    for (std::size_t i = 0; i + 2 < built->indices.size(); i += 3) {
        const auto at = [&](std::size_t k) {
            const float* p = v + 3 * built->indices[i + k];
            return btVector3(p[0], p[1], p[2]);
        };
        const btVector3 normal = (at(1) - at(0)).cross(at(2) - at(0));
        const float length = normal.length();
        // The sign of the normal depends on the winding, so its absolute value is compared and
        // both windings give the same slope. A triangle without area has no slope to judge and
        // stays among the walls.
        if (length > 0 && std::fabs(normal.y()) / length >= steep) continue;
        built->wallIndices.insert(built->wallIndices.end(), {built->indices[i], built->indices[i + 1], built->indices[i + 2]});
    }
    if (!built->wallIndices.empty()) {
        // The walls index the same scaled vertices as the whole mesh, so nothing but their indices
        // is stored a second time.
        built->wallArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(built->wallIndices.size() / 3), built->wallIndices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(mesh.positions.size()), built->vertices.data(), static_cast<int>(3 * sizeof(float)));
        built->walls = std::make_unique<btBvhTriangleMeshShape>(built->wallArray.get(), true);
        built->wallCells = std::make_unique<TriangleCells>(*built->walls);
    }
    return built;
}

// The first scale a mesh is used with is shared through the mesh's cache; others are private.
std::shared_ptr<MeshShape> MeshShapeFor(const TriangleMesh& mesh, Vector3 scale)
{
    // The cache is untyped, and the cast holds because this function is what fills it, with a
    // MeshShape.
    auto cached = std::static_pointer_cast<MeshShape>(mesh.cache);
    if (cached && cached->scale == scale) return cached;
    auto built = BuildMeshShape(mesh, scale);
    // A second scale does not displace the first. If scale 1 came first, a collider at scale 2
    // builds its own shape each time BuildShape runs for it, while those at scale 1 go on sharing.
    if (!cached) mesh.cache = built;
    return built;
}

// Removes the item at `index` by moving the last one into its place, and tells that one its index.
template <class Item, class Owner>
void SwapRemove(std::vector<Item>& items, std::size_t index, std::size_t Owner::*indexOf)
{
    // Order is not kept: removing item 0 of three puts item 2 in its place with index 0. Removing
    // the last item assigns it to itself, which leaves a unique_ptr unchanged, and pop_back then
    // destroys it. Where the items are owned, this call is what frees them.
    items[index] = std::move(items.back());
    (*items[index]).*indexOf = index;
    items.pop_back();
}

} // namespace

btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBullet(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
// Bullet's transform has no scale, so the pose's scale is dropped here; BuildShape works it into
// the shape's size and offset instead.
btTransform ToBullet(const ObjectPose& pose) { return btTransform(ToBullet(pose.rotation), ToBullet(pose.position)); }

GameObject& BulletWorld::DrivenObjectOf(const Rigidbody& rigidbody)
{
    // While the body is in the world, the object chosen when it joined stays the driven one, even
    // if colliders or bodies are added around it later.
    if (rigidbody.proxy) return *rigidbody.proxy->driven;
    GameObject& own = rigidbody.gameObject();
    GameObject* parent = own.Parent();
    if (parent && !own.GetComponent<Collider>() && parent->GetComponent<Collider>() &&
        !parent->GetComponent<Rigidbody>()) {
        return *parent;
    }
    return own;
}

bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b)
{
    // Objects without contact response are the triggers. They make no contacts in Bullet's step;
    // TestTriggers looks at them afterwards.
    if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    return btCollisionDispatcher::needsCollision(a, b);
}

// ---- Set-up ---------------------------------------------------------------------------------------

btDefaultCollisionConstructionInfo BulletWorld::PoolSizes()
{
    // These sizes bound the memory set aside up front, not the number of contacts: when a pool is
    // used up, Bullet allocates further entries one by one.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
}

// The worlds share the configuration, but each has its own dispatcher and broadphase, so the
// static scenery in the query world does not weigh on the broadphase of the stepped one except
// through the mirrors AddStaticToWorld adds.
BulletWorld::BulletWorld()
    : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration),
      queryDispatcher(&configuration), queries(&queryDispatcher, &queryBroadphase, &configuration)
{
    world.setGravity(ToBullet(PhysicsWorld::DefaultGravity));
    // Static colliders, triggers and controllers are put to sleep so that Bullet's own AABB pass
    // skips them; this world updates their AABBs itself when they move.
    world.setForceUpdateAllAabbs(false);
    queries.setForceUpdateAllAabbs(false);
    // Pairs are looked for once per step, not on every box update; the query world never needs any.
    broadphase.m_deferedcollide = true;
    queryBroadphase.m_deferedcollide = true;
}

// A hash table with linear probing: a slot holds a key and an index into `cells`, negative when
// free. A cell that empties keeps its slot, so a probe can stop at the first free one. Use the
// returned reference before the next call, which may add a cell.
ControllerGrid::Members& ControllerGrid::FindOrAdd(std::uint64_t key)
{
    // At most half full, so probes stay short and always end at a free slot.
    if (2 * (cells.size() + 1) > slots.size()) {
        std::vector<Slot> old = std::move(slots);
        // The size starts at 64 and doubles, staying a power of two so that the mask can stand for
        // a modulo. With 32 cells in 64 slots the next call finds 2 * 33 = 66 above 64 and grows
        // the table to 128.
        slots.assign(std::max<std::size_t>(64, 2 * old.size()), Slot{});
        const std::size_t mask = slots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.cell < 0) continue;
            // The place of a key depends on the mask, so each used slot is filed anew. The cells
            // themselves stay put, as slots name them by index.
            std::size_t i = SlotOf(slot.key, mask);
            while (slots[i].cell >= 0) i = (i + 1) & mask;
            slots[i] = slot;
        }
    }
    const std::size_t mask = slots.size() - 1;
    std::size_t i = SlotOf(key, mask);
    for (; slots[i].cell >= 0; i = (i + 1) & mask) {
        if (slots[i].key == key) return cells[static_cast<std::size_t>(slots[i].cell)];
    }
    slots[i] = {key, static_cast<std::int32_t>(cells.size())};
    return cells.emplace_back();
}

void ControllerGrid::File(ColliderProxy& controller)
{
    const btVector3& centre = controller.object.getWorldTransform().getOrigin();
    // Rounding down, not towards zero, keeps the cells on both sides of an axis apart: half a cell
    // to the left of zero is cell -1, half a cell to the right is cell 0.
    const std::uint64_t key = Key(static_cast<std::int64_t>(std::floor(centre.x() / CellMeters)),
                                  static_cast<std::int64_t>(std::floor(centre.z() / CellMeters)));
    // Raised before the early return below, because a controller can grow wider without leaving
    // its cell. It is not lowered here, so it stays an upper bound on the radii filed.
    reach = std::max(reach, controller.radius);
    if (controller.inGrid && controller.gridCell == key) return;
    // Must come before the new cell is written, since Remove finds the controller by its old
    // gridCell and gridIndex.
    if (controller.inGrid) Remove(controller);
    Members& members = FindOrAdd(key);
    controller.gridCell = key;
    controller.gridIndex = members.size();
    controller.inGrid = true;
    members.push_back(&controller);
}

void ControllerGrid::Remove(ColliderProxy& controller)
{
    if (!controller.inGrid) return;
    // File added this cell before, so the call finds it and adds nothing.
    Members& members = FindOrAdd(controller.gridCell);
    // The last member fills the gap and learns its new index. When the controller is itself the
    // last one, this writes its own place back before pop_back drops it.
    members[controller.gridIndex] = members.back();
    members[controller.gridIndex]->gridIndex = controller.gridIndex;
    members.pop_back();
    controller.inGrid = false;
}

BulletWorld::~BulletWorld()
{
    DetachAll();
}

// Parts the components from the world without destroying them. Each body's velocity is read while
// its Bullet body still exists and goes back to the component, and all objects leave the Bullet
// worlds before the lists that own them are cleared. Pairs still touching are dropped without Exit
// events.
void BulletWorld::DetachAll()
{
    for (auto& body : bodies) {
        RemoveBodyFromWorld(*body);
        body->rigidbody->velocity = BodyVelocity(*body);
        body->rigidbody->proxy = nullptr;
    }
    for (auto& proxy : proxies) {
        Unplace(*proxy);
        proxy->collider->proxy = nullptr;
    }
    grid.Clear();
    staleMovers.clear();
    proxies.clear();
    triggers.clear();
    bodies.clear();
    freshColliders.clear();
    freshBodies.clear();
    touching.clear();
}

Vector3 BulletWorld::Gravity() const
{
    return FromBullet(world.getGravity());
}

void BulletWorld::SetGravity(Vector3 gravity)
{
    world.setGravity(ToBullet(gravity));
    for (auto& body : bodies) {
        // Loose bodies are not in Bullet's world, so setting the world's gravity does not reach
        // them.
        if (body->loose && !(body->body->getFlags() & BT_DISABLE_WORLD_GRAVITY)) body->body->setGravity(ToBullet(gravity));
        body->body->activate(true);
    }
}

// ---- Colliders ------------------------------------------------------------------------------------

ShapeKey BulletWorld::KeyOf(const Collider& collider, Vector3 scale)
{
    // The key holds what BuildShape depends on, so comparing it tells when a shape must be made
    // again. Values 0 to 2 are the centre, 3 to 5 the sizes and 6 to 8 the scale, with zero where
    // a shape has no such setting. KeyHolds repeats this layout, so a new setting must go into
    // both.
    ShapeKey key;
    // A controller is no trigger here whatever its flag says, so flipping the flag does not
    // reshape it.
    key.trigger = collider.isTrigger && collider.shape != Collider::Shape::Controller;
    auto put = [&](std::initializer_list<float> values) { std::copy(values.begin(), values.end(), key.values.begin()); };
    switch (collider.shape) {
    case Collider::Shape::Box: {
        const auto& box = static_cast<const BoxCollider&>(collider);
        put({box.center.x, box.center.y, box.center.z, box.size.x, box.size.y, box.size.z, scale.x, scale.y, scale.z});
        break;
    }
    case Collider::Shape::Sphere: {
        const auto& sphere = static_cast<const SphereCollider&>(collider);
        put({sphere.center.x, sphere.center.y, sphere.center.z, sphere.radius, 0, 0, scale.x, scale.y, scale.z});
        break;
    }
    case Collider::Shape::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        put({capsule.center.x, capsule.center.y, capsule.center.z, capsule.radius, capsule.height, 0, scale.x,
             scale.y, scale.z});
        key.axis = static_cast<int>(capsule.direction);
        break;
    }
    case Collider::Shape::Mesh: {
        const auto& mesh = static_cast<const MeshCollider&>(collider);
        put({0, 0, 0, 0, 0, 0, scale.x, scale.y, scale.z});
        // The mesh counts by its address: new triangles are noticed when the collider points to
        // another TriangleMesh.
        key.mesh = mesh.Mesh().get();
        break;
    }
    case Collider::Shape::Controller: {
        const auto& controller = static_cast<const CharacterController&>(collider);
        put({controller.center.x, controller.center.y, controller.center.z, controller.radius, controller.height, 0,
             scale.x, scale.y, scale.z});
        break;
    }
    }
    return key;
}

bool BulletWorld::KeyHolds(const ShapeKey& built, const Collider& collider, Vector3 scale)
{
    // Compares field by field without making a key, as this runs for the colliders at every sync.
    // The axis 1 passed for shapes without a direction must match the one a fresh ShapeKey starts
    // with, because KeyOf sets the axis for capsules alone.
    const bool trigger = collider.isTrigger && collider.shape != Collider::Shape::Controller;
    // Every kind puts nine values first in KeyOf and leaves the tenth at zero.
    const auto holds = [&](float a, float b, float c, float d, float e, float f, const void* mesh, int axis) {
        const auto& v = built.values;
        return built.trigger == trigger && built.mesh == mesh && built.axis == axis && v[0] == a && v[1] == b &&
               v[2] == c && v[3] == d && v[4] == e && v[5] == f && v[6] == scale.x && v[7] == scale.y &&
               v[8] == scale.z && v[9] == 0;
    };
    switch (collider.shape) {
    case Collider::Shape::Box: {
        const auto& box = static_cast<const BoxCollider&>(collider);
        return holds(box.center.x, box.center.y, box.center.z, box.size.x, box.size.y, box.size.z, nullptr, 1);
    }
    case Collider::Shape::Sphere: {
        const auto& sphere = static_cast<const SphereCollider&>(collider);
        return holds(sphere.center.x, sphere.center.y, sphere.center.z, sphere.radius, 0, 0, nullptr, 1);
    }
    case Collider::Shape::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        return holds(capsule.center.x, capsule.center.y, capsule.center.z, capsule.radius, capsule.height, 0, nullptr,
                     static_cast<int>(capsule.direction));
    }
    case Collider::Shape::Mesh: {
        const auto& mesh = static_cast<const MeshCollider&>(collider);
        return holds(0, 0, 0, 0, 0, 0, mesh.Mesh().get(), 1);
    }
    case Collider::Shape::Controller: {
        const auto& controller = static_cast<const CharacterController&>(collider);
        return holds(controller.center.x, controller.center.y, controller.center.z, controller.radius, controller.height,
                     0, nullptr, 1);
    }
    }
    return false;
}

// Builds the shape at proxy.pose.scale, which the caller must have brought up to date, and records
// the key it was built from. The previous shape is released before the new one is made. Returns
// false when there is nothing to collide with, as for a mesh collider without triangles.
bool BulletWorld::BuildShape(ColliderProxy& proxy)
{
    const Collider& collider = *proxy.collider;
    const Vector3 scale = proxy.pose.scale;
    proxy.built = KeyOf(collider, scale);
    proxy.shape.reset();
    proxy.mesh.reset();
    proxy.centre.setIdentity();
    switch (collider.shape) {
    case Collider::Shape::Box: {
        const auto& box = static_cast<const BoxCollider&>(collider);
        const Vector3 half = Vector3::Scale(box.size, scale) * 0.5f;
        const btVector3 extents(std::max(std::fabs(half.x), MinShapeMeters), std::max(std::fabs(half.y), MinShapeMeters),
                                std::max(std::fabs(half.z), MinShapeMeters));
        auto shape = std::make_unique<btBoxShape>(extents);
        // The margin is at most half the smallest half extent. A box 0.02 m thick has a half
        // extent of 0.01 and gets 0.005, while a cube of 1 m gets the full 0.04. Bullet keeps the
        // outer size of the box when its margin changes.
        shape->setMargin(std::min(BoxMarginMeters, extents[extents.minAxis()] * 0.5f));
        proxy.shape = std::move(shape);
        proxy.centre.setOrigin(ToBullet(Vector3::Scale(box.center, scale)));
        break;
    }
    case Collider::Shape::Sphere: {
        const auto& sphere = static_cast<const SphereCollider&>(collider);
        const float largest = std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
        proxy.shape = std::make_unique<btSphereShape>(std::max(sphere.radius * largest, MinShapeMeters));
        // Unlike the radius, the centre follows the scale of each axis separately.
        proxy.centre.setOrigin(ToBullet(Vector3::Scale(sphere.center, scale)));
        break;
    }
    case Collider::Shape::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        const int axis = static_cast<int>(capsule.direction);
        const float along = std::fabs(scale[static_cast<std::size_t>(axis)]);
        const float across = axis == 0 ? MaxAbs(scale.y, scale.z) : (axis == 1 ? MaxAbs(scale.x, scale.z) : MaxAbs(scale.x, scale.y));
        const float radius = std::max(capsule.radius * across, MinShapeMeters);
        // Bullet takes the distance between the centres of the caps, so both radii come off the
        // height: height 2 with radius 0.5 gives 1. A height below twice the radius gives 0, which
        // is a sphere.
        const float segment = std::max(capsule.height * along - 2 * radius, 0.0f);
        if (axis == 0) {
            proxy.shape = std::make_unique<btCapsuleShapeX>(radius, segment);
        } else if (axis == 1) {
            proxy.shape = std::make_unique<btCapsuleShape>(radius, segment);
        } else {
            proxy.shape = std::make_unique<btCapsuleShapeZ>(radius, segment);
        }
        proxy.centre.setOrigin(ToBullet(Vector3::Scale(capsule.center, scale)));
        break;
    }
    case Collider::Shape::Mesh: {
        const auto& mesh = static_cast<const MeshCollider&>(collider);
        if (mesh.Mesh()) proxy.mesh = MeshShapeFor(*mesh.Mesh(), scale);
        break;
    }
    case Collider::Shape::Controller: {
        const auto& controller = static_cast<const CharacterController&>(collider);
        proxy.radius = std::max(controller.radius * MaxAbs(scale.x, scale.z), MinShapeMeters);
        // Half the height less one cap: height 2 with radius 0.5 gives 0.5. A controller lower
        // than it is wide ends at 0 and becomes a sphere.
        proxy.halfSegment = std::max(controller.height * std::fabs(scale.y) * 0.5f - proxy.radius, 0.0f);
        // Kept apart from `centre`, which stays the identity for controllers: the capsule stands
        // upright, so this offset is added to the position without the object's rotation.
        proxy.offset = Vector3::Scale(controller.center, scale);
        proxy.shape = std::make_unique<btCapsuleShape>(proxy.radius, 2 * proxy.halfSegment);
        break;
    }
    }
    return proxy.Shape() != nullptr;
}

BodyProxy* BulletWorld::FindBodyFor(const Collider& collider) const
{
    if (collider.shape == Collider::Shape::Mesh || collider.shape == Collider::Shape::Controller) return nullptr;
    // Climbs towards the root and stops at the first object a body moves. On each level a body on
    // the object itself comes before one on a child that drives this object. Bodies without a
    // proxy are out of the world and are passed over.
    for (const GameObject* node = &collider.gameObject(); node; node = node->Parent()) {
        if (const auto* own = node->GetComponent<Rigidbody>(); own && own->proxy) return own->proxy;
        for (std::size_t i = 0; i < node->ChildCount(); ++i) {
            const auto* childBody = node->Child(i)->GetComponent<Rigidbody>();
            if (childBody && childBody->proxy && childBody->proxy->driven == node) return childBody->proxy;
        }
    }
    return nullptr;
}

void BulletWorld::AddCollider(Collider& collider)
{
    GW_ASSERT(!collider.proxy, "a collider joined the physics world twice");
    CreateProxy(collider, FindBodyFor(collider));
}

void BulletWorld::RemoveCollider(Collider& collider)
{
    if (collider.proxy) DestroyProxy(collider.proxy, true);
}

// Chooses the kind from the shape, the body and the trigger flag, then places the collider as that
// kind needs. A collider without a shape still gets a proxy, so that a later sync can place it
// once it has triangles. The caller picks the body, which is null for a static collider.
ColliderProxy* BulletWorld::CreateProxy(Collider& collider, BodyProxy* body)
{
    auto owned = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *owned;
    p.world = this;
    p.collider = &collider;
    p.body = body;
    const bool trigger = collider.isTrigger && collider.shape != Collider::Shape::Controller;
    if (collider.shape == Collider::Shape::Controller) {
        p.kind = ProxyKind::Controller;
    } else if (body) {
        p.kind = trigger ? ProxyKind::BodyTrigger : ProxyKind::BodySolid;
    } else {
        p.kind = trigger ? ProxyKind::StaticTrigger : ProxyKind::Static;
    }
    p.index = proxies.size();
    proxies.push_back(std::move(owned));
    collider.proxy = &p;
    freshColliders.push_back(&p);

    p.pose = ReadPose(collider.gameObject());
    const bool hasShape = BuildShape(p);
    p.object.setUserPointer(&p);
    p.object.setUserIndex(TagCollider);
    if (hasShape) p.object.setCollisionShape(p.Shape());
    if (body) {
        // The collider's place as seen from the driven object, so that body pose times `local`
        // gives its world pose. Without rotation, a driven object at x = 10 and a part at x = 12
        // give a local x of 2.
        p.local = ToBullet(ReadPose(*body->driven)).inverse() * ToBullet(p.pose) * p.centre;
        body->parts.push_back(&p);
    }
    if (IsTriggerKind(p.kind)) {
        p.triggerIndex = triggers.size();
        triggers.push_back(&p);
    }

    // A solid part has no Bullet object of its own. RebuildBody takes its shape from body->parts,
    // so the part had to be listed there first.
    if (p.kind == ProxyKind::BodySolid) {
        RebuildBody(*body);
        return &p;
    }
    if (!hasShape) return &p;
    switch (p.kind) {
    case ProxyKind::Static:
    case ProxyKind::StaticTrigger:
        AddStaticToWorld(p);
        return &p;
    case ProxyKind::Controller:
        p.object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        p.object.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(p.pose.position + p.offset)));
        world.addCollisionObject(&p.object, GroupController, GroupBody);
        grid.File(p);
        break;
    case ProxyKind::BodyTrigger:
        p.object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        p.object.setWorldTransform(body->body->getWorldTransform() * p.local);
        // With an empty mask it pairs with nothing in Bullet's step; its overlaps are found by
        // TestTriggers.
        world.addCollisionObject(&p.object, GroupBodyTrigger, 0);
        break;
    case ProxyKind::BodySolid:
        break;
    }
    p.object.setActivationState(ISLAND_SLEEPING);
    world.updateSingleAabb(&p.object);
    p.inWorld = true;
    return &p;
}

void BulletWorld::DestroyProxy(ColliderProxy* proxy, bool endContacts)
{
    ColliderProxy& p = *proxy;
    // Skipped when the proxy is to be replaced: pairs are known by collider id, so they carry on
    // with the new proxy and no false Exit and Enter are sent.
    if (endContacts) EndContactsOf(*p.collider);
    Unplace(p);
    if (IsTriggerKind(p.kind)) {
        SwapRemove(triggers, p.triggerIndex, &ColliderProxy::triggerIndex);
    }
    if (BodyProxy* body = p.body) {
        std::erase(body->parts, &p);
        // The body must let go of this shape before the shape goes.
        if (p.kind == ProxyKind::BodySolid && body->rigidbody->proxy) RebuildBody(*body);
    }
    p.collider->proxy = nullptr;
    std::erase(freshColliders, &p);
    // Frees the proxy, so `p` and the caller's pointer must not be used after this.
    SwapRemove(proxies, p.index, &ColliderProxy::index);
}

void BulletWorld::EndContactsOf(const Collider& collider)
{
    const ObjectId id = collider.Id();
    // Each pair is queued and erased in one pass, so it ends with a single Exit even if both its
    // colliders leave one after the other.
    std::erase_if(touching, [&](const Pair& pair) {
        if (pair.a != id && pair.b != id) return false;
        events.push_back({ContactEvent::Kind::Exit, pair.first, pair.second});
        return true;
    });
}

// Re-homes the colliders under `root` that already are in the world, after a body came or went.
void BulletWorld::ReattachColliders(GameObject& root)
{
    for (Collider* collider : root.GetComponentsInChildren<Collider>(true)) {
        if (!collider->proxy) continue;
        BodyProxy* wanted = FindBodyFor(*collider);
        // A collider that keeps its body is left alone, which spares its Bullet objects and, for a
        // solid part, a rebuild of the body.
        if (wanted == collider->proxy->body) continue;
        DestroyProxy(collider->proxy, false);
        CreateProxy(*collider, wanted);
    }
}

// ---- Bodies ---------------------------------------------------------------------------------------

void BulletWorld::AddBody(Rigidbody& rigidbody)
{
    GW_ASSERT(!rigidbody.proxy, "a rigid body joined the physics world twice");
    auto owned = std::make_unique<BodyProxy>();
    BodyProxy& b = *owned;
    b.world = this;
    b.rigidbody = &rigidbody;
    // Found while rigidbody.proxy is still null, so the scene is really searched; later calls
    // return what is stored here.
    b.driven = &DrivenObjectOf(rigidbody);
    // The pose on which the Transform and the body last agreed. SyncBody takes a difference from
    // it as a move made by game code.
    b.written = ReadPose(*b.driven);
    // The empty shape and the zero inertia hold until RebuildBody below puts in the real ones.
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass, nullptr, &b.empty, btVector3(0, 0, 0));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(TagBody);
    b.body->setWorldTransform(ToBullet(b.written));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.index = bodies.size();
    bodies.push_back(std::move(owned));
    // Must be set before the colliders are attached again, because FindBodyFor recognises a body
    // by its proxy.
    rigidbody.proxy = &b;
    freshBodies.push_back(&b);
    ReattachColliders(*b.driven);
    RebuildBody(b);
    // Comes after the rebuild, which carries over the velocity of the new Bullet body, that is
    // zero. The velocity kept by the component would be lost the other way round.
    if (!b.kinematic) b.body->setLinearVelocity(ToBullet(rigidbody.velocity));
}

void BulletWorld::RemoveBody(Rigidbody& rigidbody)
{
    BodyProxy* proxy = rigidbody.proxy;
    if (!proxy) return;
    BodyProxy& b = *proxy;
    // Saved while the Bullet body still exists, so that the component starts with it when it joins
    // again.
    rigidbody.velocity = BodyVelocity(b);
    RemoveBodyFromWorld(b);
    // Cleared before the parts go. DestroyProxy rebuilds a body whose component still points to
    // it, which could put this one back into the world, and FindBodyFor must no longer find it.
    rigidbody.proxy = nullptr;
    // Its colliders stay in the world on their own, unless they are leaving too (the whole object is
    // being deactivated or destroyed and their own notification follows).
    const std::vector<ColliderProxy*> parts = b.parts;
    // Walks the copy, since DestroyProxy erases each part from b.parts.
    for (ColliderProxy* part : parts) {
        Collider& collider = *part->collider;
        DestroyProxy(part, false);
        if (!collider.IsDestroyed() && collider.IsEnabled() && collider.gameObject().ActiveInHierarchy()) {
            // The search may end at another body further up the hierarchy; with none, the collider
            // becomes static.
            CreateProxy(collider, FindBodyFor(collider));
        }
    }
    std::erase(freshBodies, &b);
    SwapRemove(bodies, b.index, &BodyProxy::index);
}

void BulletWorld::RemoveBodyFromWorld(BodyProxy& b)
{
    // A loose body was not added, so there is nothing to take out. The count tells Step whether
    // Bullet has to run at all.
    if (b.inWorld) {
        world.removeRigidBody(b.body.get());
        --bodiesInWorld;
    }
    b.inWorld = false;
}

void BulletWorld::AddBodyToWorld(BodyProxy& b)
{
    // A body without solid parts stays out of Bullet's world and is moved by StepLooseBodies.
    // Bullet hands its gravity to a body as it is added, so a loose one has to be given it here.
    b.loose = b.solids.empty();
    if (b.loose) {
        if (!(b.body->getFlags() & BT_DISABLE_WORLD_GRAVITY)) b.body->setGravity(world.getGravity());
        return;
    }
    // The first body in the world reads the tree as it pairs: it must hold every mover where it is.
    FlushMovers();
    // The static objects it meets are the mirrors made by AddStaticToWorld, as the originals lie
    // in the query world.
    world.addRigidBody(b.body.get(), GroupBody, GroupStatic | GroupController | GroupBody);
    b.inWorld = true;
    ++bodiesInWorld;
}

// Applies the component's settings and the current solid colliders to the Bullet body.
void BulletWorld::RebuildBody(BodyProxy& b)
{
    const Rigidbody& rigidbody = *b.rigidbody;
    // Read before b.kinematic is renewed: a body that was held starts with the velocity its
    // component kept, one that was moving goes on with Bullet's.
    const btVector3 velocity = b.kinematic ? ToBullet(rigidbody.velocity) : b.body->getLinearVelocity();
    // Bullet sorts a body by its mass and flags when it is added, so the body is taken out before
    // these change and added again below.
    RemoveBodyFromWorld(b);

    b.solids.clear();
    for (ColliderProxy* part : b.parts) {
        if (part->kind == ProxyKind::BodySolid && part->Shape()) b.solids.push_back(part);
    }
    b.compound.reset();
    btCollisionShape* shape = &b.empty;
    // A single solid placed exactly on the body needs no compound, and Bullet then uses that
    // shape's own inertia and collision routines.
    if (b.solids.size() == 1 && IsIdentity(b.solids[0]->local)) {
        shape = b.solids[0]->Shape();
    } else if (!b.solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
        for (std::size_t i = 0; i < b.solids.size(); ++i) {
            // The compound refers to the parts' shapes without owning them, which is why a body is
            // rebuilt when one of its solid parts is replaced.
            b.compound->addChildShape(b.solids[i]->local, b.solids[i]->Shape());
        }
        shape = b.compound.get();
    }
    b.body->setCollisionShape(shape);

    b.kinematic = rigidbody.isKinematic;
    b.gravity = rigidbody.useGravity;
    b.mass = rigidbody.mass;
    // setMassProps sets or clears the static flag by itself, so the flags come after it.
    if (b.kinematic) {
        b.body->setMassProps(0, btVector3(0, 0, 0));
        b.body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        // Bullet works out a kinematic body's velocity from its movement only while it is awake,
        // and that velocity is what it pushes others with.
        b.body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        // Bullet takes a mass of 0 for an immovable body, so a mass of zero or less becomes 1e-6
        // and the body stays dynamic. With the empty shape the inertia stays 0, which Bullet
        // treats as a body that torques cannot turn.
        if (shape != &b.empty) shape->calculateLocalInertia(std::max(b.mass, 1e-6f), inertia);
        b.body->setMassProps(std::max(b.mass, 1e-6f), inertia);
        b.body->setCollisionFlags(0);
        b.body->setActivationState(ACTIVE_TAG);
    }
    b.body->updateInertiaTensor();
    const bool worldGravity = b.gravity && !b.kinematic;
    // Set before the body is added, because both Bullet and the loose branch of AddBodyToWorld
    // read this flag to decide on gravity.
    b.body->setFlags(worldGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    AddBodyToWorld(b);   // also gives a body under world gravity the current gravity
    // A body that has just lost world gravity would otherwise go on falling with the value it was
    // given earlier.
    if (!worldGravity) b.body->setGravity(btVector3(0, 0, 0));
    if (!b.kinematic) {
        b.body->setLinearVelocity(velocity);
        b.body->activate(true);
    }
}

Vector3 BulletWorld::BodyVelocity(const BodyProxy& b) const
{
    // While kinematic, the Bullet body's velocity is zero or follows from its movement, so the
    // component's value is the one to report.
    return b.kinematic ? b.rigidbody->velocity : FromBullet(b.body->getLinearVelocity());
}

void BulletWorld::SetBodyVelocity(BodyProxy& b, Vector3 velocity)
{
    // Stored in the component even when Bullet takes it too, so that a kinematic body has it ready
    // for the rebuild that makes it dynamic.
    b.rigidbody->velocity = velocity;
    if (b.kinematic) return;
    b.body->setLinearVelocity(ToBullet(velocity));
    b.body->activate(true);
}

// ---- Step -----------------------------------------------------------------------------------------

void BulletWorld::SyncFresh()
{
    // A shorter SyncFromTransforms for what has joined since the last sync, whose pose or settings
    // may have been changed right after it joined.
    if (freshColliders.empty() && freshBodies.empty()) return;
    // Both lists are emptied before the walk, because re-making a proxy adds to them again.
    const std::vector<BodyProxy*> newBodies = std::exchange(freshBodies, {});
    const std::vector<ColliderProxy*> newColliders = std::exchange(freshColliders, {});
    for (BodyProxy* body : newBodies) SyncBody(*body);
    std::vector<Collider*> changedKind;
    for (ColliderProxy* p : newColliders) {
        if (!p->collider || p->collider->proxy != p) continue;
        if (p->kind != ProxyKind::Controller && p->collider->isTrigger != IsTriggerKind(p->kind)) {
            // Left until after the loop: re-making frees the old proxy, which `newColliders` may
            // still name.
            changedKind.push_back(p->collider);
        } else if (p->kind == ProxyKind::Static || p->kind == ProxyKind::StaticTrigger) {
            SyncStatic(*p);
        } else if (p->kind == ProxyKind::Controller) {
            SyncController(*p);
        } else {
            SyncBody(*p->body);
        }
    }
    RemakeProxies(changedKind);
}

// For colliders whose trigger flag flipped: their proxies change kind.
void BulletWorld::RemakeProxies(const std::vector<Collider*>& colliders)
{
    for (Collider* collider : colliders) {
        // Read before the proxy is freed. Only the flag has flipped, so the collider stays with
        // the body it had.
        BodyProxy* body = collider->proxy->body;
        DestroyProxy(collider->proxy, false);
        CreateProxy(*collider, body);
    }
}

void BulletWorld::SyncFromTransforms()
{
    // The walk below covers every proxy and body, so the newcomers need no separate sync.
    freshColliders.clear();
    freshBodies.clear();
    // A collider whose trigger flag flipped changes kind; re-created after the walk.
    std::vector<Collider*> changedKind;
    for (std::size_t i = 0; i < proxies.size(); ++i) {
        ColliderProxy& p = *proxies[i];
        if (p.kind != ProxyKind::Controller && p.collider->isTrigger != IsTriggerKind(p.kind)) {
            changedKind.push_back(p.collider);
            continue;
        }
        if (p.kind == ProxyKind::Static || p.kind == ProxyKind::StaticTrigger) SyncStatic(p);
        if (p.kind == ProxyKind::Controller) SyncController(p);
    }
    RemakeProxies(changedKind);
    // Bodies come after the re-making, which changes their lists of parts.
    for (auto& body : bodies) SyncBody(*body);
}

void BulletWorld::AddStaticToWorld(ColliderProxy& p)
{
    const bool trigger = p.kind == ProxyKind::StaticTrigger;
    // A solid static collider has up to three objects here: one for queries, a mirror for the
    // bodies in the stepped world and, for a mesh with steep triangles, one for its walls. A
    // static trigger has the first alone. The centre is applied on the right because it is an
    // offset in the object's own axes.
    const btTransform pose = ToBullet(p.pose) * p.centre;
    auto place = [&](btCollisionObject& object, btCollisionShape* shape, btCollisionWorld& into, int group, int mask) {
        object.setCollisionShape(shape);
        object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        object.setUserPointer(&p);
        object.setUserIndex(TagCollider);
        object.setWorldTransform(pose);
        into.addCollisionObject(&object, group, mask);
        object.setActivationState(ISLAND_SLEEPING);
        into.updateSingleAabb(&object);
        // The cells have to be dropped at every change to the query world; a mirror in the stepped
        // world leaves them valid.
        if (&into == &queries) staticCells.Invalidate();
    };
    place(p.object, p.Shape(), queries, trigger ? GroupStaticTrigger : GroupStatic, 0);
    p.inWorld = true;
    if (trigger) return;
    place(p.mirror, p.Shape(), world, GroupStatic, GroupBody);
    p.mirrorInWorld = true;
    if (p.mesh && p.mesh->walls) {
        place(p.walls, p.mesh->walls.get(), queries, GroupWalls, 0);
        p.wallsInWorld = true;
    }
}

// Takes every object of the proxy out of wherever it is; the proxy itself stays.
void BulletWorld::Unplace(ColliderProxy& p)
{
    const bool queryObject = p.kind == ProxyKind::Static || p.kind == ProxyKind::StaticTrigger;
    // The flags say what was really placed, so a proxy without a shape, or one already taken out,
    // passes through here unharmed.
    if (p.inWorld) (queryObject ? queries : static_cast<btCollisionWorld&>(world)).removeCollisionObject(&p.object);
    if (p.wallsInWorld) queries.removeCollisionObject(&p.walls);
    if ((p.inWorld && queryObject) || p.wallsInWorld) staticCells.Invalidate();
    if (p.mirrorInWorld) world.removeCollisionObject(&p.mirror);
    p.inWorld = p.wallsInWorld = p.mirrorInWorld = false;
    grid.Remove(p);
    // The list holds plain pointers, so a mover that leaves must not stay in it for the next
    // FlushMovers.
    if (p.boxStale) std::erase(staleMovers, &p);
    p.boxStale = false;
}

// Goes from the cheapest test to the dearest: unchanged versions and settings, then an equal pose,
// then a plain move, and last a new shape.
void BulletWorld::SyncStatic(ColliderProxy& p)
{
    const Transform& transform = p.collider->gameObject().transform();
    // Nothing the object's world pose is made of has changed; only the collider's settings can have.
    if (ChainUnchanged(p.chain, transform) && KeyHolds(p.built, *p.collider, p.pose.scale)) return;
    const ObjectPose pose = ReadPose(p.collider->gameObject());
    // Recorded even if the pose turns out equal, so that a Transform written with the same values
    // costs one full reading and not one at every sync.
    RecordChain(p.chain, transform);
    const bool reshaped = !KeyHolds(p.built, *p.collider, pose.scale);
    if (!reshaped && pose == p.pose) return;
    p.pose = pose;
    if (reshaped) {
        // Bullet caches collision algorithms per pair and shape type: leave the world to reshape.
        Unplace(p);
        if (BuildShape(p)) AddStaticToWorld(p);
        return;
    }
    // Without a shape there is nothing to move, but the pose noted above is kept for when there is
    // one.
    if (!p.inWorld) return;
    const btTransform placed = ToBullet(p.pose) * p.centre;
    p.object.setWorldTransform(placed);
    queries.updateSingleAabb(&p.object);
    staticCells.Invalidate();
    if (p.wallsInWorld) {
        p.walls.setWorldTransform(placed);
        queries.updateSingleAabb(&p.walls);
    }
    if (p.mirrorInWorld) {
        p.mirror.setWorldTransform(placed);
        world.updateSingleAabb(&p.mirror);
    }
}

void BulletWorld::SyncController(ColliderProxy& p)
{
    // Most controllers have neither moved since their last Move nor changed: their rotation, which
    // only a change needs, is not worked out for them. Nor is a chain of versions kept for them as for
    // statics: units turn at every tick, and their reading is as cheap as the chain's.
    const Transform& transform = p.collider->gameObject().transform();
    const Vector3 scale = transform.LossyScale();
    const Vector3 position = transform.Position();
    const bool reshaped = !KeyHolds(p.built, *p.collider, scale);
    // A turn alone does not count, since neither the upright capsule nor its offset follows the
    // rotation. The rotation in p.pose may therefore lag behind the object's.
    if (!reshaped && position == p.pose.position) return;
    const ObjectPose pose{position, transform.Rotation(), scale};
    if (reshaped) {
        p.pose = pose;
        world.removeCollisionObject(&p.object);
        BuildShape(p);
        p.object.setCollisionShape(p.Shape());
        world.addCollisionObject(&p.object, GroupController, GroupBody);
        grid.Remove(p);   // its reach may have grown
        p.object.setActivationState(ISLAND_SLEEPING);
        PlaceController(p, ToBullet(pose.position + p.offset));
        return;
    }
    p.pose = pose;
    PlaceController(p, ToBullet(pose.position + p.offset));
}

// Moves the capsule and files it in the grid at once, while its box in Bullet's tree is merely
// marked as out of date until FlushMovers.
void BulletWorld::PlaceController(ColliderProxy& p, const btVector3& capsuleCentre)
{
    // Upright: the basis Bullet makes of the identity rotation, without making it.
    p.object.setWorldTransform(btTransform(btMatrix3x3::getIdentity(), capsuleCentre));
    grid.File(p);
    MarkStale(p);
}

void BulletWorld::MarkStale(ColliderProxy& p)
{
    // The flag keeps a mover from being listed twice, however often it moves between two flushes.
    if (!p.boxStale) {
        p.boxStale = true;
        staleMovers.push_back(&p);
    }
}

void BulletWorld::FlushMovers()
{
    // Has to run before Bullet reads the stepped world's tree, which until then holds these movers
    // where they were last flushed.
    for (ColliderProxy* mover : staleMovers) {
        world.updateSingleAabb(&mover->object);
        mover->boxStale = false;
    }
    staleMovers.clear();
}

// Compares settings and parts with what Bullet was last given, rebuilds once at the end however
// many parts changed, and then takes over the Transform's pose if game code has set one.
void BulletWorld::SyncBody(BodyProxy& b)
{
    const Rigidbody& rigidbody = *b.rigidbody;
    const ObjectPose pose = ReadPose(*b.driven);
    bool rebuild = rigidbody.isKinematic != b.kinematic || rigidbody.mass != b.mass || rigidbody.useGravity != b.gravity;
    const btTransform bodyPose(ToBullet(pose.rotation), ToBullet(pose.position));
    const btTransform toBody = bodyPose.inverse();
    for (ColliderProxy* part : b.parts) {
        const GameObject& object = part->collider->gameObject();
        // Parts on the driven object itself keep their place; only the scale can change them.
        const ObjectPose partPose = &object == b.driven ? pose : ReadPose(object);
        const bool reshaped = !KeyHolds(part->built, *part->collider, partPose.scale);
        // Parts on other objects are compared by their world pose, so after the body has moved
        // they come through here too and their local place is worked out again.
        if (!reshaped && (&object == b.driven || partPose == part->pose)) continue;
        part->pose = partPose;
        if (reshaped) BuildShape(*part);
        part->local = toBody * ToBullet(partPose) * part->centre;
        if (part->kind == ProxyKind::BodySolid) {
            rebuild = true;
        } else if (reshaped) {
            world.removeCollisionObject(&part->object);
            part->object.setCollisionShape(part->Shape());
            world.addCollisionObject(&part->object, GroupBodyTrigger, 0);
            part->object.setActivationState(ISLAND_SLEEPING);
            part->inWorld = true;
        }
    }
    // Done before the pose is compared, because settings can change on a body that has not moved.
    if (rebuild) RebuildBody(b);
    // A body moved by physics alone compares equal, since WriteBack renewed `written`, and so it
    // is not treated as posed by game code.
    if (pose == b.written) return;
    // Game code posed the body (always, for a kinematic one): the body jumps there. A kinematic body
    // keeps its previous pose as the interpolation pose, from which Bullet derives the velocity it
    // pushes with.
    b.written = pose;
    b.body->setWorldTransform(bodyPose);
    if (!b.kinematic) {
        b.body->setInterpolationWorldTransform(bodyPose);
        b.body->activate(true);
    }
    if (b.inWorld) world.updateSingleAabb(b.body.get());
    PlaceTriggers(b);
}

void BulletWorld::PlaceTriggers(BodyProxy& b)
{
    const btTransform& bodyPose = b.body->getWorldTransform();
    for (ColliderProxy* part : b.parts) {
        // Solid parts move with the body's own shape; a trigger is a separate object and has to be
        // carried along.
        if (part->kind != ProxyKind::BodyTrigger || !part->inWorld) continue;
        part->object.setWorldTransform(bodyPose * part->local);
        if (MoversLazy()) {
            MarkStale(*part);
        } else {
            world.updateSingleAabb(&part->object);
        }
    }
}

void BulletWorld::WriteBack(BodyProxy& b)
{
    const btTransform& pose = b.body->getWorldTransform();
    b.driven->transform().SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
    // Read back from the Transform, not copied from Bullet: going through the parents may round
    // the values, and SyncBody would take the difference for a move by game code.
    b.written = ReadPose(*b.driven);
    if (b.inWorld) world.updateSingleAabb(b.body.get());
    PlaceTriggers(b);
}

// The same integration Bullet's world gives its bodies (semi-implicit Euler), by the body's own
// methods, for the bodies that have nothing to collide with.
void BulletWorld::StepLooseBodies(float deltaSeconds)
{
    for (auto& proxy : bodies) {
        if (!proxy->loose || proxy->kinematic) continue;
        btRigidBody& body = *proxy->body;
        // Gravity becomes a force, the force changes the velocity, and the position then moves
        // with the new velocity. From rest at -9.81 and a step of 0.02 s, the velocity becomes
        // -0.1962 m/s and the body falls 0.003924 m in that step.
        body.applyGravity();
        body.integrateVelocities(deltaSeconds);
        // Undamped, as every body here is (none is given damping, nor Bullet's additional damping),
        // Bullet's damping multiplies the velocities by pow(1, dt), which is exactly 1.
        if (body.getLinearDamping() != 0 || body.getAngularDamping() != 0) body.applyDamping(deltaSeconds);
        btTransform next;
        body.predictIntegratedTransform(deltaSeconds, next);
        body.proceedToTransform(next);
        // Forces add up in the body until cleared, so without this the next step would apply
        // gravity twice.
        body.clearForces();
    }
}

void BulletWorld::Step(float deltaSeconds)
{
    SyncFromTransforms();
    // When the boxes are not left to lag, they must be current before Bullet searches its tree in
    // the step.
    if (!MoversLazy()) FlushMovers();
    // No substeps: the Engine already runs fixed steps, and one of them is one Bullet step. Bullet's
    // step moves rigid bodies alone; without one in its world it would only search its broadphase
    // for pairs that every filter turns away (controllers, triggers and statics pair with bodies only).
    if (bodiesInWorld > 0) world.stepSimulation(deltaSeconds, 0, deltaSeconds);
    StepLooseBodies(deltaSeconds);
    for (auto& body : bodies) {
        // A sleeping body has not moved, so its Transform is left untouched. Loose bodies are
        // written whether awake or not, as StepLooseBodies moves them without asking.
        if (!body->kinematic && (body->loose || (body->inWorld && body->body->isActive()))) WriteBack(*body);
    }
    // Comes after the write-back, which has carried the bodies' triggers to where this step left
    // them.
    TestTriggers();
}

std::vector<ContactEvent> BulletWorld::TakeContacts()
{
    std::vector<ContactEvent> out;
    // The swap leaves the queue empty, so each event is handed out once.
    out.swap(events);
    return out;
}

} // namespace gw::detail
