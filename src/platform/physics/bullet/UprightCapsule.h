#pragma once
// Closed-form queries between character controllers, which are always upright capsules: the
// distance between two of them is that of two vertical segments. Controllers meet each other through
// these instead of Bullet's iterative GJK casts, which cost far more in a melee where every sweep
// grazes several neighbours. Internal to the physics sources (Bullet's vector type).

#include <LinearMath/btVector3.h>

namespace gw::detail {

struct UprightCapsule {
    btVector3 centre;
    float radius = 0;
    float halfSegment = 0;   // from the centre to the centre of either cap
};

// Gap between the surfaces in metres (negative when they overlap) and the unit normal on `b`
// pointing towards `a`. Coincident axes give the normal (1, 0, 0).
float Separation(const UprightCapsule& a, const UprightCapsule& b, btVector3& normal);

// First contact of `a` moving by `motion` with `b` standing still, as a fraction of the motion.
// Overlapping at the start counts only if the motion closes in (then fraction 0), as with Bullet's
// casts, so that a controller can always move out of another.
bool SweepUpright(const UprightCapsule& a, const btVector3& motion, const UprightCapsule& b, float& fraction,
                  btVector3& normal);

// Where the segment from `from` to `to` enters `b`, as a fraction of it, with the outward normal. A
// segment that starts inside misses.
bool RayUpright(const btVector3& from, const btVector3& to, const UprightCapsule& b, float& fraction,
                btVector3& normal);

} // namespace gw::detail
