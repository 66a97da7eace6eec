#pragma once
// The part of the world a camera can see, as six planes taken from its view-projection matrix,
// widened by a margin so that things just outside the picture still cast their shadows into it.
// Plain CPU work, tested without a context.

#include <array>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"

namespace gw {

class ViewVolume {
public:
    // Everything is inside until set.
    ViewVolume() = default;
    // `viewProjection` maps world points to GL clip space; `marginMeters` pushes every plane out.
    ViewVolume(const Matrix4x4& viewProjection, float marginMeters);

    // False only when the box lies wholly outside one plane (a cheap, conservative test).
    bool MayContain(const Bounds& worldBox) const;

private:
    struct Plane {
        Vector3 normal;    // unit, pointing inside
        float offset = 0;  // inside where dot(normal, p) + offset >= 0
    };
    std::array<Plane, 6> planes{};
    bool everything = true;
};

} // namespace gw
