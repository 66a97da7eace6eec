/*
 * Builds a character model from its entry in the character list. Mounted entries go to BuildRider;
 * those on foot get a design, looked up by name, that joins body colours and proportions, gear,
 * gear paint and fighting style. Assembly then has a fixed order: body and rig, gear in the hands,
 * the archer's nocked arrow as an extra joint, and the clips that move them all. Last, the death
 * clips are settled on the ground.
 */
#include "contentgen/Characters.h"

#include "contentgen/FootClips.h"
#include "contentgen/Gear.h"
#include "contentgen/Humanoid.h"
#include "contentgen/MeshBuilder.h"
#include "contentgen/Palette.h"
#include "contentgen/RiderClips.h"

#include <stdexcept>

namespace gw::gen {

namespace {

// Skin, cloth and metal of the three peoples. Humans: blue and steel. Elves: green and silver,
// slender, pointed ears. The green reinforcements: humans in forest green and brown leather.
// Orcs: dark green skin, rust and black iron, big and stooped. The castle's blue and the orcs'
// blood red are strong on tunics and shields, so the sides still differ where a unit is a few
// pixels of cloth.
BodyStyle Human()
{
    BodyStyle s;
    s.skin = 0xe2b48e;
    s.hair = 0x5b3b22;
    s.tunic = 0x2a62d8;
    s.trousers = 0x3b4252;
    s.boots = 0x3a2a1d;
    s.belt = 0x5a3b22;
    s.armour = 0xb4bac4;
    s.trim = 0xe0b64a;
    return s;
}

BodyStyle GreenTroop()
{
    // Skin, hair and boots stay as Human() sets them, so a change there shows here too.
    BodyStyle s = Human();
    s.tunic = 0x2f7a34;
    s.trousers = 0x5a4630;
    s.belt = 0x6e4a2a;
    s.trim = 0xc9a040;
    s.armour = 0x9aa0a8;
    return s;
}

BodyStyle Elf()
{
    BodyStyle s;
    s.scale = 1.04f;
    s.bulk = 0.86f;
    s.legLength = 1.06f;
    s.headSize = 0.95f;
    s.skin = 0xf0d2b4;
    s.hair = 0xe8dca0;
    s.tunic = 0x4f9a48;
    s.trousers = 0x2e5a32;
    s.boots = 0x5a4a32;
    s.belt = 0x7a6038;
    s.armour = 0xdfe6ee;
    s.trim = 0xc8d4e0;
    s.ears = Ears::Pointed;
    return s;
}

// Orcs differ in size, so the caller gives the scale: 1.15 for the archer, 1.18 for the warrior,
// 1.45 for the brute. Design() then changes bulk or hunch where needed.
BodyStyle Orc(float scale)
{
    BodyStyle s;
    s.scale = scale;
    s.bulk = 1.35f;
    s.armLength = 1.15f;
    s.legLength = 0.9f;
    s.headSize = 1.12f;
    s.hunchDegrees = 18;
    s.skin = 0x3f6a2a;
    s.hair = 0x1c1a16;
    s.tunic = 0x8e2a1a;
    s.trousers = 0x3a2e24;
    s.boots = 0x2a2018;
    s.belt = 0x3a2818;
    s.armour = 0x8a4a22;   // rust
    s.trim = 0xe8e0c0;     // bone
    s.ears = Ears::Orc;
    s.tusks = true;
    return s;
}

// The five colours are matched by position. The third and fourth repeat the body's trim and tunic
// for humans, green troops and elves, so change them together; the orcs' gear has its own shades.
GearPaint HumanGear() { return {0xc8ced8, 0x6b4a2b, 0xe0b64a, 0x2a62d8, 0x7fe0ff}; }
GearPaint GreenGear() { return {0xb0b6be, 0x6b4a2b, 0xc9a040, 0x2f7a34, 0x9fff9f}; }
GearPaint ElfGear() { return {0xe8eef6, 0xa08050, 0xc8d4e0, 0x4f9a48, 0xbfffd0}; }
GearPaint OrcGear() { return {0x6e5a4a, 0x4a3420, 0x8a4a22, 0xa02c1a, 0xff8040}; }

// Filled by position in Design(). When offhand is false, offhandKind is not read; those designs
// repeat the weapon there only to reach paint. The last two fields may be left off: only orcs set
// a crouch, and only the brute a slower attack of 1.2 seconds.
struct FootDesign {
    BodyStyle body;
    FightStyle style;
    GearKind weapon;
    bool offhand;
    GearKind offhandKind;
    GearPaint paint;
    float crouch = 0;
    float attackSeconds = 1.0f;
};

void AddNockedArrow(Model& model, int handNode, float k)
{
    int shaft = Paint(model, "arrow_shaft", 0x8a6a40);
    int head = Paint(model, "arrow_head", 0x9aa0a8, 0.6f, 0.4f);
    int feather = Paint(model, "arrow_feather", 0xf0f0e8);
    int node = model.AddNode("arrow_nocked", handNode, glm::vec3(0, -0.06f * k, 0));
    // As gear, the arrow is not taken for a body part by AttachBlocks, so it is never folded into
    // the hand.
    model.nodes[node].gear = true;
    MeshBuilder b("arrow_nocked");
    // Along the hand's -y, nock at the origin: with the drawing hand's fingers pointing at the
    // target, the arrow lies along the line of the shot.
    b.Frustum(shaft, glm::vec3(0, -0.74f * k, 0), 0.007f * k, 0.007f * k, 0.74f * k, 4);
    b.Frustum(head, glm::vec3(0, -0.8f * k, 0), 0.0f, 0.018f * k, 0.06f * k, 4);
    for (int i = 0; i < 3; ++i) {
        b.Push(RotateDegrees(120.0f * float(i), {0, 1, 0}));
        b.Quad(feather, glm::vec3(0, -0.02f, 0) * k, glm::vec3(0, -0.14f, 0) * k, glm::vec3(0.03f, -0.12f, 0) * k,
               glm::vec3(0.03f, -0.03f, 0) * k);
        // The same feather with its corners in reverse order, so it can be seen from both sides.
        b.Quad(feather, glm::vec3(0.03f, -0.03f, 0) * k, glm::vec3(0.03f, -0.12f, 0) * k, glm::vec3(0, -0.14f, 0) * k,
               glm::vec3(0, -0.02f, 0) * k);
        b.Pop();
    }
    model.nodes[node].mesh = model.AddMesh(b.Take());
}

Model BuildFoot(const CharacterInfo& info, const FootDesign& d)
{
    Model model(info.name);
    Rig rig;
    Humanoid hu = BuildHumanoid(model, rig, 0, glm::vec3(0, StandingPelvisHeight(d.body), 0), d.body);
    // Gear grows with the body. A bulk above 1.2 enlarges a hand weapon by a further 15 percent,
    // but not a bow: the brute's club comes to 1.45 * 1.15, about 1.67.
    const float k = d.body.scale;
    if (d.style == FightStyle::Bow)
        AddGear(model, hu.handNode[0], d.weapon, d.paint, k, "bow");
    else
        AddGear(model, hu.handNode[1], d.weapon, d.paint, k * (d.body.bulk > 1.2f ? 1.15f : 1.0f), "weapon");
    if (d.offhand) AddGear(model, hu.handNode[0], d.offhandKind, d.paint, k, "offhand");
    FootUnit unit{hu, d.style, -1, d.crouch, d.attackSeconds};
    // The layout comes from the character list and the style from the design, so the two must
    // agree: an Archer entry needs a Bow design, or the arrow lands in a hand that holds a weapon.
    // The arrow's node must exist before FindNode looks it up.
    if (info.layout == ClipLayout::Archer) {
        AddNockedArrow(model, hu.handNode[1], k);
        unit.arrowJoint = rig.Add(model, model.FindNode("arrow_nocked"), false, true);
    }
    std::vector<ClipPlan> clips = info.layout == ClipLayout::Archer ? ArcherClips(unit) : MeleeClips(unit);
    for (const ClipPlan& clip : clips) AddClip(model, rig, clip);
    // Runs after all clips are added, since the death clips are found by name among them.
    for (int i = 0; i < int(model.animations.size()); ++i) {
        const std::string& n = model.animations[i].name;
        if (n == "death1") SettleOnGround(model, i, model.FindNode("pelvis"), 1.0f);
        if (n == "death2") SettleOnGround(model, i, model.FindNode("pelvis"), 1.3f);
    }
    return model;
}

// Names are matched exactly, and an unknown one throws instead of giving a default body. Mounted
// characters have no branch here because BuildCharacter never asks for one.
FootDesign Design(const std::string& name)
{
    if (name == "human_heavy") {
        BodyStyle s = Human();
        s.bulk = 1.08f;
        s.cuirass = s.shoulderPads = s.tabard = s.bracers = true;
        s.headgear = Headgear::GreatHelm;
        return {s, FightStyle::SwordShield, GearKind::Sword, true, GearKind::KiteShield, HumanGear()};
    }
    if (name == "human_archer") {
        BodyStyle s = Human();
        s.quiver = true;
        s.headgear = Headgear::KettleHelm;
        return {s, FightStyle::Bow, GearKind::Bow, false, GearKind::Bow, HumanGear()};
    }
    if (name == "green_archer") {
        BodyStyle s = GreenTroop();
        s.quiver = true;
        s.headgear = Headgear::Cap;
        return {s, FightStyle::Bow, GearKind::Bow, false, GearKind::Bow, GreenGear()};
    }
    if (name == "elf_warrior") {
        BodyStyle s = Elf();
        s.cuirass = true;
        s.cape = true;
        s.headgear = Headgear::ElfHelm;
        return {s, FightStyle::TwinBlades, GearKind::ElfBlade, true, GearKind::ElfBlade, ElfGear()};
    }
    if (name == "elf_archer") {
        BodyStyle s = Elf();
        s.quiver = true;
        s.cape = true;
        s.headgear = Headgear::Hood;
        return {s, FightStyle::Bow, GearKind::Bow, false, GearKind::Bow, ElfGear()};
    }
    if (name == "elf_heavy_warrior") {
        BodyStyle s = Elf();
        s.bulk = 0.95f;
        s.cuirass = s.shoulderPads = s.bracers = s.tabard = true;
        s.headgear = Headgear::ElfHelm;
        return {s, FightStyle::SwordShield, GearKind::Sword, true, GearKind::KiteShield, ElfGear()};
    }
    if (name == "orc_warrior") {
        BodyStyle s = Orc(1.18f);
        s.shoulderPads = true;
        s.tabard = true;
        s.headgear = Headgear::OrcHelm;
        return {s, FightStyle::Axe, GearKind::Axe, false, GearKind::Axe, OrcGear(), 0.04f};
    }
    if (name == "orc_archer") {
        BodyStyle s = Orc(1.15f);
        s.bulk = 1.2f;
        s.quiver = true;
        s.headgear = Headgear::None;
        return {s, FightStyle::Bow, GearKind::CrudeBow, false, GearKind::CrudeBow, OrcGear(), 0.04f};
    }
    if (name == "orc_brute") {
        BodyStyle s = Orc(1.45f);
        s.bulk = 1.55f;
        s.hunchDegrees = 22;
        s.cuirass = s.shoulderPads = s.bracers = true;
        s.headgear = Headgear::OrcHelm;
        return {s, FightStyle::Club, GearKind::Club, false, GearKind::Club, OrcGear(), 0.05f, 1.2f};
    }
    throw std::logic_error("no design for " + name);
}

}  // namespace

// The list is built on the first call and shared afterwards, so the reference stays valid. A new
// entry on foot also needs a branch of the same name in Design().
const std::vector<CharacterInfo>& Characters()
{
    static const std::vector<CharacterInfo> list{
        {"human_heavy", ClipLayout::Melee, false},       {"human_archer", ClipLayout::Archer, false},
        {"human_cavalry", ClipLayout::Melee, true},      {"elf_warrior", ClipLayout::Melee, false},
        {"green_cavalry", ClipLayout::Melee, true},      {"green_cavalry_mage", ClipLayout::Melee, true},
        {"green_archer", ClipLayout::Archer, false},     {"elf_cavalry", ClipLayout::Melee, true},
        {"elf_archer", ClipLayout::Archer, false},       {"elf_heavy_warrior", ClipLayout::Melee, false},
        {"mounted_mage", ClipLayout::Mage, true},        {"orc_warrior", ClipLayout::Melee, false},
        {"orc_archer", ClipLayout::Archer, false},       {"orc_brute", ClipLayout::Melee, false},
    };
    return list;
}

Model BuildCharacter(const CharacterInfo& info)
{
    // The flag follows the layout, not the name: mounted_mage passes true, while
    // green_cavalry_mage is listed as Melee and passes false.
    if (info.mounted) return BuildRider(info.name, info.layout == ClipLayout::Mage);
    return BuildFoot(info, Design(info.name));
}

}  // namespace gw::gen
