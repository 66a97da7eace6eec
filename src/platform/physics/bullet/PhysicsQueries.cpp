// Rays and probes against the physics world: the game's raycasts, the controllers' ground probes,
// and the box searches both use.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/physics/bullet/BoxRay.h"
#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/bullet/UprightCapsule.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace gw::detail {

namespace {

bool OnLayers(const Collider& collider, int layerMask)
{
    const int layer = collider.gameObject().layer;
    if (layer == layers::IgnoreRaycast || layer < 0 || layer > 31) return false;
    return (static_cast<unsigned>(layerMask) >> layer) & 1u;
}

Collider* ColliderOf(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info)
{
    if (object->getUserIndex() == TagCollider) return static_cast<ColliderProxy*>(object->getUserPointer())->collider;
    const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
    if (body->solids.empty()) return nullptr;
    const int child = info && body->solids.size() > 1 ? info->m_triangleIndex : 0;
    if (child < 0 || static_cast<std::size_t>(child) >= body->solids.size()) return nullptr;
    return body->solids[static_cast<std::size_t>(child)]->collider;
}

struct RayFilter final : btCollisionWorld::RayResultCallback {
    int groups = 0;
    bool useLayers = true;           // off for the controllers' own ground probes
    int layerMask = physics::AllLayers;
    const btCollisionObject* exclude = nullptr;
    btVector3 from{0, 0, 0}, to{0, 0, 0};
    btVector3 normal{0, 0, 0};
    Collider* collider = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        if (!(proxy->m_collisionFilterGroup & groups)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == exclude) return false;
        if (object->getUserIndex() != TagCollider) return true;   // a body's shapes are checked as they are hit
        const auto* p = static_cast<const ColliderProxy*>(object->getUserPointer());
        if (useLayers && !OnLayers(*p->collider, layerMask)) return false;
        if (p->kind != ProxyKind::Controller) return true;
        // Controllers are answered here, in closed form, and never reach Bullet's convex ray cast.
        // Bullet declares this filter const; the hit it records is this query's own state.
        float fraction;
        btVector3 hitNormal;
        const UprightCapsule capsule{object->getWorldTransform().getOrigin(), p->radius, p->halfSegment};
        if (RayUpright(from, to, capsule, fraction, hitNormal) && fraction < m_closestHitFraction) {
            auto& self = const_cast<RayFilter&>(*this);
            self.m_closestHitFraction = fraction;
            self.m_collisionObject = object;
            self.normal = hitNormal;
            self.collider = p->collider;
        }
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        Collider* hitCollider = ColliderOf(result.m_collisionObject, result.m_localShapeInfo);
        if (!hitCollider || (useLayers && !OnLayers(*hitCollider, layerMask))) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        collider = hitCollider;
        return result.m_hitFraction;
    }
};

// Where a ray leaves an AABB, in metres from its origin; negative when it misses it.
float ExitDistance(const btVector3& origin, const btVector3& direction, const btVector3& low, const btVector3& high)
{
    float enter = 0, exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float d = direction[axis];
        if (std::fabs(d) < 1e-12f) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) return -1;
            continue;
        }
        float t0 = (low[axis] - origin[axis]) / d;
        float t1 = (high[axis] - origin[axis]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return -1;
    }
    return exit;
}

} // namespace

namespace {

// A mesh's triangles near the segment, by a box search of its cells with Bullet's ray-triangle test
// (TriangleCells::RayTest), which is cheaper than its ray walk for the short vertical rays of ground
// probes: whether one is hit before `fraction`, which then becomes that hit's, with its world normal.
bool RayAgainstMesh(const btTransform& pose, const MeshShape& mesh, const btVector3& from, const btVector3& to,
                    float& fraction, btVector3& normal)
{
    btVector3 local;
    if (!mesh.cells->RayTest(pose.invXform(from), pose.invXform(to), fraction, local)) return false;
    normal = pose.getBasis() * local;
    return true;
}

} // namespace

// A ray that covers little ground (a tap from a steep camera, a probe straight down) meets few
// triangles of a terrain: a box search of the mesh's cells around it, with Bullet's triangle test, finds
// them at half the cost of Bullet's ray walk, which suits long rays better.
void BulletWorld::CastSteepRay(const btVector3& from, const btVector3& to, int groups,
                               btCollisionWorld::RayResultCallback& filter) const
{
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    GatherStatics(low, high, groups);
    const btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
    for (btCollisionObject* object : nearby) {
        auto* p = static_cast<ColliderProxy*>(object->getUserPointer());
        if (object != &p->object || !filter.needsCollision(object->getBroadphaseHandle())) continue;
        if (!p->mesh) {
            btCollisionWorld::rayTestSingle(start, end, object, object->getCollisionShape(), object->getWorldTransform(),
                                            filter);
            continue;
        }
        float fraction = filter.m_closestHitFraction;
        btVector3 normal(0, 0, 0);
        if (RayAgainstMesh(object->getWorldTransform(), *p->mesh, from, to, fraction, normal)) {
            btCollisionWorld::LocalRayResult result(object, nullptr, normal, fraction);
            filter.addSingleResult(result, true);
        }
    }
}

