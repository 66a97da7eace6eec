// Character controller moves: our own collide-and-slide on Bullet's casts and rays.
//
// One Move(motion):
//   1. sideways part: a grounded controller first rises by stepOffset (no sweep: nothing in the
//      battlefields hangs that low over a unit), then sweeps sideways and slides along what it hits.
//      Ground steeper than slopeLimit is a wall, and so is a step's top edge met by the capsule's
//      rim (what counts is the face there, not the contact normal), so sliding climbs neither.
//      Of a triangle mesh only the steep triangles are swept (BulletWorld.h, MeshWallDegrees).
//   2. upward part, if any: a sweep up
//   3. settling: down by the rise plus the downward part of the motion; a controller that was
//      grounded may go on by up to stepOffset more to follow the ground down (walking downhill
//      stays grounded; walking off a ledge higher than that falls). Grounded means it ended on
//      walkable ground.
// The settling of a grounded controller is a ray down its axis from the top of the capsule, at a
// fraction of a sweep's cost: the lowest point of the capsule goes onto the ground point under the
// axis, up or down. So a unit's feet stand on the ground under it whatever the slope and across
// every crease of the terrain, where a capsule resting on a slope would float them by
// r (1 / cos - 1) and pop at each crease. On a slope the capsule dips into the ground by at most
// r (1 - cos); nothing sees that, and sideways sweeps start a step higher. Where the ray finds
// nothing walkable within reach (at a ledge, on steep ground) and for a controller in the air, a
// capsule sweep decides instead, so rims resting on an edge and landings are exact.
// Controllers never end a move inside each other: each meets the others where they stand, in closed
// form (UprightCapsule.h). Two that start inside each other (spawned on one spot) are pushed apart
// by the one that moves.
// Limits: no ceiling test on the step up; rigid bodies are not obstacles (see CharacterController.h).

#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/bullet/SphereTriangleSweep.h"
#include "platform/physics/bullet/UprightCapsule.h"
#include "platform/physics/PhysicsWorld.h"

