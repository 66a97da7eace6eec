#pragma once
// An oriented box, turned and scaled with its object.

#include "platform/physics/Collider.h"

namespace gw {

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    BoxCollider(const BoxCollider&) = default;

    // Both in the object's own axes and units; the object's scale applies on top. Changes are picked
    // up by the next physics step.
    Vector3 center;
    Vector3 size = Vector3::One();   // full edge lengths
};

} // namespace gw