bool BulletWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggers queryTriggers,
                          RaycastHit& hit)
{
    SyncFresh();
    FlushMovers();
    const btVector3 origin = ToBullet(ray.origin);
    btVector3 direction = ToBullet(ray.direction);
    if (direction.length2() < 1e-12f || !(maxDistance > 0)) return false;
    direction.normalize();
    // An unlimited ray ends where it leaves everything there is.
    btVector3 low, high, queryLow, queryHigh;
    broadphase.getBroadphaseAabb(low, high);
    queryBroadphase.getBroadphaseAabb(queryLow, queryHigh);
    low.setMin(queryLow);
    high.setMax(queryHigh);
    const float exit = ExitDistance(origin, direction, low, high);
    if (exit < 0) return false;
    const float length = std::min(maxDistance, exit);
    if (!(length > 0)) return false;

    RayFilter filter;
    const bool withTriggers = queryTriggers == QueryTriggers::Collide;
    filter.layerMask = layerMask;
    const btVector3 end = origin + direction * length;
    filter.from = origin;
    filter.to = end;
    // What stands still, then what moves; the second pass only takes nearer hits.
    filter.groups = GroupStatic | (withTriggers ? GroupStaticTrigger : 0);
    const btVector3 span = end - origin;
    if (span.x() * span.x() + span.z() * span.z() > ShortRayMeters * ShortRayMeters) {
        queries.rayTest(origin, end, filter);
    } else {
        CastSteepRay(origin, end, filter.groups, filter);
    }
    filter.groups = GroupBody | GroupController | (withTriggers ? GroupBodyTrigger : 0);
    world.rayTest(origin, end, filter);
    if (!filter.collider) return false;
    hit.distance = filter.m_closestHitFraction * length;
    hit.point = FromBullet(origin + direction * hit.distance);
    hit.normal = FromBullet(filter.normal.normalized());
    hit.collider = filter.collider;
    hit.gameObject = &filter.collider->gameObject();
    return true;
}

void BulletWorld::GatherStatics(const btVector3& low, const btVector3& high, int groups) const
{
    moveStatics.Gather(staticCells, queryBroadphase, low, high, groups, nearby);
}

bool BulletWorld::RayAgainstSolids(const ColliderProxy* self, const btVector3& from, const btVector3& to,
                                   bool staticsOnly, QueryHit& hit) const
{
    float best = 1;
    btVector3 normal(0, 0, 0);
    ColliderProxy* found = nullptr;
    const btCollisionObject* foundObject = nullptr;
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    GatherStatics(low, high);
    for (btCollisionObject* object : nearby) {
        auto* p = static_cast<ColliderProxy*>(object->getUserPointer());
        if (object != &p->object) continue;   // walls are part of the whole mesh
        const btTransform& pose = object->getWorldTransform();
        if (p->mesh) {
            if (RayAgainstMesh(pose, *p->mesh, from, to, best, normal)) {
                found = p;
                foundObject = object;
            }
            continue;
        }
        if (object->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            // The slabs a stage stands on meet nearly every probe: in closed form, on the faces.
            const auto* box = static_cast<const btBoxShape*>(object->getCollisionShape());
            float fraction;
            btVector3 boxNormal;
            if (RayAgainstBox(from, to, pose, box->getHalfExtentsWithMargin(), fraction, boxNormal) && fraction < best) {
                best = fraction;
                normal = boxNormal;
                found = p;
                foundObject = object;
            }
            continue;
        }
        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        ray.m_closestHitFraction = best;
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), object,
                                        object->getCollisionShape(), pose, ray);
        if (ray.hasHit() && ray.m_closestHitFraction < best) {
            best = ray.m_closestHitFraction;
            normal = ray.m_hitNormalWorld;
            found = p;
            foundObject = object;
        }
    }
    if (!staticsOnly) {
        grid.ForEachNear(low, high, [&](ColliderProxy& other) {
            if (&other == self) return;
            const btVector3& at = other.object.getWorldTransform().getOrigin();
            const float reach = other.radius;
            if (at.x() + reach < low.x() || at.x() - reach > high.x() || at.z() + reach < low.z() ||
                at.z() - reach > high.z()) {
                return;
            }
            float fraction;
            btVector3 capsuleNormal;
            const UprightCapsule capsule{at, other.radius, other.halfSegment};
            if (RayUpright(from, to, capsule, fraction, capsuleNormal) && fraction < best) {
                best = fraction;
                normal = capsuleNormal;
                found = &other;
                foundObject = &other.object;
            }
        });
    }
    if (!found) return false;
    hit.fraction = best;
    hit.normal = normal.normalized();
    hit.point = from.lerp(to, best);
    hit.object = foundObject;
    hit.proxy = found;
    return true;
}

} // namespace gw::detail
