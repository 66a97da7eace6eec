#include "platform/physics/bullet/BoxRay.h"

#include <utility>

namespace gw::detail {

bool RayAgainstBox(const btVector3& from, const btVector3& to, const btTransform& pose, const btVector3& halfExtents,
                   float& fraction, btVector3& normal)
{
    // In the box's frame the faces are planes of one coordinate each. The offsets from its centre
    // are small even on a stage kilometres out, so the float arithmetic keeps its precision.
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 start = (from - pose.getOrigin()) * basis;
    const btVector3 way = (to - from) * basis;
    float enter = -1, exit = 2;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = start[axis], d = way[axis], h = halfExtents[axis];
        if (d == 0) {
            if (o < -h || o > h) return false;   // beside the slab all along
            continue;
        }
        float near = (-h - o) / d, far = (h - o) / d;
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        if (far < exit) exit = far;
        if (enter > exit) return false;
    }
    // Inside at the start (no face crossed on the way in), or in only past the end.
    if (enterAxis < 0 || enter < 0 || enter > 1) return false;
    btVector3 local(0, 0, 0);
    local[enterAxis] = way[enterAxis] > 0 ? -1 : 1;
    fraction = enter;
    normal = basis * local;
    return true;
}

} // namespace gw::detail
