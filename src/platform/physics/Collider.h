#pragma once
// Base of every collider. The shapes (BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
// CharacterController) and the PhysicsWorld that holds them live beside it; the scene only needs
// the base to hand trigger contacts to behaviours.
//
// A collider takes part in physics while it is active and enabled and its scene has a PhysicsWorld
// among its services; otherwise it has no physics objects at all and costs nothing, which is what a
// collider kept only as a marker (a spawn point) wants. Deactivating, disabling or destroying it
// takes it out of the world at once.
//
// Which body a collider belongs to: the nearest Rigidbody on its own object or an ancestor, where a
// Rigidbody on a collider-less child stands for its parent (see Rigidbody.h). With none it is static:
// solid for character controllers and bodies, and moved only when its Transform is.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace gw {

class Rigidbody;

namespace detail {
class BulletWorld;
struct ColliderProxy;
} // namespace detail

class Collider : public Component {
public:
    // A trigger reports contacts and never blocks.
    bool isTrigger = false;

    // The body this collider moves with; nullptr for a static collider, a character controller and
    // a collider out of the world. Valid for the current hook; hold a Ref to keep it longer.
    Rigidbody* AttachedRigidbody() const;

protected:
    enum class Shape { Box, Sphere, Capsule, Mesh, Controller };

    explicit Collider(Shape kind) : shape(kind) {}
    // A copy has the same settings and no physics objects of its own yet.
    Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger), shape(other.shape) {}

    void OnBecameActive() override;
    void OnBecameInactive() override;

private:
    friend class detail::BulletWorld;
    Shape shape;
    detail::ColliderProxy* proxy = nullptr;   // owned by the world; null while out of it
};

} // namespace gw
