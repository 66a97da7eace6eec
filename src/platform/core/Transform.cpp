/*
 * Derives world poses from local ones and turns world-space writes back into local values. Reads
 * go through WorldStamp, which compares the cached record with the chain of parents, so a write
 * only raises its own version and never visits children. World setters convert through the
 * parent's pose and end in the local fields, and the turning and aiming methods build on those
 * setters.
 */
#include "platform/core/Transform.h"

#include <atomic>

#include "platform/core/GameObject.h"

namespace gw {

namespace {

// Stamps start at 1, which leaves 0 to mean an empty cache. Relaxed order is enough, as a stamp
// only has to be unique.
std::atomic<std::uint64_t> lastWorldStamp{0};

} // namespace

Transform* Transform::Parent() const
{
    GameObject* parent = gameObject().Parent();
    return parent ? &parent->transform() : nullptr;
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q)
{
    localPosition = p;
    // Moved comes after both writes, so the listener reads the complete new pose.
    SetLocalRotation(q);   // counts the change
    Moved();
}

// Climbs to the root first. If a child recorded parent stamp 5 and the parent, since moved, now
// draws 9, the mismatch makes the child draw 10 and drop its matrix and rotation.
std::uint64_t Transform::WorldStamp() const
{
    const Transform* parent = Parent();
    const std::uint64_t parentStamp = parent ? parent->WorldStamp() : 0;
    if (world.stamp == 0 || world.version != version || world.parent != parent || world.parentStamp != parentStamp) {
        world.stamp = lastWorldStamp.fetch_add(1, std::memory_order_relaxed) + 1;
        world.version = version;
        world.parent = parent;
        world.parentStamp = parentStamp;
        world.hasMatrix = false;
        world.hasRotation = false;
    }
    return world.stamp;
}

Matrix4x4 Transform::LocalToWorldMatrix() const
{
    // Also refreshes world.parent, which is used below.
    WorldStamp();
    if (!world.hasMatrix) {
        const Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
        world.matrix = world.parent ? world.parent->LocalToWorldMatrix() * local : local;
        world.hasMatrix = true;
    }
    return world.matrix;
}

// An object's own rotation and scale do not affect its position, so the parent's matrix is enough.
Vector3 Transform::Position() const
{
    const Transform* parent = Parent();
    return parent ? parent->LocalToWorldMatrix().MultiplyPoint3x4(localPosition) : localPosition;
}

Quaternion Transform::Rotation() const
{
    if (!Parent()) return localRotation;
    WorldStamp();
    if (!world.hasRotation) {
        world.rotation = (world.parent->Rotation() * localRotation).Normalized();
        world.hasRotation = true;
    }
    return world.rotation;
}

// Multiplied axis by axis: 2 under 3 gives 6.
Vector3 Transform::LossyScale() const
{
    const Transform* parent = Parent();
    return parent ? Vector3::Scale(parent->LossyScale(), localScale) : localScale;
}

void Transform::SetPosition(Vector3 worldPosition)
{
    const Transform* parent = Parent();
    localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
    ++version;
    Moved();
}

void Transform::SetRotation(Quaternion worldRotation)
{
    const Transform* parent = Parent();
    // Takes the parent's rotation off on the left, undoing the product made in Rotation().
    SetLocalRotation(parent ? Quaternion::Inverse(parent->Rotation()) * worldRotation : worldRotation);
}

void Transform::SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation)
{
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

void Transform::SetForward(Vector3 direction)
{
    if (direction.SqrMagnitude() == 0) return;
    SetRotation(Quaternion::LookRotation(direction, Vector3::Up()));
}

void Transform::Translate(Vector3 translation, Space relativeTo)
{
    // Only rotation is applied, so a Self step keeps its length in world units whatever the scale.
    const Vector3 worldStep = relativeTo == Space::Self ? Rotation() * translation : translation;
    SetPosition(Position() + worldStep);
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo)
{
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        // A turn multiplied on the right acts in the object's own axes; on the left, as below, in
        // the world's.
        SetLocalRotation(localRotation * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo)
{
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees)
{
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the point: 180 degrees about the up axis through (1,0,0) takes (3,0,0)
    // to (-1,0,0).
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp)
{
    const Vector3 direction = target - Position();
    // At the target itself there is no direction to face, so the rotation is kept.
    if (direction.SqrMagnitude() == 0) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

} // namespace gw
