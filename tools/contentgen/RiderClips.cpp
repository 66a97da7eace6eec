/*
 * Builds a horse and its rider as one model and animates both from a single rig. BuildRider looks
 * up the design, builds the horse, seats the humanoid on its saddle node, adds the gear and then
 * samples a list of clips. In each clip function a HorsePoser and a BodyPoser write to the same
 * pose, horse first. Seat sets the rider's trunk, legs and head, and the arms follow from the
 * weapon's look or from keys. The death clips differ: they pose the rider twice, seated and on the
 * ground, and blend.
 */
#include "contentgen/RiderClips.h"

#include "contentgen/BodyPoser.h"
#include "contentgen/FootClips.h"
#include "contentgen/Gear.h"
#include "contentgen/HorseGaits.h"
#include "contentgen/Humanoid.h"
#include "contentgen/Keys.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <stdexcept>

namespace gw::gen {

namespace {

// Side indices for the posers; handNode uses the same order, with the weapon in hand 1 and the
// shield in hand 0.
constexpr int L = 0, R = 1;

enum class RiderWeapon { Lance, Sword, Glaive, Staff };

struct RiderDesign {
    BodyStyle body;
    HorseStyle horse;
    RiderWeapon weapon;
    GearKind weaponGear;
    bool shield;
    GearPaint paint;
};

// The clip closures capture this by value, so it must be complete before a clip is made from it.
struct Rider {
    Humanoid hu;
    Horse horse;
    RiderWeapon weapon;
    bool shield;
};

struct RiderLook {
    Arm restL, restR, guardL, guardR;
};

RiderLook LookFor(const Rider& r)
{
    // The left hand holds the reins at the pommel unless it carries a shield.
    Arm reins{35, 8, 30, 85, 90};
    // Without a shield the left arm holds the same reins pose at rest and on guard.
    Arm shieldRest{30, 12, 22, 80, 0}, shieldGuard{45, 10, 30, 80, 0};
    Arm l = r.shield ? shieldRest : reins, lg = r.shield ? shieldGuard : reins;
    switch (r.weapon) {
    case RiderWeapon::Lance: return {l, {25, 10, 0, 70, 5}, lg, {40, 15, 5, 85, 84}};
    case RiderWeapon::Sword: return {l, {20, 10, 0, 60, 60}, lg, {45, 18, 5, 75, 35}};
    case RiderWeapon::Glaive: return {l, {25, 10, 0, 70, 10}, lg, {50, 15, 10, 80, 60}};
    case RiderWeapon::Staff: break;
    }
    return {l, {25, 12, 0, 75, 0}, lg, {60, 15, 10, 85, 20}};
}

// The rider in the saddle: feet in the stirrups, knees out round the barrel.
void Seat(BodyPoser& b, float lean, float bob, glm::vec3 turn = glm::vec3(0))
{
    // The pelvis takes a share of the lean and the head turns back against it to keep the gaze up:
    // a lean of 18 gives the pelvis 4.5, the torso 18 and the head -10.8 degrees.
    b.Pelvis(glm::vec3(0, bob, 0), glm::vec3(lean * 0.25f, turn.y * 0.3f, turn.z * 0.5f));
    for (int side = 0; side < 2; ++side) {
        // Left is +x. The foot targets ignore lean and bob, so the feet stay put while the body
        // moves.
        float sx = side == L ? 1.0f : -1.0f;
        b.PlantFoot(side, glm::vec3(sx * 0.4f, -0.5f, 0.12f), 10, 0, glm::vec3(sx * 1.0f, 0, 0.7f));
    }
    b.Torso(glm::vec3(lean, turn.y, turn.z));
    b.Head(glm::vec3(-lean * 0.6f, -turn.y * 0.5f, 0));
}

void Arms(BodyPoser& b, const Arm& l, const Arm& r)
{
    b.SetArm(L, l);
    b.SetArm(R, r);
}

using RiderFn = std::function<void(float t, HorsePoser& h, BodyPoser& b)>;

ClipPlan RiderClip(const Rider& r, const char* name, float seconds, bool loop, RiderFn fn)
{
    // Both posers are made afresh for each sample and write into the same pose. Capturing by value
    // keeps the plan usable after the function that made it has returned.
    return {name, seconds, loop, [r, fn](float t, Pose& p) {
                HorsePoser h(r.horse, p);
                BodyPoser b(r.hu, p);
                fn(t, h, b);
            }};
}

// ---- the clips ---------------------------------------------------------------------------------

ClipPlan Idle(const Rider& r)
{
    return RiderClip(r, "idle", 3.0f, true, [r](float t, HorsePoser& h, BodyPoser& b) {
        HorseStand(h, t, 0);
        const RiderLook look = LookFor(r);
        // Every wave here has the clip's own length as its period, so the rider closes the loop.
        float br = Wave(t, 3.0f);
        Seat(b, 3 + 1.5f * br, 0.004f * br, glm::vec3(0, 8 * Wave(t, 3.0f, 0.3f), 0));
        Arm rr = look.restR;
        rr.raise += 2 * br;
        Arms(b, look.restL, rr);
    });
}

ClipPlan Walk(const Rider& r)
{
    return RiderClip(r, "walk", HorseWalkSeconds, true, [r](float t, HorsePoser& h, BodyPoser& b) {
        HorseWalk(h, t);
        const RiderLook look = LookFor(r);
        float sway = Wave(t, HorseWalkSeconds);
        // The sway runs once per stride and the bob below twice, as its period is half as long;
        // both fit the clip whole.
        Seat(b, 5, 0.01f * Wave(t, HorseWalkSeconds / 2), glm::vec3(0, 3 * sway, 3 * sway));
        Arms(b, look.restL, look.restR);
    });
}

ClipPlan IdleAlert(const Rider& r)
{
    return RiderClip(r, "idle_alert", 1.2f, true, [r](float t, HorsePoser& h, BodyPoser& b) {
        HorseStand(h, t, 1);
        const RiderLook look = LookFor(r);
        // At time 0 this is lean 9, turn 6 and the guard arms. The hit, block and attack clips
        // start and end on the same rider pose, so changing it here means changing it there too.
        Seat(b, 9 + 2 * Wave(t, 0.6f), 0, glm::vec3(0, 6, 0));
        Arm rr = look.guardR;
        rr.raise += 3 * Wave(t, 1.2f);
        Arms(b, look.guardL, rr);
    });
}

ClipPlan Gallop(const Rider& r, const char* name)
{
    return RiderClip(r, name, HorseGallopSeconds, true, [r](float t, HorsePoser& h, BodyPoser& b) {
        HorseGallop(h, t);
        const RiderLook look = LookFor(r);
        // The rider rides out the horse's rocking: leaning in, pelvis soaking up the bounce.
        Seat(b, 18 - 4 * Wave(t, HorseGallopSeconds), -0.03f * Wave(t, HorseGallopSeconds, 0.15f));
        Arm l = look.guardL, rr = look.guardR;
        rr.raise += 4 * Wave(t, HorseGallopSeconds, 0.3f);
        Arms(b, l, rr);
    });
}

ClipPlan HitReact(const Rider& r)
{
    return RiderClip(r, "hit_react", 0.5f, false, [r](float t, HorsePoser& h, BodyPoser& b) {
        // The hit peaks at 0.12 s, with lean 9 - 30 = -21 and turn 6 - 10 = -4, then fades back to
        // the alert pose.
        float a = Keys<float>{{0, 0}, {0.12f, 1}, {0.5f, 0}}(t);
        HorseShy(h, a);
        const RiderLook look = LookFor(r);
        Seat(b, 9 - 30 * a, 0, glm::vec3(0, 6 - 10 * a, 8 * a));
        Arm l = look.guardL, rr = look.guardR;
        l.out += 25 * a;
        rr.out += 25 * a;
        rr.raise -= 15 * a;
        Arms(b, l, rr);
    });
}

ClipPlan Victory(const Rider& r)
{
    return RiderClip(r, "victory", 2.0f, true, [r](float t, HorsePoser& h, BodyPoser& b) {
        HorseRear(h, t);
        const RiderLook look = LookFor(r);
        // The outer keys are both 0 because the loop must end in the pose it began with.
        float up = Keys<float>{{0.2f, 0}, {0.8f, 1}, {1.25f, 1}, {1.8f, 0}}(t);
        // Lean into the rearing horse to stay upright; weapon high.
        Seat(b, 6 + 26 * up, 0);
        // Must come after Seat, which sets the head from the lean.
        b.Head(glm::vec3(-12 - 10 * up, 0, 0));
        // The 0.5 s wave fits the 2 s clip four times. This arm is the same for every weapon.
        Arms(b, look.restL, Arm{165 + 8 * Wave(t, 0.5f), 18, 0, 15, 0});
    });
}

// Keys are in fractions of the clip, 0 to 1, and Attack scales them: 0.6 in a 1.1 s clip falls at
// 0.66 s.
struct RiderSwing {
    Keys<Arm> left, right;
    Keys<glm::vec3> torso;   // lean (x), turn (y), sideways (z)
};

RiderSwing FirstAttack(const Rider& r)
{
    const RiderLook g = LookFor(r);
    // A shield is pulled in at the moment of the strike; a hand on the reins stays in its guard
    // pose.
    const Arm shieldIn{50, 8, 35, 80, 0};
    const Arm& l = r.shield ? shieldIn : g.guardL;
    // The torso keys share the right arm's times, so the wind-up (turn -18) and the thrust (lean
    // 22, turn 12) land with the hand. Move them together.
    if (r.weapon == RiderWeapon::Lance)   // a couched thrust
        return {Keys<Arm>{{0, g.guardL}, {0.5f, l}, {1.0f, g.guardL}},
                Keys<Arm>{{0, g.guardR}, {0.3f, {55, 14, 0, 100, 86}}, {0.5f, {88, 6, 15, 5, 90}}, {0.7f, {86, 6, 15, 8, 90}},
                          {1.0f, g.guardR}},
                Keys<glm::vec3>{{0, {9, 6, 0}}, {0.3f, {0, -18, 0}}, {0.5f, {22, 12, 0}}, {0.7f, {20, 10, 0}},
                                {1.0f, {9, 6, 0}}}};
    // An overhead blow down past the horse's right shoulder.
    return {Keys<Arm>{{0, g.guardL}, {0.55f, l}, {1.0f, g.guardL}},
            Keys<Arm>{{0, g.guardR}, {0.35f, {165, 25, 0, 55, -40}}, {0.55f, {60, 30, 10, 5, 130}},
                      {0.72f, {58, 30, 10, 8, 130}}, {1.0f, g.guardR}},
            Keys<glm::vec3>{{0, {9, 6, 0}}, {0.35f, {-8, -18, 0}}, {0.55f, {22, 10, -12}}, {0.72f, {20, 8, -10}},
                            {1.0f, {9, 6, 0}}}};
}

RiderSwing SecondAttack(const Rider& r)
{
    const RiderLook g = LookFor(r);
    const Arm shieldIn{50, 8, 35, 80, 0};
    const Arm& l = r.shield ? shieldIn : g.guardL;
    if (r.weapon == RiderWeapon::Lance)   // raised high, then stabbed down
        return {Keys<Arm>{{0, g.guardL}, {0.55f, l}, {1.0f, g.guardL}},
                Keys<Arm>{{0, g.guardR}, {0.35f, {150, 22, 0, 60, 70}}, {0.6f, {70, 14, 15, 10, 96}},
                          {0.75f, {68, 14, 15, 10, 96}}, {1.0f, g.guardR}},
                Keys<glm::vec3>{{0, {9, 6, 0}}, {0.35f, {-6, -8, 0}}, {0.6f, {16, 6, -8}}, {0.75f, {15, 6, -8}},
                                {1.0f, {9, 6, 0}}}};
    // A sweep powered by the trunk, which turns from -40 to 34 degrees between 0.38 and 0.6 while
    // the weapon arm crosses over.
    return {Keys<Arm>{{0, g.guardL}, {0.6f, l}, {1.0f, g.guardL}},
            Keys<Arm>{{0, g.guardR}, {0.38f, {85, 62, -55, 35, 95}}, {0.6f, {85, 32, 68, 10, 95}},
                      {0.75f, {85, 32, 68, 12, 95}}, {1.0f, g.guardR}},
            Keys<glm::vec3>{{0, {9, 6, 0}}, {0.38f, {4, -40, 0}}, {0.6f, {14, 34, 0}}, {0.75f, {14, 30, 0}},
                            {1.0f, {9, 6, 0}}}};
}

ClipPlan Attack(const Rider& r, const char* name, float seconds, const RiderSwing& swing)
{
    return RiderClip(r, name, seconds, false, [swing, seconds](float t, HorsePoser& h, BodyPoser& b) {
        const float s = t / seconds;
        // The horse gets real seconds, so its motion does not stretch with the attack's length.
        HorseStand(h, t, 0.3f);
        glm::vec3 torso = swing.torso(s);
        Seat(b, torso.x, 0, glm::vec3(0, torso.y, torso.z));
        Arms(b, swing.left(s), swing.right(s));
    });
}

ClipPlan Block(const Rider& r)
{
    return RiderClip(r, "block", 0.8f, false, [r](float t, HorsePoser& h, BodyPoser& b) {
        float up = Keys<float>{{0, 0}, {0.18f, 1}, {0.55f, 1}, {0.8f, 0}}(t);
        HorseShy(h, 0.4f * up);
        const RiderLook g = LookFor(r);
        Seat(b, 9 - 14 * up, 0, glm::vec3(0, 6 - 10 * up, 0));
        // Just one arm moves: the shield arm if there is a shield, otherwise the weapon arm. The
        // other blends from its guard to the same guard.
        Arm l = r.shield ? Arm{75, 4, 38, 85, 0} : g.guardL;
        Arm rr = r.shield ? g.guardR : Arm{70, 20, 45, 70, 80};
        Arms(b, Lerp(g.guardL, l, up), Lerp(g.guardR, rr, up));
    });
}

// The rider is thrown clear and ends on the ground beside the fallen horse: posed in the world,
// then carried into the saddle's frame, which is where the rider's pelvis hangs.
void RiderOnGround(BodyPoser& b, const HorsePoser& h, const Horse& horse, bool onBack, glm::vec3 at, float yaw)
{
    const Humanoid& hu = b.Body();
    // The saddle's world frame comes from the horse's current pose, so the horse must be posed
    // before this is called.
    glm::mat4 saddle = h.BodyFrame() * glm::translate(glm::mat4(1), horse.saddleAt);
    glm::quat saddleRot = glm::quat_cast(glm::mat3(saddle));
    glm::quat want = EulerDegrees(glm::vec3(0, yaw, 0)) * EulerDegrees(glm::vec3(onBack ? -90.0f : 90.0f, 0, 0));
    // The target is a ground point raised by the body's lying height, brought into the saddle's
    // frame. Pelvis takes an offset from rest, so the rest position is subtracted next.
    glm::vec3 local = glm::vec3(glm::inverse(saddle) * glm::vec4(at + glm::vec3(0, hu.lyingHeight, 0), 1));
    b.Pelvis(local - hu.pelvisAt, glm::vec3(0));
    // Cancelling the saddle's rotation makes the rider lie as wanted however far the horse has
    // tipped. The pelvis Euler angles are zero above, so this turn alone sets the direction.
    b.PoseRef()[hu.pelvis].turn = glm::normalize(glm::inverse(saddleRot) * want);
    // Takes out the body's built-in stoop so the back lies straight.
    b.Torso(glm::vec3(-hu.hunchDegrees, 0, onBack ? 4.0f : -3.0f));
    b.Head(glm::vec3(0, onBack ? 25.0f : -70.0f, 0));
    if (onBack) {
        b.SetLeg(L, 4, 10, 8, 70);
        b.SetLeg(R, 2, 4, 14, 70);
        b.SetArm(L, Arm{0, 70, 0, 15, 180});
        b.SetArm(R, Arm{0, 55, 0, 20, 180});
    } else {
        b.SetLeg(L, -2, 8, 6, -70);
        b.SetLeg(R, -4, 12, 20, -70);
        b.SetArm(L, Arm{0, 110, 0, 20, 180});
        b.SetArm(R, Arm{0, 80, 0, 30, 180});
    }
}

ClipPlan Death(const Rider& r, const char* name, float seconds, int side, bool buckle)
{
    return {name, seconds, false, [r, side, buckle](float t, Pose& p) {
                // The horse goes down from 0.15 to 1.5 s, while the rider's recoil is over by 0.2
                // s.
                float down = Keys<float>{{0.15f, 0}, {1.5f, 1}}(t);
                float hit = Keys<float>{{0, 0}, {0.2f, 1}}(t);
                HorsePoser h(r.horse, p);
                HorseFall(h, down, side, buckle);
                const RiderLook g = LookFor(r);
                // Copied after HorseFall, so both hold the same fallen horse and the blend below
                // moves only the rider.
                Pose seated = p, ground = p;
                {
                    BodyPoser b(r.hu, seated);
                    Seat(b, 9 - 25 * hit, 0, glm::vec3(0, 6, 10 * hit));
                    b.SetArm(L, Lerp(g.guardL, Arm{40, 75, 0, 20, 0}, hit));
                    b.SetArm(R, Lerp(g.guardR, Arm{40, 70, 0, 20, 170}, hit));
                }
                {
                    // Off the horse's high side: back first over the right flank, or head first
                    // over the neck.
                    BodyPoser b(r.hu, ground);
                    // Wraps the copy to read the saddle's frame from it.
                    HorsePoser hg(r.horse, ground);
                    if (side == 0)
                        RiderOnGround(b, hg, r.horse, true, glm::vec3(-0.9f, 0, -0.5f), 60);
                    else
                        RiderOnGround(b, hg, r.horse, false, glm::vec3(-0.7f, 0, 1.9f), -35);
                }
                // The rider has landed at 1.2 s, before the horse is down at 1.5. The ground pose
                // is solved again for each sample, so from then on the rider stays in place in the
                // world while the saddle under him still moves.
                p = Blend(seated, ground, Keys<float>{{0.25f, 0}, {1.2f, 1}}(t));
            }};
}

ClipPlan Cast(const Rider& r)
{
    return RiderClip(r, "cast", 4.0f, false, [r](float t, HorsePoser& h, BodyPoser& b) {
        HorseStand(h, t, Keys<float>{{0, 0}, {0.6f, 0.4f}, {3.3f, 0.4f}, {3.6f, 1}, {4.0f, 0.6f}}(t));
        const RiderLook g = LookFor(r);
        // Staff raised and circled over the head, then thrust at the tent at 3.5 s.
        float circle = Keys<float>{{0.5f, 0}, {0.9f, 1}, {3.0f, 1}, {3.25f, 0}}(t);
        // One turn every 1.2 s. At full strength the arm's second value swings between 15 - 18 =
        // -3 and 33.
        float phase = 6.2831853f * t / 1.2f;
        Arm up{170, 15 + 18 * std::sin(phase) * circle, 12 * std::cos(phase) * circle, 15, 0};
        Arm thrust{105, 10, 15, 8, 55};
        // Both branches give the raised arm at 3.25 s, the first with weight 1 and the second with
        // weight 0, so the arm does not jump.
        Arm right = t < 3.25f ? Lerp(g.restR, up, Keys<float>{{0, 0}, {0.6f, 1}}(t))
                              : Lerp(up, thrust, Keys<float>{{3.25f, 0}, {3.55f, 1}}(t));
        Arm left = Lerp(g.restL, Arm{130, 45, 0, 30, 0}, Keys<float>{{0.3f, 0}, {0.9f, 1}, {3.3f, 1}, {3.6f, 0.6f}}(t));
        // The forward lean arrives at 3.55 s together with the thrust. The clip does not loop and
        // ends leaning, not at rest.
        float lean = Keys<float>{{0, 3}, {0.6f, -10}, {3.25f, -10}, {3.55f, 18}, {4.0f, 16}}(t);
        Seat(b, lean, 0, glm::vec3(0, 4 * std::sin(phase) * circle, 0));
        b.Head(glm::vec3(-20 * circle, 0, 0));
        Arms(b, left, right);
    });
}

// ---- designs -----------------------------------------------------------------------------------

BodyStyle HumanRider(std::uint32_t tunic, std::uint32_t trousers)
{
    // Defaults shared by all riders; a design overrides what differs.
    BodyStyle s;
    s.skin = 0xe2b48e;
    s.hair = 0x5b3b22;
    s.tunic = tunic;
    s.trousers = trousers;
    s.boots = 0x3a2a1d;
    s.belt = 0x5a3b22;
    s.armour = 0xb4bac4;
    s.trim = 0xe0b64a;
    return s;
}

RiderDesign Design(const std::string& name)
{
    if (name == "human_cavalry") {
        BodyStyle s = HumanRider(0x2b56b0, 0x3b4252);
        s.cuirass = s.shoulderPads = true;
        s.headgear = Headgear::KettleHelm;
        // These lists are filled by position, so order matters. The tunic colour returns as the
        // fourth value of both the horse style and the gear paint, and the trim as the horse's
        // fifth and the gear's third. Recolouring a design means changing all of them.
        HorseStyle h{0x7a4a2a, 0x2a1a10, 0x2a2420, 0x2b56b0, 0xe0b64a, 0x4a3220, 0xb4bac4, true, true};
        return {s, h, RiderWeapon::Lance, GearKind::Lance, true, {0xc8ced8, 0x8a6a40, 0xe0b64a, 0x2b56b0, 0}};
    }
    if (name == "green_cavalry") {
        BodyStyle s = HumanRider(0x2f7a34, 0x5a4630);
        s.cuirass = true;
        s.headgear = Headgear::KettleHelm;
        s.trim = 0xc9a040;
        HorseStyle h{0x6a3a1e, 0x1a120c, 0x2a2420, 0x2f7a34, 0xc9a040, 0x5a3a20, 0x9aa0a8, false, false};
        return {s, h, RiderWeapon::Sword, GearKind::Sword, true, {0xb0b6be, 0x6b4a2b, 0xc9a040, 0x2f7a34, 0}};
    }
    if (name == "elf_cavalry") {
        BodyStyle s = HumanRider(0x4f9a48, 0x2e5a32);
        s.scale = 1.04f;
        s.bulk = 0.86f;
        s.legLength = 1.06f;
        s.skin = 0xf0d2b4;
        s.hair = 0xe8dca0;
        s.armour = 0xdfe6ee;
        s.trim = 0xc8d4e0;
        s.ears = Ears::Pointed;
        s.cuirass = s.cape = true;
        s.headgear = Headgear::ElfHelm;
        HorseStyle h{0xdcdcd4, 0xf4f0e0, 0x6a6460, 0x4f9a48, 0xc8d4e0, 0x8a7050, 0xdfe6ee, true, false};
        return {s, h, RiderWeapon::Glaive, GearKind::Glaive, false, {0xe8eef6, 0xa08050, 0xc8d4e0, 0x4f9a48, 0}};
    }
    if (name == "green_cavalry_mage") {
        BodyStyle s = HumanRider(0x2a6a30, 0x3a3020);
        s.beard = true;
        s.hair = 0xd8d8d0;
        s.cape = true;
        s.tabard = true;
        s.trim = 0xd8b24a;
        s.headgear = Headgear::WizardHat;
        HorseStyle h{0x2e2420, 0x121010, 0x2a2420, 0x2a6a30, 0xd8b24a, 0x3a2a1a, 0x9aa0a8, false, true};
        return {s, h, RiderWeapon::Staff, GearKind::Staff, false, {0xb0b6be, 0x5a3a20, 0xd8b24a, 0x2a6a30, 0x9fff9f}};
    }
    if (name == "mounted_mage") {
        BodyStyle s = HumanRider(0x2a5aa8, 0x283850);
        s.beard = true;
        s.hair = 0xe8e8e8;
        s.cape = true;
        s.tabard = true;
        s.trim = 0x9fd8ff;
        s.headgear = Headgear::WizardHat;
        HorseStyle h{0xb8b8b4, 0x5a5a5a, 0x3a3430, 0x2a5aa8, 0x9fd8ff, 0x4a3220, 0xb4bac4, false, true};
        return {s, h, RiderWeapon::Staff, GearKind::Staff, false, {0xb0b6be, 0x5a3a20, 0x9fd8ff, 0x2a5aa8, 0x7fe0ff}};
    }
    throw std::logic_error("no rider design for " + name);
}

}  // namespace

Model BuildRider(const std::string& name, bool mageLayout)
{
    const RiderDesign d = Design(name);
    Model model(name);
    Rig rig;
    Rider r;
    // The horse comes first because the rider hangs from its saddle node. Both add their joints to
    // the same rig.
    r.horse = BuildHorse(model, rig, d.horse);
    r.hu = BuildHumanoid(model, rig, r.horse.saddleNode, glm::vec3(0, 0.17f, -0.02f), d.body);
    r.weapon = d.weapon;
    r.shield = d.shield;
    AddGear(model, r.hu.handNode[1], d.weaponGear, d.paint, d.body.scale, "weapon");
    if (d.shield) AddGear(model, r.hu.handNode[0], GearKind::RoundShield, d.paint, d.body.scale, "offhand");
    // Depends on the weapon, not on mageLayout. A glTF camera looks along -z, so the half turn
    // points it at +z, and the pitch of -18 tips it down.
    if (d.weapon == RiderWeapon::Staff) {
        // Where a camera of the mage's own looks from: behind and above, down over the rider.
        int cam = model.AddNode("camera_mount", 0, glm::vec3(0, 3.2f, -5.0f),
                                EulerDegrees(glm::vec3(0, 180, 0)) * EulerDegrees(glm::vec3(-18, 0, 0)));
        (void)cam;
    }

    std::vector<ClipPlan> clips;
    // The layouts differ in clip names too: the same gallop is "ride" here and "run" below.
    if (mageLayout) {
        clips = {Idle(r), Walk(r), Gallop(r, "ride"), Cast(r)};
    } else {
        clips = {Idle(r),
                 Walk(r),
                 IdleAlert(r),
                 Gallop(r, "run"),
                 HitReact(r),
                 Victory(r),
                 Attack(r, "attack1", 1.0f, FirstAttack(r)),
                 Attack(r, "attack2", 1.1f, SecondAttack(r)),
                 Block(r),
                 Death(r, "death1", 2.0f, 0, false),
                 Death(r, "death2", 2.2f, 1, true)};
    }
    // Waits until the rig is complete, since AddClip keys every joint in it.
    for (const ClipPlan& clip : clips) AddClip(model, rig, clip);
    for (int i = 0; i < int(model.animations.size()); ++i) {
        const std::string& n = model.animations[i].name;
        // 1.5 s is when the horse's fall in Death is complete. Clips are matched by name, so a
        // renamed death clip would be skipped here.
        if (n == "death1" || n == "death2") SettleOnGround(model, i, r.horse.bodyNode, 1.5f);
    }
    return model;
}

}  // namespace gw::gen
