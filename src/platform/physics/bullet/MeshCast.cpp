#include "platform/physics/bullet/MeshCast.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/bullet/ConvexApart.h"
#include "platform/physics/bullet/TriangleCells.h"

namespace gw::detail {

namespace {

// Bullet's own bridge from one triangle's cast to the query's result, as objectQuerySingle has it.
struct Bridge final : btTriangleConvexcastCallback {
    btCollisionWorld::ConvexResultCallback* result = nullptr;
    const btCollisionObject* object = nullptr;

    Bridge(const btConvexShape* shape, const btTransform& from, const btTransform& to, const btTransform& meshPose,
           float margin)
        : btTriangleConvexcastCallback(shape, from, to, meshPose, margin)
    {
    }

    btScalar reportHit(const btVector3& hitNormalLocal, const btVector3& hitPointLocal, btScalar hitFraction, int partId,
                       int triangleIndex) override
    {
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = partId;
        shapeInfo.m_triangleIndex = triangleIndex;
        if (hitFraction <= result->m_closestHitFraction) {
            btCollisionWorld::LocalConvexResult convexResult(object, &shapeInfo, hitNormalLocal, hitPointLocal, hitFraction);
            return result->addSingleResult(convexResult, true);
        }
        return hitFraction;
    }
};

// Hands Bullet's bridge the triangles that the capsule's way may come near. Most casts meet no
// triangle at all, so the bridge and the capsule's way are made when the first one comes.
struct SkipClear final : btTriangleCallback {
    const btConvexShape* shape = nullptr;
    const btTransform *from = nullptr, *to = nullptr, *meshPose = nullptr;
    const btTransform* worldToMesh = nullptr;
    btCollisionWorld::ConvexResultCallback* result = nullptr;
    const btCollisionObject* object = nullptr;
    float margin = 0;
    std::optional<Bridge> bridge;
    bool capsule = false;              // only an upright capsule's way is known here
    float radius = 0, halfSegment = 0;
    btVector3 wayFrom{0, 0, 0}, wayTo{0, 0, 0};   // the capsule's centre, in the mesh's frame

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override
    {
        if (!bridge) Prepare();
        if (capsule && WayClearOfTriangle(triangle)) return;
        bridge->processTriangle(triangle, partId, triangleIndex);
    }

    void Prepare()
    {
        bridge.emplace(shape, *from, *to, *meshPose, margin);
        bridge->result = result;
        bridge->object = object;
        bridge->m_hitFraction = result->m_closestHitFraction;
        bridge->m_allowedPenetration = 0;
        // An upright capsule not turning, and a mesh turned about the vertical at most, keep the
        // capsule's axis on the mesh's y; otherwise every triangle is cast at.
        if (shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE || !(from->getBasis() == to->getBasis())) return;
        const auto& capsuleShape = static_cast<const btCapsuleShape&>(*shape);
        const btVector3 axis = (worldToMesh->getBasis() * from->getBasis()).getColumn(capsuleShape.getUpAxis());
        if (std::fabs(axis.y()) > 1 - 1e-6f && std::fabs(axis.x()) < 1e-6f && std::fabs(axis.z()) < 1e-6f) {
            capsule = true;
            radius = capsuleShape.getRadius();
            halfSegment = capsuleShape.getHalfHeight();
            wayFrom = *worldToMesh * from->getOrigin();
            wayTo = *worldToMesh * to->getOrigin();
        }
    }

    // Along the triangle's normal and the mesh's axes, the swept capsule's shadow runs from its shadow
    // at the start to the one at the end.
    bool WayClearOfTriangle(const btVector3* corners) const
    {
        const auto apartAlong = [&](const btVector3& d, float capsuleHalf) {
            const float a = corners[0].dot(d), b = corners[1].dot(d), c = corners[2].dot(d);
            const float low = std::min({a, b, c}) - margin, high = std::max({a, b, c}) + margin;
            const float start = wayFrom.dot(d), end = wayTo.dot(d);
            const float wayLow = std::min(start, end) - capsuleHalf, wayHigh = std::max(start, end) + capsuleHalf;
            return wayLow - high > ApartGapMeters || low - wayHigh > ApartGapMeters;
        };
        const btVector3 normal = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
        const float area = normal.length();
        if (area > 1e-9f) {
            const btVector3 n = normal / area;
            if (apartAlong(n, std::fabs(n.y()) * halfSegment + radius)) return true;
        }
        return apartAlong({1, 0, 0}, radius) || apartAlong({0, 1, 0}, halfSegment + radius) ||
               apartAlong({0, 0, 1}, radius);
    }
};

} // namespace

void CastAgainstMesh(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                     const btCollisionObject& mesh, const TriangleCells& cells,
                     btCollisionWorld::ConvexResultCallback& result)
{
    const auto* triangles = static_cast<const btBvhTriangleMeshShape*>(mesh.getCollisionShape());
    const btTransform& pose = mesh.getWorldTransform();
    // objectQuerySingle's set-up, step for step.
    const btTransform worldToMesh = pose.inverse();
    const btVector3 fromLocal = worldToMesh * from.getOrigin();
    const btVector3 toLocal = worldToMesh * to.getOrigin();
    const btTransform rotation(worldToMesh.getBasis() * to.getBasis());
    btVector3 boxLow, boxHigh;
    if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE && rotation.getBasis() == btMatrix3x3::getIdentity() &&
        static_cast<const btCapsuleShape&>(shape).getUpAxis() == 1) {
        // An upright capsule over an unturned mesh, as every controller's sweep over a stage: the
        // box Bullet's getAabb gives, whose rotation of the extents leaves them as they are.
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        const btScalar radius = capsule.getRadius();
        boxHigh = btVector3(radius, radius + capsule.getHalfHeight(), radius);
        boxLow = -boxHigh;
    } else {
        shape.getAabb(rotation, boxLow, boxHigh);
    }
    SkipClear skip;
    skip.shape = &shape;
    skip.from = &from;
    skip.to = &to;
    skip.meshPose = &pose;
    skip.worldToMesh = &worldToMesh;
    skip.result = &result;
    skip.object = &mesh;
    skip.margin = triangles->getMargin();
    cells.ProcessCastTriangles(skip, fromLocal, toLocal, boxLow, boxHigh);
}

bool CapsuleWayClearOfMesh(const btVector3& low, const btVector3& high, const btCollisionObject& mesh,
                           const TriangleCells& cells)
{
    const btTransform& pose = mesh.getWorldTransform();
    if (!(pose.getBasis() == btMatrix3x3::getIdentity())) return false;
    const btVector3& origin = pose.getOrigin();
    float largest = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float v : {low[axis], high[axis], origin[axis]}) {
            if (!std::isfinite(v)) return false;
            largest = std::max(largest, std::fabs(v));
        }
    }
    // The cast's box in the mesh's frame rounds each coordinate two or three times at this size.
    const float room = 0.01f + 1e-5f * largest;
    const btVector3 slack(room, room, room);
    return !cells.AnyWithin(low - origin - slack, high - origin + slack);
}

} // namespace gw::detail
