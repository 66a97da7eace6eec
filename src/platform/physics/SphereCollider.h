#pragma once
// A sphere. A non-uniform scale is not supported by the shape: the largest axis scale applies.

#include "platform/physics/Collider.h"

namespace gw {

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    SphereCollider(const SphereCollider&) = default;

    // In the object's own axes and units; changes are picked up by the next physics step.
    Vector3 center;
    float radius = 0.5f;
};

} // namespace gw