namespace gw {

namespace {
// Gap kept between a controller and what it touches, so that the next sweep starts outside it.
constexpr float SkinMeters = 0.01f;
// Motions shorter than this are not swept.
constexpr float MinMoveMeters = 1e-5f;
// Planes a single sideways move may slide along.
constexpr int MaxSlides = 4;

enum FlagBits : int { SidesBit = 1, AboveBit = 2, BelowBit = 4 };

int FlagForNormal(const btVector3& normal)
{
    if (normal.y() > 0.7f) return BelowBit;
    if (normal.y() < -0.7f) return AboveBit;
    return SidesBit;
}

} // namespace

CharacterController::CharacterController(const CharacterController& other)
    : Collider(other), center(other.center), radius(other.radius), height(other.height),
      slopeLimit(other.slopeLimit), stepOffset(other.stepOffset)
{
}

CollisionFlags CharacterController::Move(Vector3 motion)
{
    if (auto* physics = scene().services.Get<PhysicsWorld>()) {
        physics->Internal().MoveController(*this, motion);
    } else {
        transform().SetPosition(transform().Position() + motion);
        lastFlags = CollisionFlags::None;
    }
    return lastFlags;
}

namespace detail {

namespace {

struct SweepResult final : btCollisionWorld::ConvexResultCallback {
    btVector3 motion{0, 0, 0};
    QueryHit* out = nullptr;

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // A surface the motion leaves or only grazes must not stop it.
        if (normal.dot(motion) >= 0) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        *out = {result.m_hitFraction, normal.normalized(), result.m_hitPointLocal, result.m_hitCollisionObject,
                static_cast<ColliderProxy*>(result.m_hitCollisionObject->getUserPointer())};
        return result.m_hitFraction;
    }
};

// A capsule moving along its own axis meets things with its leading cap alone: every point it can
// reach on the way lies under (or over) that hemisphere first. So a vertical sweep against a mesh
// is a sphere's, in closed form per triangle.
struct CapAgainstTriangles final : btTriangleCallback {
    btVector3 centre, motion;
    float radius = 0;
    TriangleContact best;
    bool found = false;
    void processTriangle(btVector3* triangle, int, int) override
    {
        TriangleContact contact;
        if (SweepSphereTriangle(centre, radius, motion, triangle[0], triangle[1], triangle[2], contact) &&
            contact.fraction < best.fraction) {
            best = contact;
            found = true;
        }
    }
};

bool SweepCapAgainstMesh(const ColliderProxy& self, const btVector3& from, const btVector3& motion,
                         const btCollisionObject& object, const btBvhTriangleMeshShape& mesh, TriangleContact& contact)
{
    const btTransform& pose = object.getWorldTransform();
    const btVector3 cap = from + btVector3(0, motion.y() < 0 ? -self.halfSegment : self.halfSegment, 0);
    CapAgainstTriangles sweep;
    sweep.centre = pose.invXform(cap);
    sweep.motion = pose.getBasis().transpose() * motion;
    sweep.radius = self.radius;
    btVector3 low = sweep.centre, high = sweep.centre;
    low.setMin(sweep.centre + sweep.motion);
    high.setMax(sweep.centre + sweep.motion);
    const btVector3 reach(self.radius, self.radius, self.radius);
    mesh.processAllTriangles(&sweep, low - reach, high + reach);
    if (!sweep.found) return false;
    contact = {sweep.best.fraction, pose.getBasis() * sweep.best.normal, pose * sweep.best.point};
    return true;
}

} // namespace

bool BulletWorld::SweepController(const ColliderProxy& self, const btVector3& from, const btVector3& to,
                                  bool wallsOnly, QueryHit& hit) const
{
    const auto* shape = static_cast<const btConvexShape*>(self.shape.get());
    const btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
    btVector3 low, high, endLow, endHigh;
    shape->getAabb(start, low, high);
    shape->getAabb(end, endLow, endHigh);
    low.setMin(endLow);
    high.setMax(endHigh);

    // Statics through Bullet's casts, one object at a time.
    SweepResult result;
    result.motion = to - from;
    result.out = &hit;
    GatherStatics(low, high);
    const bool vertical = result.motion.x() == 0 && result.motion.z() == 0;
    for (btCollisionObject* object : nearby) {
        const auto* p = static_cast<const ColliderProxy*>(object->getUserPointer());
        // A sideways sweep meets only the walls of a mesh, anything else meets the whole mesh.
        if (p->mesh && (object == &p->walls) != wallsOnly) continue;
        if (p->mesh && vertical) {
            TriangleContact contact;
            if (SweepCapAgainstMesh(self, from, result.motion, *object, *p->mesh->shape, contact) &&
                contact.fraction < result.m_closestHitFraction) {
                result.m_closestHitFraction = contact.fraction;
                hit = {contact.fraction, contact.normal, contact.point, object, const_cast<ColliderProxy*>(p)};
            }
            continue;
        }
        btCollisionWorld::objectQuerySingle(shape, start, end, object, object->getCollisionShape(),
                                            object->getWorldTransform(), result, 0);
    }
    // Other controllers in closed form, from the grid.
    const UprightCapsule moving{from, self.radius, self.halfSegment};
    grid.ForEachNear(low, high, [&](ColliderProxy& other) {
        if (&other == &self) return;
        const btVector3& at = other.object.getWorldTransform().getOrigin();
        const float reach = other.radius;
        if (at.x() + reach < low.x() || at.x() - reach > high.x() || at.z() + reach < low.z() || at.z() - reach > high.z()) {
            return;
        }
        const UprightCapsule capsule{at, other.radius, other.halfSegment};
        float fraction;
        btVector3 normal;
        if (SweepUpright(moving, result.motion, capsule, fraction, normal) && fraction < result.m_closestHitFraction) {
            result.m_closestHitFraction = fraction;
            hit = {fraction, normal, from + result.motion * fraction - normal * self.radius, &other.object, &other};
        }
    });
    return result.m_closestHitFraction < 1;
}

void BulletWorld::MoveController(CharacterController& controller, Vector3 motion)
{
    SyncFresh();
    ColliderProxy* proxy = controller.proxy;
    if (!proxy || !proxy->inWorld) {
        MoveDetached(controller, motion);
        return;
    }
    ColliderProxy& self = *proxy;
    SyncController(self);   // game code may have moved, grown or shrunk it since
    btVector3 centre = self.object.getWorldTransform().getOrigin();
    const bool wasGrounded = controller.grounded;
    int flags = 0;

    const btVector3 sideways(motion.x, 0, motion.z);
    float rise = 0;
    if (sideways.length2() > MinMoveMeters * MinMoveMeters) {
        if (wasGrounded) rise = std::max(controller.stepOffset, 0.0f);
        centre.setY(centre.y() + rise);
        centre = SlideController(controller, self, centre, sideways, flags, true);
    }
    if (motion.y > MinMoveMeters) centre = SlideController(controller, self, centre, btVector3(0, motion.y, 0), flags, false);

    const float drop = rise + std::max(-motion.y, 0.0f);
    const float snap = wasGrounded && motion.y <= 0 ? std::max(controller.stepOffset, 0.0f) : 0.0f;
    controller.grounded = SettleController(controller, self, centre, drop, snap, wasGrounded, flags);

    PlaceController(self, centre);
    controller.transform().SetPosition(FromBullet(centre) - self.offset);
    self.pose.position = controller.transform().Position();
    controller.lastFlags = static_cast<CollisionFlags>(flags);
}

btVector3 BulletWorld::SlideController(const CharacterController& controller, const ColliderProxy& self,
                                       btVector3 centre, const btVector3& motion, int& flags, bool sideways) const
{
    const float walkable = std::cos(controller.slopeLimit * Deg2Rad);
    const bool wallsOnly = sideways && controller.slopeLimit >= MeshWallDegrees;
    btVector3 remaining = motion;
    btVector3 previousNormal(0, 0, 0);
    bool pushed = false;
    for (int slide = 0; slide < MaxSlides && remaining.length2() > MinMoveMeters * MinMoveMeters; ++slide) {
        QueryHit hit;
        if (!SweepController(self, centre, centre + remaining, wallsOnly, hit)) {
            centre += remaining;
            break;
        }
        const float length = remaining.length();
        const btVector3 direction = remaining / length;
        if (hit.fraction <= 0 && !pushed && hit.proxy && hit.proxy->kind == ProxyKind::Controller) {
            pushed = true;
            if (PushApart(self, *hit.proxy, centre, direction, wallsOnly)) continue;
        }
        const float travelled = std::max(hit.fraction * length - SkinMeters, 0.0f);
        centre += direction * travelled;
        btVector3 normal = hit.normal;
        flags |= FlagForNormal(normal);
        if (sideways && normal.y() >= walkable && !IsWalkableFace(hit, direction, wallsOnly, walkable)) {
            normal.setY(0);   // the rim met the top edge of a step too high: a wall, not a slope
        }
        if (sideways && normal.y() < walkable) {
            // Too steep to walk: a wall, whose slope must not lift or sink a sideways move.
            normal.setY(0);
            if (normal.length2() < 1e-8f) break;
            normal.normalize();
        }
        btVector3 rest = direction * (length - travelled);
        rest -= normal * rest.dot(normal);
        if (previousNormal.length2() > 0 && rest.dot(previousNormal) < 0) {
            // Wedged between two surfaces: only their crease is left to follow.
            btVector3 crease = previousNormal.cross(normal);
            if (crease.length2() < 1e-8f) break;
            crease.normalize();
            rest = crease * rest.dot(crease);
        }
        if (rest.dot(motion) <= 0) break;   // never slide back against the wish
        previousNormal = normal;
        remaining = rest;
    }
    return centre;
}

// A sphere meeting an edge gets the normal from the edge to its centre, which is walkable for the
// top edge of a step that rises up to r (1 - cos slopeLimit) above the bottom of the raised capsule:
// sliding on it would climb steps higher than stepOffset. What counts is the face under the contact.
bool BulletWorld::IsWalkableFace(const QueryHit& hit, const btVector3& direction, bool wallsOnly,
                                 float walkable) const
{
    if (!hit.proxy || hit.proxy->kind == ProxyKind::Controller) return true;   // standing on a head
    if (wallsOnly && hit.object == &hit.proxy->walls) return false;           // steep by construction
    // A short level ray into the contact, just below it, finds the face there.
    const btVector3 flat = btVector3(direction.x(), 0, direction.z()).normalized();
    const btVector3 below = hit.point - btVector3(0, 2 * SkinMeters, 0);
    QueryHit face;
    if (!RayAgainstSolids(nullptr, below - flat * 0.1f, below + flat * 0.1f, true, face)) return true;
    return face.normal.y() >= walkable;
}

bool BulletWorld::PushApart(const ColliderProxy& self, const ColliderProxy& other, btVector3& centre,
                            const btVector3& direction, bool wallsOnly) const
{
    const btVector3 otherCentre = other.object.getWorldTransform().getOrigin();
    btVector3 apart(centre.x() - otherCentre.x(), 0, centre.z() - otherCentre.z());
    const float distance = apart.length();
    const float overlap = self.radius + other.radius + SkinMeters - distance;
    if (overlap <= 0) return false;
    if (distance > 1e-4f) {
        apart /= distance;
    } else {
        // On the same spot: step out ahead, so that a crowd spawned on one point spreads along its way.
        apart = btVector3(direction.x(), 0, direction.z());
        apart = apart.length2() > 1e-8f ? apart.normalized() : btVector3(1, 0, 0);
    }
    const btVector3 target = centre + apart * overlap;
    QueryHit hit;
    if (SweepController(self, centre, target, wallsOnly, hit)) {
        centre += apart * std::max(hit.fraction * overlap - SkinMeters, 0.0f);
    } else {
        centre = target;
    }
    return true;
}

bool BulletWorld::SettleController(const CharacterController& controller, const ColliderProxy& self,
                                   btVector3& centre, float drop, float snap, bool wasGrounded, int& flags) const
{
    const float reach = drop + snap;
    if (reach <= 0) return false;
    const float walkable = std::cos(controller.slopeLimit * Deg2Rad);
    const float bottom = centre.y() - self.halfSegment;   // centre of the lower cap

    if (wasGrounded) {
        // From the top of the capsule: sideways moves meet no walkable triangles, so the ground under
        // the axis may have risen past the bottom of the capsule; walking up a slope lifts it here.
        QueryHit ground;
        const btVector3 top = centre + btVector3(0, self.halfSegment + self.radius - SkinMeters, 0);
        const btVector3 below = centre - btVector3(0, self.halfSegment + self.radius + reach + 2 * SkinMeters, 0);
        if (RayAgainstSolids(&self, top, below, false, ground) && ground.normal.y() >= walkable) {
            const float rest = ground.point.y() + self.radius + SkinMeters;
            if (rest >= bottom - reach) {
                centre.setY(centre.y() + rest - bottom);
                flags |= BelowBit;
                return true;
            }
        }
    }

    QueryHit hit;
    const btVector3 target = centre - btVector3(0, reach, 0);
    if (!SweepController(self, centre, target, false, hit)) {
        centre.setY(centre.y() - drop);
        return false;
    }
    const float travelled = std::max(hit.fraction * reach - SkinMeters, 0.0f);
    flags |= FlagForNormal(hit.normal);
    if (hit.normal.y() >= walkable) {
        centre.setY(centre.y() - travelled);
        return true;
    }
    // Steep ground or an edge under the rim: no footing there; what is left of the fall slides
    // along it, off the edge or down the slope.
    const float fallen = std::min(travelled, drop);
    centre.setY(centre.y() - fallen);
    if (drop - fallen > MinMoveMeters) {
        centre = SlideController(controller, self, centre, btVector3(0, -(drop - fallen), 0), flags, false);
    }
    return false;
}

void BulletWorld::MoveDetached(CharacterController& controller, Vector3 motion)
{
    Transform& transform = controller.transform();
    Vector3 position = transform.Position() + Vector3(motion.x, 0, motion.z);
    controller.lastFlags = CollisionFlags::None;
    if (motion.y < 0) {
        // Only the ground stops it, and it stops the object's own position: a unit's feet. Its capsule
        // is no guide here, as a dead unit shrinks it to nothing.
        const float lift = std::max(controller.stepOffset, 0.0f);
        QueryHit ground;
        if (RayAgainstSolids(nullptr, ToBullet(position + Vector3(0, lift, 0)), ToBullet(position + Vector3(0, motion.y, 0)),
                             true, ground)) {
            position.y = ground.point.y();
            controller.grounded = true;
            controller.lastFlags = CollisionFlags::Below;
        } else {
            position.y += motion.y;
            controller.grounded = false;
        }
    } else if (motion.y > 0) {
        position.y += motion.y;
        controller.grounded = false;
    }
    transform.SetPosition(position);
}

} // namespace detail
} // namespace gw
