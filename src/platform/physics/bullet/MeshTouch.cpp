#include "platform/physics/bullet/MeshTouch.h"

#include <array>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "platform/physics/bullet/ConvexApart.h"
#include "platform/physics/bullet/TriangleCells.h"

namespace gw::detail {

namespace {

// Bullet's contact test reports each point to its callback as it is found and adds none to the
// pair's manifold; this result does the same, keeping only whether one touched.
struct FirstTouch final : btManifoldResult {
    using btManifoldResult::btManifoldResult;
    bool touched = false;
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override
    {
        if (!(depth > 0)) touched = true;
    }
};

// Each triangle goes through Bullet's own per-triangle step, which builds a fresh algorithm for it:
// what one triangle reports does not depend on the others, so skipping some changes nothing.
struct TouchTriangles final : btTriangleCallback {
    btConvexTriangleCallback* bullet = nullptr;
    const FirstTouch* result = nullptr;
    const btCollisionObject* convex = nullptr;
    btTransform meshPose;
    float margin = 0;
    void processTriangle(btVector3* triangle, int part, int index) override
    {
        if (result->touched) return;
        const btVector3 corners[3] = {meshPose * triangle[0], meshPose * triangle[1], meshPose * triangle[2]};
        if (SurelyApartFromTriangle(*convex, corners, margin)) return;
        bullet->processTriangle(triangle, part, index);
    }
};

// Whether a sphere surely cuts into a triangle's face: its centre lies over the triangle, farther
// inside each edge than the gap, and nearer the triangle's plane than its radius by more than the gap.
// Bullet's sphere-triangle test then takes the point under the centre and reports it cutting in; the
// gap dwarfs the rounding of its single-precision steps, 3.5 km from the origin as well.
bool SphereCutsFace(const btVector3& centre, double radius, const btVector3 (&corners)[3])
{
    const auto at = [](const btVector3& v) { return std::array<double, 3>{v.x(), v.y(), v.z()}; };
    const auto minus = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return std::array<double, 3>{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    };
    const auto cross = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return std::array<double, 3>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };
    const auto dot = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    const std::array<double, 3> v[3] = {at(corners[0]), at(corners[1]), at(corners[2])}, p = at(centre);
    const std::array<double, 3> normal = cross(minus(v[1], v[0]), minus(v[2], v[0]));
    const double area2 = dot(normal, normal);
    // Bullet passes over slivers; these are far from that.
    if (area2 < 1e-8) return false;
    const double gap = ApartGapMeters;
    const double length = std::sqrt(area2);
    if (std::fabs(dot(minus(p, v[0]), normal)) / length >= radius - gap) return false;
    int inside = 0, outside = 0;
    for (int i = 0; i < 3; ++i) {
        const std::array<double, 3> edge = minus(v[(i + 1) % 3], v[i]);
        const double across = dot(cross(edge, normal), minus(p, v[i])) / (length * std::sqrt(dot(edge, edge)));
        inside += across > gap ? 1 : 0;
        outside += across < -gap ? 1 : 0;
    }
    return inside == 3 || outside == 3;
}

struct CutsAnyFace final : btTriangleCallback {
    btVector3 centre;
    double radius = 0;
    btTransform meshPose;
    bool found = false;
    void processTriangle(btVector3* triangle, int, int) override
    {
        if (found) return;
        const btVector3 corners[3] = {meshPose * triangle[0], meshPose * triangle[1], meshPose * triangle[2]};
        found = SphereCutsFace(centre, radius, corners);
    }
};

// Whether a box or a capsule surely cuts into any triangle (see SurelyCutsTriangle).
struct CutsAnyTriangle final : btTriangleCallback {
    const btCollisionObject* convex = nullptr;
    btTransform meshPose;
    float margin = 0;
    bool found = false;
    void processTriangle(btVector3* triangle, int, int) override
    {
        if (found) return;
        const btVector3 corners[3] = {meshPose * triangle[0], meshPose * triangle[1], meshPose * triangle[2]};
        found = SurelyCutsTriangle(*convex, corners, margin);
    }
};

} // namespace

bool ConvexTouchesMesh(btCollisionWorld& world, const btCollisionObject& convex, const btCollisionObject& mesh,
                       const TriangleCells& cells)
{
    const btTransform& meshPose = mesh.getWorldTransform();
    const int type = convex.getCollisionShape()->getShapeType();
    const bool sphere = type == SPHERE_SHAPE_PROXYTYPE;
    CutsAnyFace cuts;
    if (sphere) {
        // A sphere resting on the ground cuts into the face under its centre: that face is looked at
        // first, among the few under a thin column through the centre, before Bullet's set-up. The
        // face cut is in Bullet's box too, as it meets the sphere.
        cuts.centre = convex.getWorldTransform().getOrigin();
        cuts.radius = static_cast<const btSphereShape*>(convex.getCollisionShape())->getRadius();
        cuts.meshPose = meshPose;
        const btVector3 local = meshPose.invXform(cuts.centre);
        const float thin = 0.01f, reach = static_cast<float>(cuts.radius);
        cells.ProcessTriangles(cuts, local - btVector3(thin, reach, thin), local + btVector3(thin, reach, thin));
        if (cuts.found) return true;
    } else if (type == BOX_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE) {
        // A box or a capsule that surely cuts into any triangle under its box touches, wherever in
        // the tree's order that triangle comes, as what one triangle reports does not hang on the
        // others. Bullet's box is its own box grown by the mesh's margin (see setTimeStepAndCounters);
        // a triangle cut into meets it.
        btVector3 low, high;
        convex.getCollisionShape()->getAabb(meshPose.inverse() * convex.getWorldTransform(), low, high);
        const float margin = mesh.getCollisionShape()->getMargin();
        const btVector3 grow(margin, margin, margin);
        CutsAnyTriangle cut;
        cut.convex = &convex;
        cut.meshPose = meshPose;
        cut.margin = margin;
        cells.ProcessTriangles(cut, low - grow, high + grow);
        if (cut.found) return true;
    }

    // The set-up of Bullet's convex-against-mesh algorithm as the contact test makes it.
    const btCollisionObjectWrapper convexWrap(nullptr, convex.getCollisionShape(), &convex, convex.getWorldTransform(),
                                              -1, -1);
    const btCollisionObjectWrapper meshWrap(nullptr, mesh.getCollisionShape(), &mesh, meshPose, -1, -1);
    btConvexTriangleCallback bullet(world.getDispatcher(), &convexWrap, &meshWrap, false);
    FirstTouch result(&convexWrap, &meshWrap);
    const float margin = mesh.getCollisionShape()->getMargin();
    result.setPersistentManifold(bullet.m_manifoldPtr);
    bullet.setTimeStepAndCounters(margin, world.getDispatchInfo(), &convexWrap, &meshWrap, &result);
    bullet.m_manifoldPtr->setBodies(&convex, &mesh);

    // Any other face it cuts into, found without Bullet's narrow phase.
    if (sphere) {
        cells.ProcessTriangles(cuts, bullet.getAabbMin(), bullet.getAabbMax());
        if (cuts.found) {
            bullet.clearWrapperData();
            return true;
        }
    }

    TouchTriangles touch;
    touch.bullet = &bullet;
    touch.result = &result;
    touch.convex = &convex;
    touch.meshPose = meshPose;
    touch.margin = margin;
    cells.ProcessTriangles(touch, bullet.getAabbMin(), bullet.getAabbMax());
    bullet.clearWrapperData();
    return result.touched;
}

} // namespace gw::detail
