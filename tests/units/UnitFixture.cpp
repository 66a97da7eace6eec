/*
 * Builds a battle in code for the unit tests: a ground box, silent sounds, bare animation clips
 * and inactive templates for an archer and a melee fighter on each side. The constructor prepares
 * all this before it calls Start. Place and Spawn then clone a template, set the clone up while it
 * is inactive, activate it and append it to the CanvasUI roster that the searches read. Arrows and
 * Playing let a test read back what the units did.
 */
#include "units/UnitFixture.h"

#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "powers/TerrainT.h"

namespace gw::testing {

namespace {

// The samples are value-initialised to zero, which is silence; 0.25 s at 8000 a second makes 2000
// of them.
std::shared_ptr<const AudioClip> Silence(const std::string& name, double seconds)
{
    constexpr int Rate = 8000;
    return AudioClip::FromSamples(name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * Rate)), 1, Rate);
}

std::shared_ptr<const AnimationClip> Clip(const std::string& name, float seconds, WrapMode wrap)
{
    return std::make_shared<AnimationClip>(name, seconds, wrap);
}

} // namespace

UnitFixture::UnitFixture()
{
    // A power of two, which a double holds exactly, so adding up steps brings no rounding error
    // and tests can compare times for equality.
    engine.fixedStepSeconds = 1.0 / 64;

    GameObject& ground = scene.CreateObject("Terrain");
    // The box is 1 high, so its centre at -0.5 puts the surface at y = 0, where tests set feet
    // down.
    ground.transform().SetPosition({300, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {1000, 1, 600};
    ground.AddComponent<TerrainT>();

    fightSound = Silence("fight", 0.25);
    deathSound = Silence("death", 1);
    templates = &scene.CreateObject("UnitTemplates");
    templates->SetActive(false);
    archer = &MakeWarriorTemplate("archer", EWarriorFightType::Archer, 1);
    swordsman = &MakeWarriorTemplate("swordsman", EWarriorFightType::Warrior, 0.5f);
    orcArcher = &MakeOrcTemplate("orcArcher", EWarriorFightType::Archer, 1);
    orc = &MakeOrcTemplate("orc", EWarriorFightType::Warrior, 0.5f);

    ui->castleEnergy = 500;
    ui->maxEastleEnergy = 500;
    Start();
}

Warrior& UnitFixture::MakeWarriorTemplate(const std::string& name, EWarriorFightType style, float attackSeconds)
{
    GameObject& object = scene.CreateObject(name, templates);
    // Switched off itself, not just through its parent, so that a clone starts inactive as well.
    // Place and Spawn rely on this to finish the set-up before the unit wakes.
    object.SetActive(false);
    Warrior& unit = object.AddComponent<Warrior>();
    Equip(unit, style, attackSeconds);
    return unit;
}

EnemyWarrior& UnitFixture::MakeOrcTemplate(const std::string& name, EWarriorFightType style, float attackSeconds)
{
    GameObject& object = scene.CreateObject(name, templates);
    object.SetActive(false);
    EnemyWarrior& unit = object.AddComponent<EnemyWarrior>();
    unit.warriorType = EWarriorType::Orc;   // as the game's templates set it: the default is Human
    Equip(unit, style, attackSeconds);
    return unit;
}

void UnitFixture::Equip(BaseWarrior& unit, EWarriorFightType style, float attackSeconds)
{
    GameObject& object = unit.gameObject();
    unit.canvasUI = *ui;
    unit.warriorFightType = style;
    unit.fightClip = fightSound;
    unit.deadClip = deathSound;

    Animation& clips = object.AddComponent<Animation>();
    const bool archerClips = style == EWarriorFightType::Archer;
    const std::vector<std::string> names =
        archerClips ? std::vector<std::string>{"stand", "walk", "run", "aim", "draw", "shoot", "nock", "deathA", "deathB"}
                    : std::vector<std::string>{"stand", "walk", "ready", "run", "taunt", "block",
                                               "attackA", "attackB", "parry", "deathA", "deathB"};
    for (const std::string& clipName : names) {
        // rfind with position 0 tests for a prefix, so attackA and attackB both count. Attacks
        // play once for attackSeconds, deaths once for 1 s, and the rest loop.
        const bool attack = clipName == "shoot" || clipName.rfind("attack", 0) == 0;
        const bool death = clipName.rfind("death", 0) == 0;
        clips.AddClip(attack  ? Clip(clipName, attackSeconds, WrapMode::Once)
                      : death ? Clip(clipName, 1, WrapMode::Once)
                              : Clip(clipName, 1, WrapMode::Loop));
    }

    CharacterController& body = object.AddComponent<CharacterController>();
    // Raises the capsule so that the unit's position lies at its feet, which is the point Place
    // and Spawn are given.
    body.center = {0, 1, 0};
    object.AddComponent<AudioSource>();

    if (!archerClips) return;
    // The arrow template rides with the archer where arrows leave the bow: in front, at shoulder
    // height, clear of the archer's own capsule.
    GameObject& arrow = scene.CreateObject(object.name + "Arrow", &object);
    arrow.SetActive(false);
    arrow.transform().SetLocalPosition({0, 1.5f, 0.75f});
    arrow.layer = layers::IgnoreRaycast;
    auto& tip = arrow.AddComponent<SphereCollider>();
    tip.radius = 0.1f;
    // As a trigger the tip reports contacts without pushing what it touches.
    tip.isTrigger = true;
    unit.bow = arrow.AddComponent<Bow>();
    scene.CreateObject("Shaft", &arrow).AddComponent<Rigidbody>().useGravity = false;
}

Warrior& UnitFixture::Place(const Warrior& original, Vector3 feet, const std::function<void(Warrior&)>& configure)
{
    Warrior& unit = scene.Instantiate(original);
    unit.transform().SetPosition(feet);
    // Runs after the position is set, so it may still move the unit, and before activation, so its
    // changes hold from the first moment.
    if (configure) configure(unit);
    unit.gameObject().SetActive(true);
    // Appending makes the roster follow the order of the calls, which decides between equally
    // distant units.
    ui->listWarrior.emplace_back(unit);
    return unit;
}

EnemyWarrior& UnitFixture::Spawn(const EnemyWarrior& original, Vector3 feet,
                                 const std::function<void(EnemyWarrior&)>& configure)
{
    EnemyWarrior& unit = scene.Instantiate(original);
    unit.transform().SetPosition(feet);
    // Orcs come out facing the castle, as from the spawn points.
    unit.transform().SetRotation(Quaternion::Euler(0, 180, 0));
    // Comes after the turn towards the castle, so a test can give the orc another facing here.
    if (configure) configure(unit);
    unit.gameObject().SetActive(true);
    ui->listEnemyWarrior.emplace_back(unit);
    return unit;
}

std::vector<Bow*> UnitFixture::Arrows() const
{
    std::vector<Bow*> arrows;
    for (Bow* arrow : scene.FindObjectsOfType<Bow>()) {
        // An arrow with a parent is the template carried by an archer; only those without one are
        // returned.
        if (!arrow->gameObject().Parent()) arrows.push_back(arrow);
    }
    return arrows;
}

std::string UnitFixture::Playing(const BaseWarrior& unit)
{
    const Animation* clips = unit.GetComponent<Animation>();
    // A unit without an Animation yields an empty name.
    return clips ? clips->CurrentClipName() : std::string();
}

} // namespace gw::testing
