#pragma once
// An upright capsule moved by game code with collide-and-slide; a unit's body and its collider.
//
// Move() stops at static colliders and at other enabled controllers and slides along them. It climbs
// steps up to `stepOffset` and slopes up to `slopeLimit`, and follows the ground down again by up to
// `stepOffset`, so a unit walking over terrain stays on it. Rigid bodies do not stop a controller
// (a rolled boulder never traps a unit), but a controller stops rigid bodies. There is no gravity of
// its own: the caller moves it down when IsGrounded() is false.
//
// Enabled, it is solid for other controllers and bodies, found by rays and seen by triggers. Disabled
// (SetEnabled(false)) it is out of the world: nothing collides with it, no ray or trigger finds it, and
// its Move() only keeps it from sinking: a downward move stops where the object's position (a unit's
// feet) meets a static collider, so a body that went limp in the air settles on the ground instead of
// falling through it.
//
// The capsule never turns with its object: its axis is the world's up, and `center` is an offset in
// world axes scaled by the object's scale, so turning a unit never swings its capsule into a wall.

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionFlags.h"

namespace gw {

class CharacterController final : public Collider {
public:
    CharacterController() : Collider(Shape::Controller) {}
    // Copies the settings; the copy starts not grounded, like a new controller.
    CharacterController(const CharacterController& other)
        : Collider(other), center(other.center), radius(other.radius), height(other.height),
          slopeLimit(other.slopeLimit), stepOffset(other.stepOffset)
    {
    }

    // Metres, scaled by the object's scale. Changeable at any time; the next Move or step uses them.
    // Zero sizes are allowed (a dead unit shrinks to nothing before it is disabled).
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;             // end to end, caps included; never less than 2 * radius
    float slopeLimit = 45.0f;        // degrees; steeper ground is a wall and does not count as ground
    float stepOffset = 0.3f;         // metres: the highest step climbed and the deepest one followed down

    // Moves by `motion` (world metres) as far as collisions allow; the object's position changes at
    // once. Works outside a PhysicsWorld too, without collisions.
    CollisionFlags Move(Vector3 motion);
    // Whether the last Move() ended standing on walkable ground. False until the first Move().
    bool IsGrounded() const { return grounded; }
    // What the last Move() touched.
    CollisionFlags LastCollisionFlags() const { return lastFlags; }

private:
    friend class detail::BulletWorld;
    bool grounded = false;
    CollisionFlags lastFlags = CollisionFlags::None;
};

} // namespace gw
