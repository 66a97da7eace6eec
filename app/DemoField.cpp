/*
 * Builds a battle scene entirely from generated meshes: land, castle, two marching armies and
 * arrows shot from the wall. BuildDemoField sets up camera and light, then passes one seeded
 * generator through the builders, so the order of the calls and of the draws inside them decides
 * the layout. Ground is the shared height function: the terrain mesh, the trees, the units and the
 * arrows' targets all use it, which keeps them on the same surface. Once built, the scene runs
 * through Marcher and ArrowFlight and through looping clips that find the parts they move by
 * object name.
 */
#include <cmath>
#include <memory>

#include "DemoMeshes.h"
#include "DemoScene.h"
#include "platform/animation/Animation.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/MeshRenderer.h"

namespace gw::app {

namespace {

// The field: the castle wall runs along z at x = CastleX; the armies march along x between it and
// FieldEndX, within FieldZ of the middle line.
constexpr float CastleX = -28;
constexpr float FieldEndX = 34;
// The middle line is therefore z = 8, which is also where GroundColor draws the road.
constexpr float FieldNearZ = -6, FieldFarZ = 22;
// The bank dips within 4 m of this line, so the armies' end of the field is set at MoatX + 4 =
// -19, where the dip has run out.
constexpr float MoatX = -23;
// One full walk cycle. It is also the longest start delay, so the units of an army spread over all
// phases of the step.
constexpr float WalkSeconds = 0.8f;

using MaterialPtr = std::shared_ptr<const Material>;
using MeshPtr = std::shared_ptr<const Mesh>;

MaterialPtr Flat(Color color, Vector3 emissive = Vector3::Zero())
{
    auto m = std::make_shared<Material>();
    m->baseColor = color;
    m->flatShaded = true;
    m->emissive = emissive;
    return m;
}

// The position is relative to the parent when there is one. Without a mesh the object gets no
// renderer and serves as a bare joint, as a unit's root does. The returned reference lets callers
// scale it or add components.
GameObject& Place(Scene& scene, const std::string& name, const MeshPtr& mesh, const MaterialPtr& material,
                  Vector3 position, GameObject* parent = nullptr, float yawDegrees = 0)
{
    GameObject& object = scene.CreateObject(name, parent);
    object.transform().SetLocalPositionAndRotation(position, Quaternion::Euler(0, yawDegrees, 0));
    if (mesh) {
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.mesh = mesh;
        renderer.materials = {material};
    }
    return object;
}

// Gentle waves of at most 0.6 m, with slopes added outside the field. Each slope starts from zero
// at its limit, so the surface has no steps: at z = 32 the hills add nothing, at z = 52 they add
// 20 * 0.35 = 7 m.
float Ground(float x, float z)
{
    float y = 0.35f * std::sin(x * 0.11f) * std::cos(z * 0.09f) + 0.25f * std::sin(z * 0.23f + x * 0.05f);
    if (z > 32) y += (z - 32) * 0.35f;          // hills behind the field
    if (z < -16) y += (-16 - z) * 0.25f;        // and in front of it
    if (x > 44) y += (x - 44) * 0.3f;
    const float moat = std::fabs(x - MoatX);
    // The moat is a V-shaped dip, 4 * 0.3 = 1.2 m deep on its centre line and gone 4 m to either
    // side.
    if (moat < 4) y -= (4 - moat) * 0.3f;
    return y;
}

Color GroundColor(float x, float z, float y)
{
    // A blend factor between 0 and 1 that varies the colours slightly from place to place.
    const float n = 0.5f + 0.5f * std::sin(x * 0.7f + z * 1.3f) * std::cos(z * 0.4f - x * 0.2f);
    const bool road = std::fabs(z - 8) < 3 && x > CastleX && x < FieldEndX;
    // The moat is tested before the road because the road's strip runs across it; the other way
    // round the road would be painted over the moat's bed.
    if (std::fabs(x - MoatX) < 2.5f) return {0.35f, 0.3f, 0.2f, 1};
    if (road) return {0.45f + 0.05f * n, 0.38f, 0.25f, 1};
    if (y > 3) return {0.32f + 0.05f * n, 0.42f, 0.24f, 1};
    return {0.24f + 0.08f * n, 0.42f + 0.1f * n, 0.16f, 1};
}

void BuildLandscape(Scene& scene, Random& random)
{
    // One builder makes mesh after mesh, here and in the other functions, which relies on Build
    // leaving it empty for the next one.
    MeshBuilder b;
    b.Terrain(220, 44, Ground, GroundColor);
    Place(scene, "terrain", b.Build("terrain"), Flat(Color::White()), {0, 0, 0});

    auto water = std::make_shared<Material>();
    water->baseColor = {0.12f, 0.34f, 0.55f, 0.62f};
    water->water = true;
    // The top of the box is at its own zero, so the height it is placed at, -0.35, is the level of
    // the water.
    b.Box({-2.6f, -0.02f, -20}, {2.6f, 0, 30});
    Place(scene, "moat", b.Build("moat"), water, {MoatX, -0.35f, 0});

    b.Box({-0.25f, 0, -0.25f}, {0.25f, 1.6f, 0.25f}, {0.4f, 0.27f, 0.15f, 1});
    const MeshPtr trunk = b.Build("trunk");
    b.Cone({0, 1.2f, 0}, 1.6f, 4.5f, 7);
    const MeshPtr crown = b.Build("crown");
    const MaterialPtr trunkMaterial = Flat(Color::White());
    const MaterialPtr crowns[] = {Flat({0.13f, 0.32f, 0.12f, 1}), Flat({0.2f, 0.38f, 0.14f, 1})};
    // Woods behind the field and beyond its far end, clear of the view onto the battle.
    for (int i = 0; i < 70; ++i) {
        Vector3 at{random.Range(-50.0f, 70.0f), 0, random.Range(FieldFarZ + 8, 70.0f)};
        // Every third tree is moved to the woods beyond the far end. The position above has been
        // drawn by then, so these trees take four draws for their place instead of two.
        if (i % 3 == 0) at = {random.Range(FieldEndX + 6, 70.0f), 0, random.Range(-20.0f, FieldFarZ + 8)};
        at.y = Ground(at.x, at.z);
        GameObject& tree = Place(scene, "tree", trunk, trunkMaterial, at, nullptr, random.Range(0.0f, 360.0f));
        Place(scene, "crown", crown, crowns[i % 2], {0, 0, 0}, &tree);
        // The crown is a child of the trunk, so this one scale resizes the whole tree.
        tree.transform().SetLocalScale(Vector3::One() * random.Range(0.8f, 1.4f));
    }
}

std::shared_ptr<AnimationClip> BurnClip()
{
    auto clip = std::make_shared<AnimationClip>("Burn", 0.6f, WrapMode::Loop);
    // The track's name is the path of the object it moves, seen from the one holding the
    // Animation. The brazier's child must therefore be called "Flame" exactly.
    NodeTrack& flame = clip->Track("Flame");
    for (int k = 0; k < 6; ++k) {
        const float t = 0.1f * static_cast<float>(k);
        const float s = k == 0 ? 1.0f : 1.0f + 0.18f * std::sin(static_cast<float>(k) * 2.1f);
        // The flame narrows as it grows, which keeps its volume constant: s times the square of
        // 1/sqrt(s) is 1. At k = 1, s is about 1.155 and the width about 0.93.
        flame.scale.AddKey(t, {1.0f / std::sqrt(s), s, 1.0f / std::sqrt(s)});
    }
    // The last key equals the first, so the loop closes without a jump.
    flame.scale.AddKey(0.6f, Vector3::One());
    return clip;
}

void BuildCastle(Scene& scene)
{
    const MaterialPtr stone = Flat({0.55f, 0.53f, 0.5f, 1});
    const MaterialPtr roof = Flat({0.45f, 0.16f, 0.12f, 1});
    MeshBuilder b;
    // A wall segment 6 m long with its crenellations, so the whole battlement is one mesh kind.
    b.Box({-1.2f, 0, -3}, {1.2f, 7, 3});
    for (int c = 0; c < 3; ++c) {
        // The blocks start at -2.6, -0.6 and 1.4 and are 1.1 m long, leaving gaps of 0.9 m. The
        // gap across the joint to the next segment is also 0.9 m, so the rhythm carries on along
        // the wall.
        const float z = -2.6f + 2.0f * static_cast<float>(c);
        b.Box({-1.3f, 7, z}, {-0.5f, 8, z + 1.1f});
    }
    const MeshPtr wall = b.Build("wall");
    b.Box({-2.8f, 0, -2.8f}, {2.8f, 12, 2.8f});
    const MeshPtr tower = b.Build("tower");
    b.Cone({0, 0, 0}, 3.8f, 5, 8);
    const MeshPtr cone = b.Build("roof");
    b.Box({-1.4f, 0, -2.2f}, {-1.0f, 5, 2.2f}, {0.35f, 0.22f, 0.12f, 1});
    const MeshPtr gate = b.Build("gate");
    b.Box({-0.7f, 0, -0.7f}, {0.7f, 0.6f, 0.7f}, {0.2f, 0.18f, 0.18f, 1});
    const MeshPtr brazier = b.Build("brazier");
    b.Cone({0, 0, 0}, 0.55f, 1.6f, 5, {1, 0.55f, 0.15f, 1});
    const MeshPtr flame = b.Build("flame");
    const MaterialPtr fire = Flat({1, 0.6f, 0.2f, 1}, {2.2f, 0.9f, 0.25f});
    const auto burn = BurnClip();

    for (int s = 0; s < 7; ++s) {
        // The centres lie 6 m apart, as long as one segment, so neighbours meet: -12, -6, 0 and so
        // on to 24. The one left out below is at z = 6, where the gate is placed.
        const float z = -12 + 6.0f * static_cast<float>(s);
        if (s == 3) continue;   // the gate's place
        Place(scene, "wall", wall, stone, {CastleX, 0, z});
    }
    Place(scene, "gatehouse", wall, stone, {CastleX - 2.4f, 3, 6});
    Place(scene, "gate", gate, Flat(Color::White()), {CastleX, 0, 6});
    const float towers[] = {-15, 6.5f, 24};
    for (float z : towers) {
        Place(scene, "tower", tower, stone, {CastleX, 0, z});
        Place(scene, "roof", cone, roof, {CastleX, 12, z});
    }
    // The tower mesh is 12 m high, so the scale of 1.3 makes the keep 15.6 m high, and that is the
    // height its roof is put at. The two numbers must change together.
    Place(scene, "keep", tower, stone, {CastleX - 12, 0, 4}).transform().SetLocalScale({1.6f, 1.3f, 1.6f});
    Place(scene, "keepRoof", cone, roof, {CastleX - 12, 15.6f, 4}).transform().SetLocalScale({1.5f, 1.4f, 1.5f});
    for (float z : {-3.0f, 15.0f, 27.0f}) {
        GameObject& stand = Place(scene, "brazier", brazier, stone, {CastleX + 0.2f, 8, z});
        Place(scene, "Flame", flame, fire, {0, 0.5f, 0}, &stand);
        // The Animation belongs on the stand, not on the flame, since the clip's path starts from
        // the object that holds it. All braziers share the one clip.
        auto& animation = stand.AddComponent<Animation>();
        animation.AddClip(burn);
        animation.Play("Burn");
    }
}

// Walks its unit along its forward and brings it back to the other end of the field, as orcs and
// the castle's troops cross it in a battle. Starts its walk clip after a delay so the armies do not
// step in time.
class Marcher final : public Behaviour {
public:
    float speed = 1.6f;          // metres per second
    float startDelaySeconds = 0;

private:
    void Update(float dt) override
    {
        // The delay is counted down only until the unit starts walking; with a delay of 0 it
        // starts in the first update.
        if (!walking && (startDelaySeconds -= dt) <= 0) {
            walking = true;
            if (auto* animation = GetComponent<Animation>()) animation->Play("Walk");
        }
        if (!walking) return;
        Vector3 p = transform().Position() + transform().Forward() * (speed * dt);
        // A unit that leaves one end reappears at the other. The first line puts it exactly on the
        // limit that the second tests with a strict comparison, so it is not sent straight back.
        if (p.x > FieldEndX) p.x = MoatX + 4;
        if (p.x < MoatX + 4) p.x = FieldEndX;
        p.y = Ground(p.x, p.z);
        transform().SetPosition(p);
    }
    // Makes sure the clip is started once and not again in every update.
    bool walking = false;
};

std::shared_ptr<AnimationClip> WalkClip()
{
    auto clip = std::make_shared<AnimationClip>("Walk", WalkSeconds, WrapMode::Loop);
    // Track() may move earlier tracks as it adds one: look each up when it is written.
    constexpr int Keys = 8;
    // The loop includes k = 8, giving nine keys 0.1 s apart. The last falls on the end of the clip
    // with the same pose as the first, so the cycle repeats smoothly.
    for (int k = 0; k <= Keys; ++k) {
        const float t = WalkSeconds * static_cast<float>(k) / Keys;
        const float swing = std::sin(2 * Pi * static_cast<float>(k) / Keys);
        clip->Track("LegL").rotation.AddKey(t, Quaternion::Euler(32 * swing, 0, 0));
        clip->Track("LegR").rotation.AddKey(t, Quaternion::Euler(-32 * swing, 0, 0));
        // Each arm swings against the leg on its own side.
        clip->Track("Body/ArmL").rotation.AddKey(t, Quaternion::Euler(-24 * swing, 0, 0));
        // The weapon arm swings around a raised position: at swing 1 it is at -10 degrees, at
        // swing -1 at -50.
        clip->Track("Body/ArmR").rotation.AddKey(t, Quaternion::Euler(20 * swing - 30, 0, 0));
        // The absolute value lifts the body twice per cycle, once for each step, from 0.9 to 0.96
        // m. The 0.9 is the height at which MakeUnit places the body; a different value would make
        // it jump when the walk starts.
        clip->Track("Body").position.AddKey(t, {0, 0.9f + 0.06f * std::fabs(swing), 0});
    }
    return clip;
}

// BuildArmies fills these fields by position, so their order must stay as it is.
struct Army {
    MaterialPtr skin, cloth, metal;
    float yaw;   // degrees: which way along x the army marches
};

// Made once and shared by the units of both armies; only the materials differ.
struct UnitMeshes {
    MeshPtr torso, head, arm, leg, weapon, shield;
};

UnitMeshes MakeUnitMeshes()
{
    MeshBuilder b;
    UnitMeshes m;
    m.torso = b.Box({-0.3f, 0, -0.17f}, {0.3f, 0.7f, 0.17f}).Build("torso");
    m.head = b.Box({-0.17f, 0, -0.17f}, {0.17f, 0.34f, 0.17f}).Build("head");
    // Arms and legs hang down from their own origin, so rotating them swings them from the
    // shoulder or hip. The leg is 0.9 m long and attached at 0.9 m, which puts the foot on the
    // ground.
    m.arm = b.Box({-0.08f, -0.62f, -0.08f}, {0.08f, 0, 0.08f}).Build("arm");
    m.leg = b.Box({-0.1f, -0.9f, -0.1f}, {0.1f, 0, 0.1f}).Build("leg");
    m.weapon = b.Box({-0.03f, -0.1f, 0}, {0.03f, 0, 1.1f}).Build("weapon");
    m.shield = b.Box({-0.05f, -0.35f, -0.3f}, {0.05f, 0.25f, 0.3f}).Build("shield");
    return m;
}

// Builds the tree of joints that WalkClip addresses: "Body/ArmL", for instance, is the child ArmL
// of Body, so renaming or moving a part would detach it from its track. The legs hang from the
// root and not from the body, so the body's bobbing does not lift the feet.
void MakeUnit(Scene& scene, const UnitMeshes& m, const Army& army, const std::shared_ptr<AnimationClip>& walk,
              Vector3 at, float delaySeconds)
{
    GameObject& root = Place(scene, "unit", nullptr, nullptr, at, nullptr, army.yaw);
    GameObject& body = Place(scene, "Body", m.torso, army.cloth, {0, 0.9f, 0}, &root);
    Place(scene, "Head", m.head, army.skin, {0, 0.72f, 0}, &body);
    GameObject& armL = Place(scene, "ArmL", m.arm, army.skin, {-0.39f, 0.66f, 0}, &body);
    GameObject& armR = Place(scene, "ArmR", m.arm, army.skin, {0.39f, 0.66f, 0}, &body);
    Place(scene, "Weapon", m.weapon, army.metal, {0, -0.55f, 0}, &armR);
    Place(scene, "Shield", m.shield, army.metal, {-0.12f, -0.3f, 0.1f}, &armL);
    Place(scene, "LegL", m.leg, army.cloth, {-0.15f, 0.9f, 0}, &root);
    Place(scene, "LegR", m.leg, army.cloth, {0.15f, 0.9f, 0}, &root);
    auto& animation = root.AddComponent<Animation>();
    animation.AddClip(walk);
    // Marcher looks for the Animation on its own object, so both components sit on the root. The
    // root's yaw also gives the direction of the march.
    auto& marcher = root.AddComponent<Marcher>();
    marcher.startDelaySeconds = delaySeconds;
}

void BuildArmies(Scene& scene, int units, Random& random)
{
    const UnitMeshes meshes = MakeUnitMeshes();
    const auto walk = WalkClip();
    const Army humans{Flat({0.85f, 0.65f, 0.5f, 1}), Flat({0.15f, 0.3f, 0.75f, 1}), Flat({0.75f, 0.75f, 0.8f, 1}), 90};
    const Army orcs{Flat({0.3f, 0.55f, 0.2f, 1}), Flat({0.35f, 0.22f, 0.15f, 1}), Flat({0.3f, 0.3f, 0.32f, 1}), -90};
    for (int i = 0; i < units; ++i) {
        const Army& army = i % 2 ? orcs : humans;
        // Both armies are spread over the whole stretch from the moat's bank to the far end, so
        // they walk through each other from the start.
        Vector3 at{random.Range(MoatX + 4, FieldEndX), 0, random.Range(FieldNearZ, FieldFarZ)};
        at.y = Ground(at.x, at.z);
        MakeUnit(scene, meshes, army, walk, at, random.Range(0.0f, WalkSeconds));
    }
}

// Flies from the wall to a spot on the field along a ballistic arc, pointing along its flight;
// stays stuck in the ground a moment, then is shot again.
class ArrowFlight final : public Behaviour {
public:
    // Aim replaces this with a random duration for each shot, so the value here does not last
    // beyond Start.
    float flightSeconds = 2;
    float ageSeconds = 0;        // may start mid-flight
    // Each arrow has a generator of its own, so its series of shots does not depend on the order
    // in which arrows are updated.
    std::uint64_t seed = 1;

private:
    static constexpr float Gravity = 9.81f;
    static constexpr float StuckSeconds = 0.5f;

