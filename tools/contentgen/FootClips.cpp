/*
 * Builds the animation clips of figures that fight on foot, and afterwards sets finished lying
 * poses on the ground. Each clip is a plan holding a function from time to pose; it keeps its own
 * copy of the unit, picks arm angles by fighting style and drives a BodyPoser. The pelvis is
 * placed first, then the limbs, torso and head, mostly through a shared stance or gait. Attacks
 * read their movement from key tables over a 0 to 1 time, while deaths and the bow shot blend
 * whole poses. MeleeClips and ArcherClips gather the plans; SettleOnGround works later, on an
 * animation already stored in a model.
 */
#include "contentgen/FootClips.h"

#include "contentgen/BodyPoser.h"
#include "contentgen/Keys.h"

#include <algorithm>
#include <cmath>

namespace gw::gen {

namespace {

// These double as array indices and as the values of `side` loops, so they must stay 0 and 1. The
// figure faces +z with its left at +x.
constexpr int L = 0, R = 1;
constexpr float Pi = 3.14159265f;

// Arm angles for one fighting style: the rest pair serves idling and moving, the guard pair the
// fighting clips, which start from it and mostly return to it.
struct Look {
    Arm restL, restR, guardL, guardR;
};

Look LookFor(FightStyle style)
{
    switch (style) {
    case FightStyle::SwordShield:
        return {{10, 14, 8, 70, 0}, {12, 10, 0, 25, 125}, {45, 8, 30, 75, 0}, {45, 18, 5, 75, 35}};
    case FightStyle::TwinBlades:
        return {{10, 12, 0, 25, 130}, {10, 12, 0, 25, 130}, {40, 14, 12, 80, 55}, {40, 14, 12, 80, 55}};
    case FightStyle::Axe:
        return {{6, 14, 0, 20, 160}, {10, 10, 0, 30, 110}, {40, 22, 10, 60, 30}, {60, 15, 0, 85, 15}};
    case FightStyle::Club:   // too long to hang from the hand: carried on the shoulder
        return {{5, 16, 0, 20, 160}, {25, 22, 0, 115, -30}, {35, 25, 10, 50, 40}, {35, 25, 0, 110, -35}};
    // These styles share the arms returned after the switch. They are named instead of caught by a
    // default, so a compiler that checks enum switches can point out a style added later.
    case FightStyle::Bow:
    case FightStyle::Staff:
    case FightStyle::Polearm:
        break;
    }
    return {{12, 10, 0, 25, 10}, {6, 10, 0, 20, 160}, {35, 8, 15, 45, 15}, {30, 10, 20, 70, 120}};
}

// The knees bend towards +z and slightly outwards, to +x on the left and -x on the right, which
// keeps them from knocking together.
glm::vec3 KneePole(int side) { return glm::vec3(side == L ? 0.25f : -0.25f, 0, 1); }

// Feet planted with the left `leftAhead` metres forward and the right `rightAhead`, the pelvis
// lowered by `crouch` metres (plus the unit's own) and shifted by `shift`.
void Stance(BodyPoser& b, const FootUnit& u, float crouch, glm::vec3 pelvisEuler, float leftAhead, float rightAhead,
            float spread = 1.0f, glm::vec3 shift = glm::vec3(0))
{
    // Distances here are written for a body of scale 1 and multiplied by k, so a larger or smaller
    // unit keeps the same proportions. Angles are not scaled.
    const float k = b.Body().scale;
    b.Pelvis(glm::vec3(0, -(crouch + u.crouch) * k, 0) + shift * k, pelvisEuler);
    // The ankle targets don't depend on the crouch, so lowering the pelvis bends the knees and
    // leaves the feet where they are. The feet take half the pelvis's yaw: -12 degrees gives -6.
    b.PlantFoot(L, b.StandingAnkle(L, spread) + glm::vec3(0, 0, leftAhead * k), 0, pelvisEuler.y * 0.5f, KneePole(L));
    b.PlantFoot(R, b.StandingAnkle(R, spread) + glm::vec3(0, 0, rightAhead * k), 0, pelvisEuler.y * 0.5f, KneePole(R));
}

// A foot's offset from its standing place: `ahead` along +z and `lift` upwards as distances,
// `toesUp` in degrees.
struct Step {
    float ahead, lift, toesUp;
};

// One foot's path through a gait cycle: on the ground for `duty` of it, moving back by `stride`;
// then lifted and carried forward again. Periodic in `phase`.
Step Gait(float phase, float duty, float stride, float lift)
{
    float p = phase - std::floor(phase);
    // On the ground the foot moves back at constant speed, from +stride/2 to -stride/2. It looks
    // planted only if the unit advances at stride / (duty * period). Duty must lie strictly
    // between 0 and 1, since both it and the remainder are divisors.
    if (p < duty) return {stride * (0.5f - p / duty), 0, 0};
    float s = (p - duty) / (1 - duty);
    // This curve starts and ends with zero slope, so the foot gathers speed and slows down again.
    // It carries the foot from -stride/2 back to +stride/2, meeting the ground part at both ends;
    // the sines below are zero there too, so foot and toes don't jump.
    float e = s * s * (3 - 2 * s);
    return {stride * (e - 0.5f), lift * std::sin(Pi * s), 12 * std::sin(Pi * s)};
}

void Locomotion(BodyPoser& b, const FootUnit& u, float t, float period, float duty, float stride, float lift,
                float crouch, float bob, float lean, float armSwing, float elbow)
{
    const Humanoid& h = b.Body();
    const float k = h.scale;
    // One cosine drives all the twisting. At t = 0 it is 1 and the left foot is furthest ahead:
    // the pelvis brings the left hip forward, the torso turns the other way, and the left arm
    // swings back while the right comes forward.
    const float c = std::cos(2 * Pi * t / period);
    // Highest when a leg passes under the body (mid-stance), twice a cycle.
    float height = -(crouch + u.crouch) * k + bob * k * std::cos(4 * Pi * (t / period - duty * 0.5f));
    // The bob follows the duty: at 0.6 the pelvis is highest at 0.3 and 0.8 of the cycle, when the
    // left and then the right foot is directly below.
    b.Pelvis(glm::vec3(0, height, 0), glm::vec3(0, -5 * c, 0));
    for (int side = 0; side < 2; ++side) {
        Step s = Gait(t / period + (side == R ? 0.5f : 0.0f), duty, stride * k, lift * k);
        b.PlantFoot(side, b.StandingAnkle(side, 0.6f) + glm::vec3(0, s.lift, s.ahead), s.toesUp, 0, KneePole(side));
    }
    b.Torso(glm::vec3(lean, 7 * c, 0));
    // The head takes back 60% of the torso's lean to keep looking ahead: a run leaning 14 degrees
    // turns it by -8.4.
    b.Head(glm::vec3(-lean * 0.6f, -4 * c, 0));
    const Look look = LookFor(u.style);
    const bool shield = u.style == FightStyle::SwordShield;
    Arm left = look.restL, right = look.restR;
    // A shield arm swings at 35% so the shield stays in front: 18 degrees of walking swing becomes
    // 6.3.
    left.raise += -armSwing * c * (shield ? 0.35f : 1.0f);
    right.raise += armSwing * c;
    // The given bend is a minimum, not a replacement. Walking passes 0 and so keeps the style's
    // own bend, while running passes 80 and folds arms that rest straighter.
    left.elbow = std::max(left.elbow, elbow);
    right.elbow = std::max(right.elbow, elbow);
    b.SetArm(L, left);
    b.SetArm(R, right);
}

// ---- clips shared by melee units and archers ------------------------------------------------

ClipPlan Idle(const FootUnit& u)
{
    // The unit is captured by value, so the plan stays valid after the caller's unit is gone. The
    // breathing period equals the clip length, which lets the loop close.
    return {"idle", 2.0f, true, [u](float t, Pose& p) {
                BodyPoser b(u.body, p);
                float br = Wave(t, 2.0f);
                Stance(b, u, 0.025f + 0.006f * br, glm::vec3(0), 0.02f, -0.02f);
                b.Torso(glm::vec3(2 + 1.5f * br, 0, 0));
                b.Head(glm::vec3(-1 - br, 6 * Wave(t, 2.0f, 0.2f), 0));
                const Look look = LookFor(u.style);
                Arm l = look.restL, r = look.restR;
                l.raise += 2 * br;
                r.raise -= 2 * br;
                b.SetArm(L, l);
                b.SetArm(R, r);
            }};
}

ClipPlan Walk(const FootUnit& u)
{
    // With a stride of 0.6, a duty of 0.6 and a 1 s period, the planted foot moves back at 1 m/s
    // for a body of scale 1. That is the walking speed at which the feet don't slide.
    return {"walk", 1.0f, true, [u](float t, Pose& p) {
                BodyPoser b(u.body, p);
                Locomotion(b, u, t, 1.0f, 0.6f, 0.6f, 0.12f, 0.06f, 0.018f, 4, 18, 0);
            }};
}

ClipPlan Run(const FootUnit& u)
{
    // The matching speed is 0.9 / (0.4 * 0.6) = 3.75 m/s at scale 1. A duty below 0.5 leaves two
    // short spells in each cycle with both feet off the ground. The 0.6 s period must equal the
    // clip length.
    return {"run", 0.6f, true, [u](float t, Pose& p) {
                BodyPoser b(u.body, p);
                Locomotion(b, u, t, 0.6f, 0.4f, 0.9f, 0.3f, 0.12f, 0.04f, 14, 38, 80);
            }};
}

ClipPlan IdleAlert(const FootUnit& u)
{
    return {"idle_alert", 1.2f, true, [u](float t, Pose& p) {
                BodyPoser b(u.body, p);
                float bounce = Wave(t, 0.6f);
                // The same footing, torso and head angles, without the bounce, are where HitReact
                // and Block begin and end. Change them together, or moving between these clips
                // will show a jump.
                Stance(b, u, 0.08f + 0.012f * bounce, glm::vec3(0, -12, 0), 0.16f, -0.14f, 1.5f);
                b.Torso(glm::vec3(6 + bounce, 10, 0));
                b.Head(glm::vec3(-4, 4, 0));
                const Look look = LookFor(u.style);
                Arm l = look.guardL, r = look.guardR;
                l.raise += 3 * bounce;
                r.raise += 3 * Wave(t, 1.2f, 0.3f);
                b.SetArm(L, l);
                b.SetArm(R, r);
            }};
}

ClipPlan HitReact(const FootUnit& u)
{
    return {"hit_react", 0.5f, false, [u](float t, Pose& p) {
                BodyPoser b(u.body, p);
                // The recoil takes 0.1 s and the recovery 0.4 s. At its peak the torso's pitch
                // goes from 6 to -22 degrees; at 0.5 s all terms are zero again and the guard pose
                // is back.
                float hit = Keys<float>{{0, 0}, {0.1f, 1}, {0.5f, 0}}(t);
                Stance(b, u, 0.08f + 0.05f * hit, glm::vec3(0, -12, 0), 0.16f, -0.14f, 1.5f, glm::vec3(0, 0, -0.07f * hit));
                b.Torso(glm::vec3(6 - 28 * hit, 10 - 8 * hit, 6 * hit));
                b.Head(glm::vec3(-4 - 18 * hit, 4, -6 * hit));
                const Look look = LookFor(u.style);
                Arm l = look.guardL, r = look.guardR;
                l.raise -= 20 * hit;
                l.out += 25 * hit;
                r.raise -= 20 * hit;
                r.out += 25 * hit;
                b.SetArm(L, l);
                b.SetArm(R, r);
            }};
}

ClipPlan Victory(const FootUnit& u)
{
    return {"victory", 1.6f, true, [u](float t, Pose& p) {
                BodyPoser b(u.body, p);
                float pump = Wave(t, 0.8f);
                // Rises from 0 to 1 at 0.4 s and falls back by 0.8 s, twice per clip. It takes the
                // crouch from 0.07 to 0.02, so the body stretches and sinks with each pump.
                float up = 0.5f - 0.5f * std::cos(2 * Pi * t / 0.8f);
                Stance(b, u, 0.07f - 0.05f * up, glm::vec3(0), 0.05f, -0.05f, 1.3f);
                b.Torso(glm::vec3(-8 + 3 * pump, 0, 0));
                b.Head(glm::vec3(-16, 0, 0));
                const bool both = u.style == FightStyle::TwinBlades;
                Arm raised{165 + 10 * pump, 18, 0, 15, 0};
                Arm other = u.style == FightStyle::SwordShield ? Arm{60, 35, 0, 55, 0}
                            : u.style == FightStyle::Bow       ? Arm{120 + 25 * pump, 30, 0, 70, 160}
                                                               : Arm{40, 30, 0, 90, 60};
                if (u.style == FightStyle::Bow) {
                    b.SetArm(L, raised);   // the bow held high
                    b.SetArm(R, other);
                } else {
                    b.SetArm(R, raised);
                    b.SetArm(L, both ? raised : other);
                }
            }};
}

// Death poses: the body first staggers on its feet, then lies down. The lying part is posed by
// angles; the standing part by planted feet; the clip blends from one to the other.
void LyingOnBack(BodyPoser& b, const FootUnit& u, float t)
{
    const Humanoid& h = b.Body();
    const float k = h.scale;
    // The pelvis move is an offset from its rest position, so subtracting the rest height leaves
    // it exactly at lyingHeight. The -90 degree pitch sends the head towards -z and turns the face
    // up.
    b.Pelvis(glm::vec3(0, h.lyingHeight - h.pelvisAt.y, -0.5f * k), glm::vec3(-90, 8, 0));
    // Taking the hunch out again straightens a stooped unit's back, so that it can lie flat.
    b.Torso(glm::vec3(-h.hunchDegrees, 0, 4));
    b.Head(glm::vec3(h.hunchDegrees * -0.2f, 25, 0));
    b.SetLeg(L, 4, 10, 8, 70);
    b.SetLeg(R, 2, 4, 14, 70);
    b.SetArm(L, Arm{0, 70, 0, 15, u.style == FightStyle::SwordShield ? 0.0f : 180.0f});
    b.SetArm(R, Arm{0, 55, 0, 20, 180});
    (void)t;
}

void LyingOnFront(BodyPoser& b, const FootUnit& u)
{
    const Humanoid& h = b.Body();
    const float k = h.scale;
    // The pitch is opposite to the fall on the back: the head goes towards +z and the face down,
    // with the pelvis moved forward instead of backward.
    b.Pelvis(glm::vec3(0, h.lyingHeight - h.pelvisAt.y, 0.6f * k), glm::vec3(90, -10, 0));
    b.Torso(glm::vec3(-h.hunchDegrees, 0, -3));
    b.Head(glm::vec3(h.hunchDegrees * 0.8f - 10, -70, 0));
    b.SetLeg(L, -2, 8, 6, -70);
    b.SetLeg(R, -4, 12, 20, -70);
    b.SetArm(L, Arm{0, 110, 0, 20, u.style == FightStyle::SwordShield ? 0.0f : 180.0f});
    b.SetArm(R, Arm{0, 80, 0, 30, 180});
}

ClipPlan Death1(const FootUnit& u)
{
    return {"death1", 1.6f, false, [u](float t, Pose& p) {
                // The standing and lying poses are built apart, each by its own BodyPoser, at the
                // size of the target. The blend at the end overwrites p completely, so anything
                // written to p earlier would be lost.
                Pose stand(p.size()), lie(p.size());
                {
                    BodyPoser b(u.body, stand);
                    float hit = Keys<float>{{0, 0}, {0.2f, 1}}(t);
                    Stance(b, u, 0.08f + 0.1f * hit, glm::vec3(0, -12, 0), 0.16f, -0.14f, 1.5f,
                           glm::vec3(0, 0, -0.1f * hit));
                    b.Torso(glm::vec3(6 - 30 * hit, 10, 8 * hit));
                    b.Head(glm::vec3(-4 - 25 * hit, 0, 0));
                    const Look look = LookFor(u.style);
                    Arm l = look.guardL, r = look.guardR;
                    // Both arms move towards fixed angles instead of by fixed amounts, so units
                    // with quite different guards end the stagger with their arms flung out alike.
                    l.raise = Lerp(l.raise, 30, hit);
                    l.out = Lerp(l.out, 60, hit);
                    r.raise = Lerp(r.raise, 30, hit);
                    r.out = Lerp(r.out, 60, hit);
                    b.SetArm(L, l);
                    b.SetArm(R, r);
                }
                {
                    BodyPoser b(u.body, lie);
                    LyingOnBack(b, u, t);
                }
                // The fall begins at 0.22 s, just after the stagger peaks at 0.2 s, and ends at
                // 1.0 s. The remaining 0.6 s hold the lying pose.
                p = Blend(stand, lie, Keys<float>{{0.22f, 0}, {1.0f, 1}}(t));
            }};
}

ClipPlan Death2(const FootUnit& u)
{
    return {"death2", 1.8f, false, [u](float t, Pose& p) {
                Pose stand(p.size()), kneel(p.size()), lie(p.size());
                const Humanoid& h = u.body;
                const float k = h.scale;
                const Look look = LookFor(u.style);
                {
                    BodyPoser b(h, stand);
                    Stance(b, u, 0.1f, glm::vec3(0, -12, 0), 0.16f, -0.14f, 1.5f);
                    b.Torso(glm::vec3(14, 10, 0));
                    b.Head(glm::vec3(10, 0, 0));
                    b.SetArm(L, look.guardL);
                    b.SetArm(R, look.guardR);
                }
                {
                    BodyPoser b(h, kneel);
                    // The kneeling pelvis ends up one upper leg plus 0.06 above the ground, so the
                    // thighs are nearly upright with the knees close to the floor.
                    float drop = h.pelvisAt.y - (h.upperLegLength + 0.06f * k);
                    b.Pelvis(glm::vec3(0, -drop, 0.05f * k), glm::vec3(10, -8, 0));
                    for (int side = 0; side < 2; ++side)
                        b.PlantFoot(side, b.StandingAnkle(side, 1.4f) + glm::vec3(0, 0.02f * k, -0.42f * k), -60, 0,
                                    KneePole(side));
                    b.Torso(glm::vec3(28, 4, 6));
                    b.Head(glm::vec3(25, 0, 0));
                    b.SetArm(L, Arm{15, 25, 0, 20, 160});
                    b.SetArm(R, Arm{20, 20, 0, 25, 150});
                }
                {
                    BodyPoser b(h, lie);
                    LyingOnFront(b, u);
                }
                float toKnees = Keys<float>{{0.0f, 0}, {0.55f, 1}}(t);
                float toGround = Keys<float>{{0.65f, 0}, {1.3f, 1}}(t);
                // The inner blend reaches the knees at 0.55 s and the outer one starts at 0.65 s,
                // so the body rests kneeling for a tenth of a second. From 1.3 s only the lying
                // pose counts.
                p = Blend(Blend(stand, kneel, toKnees), lie, toGround);
            }};
}

// ---- melee ------------------------------------------------------------------------------------

struct Swing {
    // Key times run from 0 to 1 over the attack, not in seconds, so the same swing fits a clip of
    // any length.
    Keys<Arm> left, right;
    Keys<glm::vec3> torso;
    Keys<float> lunge;   // 0..1: the pelvis drops and the leading foot steps forward
};

Swing Overhead(const FootUnit& u)
{
    const Look g = LookFor(u.style);
    const bool club = u.style == FightStyle::Club;
    const bool twin = u.style == FightStyle::TwinBlades;
    // The blow ends level with the enemy's body, above the ground even for a stooped orc.
    const float hunch = u.body.hunchDegrees;
    // The body's own hunch already tips the arms forward, so it is taken off the last angle of the
    // blow: a hunch of 20 turns the club's 100 into 80. The torso pitch below gives up half the
    // hunch for the same reason, from 20 to 10.
    Arm up{165, 22, 0, 55, club ? -60.0f : -45.0f}, down{70, 8, 25, 5, (club ? 100.0f : 112.0f) - hunch};
    Arm shieldUp{55, 10, 30, 80, 0}, shieldDown{30, 16, 15, 70, 0};
    Arm freeUp{60, 30, 0, 60, 60}, freeDown{20, 40, 0, 40, 150};
    const Arm& lu = twin ? up : u.style == FightStyle::SwordShield ? shieldUp : freeUp;
    const Arm& ld = twin ? down : u.style == FightStyle::SwordShield ? shieldDown : freeDown;
    const float pitch = (club ? 20.0f : 16.0f) - 0.5f * hunch;
    // Wind-up to 0.35, blow by 0.55, a hold to 0.72, then back to guard. The lunge is complete at
    // 0.52, so the front foot is down just before the blow ends.
    return {Keys<Arm>{{0, g.guardL}, {0.35f, lu}, {0.55f, ld}, {0.72f, ld}, {1.0f, g.guardL}},
            Keys<Arm>{{0, g.guardR}, {0.35f, up}, {0.55f, down}, {0.72f, down}, {1.0f, g.guardR}},
            Keys<glm::vec3>{{0, {6, 10, 0}}, {0.35f, {-8, -14, 0}}, {0.55f, {pitch, 14, 0}}, {0.72f, {pitch - 2, 12, 0}},
                            {1.0f, {6, 10, 0}}},
            Keys<float>{{0, 0}, {0.32f, 0}, {0.52f, 1}, {0.75f, 1}, {1.0f, 0}}};
}

Swing Sweep(const FootUnit& u)
{
    const Look g = LookFor(u.style);
    const bool twin = u.style == FightStyle::TwinBlades;
    Arm wide{85, 62, -55, 35, 90}, across{85, 32, 68, 10, 90};
    Arm shieldBack{40, 10, 25, 75, 0}, shieldIn{50, 8, 35, 75, 0};
    Arm freeBack{50, 40, 20, 50, 90}, freeIn{30, 50, -10, 30, 150};
    // Two blades cut one after the other: the right from 0.3 to 0.5, the left from 0.45 to 0.72.
    // The torso twists from -30 to 25 and back to -25, following first one and then the other.
    if (twin)
        return {Keys<Arm>{{0, g.guardL}, {0.45f, wide}, {0.72f, across}, {1.0f, g.guardL}},
                Keys<Arm>{{0, g.guardR}, {0.3f, wide}, {0.5f, across}, {0.62f, across}, {1.0f, g.guardR}},
                Keys<glm::vec3>{{0, {6, 10, 0}}, {0.3f, {2, -30, 0}}, {0.5f, {10, 25, 0}}, {0.72f, {10, -25, 0}},
                                {1.0f, {6, 10, 0}}},
                Keys<float>{{0, 0}, {0.3f, 0.3f}, {0.5f, 1}, {0.8f, 1}, {1.0f, 0}}};
    const bool shield = u.style == FightStyle::SwordShield;
    return {Keys<Arm>{{0, g.guardL}, {0.38f, shield ? shieldBack : freeBack}, {0.6f, shield ? shieldIn : freeIn},
                      {1.0f, g.guardL}},
            Keys<Arm>{{0, g.guardR}, {0.38f, wide}, {0.6f, across}, {0.75f, across}, {1.0f, g.guardR}},
            Keys<glm::vec3>{{0, {6, 10, 0}}, {0.38f, {0, -38, 0}}, {0.6f, {10, 34, 0}}, {0.75f, {10, 30, 0}},
                            {1.0f, {6, 10, 0}}},
            Keys<float>{{0, 0}, {0.38f, 0.2f}, {0.6f, 1}, {0.8f, 1}, {1.0f, 0}}};
}

ClipPlan Attack(const FootUnit& u, const char* name, float seconds, const Swing& swing)
{
    return {name, seconds, false, [u, seconds, swing](float t, Pose& p) {
                BodyPoser b(u.body, p);
                const float s = t / seconds;
                const float lunge = swing.lunge(s);
                const float k = u.body.scale;
                // The leading foot lifts while it steps in and out.
                float lead = 0.16f + 0.16f * lunge;
                // The clamps limit each lift to its own window, 0.32 to 0.52 for stepping in and
                // 0.8 to 1.0 for stepping back; outside them the sine is practically zero and the
                // foot stays down. Overhead's lunge rises over the same first window, so changing
                // those keys means changing this one.
                float lift = 0.07f * k * std::sin(Pi * std::clamp((s - 0.32f) / 0.2f, 0.0f, 1.0f)) +
                             0.07f * k * std::sin(Pi * std::clamp((s - 0.8f) / 0.2f, 0.0f, 1.0f));
                b.Pelvis(glm::vec3(0, -(0.08f + 0.07f * lunge + u.crouch) * k, 0.08f * lunge * k), glm::vec3(0, -12, 0));
                b.PlantFoot(L, b.StandingAnkle(L, 1.5f) + glm::vec3(0, lift, lead * k), 0, -6, KneePole(L));
                b.PlantFoot(R, b.StandingAnkle(R, 1.5f) + glm::vec3(0, 0, -0.14f * k), 0, -6, KneePole(R));
                b.Torso(swing.torso(s));
                // The head works against the torso to keep facing the enemy: a torso pitched 16
                // and turned 14 degrees gives the head -8.8 and -7.
                b.Head(glm::vec3(-4 - 0.3f * swing.torso(s).x, -0.5f * swing.torso(s).y, 0));
                b.SetArm(L, swing.left(s));
                b.SetArm(R, swing.right(s));
            }};
}

ClipPlan Block(const FootUnit& u)
{
    return {"block", 0.8f, false, [u](float t, Pose& p) {
                BodyPoser b(u.body, p);
                const Look g = LookFor(u.style);
                float up = Keys<float>{{0, 0}, {0.18f, 1}, {0.55f, 1}, {0.8f, 0}}(t);
                Stance(b, u, 0.08f + 0.06f * up, glm::vec3(0, -12, 0), 0.16f, -0.14f - 0.04f * up, 1.5f,
                       glm::vec3(0, 0, -0.05f * up));
                b.Torso(glm::vec3(6 - 12 * up, 10 - 14 * up, 0));
                b.Head(glm::vec3(-4 + 6 * up, 4, 0));
                Arm l, r;
                switch (u.style) {
                case FightStyle::SwordShield: l = {65, 4, 35, 70, 0}; r = {30, 22, 0, 95, 30}; break;
                case FightStyle::TwinBlades: l = r = Arm{70, 10, 40, 80, 10}; break;
                case FightStyle::Club: l = {60, 15, 40, 75, 40}; r = {65, 15, 40, 70, 80}; break;
                default: l = {60, 15, 30, 90, 0}; r = {70, 10, 35, 80, 5}; break;
                }
                // Only the blend weight moves the arms, from guard to block and back. It is 0 at
                // both ends of the clip, so the block leaves the guard pose and returns to it.
                b.SetArm(L, Lerp(g.guardL, l, up));
                b.SetArm(R, Lerp(g.guardR, r, up));
            }};
}

// ---- archers ----------------------------------------------------------------------------------

ClipPlan Shoot(const FootUnit& u)
{
    return {"shoot", ShootSeconds, false, [u](float t, Pose& p) {
                const Humanoid& h = u.body;
                const float k = h.scale;
                Pose ready(p.size()), aim(p.size());
                {
                    BodyPoser b(h, ready);
                    Stance(b, u, 0.07f, glm::vec3(0, -12, 0), 0.16f, -0.14f, 1.5f);
                    b.Torso(glm::vec3(6, 10, 0));
                    b.Head(glm::vec3(-4, 4, 0));
                    const Look g = LookFor(u.style);
                    b.SetArm(L, g.guardL);
                    b.SetArm(R, g.guardR);
                }
                {
                    BodyPoser b(h, aim);
                    // Side-on to the target, the bow arm straight out along +z, the string drawn
                    // back along the same line to the face.
                    Stance(b, u, 0.07f, glm::vec3(0, -35, 0), 0.16f, -0.14f, 1.5f);
                    b.Torso(glm::vec3(-2, -32, 0));
                    b.Head(glm::vec3(-2, 60, 0));
                    // Read this only after the stance and torso are set, since it takes the
                    // shoulder's place from the torso's current frame.
                    glm::vec3 shoulder = glm::vec3(b.TorsoFrame() * glm::vec4(h.shoulder[L], 1));
                    float reach = 0.93f * (h.upperArmLength + h.lowerArmLength + 0.05f * k);
                    // The grip is 0.09 above the shoulder and forward by the other side of a right
                    // triangle, 0.0081 being 0.09 squared. Its distance from the shoulder is
                    // therefore exactly `reach`, 93% of the arm's length, which leaves the elbow
                    // slightly bent.
                    glm::vec3 grip = shoulder + glm::vec3(0, 0.09f * k, std::sqrt(reach * reach - 0.0081f * k * k));
                    b.ReachArm(L, grip, glm::quat(1, 0, 0, 0), glm::vec3(1, -0.4f, 0));
                    float draw = Keys<float>{{0.18f, 0}, {0.55f, 1}, {0.6f, 1}}(t);
                    float flick = Keys<float>{{0.6f, 0}, {0.66f, 1}, {0.9f, 1}}(t);
                    // The string hand starts 0.05 behind the grip and is 0.6 behind it at full
                    // draw. From 0.6 s the flick carries it another 0.06 back, and the next line
                    // drops it by 0.03.
                    float drawn = Lerp(0.05f, 0.6f, draw) * k + 0.06f * k * flick;
                    glm::vec3 nock = grip + glm::vec3(0, 0.01f * k - 0.03f * k * flick, -drawn);
                    b.ReachArm(R, nock, glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)), glm::vec3(-1, 0.1f, -0.6f));
                }
                float raise = Keys<float>{{0, 0}, {0.18f, 1}, {0.9f, 1}, {1.3f, 0}}(t);
                p = Blend(ready, aim, raise);
                // This must follow the blend, which replaces the whole pose. The small margin
                // hides the arrow in a frame sampled at the release time itself, even with
                // rounding. A negative joint means the unit has no arrow to show.
                if (u.arrowJoint >= 0) p[u.arrowJoint].scale = (t > 0.1f && t < ShootReleaseSeconds - 1e-3f) ? 1.0f : 0.0f;
            }};
}

