#pragma once
// Pose of a game object: local position, rotation and scale relative to its parent; the world pose
// is derived on request from the chain of parents and kept until a local pose along the chain, or
// the chain itself, changes. The hierarchy itself lives on GameObject.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace gw {

enum class Space { Self, World };

// Told when a transform's position may have changed: its local position was written or its parent
// changed. A parent's own moves are not passed on to its children.
class MoveListener {
public:
    virtual void Moved(Transform& transform) = 0;

protected:
    ~MoveListener() = default;
};

class Transform final : public Component {
public:
    Transform() = default;
    // A copy has no listener of its own, and works its world pose out afresh.
    Transform(const Transform& other)
        : Component(other), localPosition(other.localPosition), localRotation(other.localRotation),
          localScale(other.localScale)
    {
    }
    Transform& operator=(const Transform&) = delete;

    Vector3 LocalPosition() const { return localPosition; }
    Quaternion LocalRotation() const { return localRotation; }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalPosition(Vector3 p)
    {
        localPosition = p;
        ++version;
        Moved();
    }
    void SetLocalRotation(Quaternion q)
    {
        localRotation = q.Normalized();
        ++version;
    }
    void SetLocalScale(Vector3 s)
    {
        localScale = s;
        ++version;
    }
    void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 Position() const;
    Quaternion Rotation() const;
    // World scale, exact only when no parent is rotated relative to a non-uniformly scaled one.
    Vector3 LossyScale() const;
    void SetPosition(Vector3 worldPosition);
    void SetRotation(Quaternion worldRotation);
    void SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    // World directions of the local axes, unit length.
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    // Turns the object so its forward points along `direction` (zero: no change).
    void SetForward(Vector3 direction);

    // Moves by `translation`, read in the object's own axes (Self) or the world's.
    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    // Turns by `degrees` about `axis`, read in the object's own axes (Self) or the world's.
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    // Turns about a world axis through a world point, moving and turning the object alike.
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    // Points forward at `target`, up as close to `worldUp` as possible.
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::Up());

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorldMatrix().MultiplyPoint3x4(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocalMatrix().MultiplyPoint3x4(world); }
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(Rotation()) * world; }

    Transform* Parent() const;

    // Grows at every write of the local pose, the same values again included. With the transform's
    // Id it tells a reader that nothing its world pose is made of changed: while no version along the
    // chain of parents moved, nor the chain itself, the world pose is what it was.
    std::uint64_t Version() const { return version; }

    // One listener at most; null to stop. Whoever sets one clears it before it goes away.
    void SetMoveListener(MoveListener* listener) { moveListener = listener; }
    MoveListener* GetMoveListener() const { return moveListener; }
    void Moved()
    {
        if (moveListener) moveListener->Moved(*this);
    }

private:
    // The world pose as last worked out, with what it was made of: this transform's version, its
    // parent and the parent's stamp. A stamp is drawn anew, from one count for all transforms,
    // whenever any of those changed, so a child's record of its parent's stamp also tells it
    // whether anything further up changed, and a transform that takes a freed one's place never
    // matches what a child recorded of the old one. The matrix and the rotation are each made
    // the first time they are read after a new stamp, by the very arithmetic they had without it.
    struct WorldCache {
        std::uint64_t stamp = 0;   // 0: nothing worked out yet
        std::uint64_t version = 0;
        const Transform* parent = nullptr;
        std::uint64_t parentStamp = 0;
        bool hasMatrix = false;
        bool hasRotation = false;
        Matrix4x4 matrix;
        Quaternion rotation;
    };
    // Checks the record against the chain above, draws a new stamp where it is out of date, and
    // returns the stamp.
    std::uint64_t WorldStamp() const;

    mutable WorldCache world;
    MoveListener* moveListener = nullptr;
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();
    std::uint64_t version = 0;
};

} // namespace gw
