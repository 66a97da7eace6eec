// The Bullet side of character controller moves: the capsule sweeps and rays the collide-and-slide
// (CollideAndSlide.h) asks for, and the proxy a move is applied to.
//
// Controllers never end a move inside each other: each meets the others where they stand, in closed
// form (UprightCapsule.h). Rigid bodies are not obstacles (see CharacterController.h).

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/bullet/MeshCast.h"
#include "platform/physics/bullet/SphereTriangleSweep.h"
#include "platform/physics/bullet/UprightCapsule.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CollideAndSlide.h"

namespace gw::detail {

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
                         const btCollisionObject& object, const MeshShape& mesh, TriangleContact& contact)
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
    mesh.cells->ProcessTriangles(sweep, low - reach, high + reach);
    if (!sweep.found) return false;
    contact = {sweep.best.fraction, pose.getBasis() * sweep.best.normal, pose * sweep.best.point};
    return true;
}

} // namespace

bool BulletWorld::SweepController(const ColliderProxy& self, const btVector3& from, const btVector3& to,
                                  bool wallsOnly, QueryHit& hit) const
{
    const auto* shape = static_cast<const btCapsuleShape*>(self.shape.get());
    // The identity basis as Bullet makes it from the identity rotation, bit for bit, without working
    // a matrix out of a quaternion twice per sweep.
    const btTransform start(btMatrix3x3::getIdentity(), from), end(btMatrix3x3::getIdentity(), to);
    // The box Bullet's getAabb gives an upright capsule at both ends, without its virtual call and
    // its rotation of the extents, which an unrotated pose leaves as they are.
    const btScalar radius = shape->getRadius();
    const btVector3 extent(radius, radius + shape->getHalfHeight(), radius);
    btVector3 low = from - extent, high = from + extent;
    low.setMin(to - extent);
    high.setMax(to + extent);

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
            if (SweepCapAgainstMesh(self, from, result.motion, *object, *p->mesh, contact) &&
                contact.fraction < result.m_closestHitFraction) {
                result.m_closestHitFraction = contact.fraction;
                hit = {contact.fraction, contact.normal, contact.point, object, const_cast<ColliderProxy*>(p)};
            }
            continue;
        }
        if (p->mesh) {
            // Bullet's cast, with the mesh's cells for its walk of the tree, and without the
            // triangles plainly clear of the capsule's way: most moves are nowhere near a wall.
            const TriangleCells& cells = object == &p->walls ? *p->mesh->wallCells : *p->mesh->cells;
            if (CapsuleWayClearOfMesh(low, high, *object, cells)) continue;
            CastAgainstMesh(*shape, start, end, *object, cells, result);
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

// What the solver asks, answered for one controller: its own capsule is never hit.
class BulletWorld::ControllerView final : public ControllerQueries {
public:
    ControllerView(const BulletWorld& world, const ColliderProxy* self) : world(world), self(self) {}

    bool Sweep(Vector3 from, Vector3 to, bool wallsOnly, SlideHit& hit) const override
    {
        QueryHit found;
        if (!world.SweepController(*self, ToBullet(from), ToBullet(to), wallsOnly, found)) return false;
        hit = ToSlideHit(found);
        return true;
    }

    bool Ray(Vector3 from, Vector3 to, bool staticsOnly, SlideHit& hit) const override
    {
        QueryHit found;
        if (!world.RayAgainstSolids(self, ToBullet(from), ToBullet(to), staticsOnly, found)) return false;
        hit = ToSlideHit(found);
        return true;
    }

private:
    static SlideHit ToSlideHit(const QueryHit& found)
    {
        SlideHit hit;
        hit.fraction = found.fraction;
        hit.normal = FromBullet(found.normal);
        hit.point = FromBullet(found.point);
        if (found.proxy && found.proxy->kind == ProxyKind::Controller) {
            hit.surface = SlideHit::Surface::Controller;
            hit.otherCentre = FromBullet(found.proxy->object.getWorldTransform().getOrigin());
            hit.otherRadius = found.proxy->radius;
        } else if (found.proxy && found.object == &found.proxy->walls) {
            hit.surface = SlideHit::Surface::Walls;
        }
        return hit;
    }

    const BulletWorld& world;
    const ColliderProxy* self;   // null for a controller out of the world, which only casts rays
};

void BulletWorld::MoveController(CharacterController& controller, Vector3 motion)
{
    SyncFresh();
    ColliderProxy* proxy = controller.proxy;
    // The move's searches of the statics share one (MoveStatics.h), which the controller keeps for its
    // next moves; nothing changes the statics meanwhile.
    struct Searches {
        MoveStatics& statics;
        Searches(MoveStatics& s, MoveStatics::Kept* kept) : statics(s) { statics.Begin(kept); }
        ~Searches() { statics.End(); }
    } searches(moveStatics, proxy ? &proxy->statics : nullptr);
    Transform& transform = controller.transform();
    if (!proxy || !proxy->inWorld) {
        const ControllerMove move = SolveDetachedMove(ControllerView(*this, proxy), transform.Position(), motion,
                                                      controller.stepOffset, controller.grounded);
        controller.grounded = move.grounded;
        controller.lastFlags = move.flags;
        transform.SetPosition(move.centre);
        return;
    }
    ColliderProxy& self = *proxy;
    SyncController(self);   // game code may have moved, grown or shrunk it since
    const SlideCapsule capsule{self.radius, self.halfSegment, controller.slopeLimit, controller.stepOffset};
    const ControllerMove move = SolveMove(ControllerView(*this, &self), capsule,
                                          FromBullet(self.object.getWorldTransform().getOrigin()), motion,
                                          controller.grounded);
    controller.grounded = move.grounded;
    PlaceController(self, ToBullet(move.centre));
    transform.SetPosition(move.centre - self.offset);
    self.pose.position = transform.Position();
    controller.lastFlags = move.flags;
}

} // namespace gw::detail
