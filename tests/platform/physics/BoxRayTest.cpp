// Ground probes meet the boxes a stage stands on in closed form. Checked against the same slab test
// in double precision on the box the float pose describes, on probes like a controller's (straight
// down from the top of its capsule, level into a contact) and on rays at any angle, against slabs,
// walls and crates turned any way, near the origin and on a stage kilometres out. Bullet's cast of a
// point at the box, which the probes used before, is measured against the same reference and
// reported: it lands centimetres off the face (decimetres and more for slanting rays far out), tilts
// the normal by tens of degrees and misses some plain hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>

#include <btBulletCollisionCommon.h>

#include "platform/physics/bullet/BoxRay.h"

namespace gw::detail {
namespace {

struct Reference {
    bool hit = false;
    double fraction = 0;
    std::array<double, 3> normal{};
    bool ambiguous = false;   // grazing an edge, or starting or ending on a face: either answer is right
};

// The slab test in double on the box whose pose and half sizes are the floats given.
Reference SlabTest(const btVector3& from, const btVector3& to, const btTransform& pose, const btVector3& half,
                   double toleranceMeters)
{
    const btMatrix3x3& b = pose.getBasis();
    double start[3], way[3];
    for (int axis = 0; axis < 3; ++axis) {
        start[axis] = way[axis] = 0;
        for (int k = 0; k < 3; ++k) {
            start[axis] += double(b[k][axis]) * (double(from[k]) - double(pose.getOrigin()[k]));
            way[axis] += double(b[k][axis]) * (double(to[k]) - double(from[k]));
        }
    }
    const double length = std::sqrt(way[0] * way[0] + way[1] * way[1] + way[2] * way[2]);
    const double slack = toleranceMeters / length;
    double enter = -1e30, runnerUp = -1e30, exit = 1e30;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const double h = half[axis];
        if (way[axis] == 0) {
            if (start[axis] < -h || start[axis] > h) return {};
            if (std::fabs(std::fabs(start[axis]) - h) < toleranceMeters) return {false, 0, {}, true};
            continue;
        }
        double near = (-h - start[axis]) / way[axis], far = (h - start[axis]) / way[axis];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            runnerUp = enter;
            enter = near;
            enterAxis = axis;
        } else {
            runnerUp = std::max(runnerUp, near);
        }
        exit = std::min(exit, far);
    }
    Reference r;
    r.hit = enterAxis >= 0 && enter <= exit && enter >= 0 && enter <= 1;
    r.ambiguous = std::fabs(enter - exit) < slack || std::fabs(enter) < slack || std::fabs(enter - 1) < slack;
    if (!r.hit) return r;
    r.fraction = enter;
    r.ambiguous = r.ambiguous || enter - runnerUp < slack;   // at an edge the face entered is a toss-up
    for (int k = 0; k < 3; ++k) r.normal[k] = double(b[k][enterAxis]) * (way[enterAxis] > 0 ? -1 : 1);
    return r;
}

struct Scene {
    btTransform pose;
    btVector3 half;
    btVector3 from, to;
};

enum class Probe { Down, Level, Any };

// A stage's boxes: thin slabs to stand on, walls, crates, turned about the vertical or any way, and
// a probe of the given kind near or into it.
Scene SomeScene(std::mt19937& random, const btVector3& stage, Probe probe)
{
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    Scene s;
    switch (random() % 3) {
    case 0: s.half = btVector3(uniform(2, 30), uniform(0.1f, 1), uniform(2, 30)); break;
    case 1: s.half = btVector3(uniform(0.2f, 1), uniform(1, 5), uniform(2, 20)); break;
    default: s.half = btVector3(uniform(0.2f, 2), uniform(0.2f, 2), uniform(0.2f, 2)); break;
    }
    const btVector3 at = stage + btVector3(uniform(-50, 50), uniform(-3, 3), uniform(-50, 50));
    btQuaternion turn(btVector3(0, 1, 0), uniform(0, 6.3f));
    if (random() % 3 == 0) turn = btQuaternion(btVector3(uniform(-1, 1), uniform(0.1f, 1), uniform(-1, 1)).normalized(), uniform(0, 6.3f));
    if (random() % 4 == 0) turn = btQuaternion::getIdentity();
    s.pose = btTransform(turn, at);
    // Somewhere over, beside or inside the box, a little past its edges now and then.
    const btVector3 local(uniform(-1.2f, 1.2f) * s.half.x(), uniform(-1.2f, 1.2f) * s.half.y(),
                          uniform(-1.2f, 1.2f) * s.half.z());
    const btVector3 near = s.pose * local;
    switch (probe) {
    case Probe::Down: {
        const float top = at.y() + s.half.length();
        s.from = btVector3(near.x(), top - uniform(-2, 2 * s.half.length()), near.z());
        s.to = s.from - btVector3(0, uniform(0.5f, 3), 0);
        break;
    }
    case Probe::Level: {
        const float heading = uniform(0, 6.3f);
        const btVector3 flat(std::cos(heading), 0, std::sin(heading));
        s.from = near - flat * uniform(0.05f, 1.5f);
        s.to = s.from + flat * uniform(0.1f, 3);
        break;
    }
    case Probe::Any: {
        const btVector3 way(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
        s.from = near - way * uniform(0, 4);
        s.to = s.from + way * uniform(0.1f, 8);
        break;
    }
    }
    return s;
}

// Bullet's ray against a convex shape: a point cast at it.
bool BulletRay(const Scene& s, btBoxShape& shape, float& fraction, btVector3& normal)
{
    btCollisionObject object;
    object.setCollisionShape(&shape);
    object.setWorldTransform(s.pose);
    btCollisionWorld::ClosestRayResultCallback ray(s.from, s.to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), s.from),
                                    btTransform(btQuaternion::getIdentity(), s.to), &object, &shape, s.pose, ray);
    if (!ray.hasHit()) return false;
    fraction = ray.m_closestHitFraction;
    normal = ray.m_hitNormalWorld.normalized();
    return true;
}