// Archers carry an arrow on the string only while drawing: every other clip hides it.
ClipPlan HideArrow(const FootUnit& u, ClipPlan clip)
{
    if (u.arrowJoint < 0) return clip;
    // The old function is copied out before clip.pose is replaced, because the new one calls it.
    // The scale is set after that call: the death clips assign the whole pose and would undo an
    // earlier change.
    PoseFunction inner = clip.pose;
    int joint = u.arrowJoint;
    clip.pose = [inner, joint](float t, Pose& p) {
        inner(t, p);
        p[joint].scale = 0;
    };
    return clip;
}

}  // namespace

std::vector<ClipPlan> MeleeClips(const FootUnit& u)
{
    // The sweep takes 10% longer than the overhead blow: 1.0 s becomes 1.1 s. Its keys are
    // relative, so they stretch along.
    float second = u.attackSeconds * 1.1f;
    return {Idle(u),
            Walk(u),
            IdleAlert(u),
            Run(u),
            HitReact(u),
            Victory(u),
            Attack(u, "attack1", u.attackSeconds, Overhead(u)),
            Attack(u, "attack2", second, Sweep(u)),
            Block(u),
            Death1(u),
            Death2(u)};
}

std::vector<ClipPlan> ArcherClips(const FootUnit& u)
{
    // Shoot is the one clip left unwrapped, as it shows and hides the arrow itself. Run and
    // IdleAlert stand in the opposite order from the melee list, so a position in one list doesn't
    // name the same clip in the other.
    return {HideArrow(u, Idle(u)),      HideArrow(u, Walk(u)),    HideArrow(u, Run(u)),
            HideArrow(u, IdleAlert(u)), HideArrow(u, HitReact(u)), Shoot(u),
            HideArrow(u, Victory(u)),   HideArrow(u, Death1(u)),  HideArrow(u, Death2(u))};
}

