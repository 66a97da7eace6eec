#pragma once
// The collide-and-slide of character controllers, apart from the world it moves in: how a move is
// split into sweeps, how a hit turns what is left of it, what counts as ground, when to give up and
// where the controller settles. What the world holds it learns through ControllerQueries alone,
// which Bullet answers in the physics world (bullet/ControllerSweeps.cpp) and hand-made hits answer
// in the tests. Internal to the physics library.
//
// One move:
//   sideways part  a grounded controller first rises by stepOffset (no sweep: nothing in the
//                  battlefields hangs that low over a unit), then sweeps sideways and slides along
//                  what it hits. Ground steeper than slopeLimit is a wall, and so is a step's top
//                  edge met by the capsule's rim (what counts is the face there, not the contact
//                  normal), so sliding climbs neither. Of a triangle mesh only the steep triangles
//                  are swept (MeshWallDegrees).
//   upward part    if any: a sweep up
//   settling       down by the rise plus the downward part of the motion; a controller that was
//                  grounded may go on by up to stepOffset more to follow the ground down (walking
//                  downhill stays grounded; walking off a ledge higher than that falls). Grounded
//                  means it ended on walkable ground.
// The settling of a grounded controller is a ray down its axis from the top of the capsule, at a
// fraction of a sweep's cost: the lowest point of the capsule goes onto the ground point under the
// axis, up or down. So a unit's feet stand on the ground under it whatever the slope and across
// every crease of the terrain, where a capsule resting on a slope would float them by
// r (1 / cos - 1) and pop at each crease. On a slope the capsule dips into the ground by at most
// r (1 - cos); nothing sees that, and sideways sweeps start a step higher. Where the ray finds
// nothing walkable within reach (at a ledge, on steep ground) and for a controller in the air, a
// capsule sweep decides instead, so rims resting on an edge and landings are exact.
// Two controllers that start inside each other (spawned on one spot) are pushed apart by the one
// that moves.
// Limits: no ceiling test on the step up.
//
// The arithmetic divides as Bullet's vectors do, by multiplying with the reciprocal, so that moves
// come out to the bit the same as the queries' own and recorded battles replay identically.

#include "platform/core/Math.h"
#include "platform/physics/CollisionFlags.h"

namespace gw::detail {

// Triangles steeper than this make a mesh's walls. A controller moving sideways, a step above the
// ground, can only be stopped by those: the walkable rest of a terrain never stops it (the settling
// ray puts it on that), yet it lies under every controller and would be tested by every sideways
// sweep. Controllers with a lower slope limit sweep the whole mesh.
constexpr float MeshWallDegrees = 30;

// Gap kept between a controller and what it touches, so that the next sweep starts outside it.
constexpr float SkinMeters = 0.01f;
// Motions shorter than this are not swept.
constexpr float MinMoveMeters = 1e-5f;
// Planes a single sideways move may slide along.
constexpr int MaxSlides = 4;

// What a sweep or a ray met.
struct SlideHit {
    enum class Surface {
        Solid,        // a static collider
        Walls,        // the steep triangles of a mesh, which sideways sweeps meet alone
        Controller,   // another controller
    };
    float fraction = 1;                  // of the way from start to end
    Vector3 normal;                      // unit, facing the moving capsule or the ray's origin
    Vector3 point;                       // world metres, on what was hit
    Surface surface = Surface::Solid;
    Vector3 otherCentre;                 // Controller: the centre of its capsule
    float otherRadius = 0;               // Controller: the radius of its capsule
};

// The world as the solver sees it, from one controller.
class ControllerQueries {
public:
    // The controller's capsule, centred at `from`, moved to `to`: the first thing it meets that the
    // motion closes in on (touching at the start counts, with fraction 0). `wallsOnly`: of meshes
    // only their walls, else only their whole triangles.
    virtual bool Sweep(Vector3 from, Vector3 to, bool wallsOnly, SlideHit& hit) const = 0;
    // The segment against static solids, and against the other controllers unless `staticsOnly`.
    virtual bool Ray(Vector3 from, Vector3 to, bool staticsOnly, SlideHit& hit) const = 0;

protected:
    ~ControllerQueries() = default;
};

// A controller's capsule and settings as a move uses them.
struct SlideCapsule {
    float radius = 0;                    // world metres, as built
    float halfSegment = 0;               // centre to the centre of either cap
    float slopeLimit = 45;               // degrees
    float stepOffset = 0.3f;             // metres
};

struct ControllerMove {
    Vector3 centre;                      // of the capsule, or the object's position for a detached move
    bool grounded = false;
    CollisionFlags flags = CollisionFlags::None;
};

// Which side a contact with this normal is on.
CollisionFlags FlagForNormal(Vector3 normal);

// One Move(motion) of a controller in the world whose capsule is centred at `centre`.
ControllerMove SolveMove(const ControllerQueries& world, const SlideCapsule& capsule, Vector3 centre,
                         Vector3 motion, bool wasGrounded);

// Sweeps by `motion` and slides along what it meets, up to MaxSlides times; returns the new centre.
// `sideways`: a level move, to which steep ground is a wall (see the top of this file).
Vector3 Slide(const ControllerQueries& world, const SlideCapsule& capsule, Vector3 centre, Vector3 motion,
              CollisionFlags& flags, bool sideways);

// Brings the capsule down by `drop`, and on by up to `snap` to follow the ground; returns whether it
// ends on walkable ground.
bool Settle(const ControllerQueries& world, const SlideCapsule& capsule, Vector3& centre, float drop, float snap,
            bool wasGrounded, CollisionFlags& flags);

// A disabled controller's move, of the object's own `position` (a unit's feet): only a downward
// move is stopped, by the static ground under it. `grounded` is left as it was for a level move.
ControllerMove SolveDetachedMove(const ControllerQueries& world, Vector3 position, Vector3 motion,
                                 float stepOffset, bool wasGrounded);

} // namespace gw::detail