    void Start() override
    {
        // Seeding waits for Start because BuildArrows sets the seed after adding the component.
        random.Seed(seed);
        Aim();
    }
    void Aim()
    {
        from = {CastleX + 1.5f, 9, random.Range(FieldNearZ, FieldFarZ)};
        Vector3 to{random.Range(CastleX + 8, FieldEndX - 6), 0, random.Range(FieldNearZ, FieldFarZ)};
        to.y = Ground(to.x, to.z);
        flightSeconds = random.Range(1.6f, 2.6f);
        const float t = flightSeconds;
        // Solves the path used in Update for the starting velocity that reaches the target after t
        // seconds. With t = 2 and a target 9 m below the start, gravity takes 19.62 m, so the
        // upward speed is (-9 + 19.62) / 2 = 5.31 m/s.
        velocity = (to - from + Vector3{0, 0.5f * Gravity * t * t, 0}) / t;
    }
    void Update(float dt) override
    {
        ageSeconds += dt;
        if (ageSeconds > flightSeconds + StuckSeconds) {
            ageSeconds = 0;
            Aim();
        }
        // Holding the time at the end of the flight keeps the arrow at its target, at the angle it
        // came in, until the next shot.
        const float t = std::min(ageSeconds, flightSeconds);
        const Vector3 at = from + velocity * t - Vector3{0, 0.5f * Gravity * t * t, 0};
        // The velocity at this moment, which is the tangent of the arc; the arrow's mesh points
        // along +z and needs no further turn.
        const Vector3 heading = velocity - Vector3{0, Gravity * t, 0};
        transform().SetPositionAndRotation(at, Quaternion::LookRotation(heading));
    }
    Random random;
    Vector3 from, velocity;
};

void BuildArrows(Scene& scene, int arrows, Random& random)
{
    MeshBuilder b;
    b.Box({-0.02f, -0.02f, -0.45f}, {0.02f, 0.02f, 0.4f}, {0.55f, 0.4f, 0.25f, 1});
    b.Box({-0.05f, -0.05f, 0.4f}, {0.05f, 0.05f, 0.52f}, {0.3f, 0.3f, 0.32f, 1});
    b.Box({-0.005f, -0.07f, -0.45f}, {0.005f, 0.07f, -0.3f}, {0.9f, 0.9f, 0.85f, 1});
    const MeshPtr arrow = b.Build("arrow");
    const MaterialPtr material = Flat(Color::White());
    for (int i = 0; i < arrows; ++i) {
        GameObject& object = Place(scene, "arrow", arrow, material, {CastleX, 9, 0});
        auto& flight = object.AddComponent<ArrowFlight>();
        flight.seed = random.NextUInt() + 1;
        // The shortest flight and its rest last 2.1 s together, so an arrow given an age up to 2 s
        // begins within its first shot, in the air or already stuck.
        flight.ageSeconds = random.Range(0.0f, 2.0f);
    }
}

} // namespace

void BuildDemoField(Scene& scene, const DemoSettings& settings)
{
    Random random(settings.seed);
    GameObject& camera = scene.CreateObject("BattleCamera");
    camera.transform().SetPosition({4, 19, -30});
    // The camera must be in place before this call, as the direction to the target is taken from
    // where it stands.
    camera.transform().LookAt({2, 0, 9});
    auto& lens = camera.AddComponent<Camera>();
    lens.fieldOfView = 50;
    lens.nearClipPlane = 0.5f;
    lens.farClipPlane = 400;

    GameObject& sun = scene.CreateObject("DayLight");
    sun.transform().SetRotation(Quaternion::Euler(46, -55, 0));
    auto& light = sun.AddComponent<Light>();
    light.color = {1, 0.95f, 0.85f, 1};
    light.intensity = 1.1f;
    light.ambientColor = {0.3f, 0.33f, 0.4f, 1};

    // The landscape draws from the generator first and the castle not at all, so another number of
    // units leaves the woods unchanged but shifts the arrows.
    BuildLandscape(scene, random);
    BuildCastle(scene);
    BuildArmies(scene, settings.units, random);
    BuildArrows(scene, settings.arrows, random);
}

void BuildDemoScene(Scene& scene, const DemoSettings& settings, const DemoActions& actions)
{
    // The scene's own generator is separate from the one BuildDemoField makes, though both start
    // from the same seed. It is seeded before anything is built, so whatever draws from it later
    // repeats from run to run.
    scene.random.Seed(settings.seed);
    BuildDemoField(scene, settings);
    BuildDemoInterface(scene, actions);
}

} // namespace gw::app
