#pragma once
// A capsule along one of its object's axes. Many capsules in the scene are kept only for their pose
// (spawn points, anchors); a disabled one has no physics objects at all.

#include "platform/physics/Collider.h"

namespace gw {

enum class Axis { X, Y, Z };

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(Shape::Capsule) {}
    CapsuleCollider(const CapsuleCollider&) = default;

    // In the object's own axes and units; changes are picked up by the next physics step.
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;             // end to end, caps included; never less than 2 * radius
    Axis direction = Axis::Y;
};

} // namespace gw
