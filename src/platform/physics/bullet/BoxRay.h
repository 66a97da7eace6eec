#pragma once
// Where a segment enters a box, in closed form: the slab test in the box's own frame. Ground probes
// meet the slabs a stage stands on at every move; Bullet casts a point at a box with its iterative
// method, which costs far more and lands centimetres off the face (more on stages far from the
// origin), with normals tilted by tens of degrees even for a probe straight down. Internal to the
// physics sources (Bullet's types).

#include <LinearMath/btTransform.h>

namespace gw::detail {

// The box centred on `pose` with the given half sizes (a btBoxShape's, margin included). On a hit,
// `fraction` is where the segment from `from` to `to` enters it and `normal` the unit outward normal
// of the face it enters through, in world space. A segment that starts inside misses, as with the
// controllers' capsules.
bool RayAgainstBox(const btVector3& from, const btVector3& to, const btTransform& pose, const btVector3& halfExtents,
                   float& fraction, btVector3& normal);

} // namespace gw::detail
