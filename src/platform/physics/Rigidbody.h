#pragma once
// A body moved by the physics world (dynamic) or by game code through its Transform (kinematic).
//
// What it moves. A body moves its own object, with the object's children and their colliders. One
// set-up is read differently: a Rigidbody on an object that has no collider of its own, whose parent
// has colliders and no Rigidbody, stands for that parent. It moves the parent as a whole, and the
// parent's colliders are its colliders. That is the arrow: a trigger collider on the arrow object and
// the body on a child, so that setting the child body's velocity flies the whole arrow and the
// trigger contacts reach the behaviours on the arrow object. DrivenObject() tells which object it is;
// it is worked out when the body becomes active.
//
// Shape. The non-trigger colliders attached to the body make its solid shape; its trigger colliders
// ride along without touching anything. A body with no solid collider (an arrow) flies through
// everything and only its triggers report contacts. Mass is at the driven object's origin; the
// spin of a single centred sphere, box or capsule is exact, that of a compound shape approximate.
//
// Settings are read at the start of each physics step, so switching `isKinematic` from game code
// takes effect at the next step.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace gw {

class GameObject;

namespace detail {
class BulletWorld;
struct BodyProxy;
} // namespace detail

class Rigidbody final : public Component {
public:
    Rigidbody() = default;
    // Copies the settings and the velocity; the copy has no physics objects of its own yet.
    Rigidbody(const Rigidbody& other);

    float mass = 1.0f;               // kilograms; only ratios between bodies matter
    bool useGravity = true;          // the world's gravity; ignored while kinematic
    // Held by its Transform: game code poses it, the world never moves it, dynamic bodies bounce off.
    bool isKinematic = false;

    // Metres per second, world axes. Setting it wakes the body; a kinematic body keeps the value
    // and starts with it once it turns dynamic.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 metresPerSecond);

    // The object whose Transform this body moves (see the top of this file).
    GameObject& DrivenObject() const;

protected:
    void OnBecameActive() override;
    void OnBecameInactive() override;

private:
    friend class detail::BulletWorld;
    Vector3 velocity;                        // kept while out of the world
    detail::BodyProxy* proxy = nullptr;      // owned by the world; null while out of it
};

} // namespace gw
