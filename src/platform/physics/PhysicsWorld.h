#pragma once
// The scene's physics: colliders, character controllers, rigid bodies, trigger contacts and rays,
// on Bullet. One per scene; it registers itself in the scene's services and is the Engine's
// PhysicsStepper.
//
// One Step(dt):
//   1. static colliders, kinematic bodies and controllers take their poses from their Transforms,
//      and every collider its current settings (so a Transform moved by game code is honoured)
//   2. Bullet steps once by exactly dt, without substeps
//   3. dynamic bodies write their poses to the Transforms they drive
//   4. triggers are tested exactly against what they overlap now; pairs that began touching and
//      pairs that stopped are queued as Enter and Exit events for TakeContacts()
// Trigger rules: a pair reports when at least one side is a trigger and at least one side moves (a
// rigid body or a character controller); two static colliders never report, nor do two colliders
// of the same body. A collider that leaves the world (deactivated, disabled, destroyed) ends its
// pairs with an Exit at once; the scene delivers it to whichever side is still alive.
//
// Queries (Raycast, CharacterController::Move) see every collider where the last step or Move left
// it; SyncTransforms() brings static and kinematic poses up to date in between.
//
// Lifetime: made after its scene (colliders already active join it then) and destroyed before it, as
// a local or member declared after the scene is; its colliders and bodies then drop out of physics.

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/Contact.h"

namespace gw {

class Collider;
class Scene;

namespace detail {
class BulletWorld;
} // namespace detail

namespace physics {
// Bit masks of GameObject::layer values.
constexpr int AllLayers = ~0;
constexpr int DefaultRaycastLayers = ~(1 << layers::IgnoreRaycast);
} // namespace physics

// Whether a query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    Vector3 point;                   // world metres, on the surface
    Vector3 normal;                  // unit, the surface's outward normal at the point
    float distance = 0;              // metres from the ray's origin
    Collider* collider = nullptr;    // valid for the current hook; hold a Ref to keep it longer
    GameObject* gameObject = nullptr;   // the collider's object
};

class PhysicsWorld final : public PhysicsStepper {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static constexpr Vector3 DefaultGravity{0, -9.81f, 0};
    // Metres per second squared. Units fall at three times this by their own code.
    Vector3 Gravity() const;
    void SetGravity(Vector3 metresPerSecondSquared);

    void Step(float deltaSeconds) override;
    // The contacts of the last step, taken from the queue: what DispatchContacts delivers.
    std::vector<ContactEvent> TakeContacts();
    void DispatchContacts() override;

    // The nearest collider hit along the ray within `maxDistance` metres (unlimited by default) on
    // one of the layers of `layerMask`. Colliders on layers::IgnoreRaycast are never hit, whatever the
    // mask. Triggers are hit unless `triggers` says Ignore: tappable markers are often triggers so
    // that units walk through them, and flying things that must not catch taps (arrows) belong on
    // the ignore-raycast layer.
    std::optional<RaycastHit> Raycast(const Ray& ray,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      int layerMask = physics::DefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide) const;

    void SyncTransforms();

    detail::BulletWorld& Internal() const { return *bullet; }

private:
    Scene& scene;
    std::unique_ptr<detail::BulletWorld> bullet;
};

} // namespace gw
