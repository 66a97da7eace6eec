/*
 * Checks SolveMove and SolveDetachedMove in a world whose contacts have closed-form answers, so
 * the expected positions can be worked out by hand. HandMadeWorld answers the solver's Sweep and
 * Ray queries from its lists of planes and posts. Each test hands it to the solver with a start, a
 * motion and a was-grounded flag, then checks the centre and grounding that come back, and in the
 * table of sliding moves the collision flags too. The queries are const and keep no state between
 * calls; only the slope test chains moves, starting each from the last result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/CollideAndSlide.h"

namespace gw::detail {
namespace {

// A hand-made world for the solver: infinite planes (the open side is where every plane's normal
// points) and other controllers as vertical posts. The capsule is upright, so its distance to a
// plane is the centre's minus the radius and, as the plane tilts, the half segment.
struct Plane {
    Vector3 point, normal;   // unit normal, towards the open side
};
// Contact ignores height, so a post acts as endlessly tall; the y of `centre` only ends up in the
// reported hit.
struct Post {
    Vector3 centre;
    float radius = 0.5f;
};

class HandMadeWorld final : public ControllerQueries {
public:
    HandMadeWorld(std::vector<Plane> planes, std::vector<Post> posts, const SlideCapsule& capsule)
        : planes(std::move(planes)), posts(std::move(posts)), capsule(capsule)
    {
    }

    bool Sweep(Vector3 from, Vector3 to, bool, SlideHit& hit) const override
    {
        const Vector3 motion = to - from;
        // Holds the nearest touch so far. A later candidate must be strictly nearer, so on a tie
        // the earlier one stays, and a touch exactly at the end of the motion is no hit.
        hit.fraction = 1;
        for (const Plane& plane : planes) {
            const float closing = Vector3::Dot(motion, plane.normal);
            if (closing >= 0) continue;   // leaves or grazes it
            const float reach = capsule.radius + capsule.halfSegment * std::fabs(plane.normal.y);
            const float gap = Vector3::Dot(from - plane.point, plane.normal) - reach;
            // Head on at the wall x = 2 from x = 0 with motion 3: reach 0.5, gap 1.5, closing -3,
            // so fraction 0.5 and the centre at 1.5. A capsule already past touching has a
            // negative gap, which the clamp turns into a hit at 0.
            const float fraction = std::max(gap / -closing, 0.0f);
            if (fraction >= hit.fraction) continue;
            // Clears whatever the caller's hit held before, so a plane can't be reported with the
            // surface or other-controller fields of a post.
            hit = SlideHit{};
            hit.fraction = fraction;
            hit.normal = plane.normal;
            hit.point = from + motion * fraction - plane.normal * reach;
        }
        for (const Post& post : posts) {
            // First touch of two circles in the ground plane.
            const Vector3 d(from.x - post.centre.x, 0, from.z - post.centre.z), m(motion.x, 0, motion.z);
            const float touch = capsule.radius + post.radius;
            const float a = m.SqrMagnitude(), b = Vector3::Dot(d, m), c = d.SqrMagnitude() - touch * touch;
            // Moving apart, or purely vertical motion, never meets a post. It also keeps a = 0 out
            // of the division below, and lets overlapping controllers separate.
            if (b >= 0 || a == 0) continue;
            // Smaller root of a t² + 2 b t + c = 0, the moment the centres are `touch` apart. With
            // d.x = -3, m.x = 4 and touch 1: a = 16, b = -12, c = 8, so t = (12 - 4) / 16 = 0.5,
            // at x = -1. Circles that already overlap (c <= 0) hit at once. The clamp keeps the
            // root real until the next line drops paths that pass by.
            const float fraction = c <= 0 ? 0 : (-b - std::sqrt(std::max(b * b - a * c, 0.0f))) / a;
            if (b * b - a * c < 0 || fraction >= hit.fraction) continue;
            const Vector3 at = d + m * fraction;
            hit.fraction = fraction;
            hit.normal = at.SqrMagnitude() > 0 ? at.Normalized() : Vector3(1, 0, 0);
            hit.point = post.centre + hit.normal * post.radius;
            hit.surface = SlideHit::Surface::Controller;
            hit.otherCentre = post.centre;
            hit.otherRadius = post.radius;
        }
        return hit.fraction < 1;
    }

    bool Ray(Vector3 from, Vector3 to, bool, SlideHit& hit) const override
    {
        hit.fraction = 1;
        for (const Plane& plane : planes) {
            const float start = Vector3::Dot(from - plane.point, plane.normal);
            const float end = Vector3::Dot(to - plane.point, plane.normal);
            // One-sided: only a ray going from the open side to behind the plane hits, so one
            // starting behind it or ending exactly on it misses. Posts are not seen by rays at
            // all.
            if (start < 0 || end >= 0) continue;
            // From 2 above the plane to 3 below it: 2 / (2 + 3) = 0.4 of the way.
            const float fraction = start / (start - end);
            if (fraction >= hit.fraction) continue;
            hit.fraction = fraction;
            hit.normal = plane.normal;
            hit.point = Vector3::Lerp(from, to, fraction);
        }
        return hit.fraction < 1;
    }

private:
    std::vector<Plane> planes;
    std::vector<Post> posts;
    // Sweep isn't told the shape, so this must be the same capsule the solver is given, or the
    // gaps won't match its moves.
    SlideCapsule capsule;
};

// A 2 m capsule: radius 0.5, caps 0.5 above and below its centre, so it stands at y = 1 + skin.
constexpr SlideCapsule Capsule{0.5f, 0.5f, 45, 0.3f};
constexpr float Standing = 1 + SkinMeters;
const Plane Floor{{0, 0, 0}, {0, 1, 0}};

// The normal must have unit length, since Sweep reads dot products with it as metres.
Plane Wall(Vector3 point, Vector3 normal) { return {point, normal.Normalized()}; }
// Ground rising towards +x from x = `foot`, at `degrees`.
Plane Slope(float foot, float degrees)
{
    const float a = degrees * Deg2Rad;
    return {{foot, 0, 0}, {-std::sin(a), std::cos(a), 0}};
}

TEST(CollideAndSlide, MovesSlideAlongWhatTheyHitAndKeepTheRest)
{
    struct Case {
        const char* name;
        std::vector<Plane> planes;
        std::vector<Post> posts;
        Vector3 start, motion;
        bool wasGrounded;
        Vector3 end;          // expected centre
        float tolerance;      // on each axis of `end`
        bool grounded;
        CollisionFlags flags;
    };
    // The skin is held back along the path, not square to the wall: at 45 degrees 1.5 - 0.01 cos
    // 45° = 1.4929, head on 1.49. The steep slope is met with the centre raised by 0.3 to 1.31, at
    // x = 1.89, less the skin 1.88. The overlapping post at 0.2 pushes the centre to 0.2 - (0.5 +
    // 0.5) - 0.01 = -0.81, and the move towards it then gains nothing.
    const Case cases[] = {
        {"open floor: the whole move, back on the ground after the step's rise", {Floor}, {},
         {0, Standing, 0}, {1, 0, 0.5f}, true, {1, Standing, 0.5f}, 1e-5f, true, CollisionFlags::Below},
        {"wall head on: stops a skin short of it", {Floor, Wall({2, 0, 0}, {-1, 0, 0})}, {},
         {0, Standing, 0}, {3, 0, 0}, true, {1.49f, Standing, 0}, 1e-4f, true,
         CollisionFlags::Sides | CollisionFlags::Below},
        {"wall at 45 degrees: the part along it is kept whole", {Floor, Wall({2, 0, 0}, {-1, 0, 0})}, {},
         {0, Standing, 0}, {3, 0, 3}, true, {1.4929f, Standing, 3}, 1e-4f, true,
         CollisionFlags::Sides | CollisionFlags::Below},
        {"corner: stops against both walls, through neither",
         {Floor, Wall({2, 0, 0}, {-1, 0, 0}), Wall({0, 0, 2}, {0, 0, -1})}, {},
         {0, Standing, 0}, {3, 0, 3}, true, {1.4929f, Standing, 1.4929f}, 1e-3f, true,
         CollisionFlags::Sides | CollisionFlags::Below},
        {"wall seen while in the air: the fall goes on beside it", {Wall({2, 0, 0}, {-1, 0, 0})}, {},
         {0, 5, 0}, {3, -1, 0}, false, {1.49f, 4, 0}, 1e-4f, false, CollisionFlags::Sides},
        {"falling: lands on the floor, not through it", {Floor}, {},
         {0, 3, 0}, {0, -5, 0}, false, {0, Standing, 0}, 1e-4f, true, CollisionFlags::Below},
        {"ground gone: not grounded, the step's rise taken back", {}, {},
         {0, 3, 0}, {1, 0, 0}, true, {1, 3, 0}, 1e-5f, false, CollisionFlags::None},
        {"steep slope ahead: a wall, not climbed", {Floor, Slope(2, 60)}, {},
         {0, Standing, 0}, {3, 0, 0}, true, {1.88f, Standing, 0}, 1e-3f, true,
         CollisionFlags::Sides | CollisionFlags::Below},
        {"started inside another controller: pushed out of it, then stopped by it", {Floor},
         {{{0.2f, Standing, 0}}}, {0, Standing, 0}, {1, 0, 0}, true, {-0.81f, Standing, 0}, 1e-4f, true,
         CollisionFlags::Sides | CollisionFlags::Below},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HandMadeWorld world(c.planes, c.posts, Capsule);
        const ControllerMove move = SolveMove(world, Capsule, c.start, c.motion, c.wasGrounded);
        EXPECT_NEAR(move.centre.x, c.end.x, c.tolerance);
        EXPECT_NEAR(move.centre.y, c.end.y, c.tolerance);
        EXPECT_NEAR(move.centre.z, c.end.z, c.tolerance);
        EXPECT_EQ(move.grounded, c.grounded);
        // Compares the whole set, so an extra flag fails as surely as a missing one.
        EXPECT_EQ(static_cast<int>(move.flags), static_cast<int>(c.flags));
    }
}

TEST(CollideAndSlide, GroundedFeetStandOnTheSlopeUnderTheAxis)
{
    // Walking up a 20 degree slope: each move ends with the lower cap's centre a radius and a skin
    // above the ground under the axis, never floating by the slope's r (1 / cos - 1).
    const Plane slope = Slope(-10, 20);
    const HandMadeWorld world({slope}, {}, Capsule);
    Vector3 centre(0, 10 * std::tan(20 * Deg2Rad) + Standing, 0);
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(step);
        const ControllerMove move = SolveMove(world, Capsule, centre, {0.25f, 0, 0}, true);
        ASSERT_TRUE(move.grounded);
        EXPECT_GT(move.centre.x, centre.x + 0.2f);   // uphill costs a little, never the move
        // A capsule merely touching this slope would ride 0.5 (1 / cos 20° - 1), about 0.032,
        // higher, far outside the tolerance.
        EXPECT_NEAR(move.centre.y, (move.centre.x + 10) * std::tan(20 * Deg2Rad) + Standing, 1e-4f);
        // Carrying the result on lets any drift in height add up over the eight moves.
        centre = move.centre;
    }
}

TEST(CollideAndSlide, ADetachedMoveStopsItsFeetOnTheGroundOnly)
{
    struct Case {
        const char* name;
        Vector3 motion;
        bool wasGrounded;
        Vector3 end;
        bool grounded;
    };
    // The given point itself lands at y = 0, with no radius or skin added, and keeps its full
    // sideways motion. The level move stays grounded though the floor is 2 below.
    const Case cases[] = {
        {"falling onto the floor", {1, -5, 0}, false, {1, 0, 0}, true},
        {"level move keeps its grounding", {1, 0, 0}, true, {1, 2, 0}, true},
        {"rising leaves the ground", {0, 1, 0}, true, {0, 3, 0}, false},
    };
    const HandMadeWorld world({Floor}, {}, Capsule);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ControllerMove move = SolveDetachedMove(world, {0, 2, 0}, c.motion, 0.3f, c.wasGrounded);
        EXPECT_NEAR(move.centre.x, c.end.x, 1e-5f);
        EXPECT_NEAR(move.centre.y, c.end.y, 1e-5f);
        EXPECT_NEAR(move.centre.z, c.end.z, 1e-5f);
        EXPECT_EQ(move.grounded, c.grounded);
    }
}

} // namespace
} // namespace gw::detail