TEST(BoxRay, HitsTheFaceTheExactSlabTestHitsWhereBulletsCastIsCentimetresOff)
{
    constexpr double ToleranceMeters = 5e-4;   // float rounding of the pose at a few kilometres
    struct Case {
        const char* name;
        btVector3 stage;
        Probe probe;
    };
    const Case cases[] = {
        {"probes down, near the origin", {0, 0, 0}, Probe::Down},
        {"probes down, 3.5 km out", {3500, 40, -2800}, Probe::Down},
        {"level probes, near the origin", {0, 0, 0}, Probe::Level},
        {"level probes, 3.5 km out", {-3500, 12, 3500}, Probe::Level},
        {"any ray, near the origin", {0, 0, 0}, Probe::Any},
        {"any ray, 3.5 km out", {2500, -20, 3500}, Probe::Any},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(11);
        int hits = 0, misses = 0, bulletDisagrees = 0;
        double bulletWorstMeters = 0, bulletWorstDegrees = 0;
        for (int i = 0; i < 4000; ++i) {
            const Scene s = SomeScene(random, c.stage, c.probe);
            const Reference expected = SlabTest(s.from, s.to, s.pose, s.half, ToleranceMeters);
            float fraction = -1;
            btVector3 normal(0, 0, 0);
            const bool hit = RayAgainstBox(s.from, s.to, s.pose, s.half, fraction, normal);
            const double length = double((s.to - s.from).length());
            const std::string where = "ray " + std::to_string(i);
            if (!expected.ambiguous) {
                ASSERT_EQ(hit, expected.hit) << where;
            }
            if (!hit || !expected.hit) {
                misses += hit ? 0 : 1;
                continue;
            }
            ++hits;
            EXPECT_NEAR(fraction * length, expected.fraction * length, ToleranceMeters) << where;
            EXPECT_NEAR(normal.length(), 1.0, 1e-6) << where;
            if (!expected.ambiguous) {
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(normal[k], expected.normal[k], 1e-6) << where << " axis " << k;
            }

            // Bullet's cast at the same box, with the margin the world builds boxes with.
            btBoxShape shape(s.half);
            shape.setMargin(std::min(0.04f, s.half[s.half.minAxis()] * 0.5f));
            float bulletFraction = -1;
            btVector3 bulletNormal;
            if (expected.ambiguous) continue;
            if (!BulletRay(s, shape, bulletFraction, bulletNormal)) {
                ++bulletDisagrees;
                continue;
            }
            bulletWorstMeters = std::max(bulletWorstMeters, std::fabs(bulletFraction - expected.fraction) * length);
            const double cosine = bulletNormal.x() * expected.normal[0] + bulletNormal.y() * expected.normal[1] +
                                  bulletNormal.z() * expected.normal[2];
            bulletWorstDegrees = std::max(bulletWorstDegrees, std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / std::numbers::pi);
        }
        EXPECT_GT(hits, 300) << "the rays meet the boxes";
        EXPECT_GT(misses, 300) << "and pass them by";
        // What the closed form mends, for the record: how far Bullet's answers stray from the exact
        // ones (centimetres for probes near the origin, more far out and for rays at a slant).
        RecordProperty(std::string("bullet_worst_cm ") + c.name, std::to_string(bulletWorstMeters * 100));
        RecordProperty(std::string("bullet_worst_degrees ") + c.name, std::to_string(bulletWorstDegrees));
        RecordProperty(std::string("bullet_misses_of_clear_hits ") + c.name, std::to_string(bulletDisagrees));
        std::printf("%s: Bullet's cast off by up to %.2f cm and %.1f degrees, %d clear hits missed\n", c.name,
                    bulletWorstMeters * 100, bulletWorstDegrees, bulletDisagrees);
    }
}

} // namespace
} // namespace gw::detail
