/*
 * Connects the scene's components to the Bullet world. A component that becomes active looks up
 * the PhysicsWorld in its scene's services and joins it; while its proxy is set, leaving and
 * velocity access go through that proxy. Without a world, controllers move their transform
 * directly and bodies keep velocity in a field. PhysicsWorld registers itself, takes in what is
 * already active, and forwards its calls to the BulletWorld it owns.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerDispatch.h"

namespace gw {

namespace {

detail::BulletWorld* WorldOf(const Component& component)
{
    // Null when no PhysicsWorld is registered, as before one is made and after its destructor
    // clears the service.
    auto* physics = component.scene().services.Get<PhysicsWorld>();
    return physics ? &physics->Internal() : nullptr;
}

} // namespace

// ---- Components -----------------------------------------------------------------------------------

void Collider::OnBecameActive()
{
    if (auto* world = WorldOf(*this)) world->AddCollider(*this);
}

void Collider::OnBecameInactive()
{
    // Uses the proxy rather than the scene's service, so a collider that never joined a world has
    // nothing to undo.
    if (proxy) proxy->world->RemoveCollider(*this);
}

Rigidbody* Collider::AttachedRigidbody() const
{
    return proxy && proxy->body ? proxy->body->rigidbody : nullptr;
}

CollisionFlags CharacterController::Move(Vector3 motion)
{
    if (auto* physics = scene().services.Get<PhysicsWorld>()) {
        physics->Internal().MoveController(*this, motion);
    } else {
        // With no world nothing can block the move, so all of it is applied, and the flags of an
        // earlier move are cleared.
        transform().SetPosition(transform().Position() + motion);
        lastFlags = CollisionFlags::None;
    }
    return lastFlags;
}

void MeshCollider::SetMesh(std::vector<Vector3> positions, std::vector<std::uint32_t> indices)
{
    GW_ASSERT(indices.size() % 3 == 0, "MeshCollider::SetMesh takes three indices per triangle");
    // Must run before the vectors are moved from below; with 4 positions, 3 is the highest index
    // accepted.
    for (std::uint32_t index : indices) {
        GW_ASSERT(index < positions.size(), "MeshCollider::SetMesh index past the last position; check the mesh data");
    }
    // A new mesh replaces the held one instead of editing it, so whoever still shares the old one
    // sees no change.
    auto fresh = std::make_shared<TriangleMesh>();
    fresh->positions = std::move(positions);
    fresh->indices = std::move(indices);
    mesh = std::move(fresh);
}

// Reads the velocity through Velocity(), so a copy of a simulated body starts at its current
// speed; the proxy is not carried over.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), mass(other.mass), useGravity(other.useGravity), isKinematic(other.isKinematic),
      velocity(other.Velocity())
{
}

void Rigidbody::OnBecameActive()
{
    if (auto* world = WorldOf(*this)) world->AddBody(*this);
}

void Rigidbody::OnBecameInactive()
{
    if (proxy) proxy->world->RemoveBody(*this);
}

Vector3 Rigidbody::Velocity() const
{
    // While a proxy exists the field may be stale, because SetVelocity then writes to the world
    // alone.
    return proxy ? proxy->world->BodyVelocity(*proxy) : velocity;
}

void Rigidbody::SetVelocity(Vector3 metresPerSecond)
{
    if (proxy) {
        proxy->world->SetBodyVelocity(*proxy, metresPerSecond);
    } else {
        velocity = metresPerSecond;
    }
}

GameObject& Rigidbody::DrivenObject() const
{
    return detail::BulletWorld::DrivenObjectOf(*this);
}

// ---- World ----------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& owner) : scene(owner), bullet(std::make_unique<detail::BulletWorld>())
{
    GW_ASSERT(!owner.services.Get<PhysicsWorld>(), "this scene already has a PhysicsWorld; make one per scene");
    // From here on WorldOf finds this world, so components that become active later add
    // themselves.
    owner.services.Set<PhysicsWorld>(this);
    // What became active before the world existed joins it now; bodies first, so that their
    // colliders find them.
    for (Rigidbody* body : owner.FindObjectsOfType<Rigidbody>()) {
        if (body->IsActiveAndEnabled()) bullet->AddBody(*body);
    }
    for (Collider* collider : owner.FindObjectsOfType<Collider>()) {
        if (collider->IsActiveAndEnabled()) bullet->AddCollider(*collider);
    }
}

PhysicsWorld::~PhysicsWorld()
{
    // Must happen while the BulletWorld still exists, since components reach it through
    // proxy->world.
    bullet->DetachAll();
    scene.services.Set<PhysicsWorld>(nullptr);
}

Vector3 PhysicsWorld::Gravity() const
{
    return bullet->Gravity();
}

void PhysicsWorld::SetGravity(Vector3 metresPerSecondSquared)
{
    bullet->SetGravity(metresPerSecondSquared);
}

void PhysicsWorld::Step(float deltaSeconds)
{
    bullet->Step(deltaSeconds);
}

void PhysicsWorld::DispatchContacts()
{
    DispatchTriggerContacts(scene, TakeContacts());
}

std::vector<ContactEvent> PhysicsWorld::TakeContacts()
{
    return bullet->TakeContacts();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                                QueryTriggers triggers) const
{
    RaycastHit hit;
    // The inner call fills hit just before returning true, so a miss, a near-zero direction or a
    // maxDistance that isn't positive gives nullopt.
    if (!bullet->Raycast(ray, maxDistance, layerMask, triggers, hit)) return std::nullopt;
    return hit;
}

void PhysicsWorld::SyncTransforms()
{
    bullet->SyncFromTransforms();
}

} // namespace gw