void SettleOnGround(Model& model, int animation, int lift, float lyingFrom)
{
    Animation& anim = model.animations[animation];
    Channel* move = nullptr;
    for (Channel& c : anim.channels)
        if (c.node == lift && c.path == ChannelPath::Translation) move = &c;
    // Without a translation channel on the lift node there is nothing to adjust, and the animation
    // is left as it was.
    if (!move) return;
    for (std::size_t i = 0; i < anim.times.size(); ++i) {
        float t = anim.times[i];
        // Lying, held gear rests on the ground too; falling, only the body counts.
        const std::vector<glm::mat4> world = WorldMatrices(model, animation, t);
        Bounds b = PoseBounds(model, world, t < lyingFrom);
        if (b.Empty()) continue;
        // Lying poses move either way until the lowest point is at y = 0: a minimum of 0.03 gives
        // -0.03. Earlier frames are only raised, so -0.05 gives 0.05 but 0.03 gives 0, and a body
        // still in the air isn't pulled down.
        float shift = t >= lyingFrom ? -b.min.y : std::max(0.0f, -b.min.y);
        // The lift node's parent may be turned (a rider's saddle): move along the parent's up.
        int parent = model.nodes[lift].parent;
        glm::mat3 parentRot = glm::mat3(world[parent]);
        // Translations are in the parent's frame, so the world's up must be turned into it: under
        // a parent rolled 90 degrees about z, a lift of 0.05 is added to x. The lift node must
        // have a parent, as its index is used unchecked.
        glm::vec3 up = glm::inverse(parentRot) * glm::vec3(0, 1, 0);
        // Keys and times share the index i, so each frame is corrected by its own shift. Running
        // this before the channel is filled would have no values to move.
        move->values[i] += glm::vec4(up * shift, 0);
    }
}

}  // namespace gw::gen
