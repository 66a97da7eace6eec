#include "platform/physics/CollideAndSlide.h"

#include <algorithm>
#include <cmath>

namespace gw::detail {

namespace {

Vector3 Over(Vector3 v, float s) { return v * (1.0f / s); }
Vector3 Unit(Vector3 v) { return Over(v, v.Magnitude()); }

// A sphere meeting an edge gets the normal from the edge to its centre, which is walkable for the
// top edge of a step that rises up to r (1 - cos slopeLimit) above the bottom of the raised capsule:
// sliding on it would climb steps higher than stepOffset. What counts is the face under the contact.
bool IsWalkableFace(const ControllerQueries& world, const SlideHit& hit, Vector3 direction, float walkable)
{
    if (hit.surface == SlideHit::Surface::Controller) return true;   // standing on a head
    if (hit.surface == SlideHit::Surface::Walls) return false;       // steep by construction
    // A short level ray into the contact, just below it, finds the face there.
    const Vector3 flat = Unit(Vector3(direction.x, 0, direction.z));
    const Vector3 below = hit.point - Vector3(0, 2 * SkinMeters, 0);
    SlideHit face;
    if (!world.Ray(below - flat * 0.1f, below + flat * 0.1f, true, face)) return true;
    return face.normal.y >= walkable;
}

// Steps out of another controller the capsule overlaps; false when it does not overlap it.
bool PushApart(const ControllerQueries& world, const SlideCapsule& capsule, const SlideHit& other, Vector3& centre,
               Vector3 direction, bool wallsOnly)
{
    Vector3 apart(centre.x - other.otherCentre.x, 0, centre.z - other.otherCentre.z);
    const float distance = apart.Magnitude();
    const float overlap = capsule.radius + other.otherRadius + SkinMeters - distance;
    if (overlap <= 0) return false;
    if (distance > 1e-4f) {
        apart = Over(apart, distance);
    } else {
        // On the same spot: step out ahead, so that a crowd spawned on one point spreads along its way.
        apart = Vector3(direction.x, 0, direction.z);
        apart = apart.SqrMagnitude() > 1e-8f ? Unit(apart) : Vector3(1, 0, 0);
    }
    const Vector3 target = centre + apart * overlap;
    SlideHit hit;
    if (world.Sweep(centre, target, wallsOnly, hit)) {
        centre += apart * std::max(hit.fraction * overlap - SkinMeters, 0.0f);
    } else {
        centre = target;
    }
    return true;
}

} // namespace

CollisionFlags FlagForNormal(Vector3 normal)
{
    if (normal.y > 0.7f) return CollisionFlags::Below;
    if (normal.y < -0.7f) return CollisionFlags::Above;
    return CollisionFlags::Sides;
}

ControllerMove SolveMove(const ControllerQueries& world, const SlideCapsule& capsule, Vector3 centre, Vector3 motion,
                         bool wasGrounded)
{
    ControllerMove move;
    const Vector3 sideways(motion.x, 0, motion.z);
    float rise = 0;
    if (sideways.SqrMagnitude() > MinMoveMeters * MinMoveMeters) {
        if (wasGrounded) rise = std::max(capsule.stepOffset, 0.0f);
        centre.y = centre.y + rise;
        centre = Slide(world, capsule, centre, sideways, move.flags, true);
    }
    if (motion.y > MinMoveMeters) centre = Slide(world, capsule, centre, Vector3(0, motion.y, 0), move.flags, false);

    const float drop = rise + std::max(-motion.y, 0.0f);
    const float snap = wasGrounded && motion.y <= 0 ? std::max(capsule.stepOffset, 0.0f) : 0.0f;
    move.grounded = Settle(world, capsule, centre, drop, snap, wasGrounded, move.flags);
    move.centre = centre;
    return move;
}

Vector3 Slide(const ControllerQueries& world, const SlideCapsule& capsule, Vector3 centre, Vector3 motion,
              CollisionFlags& flags, bool sideways)
{
    const float walkable = std::cos(capsule.slopeLimit * Deg2Rad);
    const bool wallsOnly = sideways && capsule.slopeLimit >= MeshWallDegrees;
    Vector3 remaining = motion;
    Vector3 previousNormal;
    bool pushed = false;
    for (int slide = 0; slide < MaxSlides && remaining.SqrMagnitude() > MinMoveMeters * MinMoveMeters; ++slide) {
        SlideHit hit;
        if (!world.Sweep(centre, centre + remaining, wallsOnly, hit)) {
            centre += remaining;
            break;
        }
        const float length = remaining.Magnitude();
        const Vector3 direction = Over(remaining, length);
        if (hit.fraction <= 0 && !pushed && hit.surface == SlideHit::Surface::Controller) {
            pushed = true;
            if (PushApart(world, capsule, hit, centre, direction, wallsOnly)) continue;
        }
        const float travelled = std::max(hit.fraction * length - SkinMeters, 0.0f);
        centre += direction * travelled;
        Vector3 normal = hit.normal;
        flags |= FlagForNormal(normal);
        if (sideways && normal.y >= walkable && !IsWalkableFace(world, hit, direction, walkable)) {
            normal.y = 0;   // the rim met the top edge of a step too high: a wall, not a slope
        }
        if (sideways && normal.y < walkable) {
            // Too steep to walk: a wall, whose slope must not lift or sink a sideways move.
            normal.y = 0;
            if (normal.SqrMagnitude() < 1e-8f) break;
            normal = Unit(normal);
        }
        Vector3 rest = direction * (length - travelled);
        rest -= normal * Vector3::Dot(rest, normal);
        if (previousNormal.SqrMagnitude() > 0 && Vector3::Dot(rest, previousNormal) < 0) {
            // Wedged between two surfaces: only their crease is left to follow.
            Vector3 crease = Vector3::Cross(previousNormal, normal);
            if (crease.SqrMagnitude() < 1e-8f) break;
            crease = Unit(crease);
            rest = crease * Vector3::Dot(rest, crease);
        }
        if (Vector3::Dot(rest, motion) <= 0) break;   // never slide back against the wish
        previousNormal = normal;
        remaining = rest;
    }
    return centre;
}

bool Settle(const ControllerQueries& world, const SlideCapsule& capsule, Vector3& centre, float drop, float snap,
            bool wasGrounded, CollisionFlags& flags)
{
    const float reach = drop + snap;
    if (reach <= 0) return false;
    const float walkable = std::cos(capsule.slopeLimit * Deg2Rad);
    const float bottom = centre.y - capsule.halfSegment;   // centre of the lower cap

    if (wasGrounded) {
        // From the top of the capsule: sideways moves meet no walkable triangles, so the ground under
        // the axis may have risen past the bottom of the capsule; walking up a slope lifts it here.
        SlideHit ground;
        const Vector3 top = centre + Vector3(0, capsule.halfSegment + capsule.radius - SkinMeters, 0);
        const Vector3 below = centre - Vector3(0, capsule.halfSegment + capsule.radius + reach + 2 * SkinMeters, 0);
        if (world.Ray(top, below, false, ground) && ground.normal.y >= walkable) {
            const float rest = ground.point.y + capsule.radius + SkinMeters;
            if (rest >= bottom - reach) {
                centre.y = centre.y + rest - bottom;
                flags |= CollisionFlags::Below;
                return true;
            }
        }
    }

    SlideHit hit;
    const Vector3 target = centre - Vector3(0, reach, 0);
    if (!world.Sweep(centre, target, false, hit)) {
        centre.y = centre.y - drop;
        return false;
    }
    const float travelled = std::max(hit.fraction * reach - SkinMeters, 0.0f);
    flags |= FlagForNormal(hit.normal);
    if (hit.normal.y >= walkable) {
        centre.y = centre.y - travelled;
        return true;
    }
    // Steep ground or an edge under the rim: no footing there; what is left of the fall slides
    // along it, off the edge or down the slope.
    const float fallen = std::min(travelled, drop);
    centre.y = centre.y - fallen;
    if (drop - fallen > MinMoveMeters) {
        centre = Slide(world, capsule, centre, Vector3(0, -(drop - fallen), 0), flags, false);
    }
    return false;
}

ControllerMove SolveDetachedMove(const ControllerQueries& world, Vector3 position, Vector3 motion, float stepOffset,
                                 bool wasGrounded)
{
    ControllerMove move;
    move.centre = position + Vector3(motion.x, 0, motion.z);
    move.grounded = wasGrounded;
    if (motion.y < 0) {
        // Only the ground stops it, and it stops the object's own position: a unit's feet. Its capsule
        // is no guide here, as a dead unit shrinks it to nothing.
        const float lift = std::max(stepOffset, 0.0f);
        SlideHit ground;
        if (world.Ray(move.centre + Vector3(0, lift, 0), move.centre + Vector3(0, motion.y, 0), true, ground)) {
            move.centre.y = ground.point.y;
            move.grounded = true;
            move.flags = CollisionFlags::Below;
        } else {
            move.centre.y += motion.y;
            move.grounded = false;
        }
    } else if (motion.y > 0) {
        move.centre.y += motion.y;
        move.grounded = false;
    }
    return move;
}

} // namespace gw::detail
