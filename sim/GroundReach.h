#pragma once
// Distances in the ground plane, for the scripted players' looks at who stands where: the float
// std::hypot gives, and a comparison of it with a reach that skips the hypot where the answer
// cannot hang on its last bit (most of the basic player's many looks are far inside or outside).

#include <cmath>

#include "platform/core/Math.h"

namespace gw::sim {

inline float HorizontalDistance(Vector3 a, Vector3 b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

// HorizontalDistance(a, b) <= meters, or < meters when not `inclusive`. The squares of two floats
// and their sum are exact enough in double that a square distance off by more than a millionth of
// the reach's square decides it; hypot is within an ulp of the true distance. Anything else, NaN
// included, goes to hypot itself.
inline bool WithinHorizontally(Vector3 a, Vector3 b, float meters, bool inclusive = true)
{
    if (meters > 0 && std::isfinite(meters)) {
        const double dx = a.x - b.x, dz = a.z - b.z;   // the float differences HorizontalDistance takes
        const double squared = dx * dx + dz * dz;
        const double reach = meters;
        if (squared <= reach * reach * (1 - 1e-6)) return true;
        if (squared >= reach * reach * (1 + 1e-6)) return false;
    }
    const float d = HorizontalDistance(a, b);
    return inclusive ? d <= meters : d < meters;
}

} // namespace gw::sim
