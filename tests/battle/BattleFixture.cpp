/*
 * Builds a complete battle scene in code, with canvas, cameras, seven stages, unit templates,
 * powers and sound, and wires it into one CanvasUI that tests can then drive. The constructor
 * prepares a data folder for the running test and calls the build steps in a fixed order. The
 * steps share `ui`, `battlefield` and `templatesRoot`, and later ones finish objects that earlier
 * ones created. Nothing wakes the controller until Start activates the canvas. After that a test
 * moves time with Run and acts through PressEscape and Click.
 */
#include "battle/BattleFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ads/PanelAd.h"
#include "ads/RewardedVideoService.h"
#include "links/LinkConfig.h"
#include "links/PanelNewGame.h"
#include "links/PnlTRX.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/HealthBar.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RadialDial.h"
#include "platform/canvas/Text.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/Mesh.h"
#include "platform/scene3d/MeshRenderer.h"
#include "powers/BTWarrior.h"
#include "powers/CubeFire.h"
#include "powers/ElfCameraCS.h"
#include "powers/Gate.h"
#include "powers/HandClick.h"
#include "powers/PlaneFloor.h"
#include "powers/RockWater.h"
#include "powers/WaterTrap.h"
#include "units/EnemyWarrior.h"
#include "units/MageWarrior.h"
#include "units/Warrior.h"

namespace gw::testing {

namespace {

// A mono clip of zero samples that still has a true length, so code that waits for a sound to end
// can be tested. At 8000 samples a second, 0.5 s gives 4000 samples.
std::shared_ptr<const AudioClip> Silence(const std::string& name, double seconds)
{
    constexpr int Rate = 8000;
    return AudioClip::FromSamples(name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * Rate)), 1, Rate);
}

// Makes a child object holding one component and returns the component; the object is reached
// through gameObject().
template <class T>
T& Add(GameObject& parent, const std::string& name, bool active = true)
{
    GameObject& o = parent.scene().CreateObject(name, &parent);
    // The active flag is set before the component is added, so a component meant to start hidden
    // is never attached to an active object.
    o.SetActive(active);
    return o.AddComponent<T>();
}

// The same as Add for objects that need no component yet, such as panels, groups and stage roots.
GameObject& Child(GameObject& parent, const std::string& name, bool active = true)
{
    GameObject& o = parent.scene().CreateObject(name, &parent);
    o.SetActive(active);
    return o;
}

// A box mesh of `size` centred on its object's origin; only its bounds matter here.
std::shared_ptr<const Mesh> BoxMesh(Vector3 size)
{
    // Eight corner points and no triangles. A size of {4, 1, 2} puts them at x ±2, y ±0.5 and z
    // ±1.
    auto mesh = std::make_shared<Mesh>();
    const Vector3 h = size * 0.5f;
    for (float x : {-h.x, h.x}) {
        for (float y : {-h.y, h.y}) {
            for (float z : {-h.z, h.z}) mesh->positions.push_back({x, y, z});
        }
    }
    // Must follow the loop, since the bounds are taken from the positions pushed so far.
    mesh->RecalculateBounds();
    return mesh;
}

// An anchor that carries only a place and a heading. The collider is disabled, so it takes no part
// in physics.
CapsuleCollider& Marker(GameObject& parent, const std::string& name, Vector3 position, float yawDegrees = 0)
{
    CapsuleCollider& marker = Add<CapsuleCollider>(parent, name);
    marker.SetEnabled(false);
    marker.isTrigger = true;
    // The position is in world space, unlike the spawn points, which are local to their stage. An
    // anchor at x 300 under stage3 stays at 300, although that stage's root is at 300 itself.
    marker.transform().SetPositionAndRotation(position, Quaternion::Euler(0, yawDegrees, 0));
    return marker;
}

} // namespace

// False for null. Otherwise it asks for the object's own flag, so an object can count as shown
// while a parent is hidden.
bool Shown(const GameObject* object)
{
    return object && object->ActiveSelf();
}

BattleFixture::BattleFixture()
    : World({.clock = ClockKind::Virtual,
             .audio = audio,
             .system = system,
             .promotedPackageIds = config::SiblingGamePromotions()})
{
    // GoogleTest gives null here when no test is running, so the fixture has to be constructed
    // during a test.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const char* tmp = std::getenv("GATEWARDEN_TEST_TMP");
    // One folder per test, for example /tmp/gatewarden-tests/battle/Suite.Name, which keeps tests
    // running at the same time out of each other's files. A parameterised test has slashes in its
    // names and so gets nested folders.
    std::filesystem::path folder = std::filesystem::path(tmp ? tmp : "/tmp/gatewarden-tests") / "battle" /
                                   (std::string(test->test_suite_name()) + "." + test->name());
    // Clears what an earlier run of the same test left, so each test starts without saved
    // progress.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The closing slash is needed because file names are appended directly, as ProgressFile does.
    dataFolder = folder.string() + "/";
    system.dataPath = dataFolder;

    // The controller is built inactive and woken last, as a loaded scene would be.
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.SetActive(false);
    ui = &canvas.AddComponent<CanvasUI>();
    // The order matters. BuildSound needs pnlGame from here; BuildPowers needs the fires, water
    // and tent from BuildBattlefield and the mage and rocks from BuildTemplates;
    // BuildReinforcements needs the stages and the templates root.
    BuildInterface(canvas);
    BuildCameras();
    BuildBattlefield();
    BuildTemplates();
    BuildSound(canvas);
    BuildPowers();
    BuildReinforcements();
}

BattleFixture::~BattleFixture() = default;

// Creates the panels first, because the button table further down takes its parents from the panel
// fields.
void BattleFixture::BuildInterface(GameObject& canvas)
{
    CanvasUI& c = *ui;
    GameObject& game = Child(canvas, "pnlGame");
    GameObject& menu = Child(canvas, "pnlLevel");
    c.pnlGame = game;
    c.pnlLevel = menu;
    c.pnlMessage = Child(canvas, "pnlMessage", false);
    c.pnlLostResult = Child(canvas, "pnlLostResult", false);
    c.pnlRateUs = Child(canvas, "pnlRateUs", false);
    c.pnlTRX = Add<PnlTRX>(canvas, "pnlTRX", false);
    Add<PanelNewGame>(canvas, "pnlNewGame", false);
    RewardedVideoService& videos = Add<RewardedVideoService>(canvas, "rewardedVideo");
    c.rewardedVideoManager = videos;
    PanelAd& house = Add<PanelAd>(canvas, "pnlAd", false);
    // The two lists run in step: the icon and the large image at one index belong to the same
    // promotion. Keep their order and length equal.
    house.listIcon = {Sprite{"sprites/sibling_5.png", {}}, Sprite{"sprites/sibling_2.png", {}}};
    house.listImage = {Sprite{"sprites/sibling_5_big.png", {}}, Sprite{"sprites/sibling_2_big.png", {}}};
    house.imgIcon = Add<Image>(house.gameObject(), "imgIcon");
    house.img = Add<Image>(house.gameObject(), "img");
    videos.panelAd = house;

    // Unit buttons with their highlight panels.
    struct UnitButton {
        // Pointers to the controller's fields, so that one loop can create each object and store
        // it in its own field.
        Ref<BTWarrior>* button;
        Ref<GameObject>* panel;
        const char* name;
    };
    for (const UnitButton& u : {UnitButton{&c.btArrow, &c.btArrowPanel, "btArrow"},
                                UnitButton{&c.btHeavy, &c.btHeavyPanel, "btHeavy"},
                                UnitButton{&c.btCavalry, &c.btCavalryPanel, "btCavalry"},
                                UnitButton{&c.btElf, &c.btElfPanel, "btElf"}}) {
        // The elf button alone starts hidden. The name is wrapped in std::string because comparing
        // two char pointers would compare addresses, not text.
        BTWarrior& button = Add<BTWarrior>(game, u.name, std::string(u.name) != "btElf");
        *u.button = button;
        Image& panel = Add<Image>(button.gameObject(), std::string(u.name) + "Panel");
        // The highlight is active but has zero alpha, so it is present without being visible.
        panel.color = Color(1, 1, 0, 0);
        *u.panel = panel.gameObject();
    }

    // Buttons: powers start hidden, the rest shown.
    struct NamedButton {
        Ref<Button>* field;
        const char* name;
        GameObject* parent;
        bool shown;
    };
    // Parents are read when the table is built, so the rate, lost and message panels must be
    // assigned by now. Their buttons are marked shown because the hidden panel above them already
    // keeps them off the screen.
    const NamedButton buttons[] = {
        {&c.btHorn, "btHorn", &game, false},      {&c.btFire, "btFire", &game, false},
        {&c.btRocks, "btRocks", &game, false},    {&c.btWaterFall, "btWaterFall", &game, false},
        {&c.btArcher, "btArcher", &game, false},  {&c.btElfArcher, "btElfArcher", &game, false},
        {&c.btHome, "btHome", &game, true},       {&c.btVideo, "btVideo", &game, true},
        {&c.btContinue, "btContinue", &menu, false},
        {&c.btSiblingGame1, "btSiblingGame1", &menu, true}, {&c.btSiblingGame2, "btSiblingGame2", &menu, true},
        {&c.btSiblingGame3, "btSiblingGame3", &menu, true}, {&c.btSiblingGame4, "btSiblingGame4", &menu, true},
        {&c.btSiblingGame5, "btSiblingGame5", &menu, true}, {&c.btSiblingGame6, "btSiblingGame6", &menu, true},
        {&c.btShare, "btShare", &menu, true},
        {&c.btStar, "btStar", c.pnlRateUs.Get(), true},     {&c.btRateUs, "btRateUs", c.pnlRateUs.Get(), true},
        {&c.btLater, "btLater", c.pnlRateUs.Get(), true},
        {&c.btRevive, "btRevive", c.pnlLostResult.Get(), true},
        {&c.btCloseLostResultPanel, "btCloseLostResultPanel", c.pnlLostResult.Get(), true},
        {&c.btYes, "btYes", c.pnlMessage.Get(), true},      {&c.btNo, "btNo", c.pnlMessage.Get(), true},
    };
    for (const NamedButton& b : buttons) *b.field = Add<Button>(*b.parent, b.name, b.shown);

    // Level buttons, each with its lock mark (shown), completed mark (hidden) and a hidden row of
    // three stars.
    Ref<Button>* levelButtons[] = {&c.btLevel_1, &c.btLevel0, &c.btLevel1, &c.btLevel2, &c.btLevel3,
                                   &c.btLevel4,  &c.btLevel5, &c.btLevel6, &c.btLevel7, &c.btLevel8,
                                   &c.btLevel9,  &c.btLevel10, &c.btLevel11, &c.btLevel12};
    // Levels run from -1 to 12, so index i stands for level i - 1. The lock and completed lists
    // share this order: level 3 has its marks at index 4.
    for (int i = 0; i < 14; ++i) {
        Button& button = Add<Button>(menu, "btLevel" + std::to_string(i - 1));
        *levelButtons[i] = button;
        c.listLockImage.emplace_back(Add<Image>(button.gameObject(), "lock"));
        c.listOKImage.emplace_back(Add<Image>(button.gameObject(), "ok", false));
        GameObject& stars = Add<Image>(button.gameObject(), "stars", false).gameObject();
        // The stars are active themselves; hiding or showing the row is enough to switch all
        // three.
        for (const char* star : {"star1", "star2", "star3"}) Add<Image>(stars, star);
    }

    c.txtGold = Add<Text>(game, "txtGold");
    c.lblResult = Add<Text>(game, "lblResult");
    c.castleHealthBar = Add<HealthBar>(game, "castleHealthBar");
    c.enemyGoldDial = Add<RadialDial>(game, "enemyGoldDial");
    c.imgStore1 = Add<Image>(menu, "imgStore1");
    c.imgStore2 = Add<Image>(menu, "imgStore2");
    c.spriteGoogle = Sprite{"sprites/badge_store.png", {}};
    c.imgHandClickArcher = Add<HandClick>(game, "imgHandClickArcher", false);
    c.imgHandClickSword = Add<HandClick>(game, "imgHandClickSword", false);
    c.imgArrowSelectArcher = Add<Image>(game, "imgArrowSelectArcher", false);
    c.imgArrowSelectSword = Add<Image>(game, "imgArrowSelectSword", false);
}

void BattleFixture::BuildCameras()
{
    CanvasUI& c = *ui;
    GameObject& rig = scene.CreateObject("Cameras");
    // Stages lie 100 units apart along x, the same spacing as the roots in BuildBattlefield. The
    // camera of stage 3 is at {300, 20, -30}, pitched by 30 degrees.
    for (int stage = 0; stage < 7; ++stage) {
        Camera& camera = Add<Camera>(rig, "camera" + std::to_string(stage));
        camera.transform().SetPosition({100.0f * stage, 20, -30});
        camera.transform().SetRotation(Quaternion::Euler(30, 0, 0));
        c.cameras.emplace_back(camera);
    }
    Camera& first = Add<Camera>(rig, "firstCamera");
    first.depth = 1;
    c.firstCamera = first;
    Camera& elfCamera = Add<Camera>(rig, "elfCamera", false);
    // The clip is given a name, a length and a wrap mode but no motion, so it supplies the timing
    // of a 4 second shot and leaves the camera where it is.
    auto column = std::make_shared<AnimationClip>("ElfColumn", 4.0f, WrapMode::Once);
    elfCamera.gameObject().AddComponent<Animator>().AddState("ElfColumn", column);
    elfCamera.gameObject().AddComponent<ElfCameraCS>().canvasUI = c;
    c.elfCamera = elfCamera;
    Camera& archerCamera = Add<Camera>(rig, "animCameraGreenArcher", false);
    // Timing only, as for the elf camera, but 2 seconds long.
    auto flight = std::make_shared<AnimationClip>("CamAnimGreenArcher", 2.0f, WrapMode::Once);
    archerCamera.gameObject().AddComponent<Animator>().AddState("CamAnimGreenArcher", flight);
    c.animCameraGreenArcher = archerCamera;
}

void BattleFixture::BuildBattlefield()
{
    CanvasUI& c = *ui;
    GameObject& field = scene.CreateObject("Battlefield");
    battlefield = &field;
    // Indexed by stage, so the loop below can fill seven separate controller fields.
    std::vector<Ref<CapsuleCollider>>* spawns[] = {&c.listCapsuleEnemy0, &c.listCapsuleEnemy1, &c.listCapsuleEnemy2,
                                                   &c.listCapsuleEnemy3, &c.listCapsuleEnemy4, &c.listCapsuleEnemy5,
                                                   &c.listCapsuleEnemy6};
    for (int stage = 0; stage < 7; ++stage) {
        GameObject& root = Child(field, "stage" + std::to_string(stage));
        // The root is moved into place and its children use local positions, so every stage has
        // the same layout.
        root.transform().SetPosition({100.0f * stage, 0, 0});
        Gate& gate = Add<Gate>(root, "gate");
        gate.gameObject().AddComponent<AudioSource>();
        c.gates.emplace_back(gate);
        for (int k = 0; k < 3; ++k) {
            CapsuleCollider& spawn = Add<CapsuleCollider>(root, "spawn" + std::to_string(k));
            spawn.isTrigger = true;
            // The three points lie at local x -10, 0 and 10. For stage 2, whose root is at x 200,
            // they are at 190, 200 and 210 in the world, all at z 60.
            spawn.transform().SetLocalPosition({-10.0f + 10.0f * k, 0, 60});
            spawns[stage]->emplace_back(spawn);
        }
        CapsuleCollider& end = Add<CapsuleCollider>(root, "cameraEnd");
        end.isTrigger = true;
        // As high as the stage camera and 70 units ahead of it, from z -30 to z 40.
        end.transform().SetLocalPosition({0, 20, 40});
        c.listCapsuleCameraEndZ.emplace_back(end);
    }
    // Index 0 is level -1, so a level is found at level + 1, as with the level buttons.
    for (int i = 0; i < 14; ++i) c.levels.emplace_back(Child(field, "level" + std::to_string(i - 1)));
    struct Named {
        Ref<GameObject>* field;
        const char* name;
    };
    // All of these start hidden; BuildReinforcements later shows the tent and the house again.
    for (const Named& n : {Named{&c.level0And1, "level0And1"}, Named{&c.level7And8, "level7And8"},
                           Named{&c.level9And10, "level9And10"}, Named{&c.level11And12, "level11And12"},
                           Named{&c.level1ForGame, "level1ForGame"}, Named{&c.level7ForGame, "level7ForGame"},
                           Named{&c.level8ForGame, "level8ForGame"}, Named{&c.plane, "plane"},
                           Named{&c.fires, "fires"}, Named{&c.tent, "tent"}, Named{&c.house, "house"},
                           Named{&c.tentLevel8, "tentLevel8"}, Named{&c.waterDynamicLevel8, "waterDynamicLevel8"}}) {
        *n.field = Child(field, n.name, false);
    }
    // Kept out of the table above because it also needs an AudioSource, which BuildPowers looks up
    // to give it a clip.
    GameObject& waterfall = Child(field, "waterFallLevel8", false);
    waterfall.AddComponent<AudioSource>().loop = true;
    c.waterFallLevel8 = waterfall;
    c.waterDynamicLevel8->transform().SetPosition({800, 2, 30});
    Ref<Light>* lights[] = {&c.light1, &c.light2, &c.light3, &c.light4};
    for (int i = 0; i < 4; ++i) *lights[i] = Add<Light>(field, "light" + std::to_string(i + 1));

    // The ground and the tower spot hang under level -1, so they are shown and hidden with it. The
    // levels list must be filled before this.
    PlaneFloor& ground = Add<PlaneFloor>(c.levels[0].Get() ? *c.levels[0].Get() : field, "tutorialGround");
    c.planeFloorClickHandle = ground;
    SphereCollider& towerSpot = Add<SphereCollider>(c.levels[0].Get() ? *c.levels[0].Get() : field, "tutorialTower");
    towerSpot.transform().SetPosition({5, 8, 0});
    c.sphereClickHandle = towerSpot;
}

void BattleFixture::BuildTemplates()
{
    CanvasUI& c = *ui;
    GameObject& templates = scene.CreateObject("Templates");
    // The inactive root keeps the units beneath it from acting in the scene while they serve as
    // templates.
    templates.SetActive(false);
    templatesRoot = &templates;
    // This order becomes the index in listFirstWarrior: heavy 0, archer 1, cavalry 2, elf 3. Only
    // the archer is given a fight type here; the others keep the default.
    const char* kinds[] = {"heavy", "archer", "cavalry", "elf"};
    for (const char* kind : kinds) {
        Warrior& w = Add<Warrior>(templates, kind);
        w.canvasUI = c;
        if (std::string(kind) == "archer") w.warriorFightType = EWarriorFightType::Archer;
        c.listFirstWarrior.emplace_back(w);
    }
    // The order is again the list index, with orcArcher at 1 as the only one set to Archer.
    const char* orcs[] = {"orcWarrior", "orcArcher", "orcBrute"};
    for (const char* kind : orcs) {
        EnemyWarrior& e = Add<EnemyWarrior>(templates, kind);
        e.canvasUI = c;
        if (std::string(kind) == "orcArcher") e.warriorFightType = EWarriorFightType::Archer;
        c.listFirstEnemyWarrior.emplace_back(e);
    }
    // Only the objects and the RockWater components are made here; BuildPowers adds the colliders
    // and bodies.
    for (int i = 0; i < 2; ++i) {
        c.roksLevel8.emplace_back(Child(templates, "damRock" + std::to_string(i)));
        c.rocks.emplace_back(Add<RockWater>(templates, "boulder" + std::to_string(i)));
    }
    MageWarrior& mage = Add<MageWarrior>(templates, "mountedMage");
    mage.canvasUI = c;
    c.mountedMageWarrior = mage;
}

void BattleFixture::BuildPowers()
{
    CanvasUI& c = *ui;

    // Fire: two cubes over the ford of stage 2.
    const struct {
        const char* name;
        Vector3 position;
    } cubes[] = {{"fireWest", {196, 0, 30}}, {"fireEast", {204, 0, 30}}};
    // Each box is 4 wide, so the west one covers x 194 to 198 and the east one 202 to 206. That
    // leaves a gap of 4 around the middle of stage 2. Both stay hidden until their parent, fires,
    // is shown.
    for (const auto& cube : cubes) {
        GameObject& o = Child(*c.fires, cube.name);
        o.transform().SetPosition(cube.position);
        o.AddComponent<MeshRenderer>().mesh = BoxMesh({4, 1, 2});
        o.AddComponent<CubeFire>().canvasUI = c;
    }

    // Water: the moving water rises by itself; the waterfall has its sound.
    c.waterDynamicLevel8->AddComponent<WaterTrap>().canvasUI = c;
    // The source was added in BuildBattlefield with looping on, so the 5 second clip repeats for
    // as long as it plays.
    AudioSource& falling = *c.waterFallLevel8->GetComponent<AudioSource>();
    falling.clip = Silence("waterfall", 5);

    // The mounted mage and his tent, 20 m apart along z.
    c.tentLevel8->transform().SetPosition({800, 0, 40});
    MageWarrior& mage = *c.mountedMageWarrior;
    GameObject& rider = mage.gameObject();
    rider.transform().SetPosition({800, 0, 20});
    Animation& clips = rider.AddComponent<Animation>();
    // Each clip lasts 1 second and loops, with no motion added; the names are what the animation
    // can be asked to play.
    for (const char* name : {"stand", "walk", "ride", "cast"}) {
        clips.AddClip(std::make_shared<AnimationClip>(name, 1.0f, WrapMode::Loop));
    }
    rider.AddComponent<CharacterController>().center = {0, 1, 0};
    Camera& own = Add<Camera>(rider, "camera");
    own.depth = 1;
    // Local to the rider: with him at {800, 0, 20} the camera is at {800, 4, 13}.
    own.transform().SetLocalPosition({0, 4, -7});
    mage.camera = own;
    mage.tent = c.tentLevel8;

    // Rocks: dam rocks and boulders hang on kinematic bodies; a boulder strikes with its trigger.
    for (std::size_t i = 0; i < c.roksLevel8.size(); ++i) {
        GameObject& rock = *c.roksLevel8[i];
        rock.transform().SetPosition({810.0f + 4.0f * static_cast<float>(i), 6, 40});
        rock.AddComponent<SphereCollider>().radius = 1;
        // A kinematic body is not moved by gravity, so the rock hangs at height 6 until that flag
        // is cleared.
        rock.AddComponent<Rigidbody>().isKinematic = true;
    }
    for (std::size_t i = 0; i < c.rocks.size(); ++i) {
        GameObject& boulder = c.rocks[i]->gameObject();
        // The two boulders are at x 590 and 610, ten units to either side of the middle of stage
        // 6.
        boulder.transform().SetPosition({590.0f + 20.0f * static_cast<float>(i), 1, 40});
        boulder.AddComponent<SphereCollider>().radius = 1;
        // A second, larger sphere around the solid one. As a trigger it reports contact without
        // pushing, and it reaches 0.5 beyond the boulder's surface.
        SphereCollider& strike = boulder.AddComponent<SphereCollider>();
        strike.radius = 1.5f;
        strike.isTrigger = true;
        Rigidbody& body = boulder.AddComponent<Rigidbody>();
        body.mass = 500;
        body.isKinematic = true;
    }
}

void BattleFixture::BuildReinforcements()
{
    CanvasUI& c = *ui;
    GameObject& templates = *templatesRoot;
    // Makes one template with its own AudioSource. These units go into named fields, not into
    // listFirstWarrior, so the indices of that list stay as they are.
    const auto unit = [&](const char* name, EWarriorFightType style) -> Warrior& {
        Warrior& w = Add<Warrior>(templates, name);
        w.canvasUI = c;
        w.warriorFightType = style;
        w.gameObject().AddComponent<AudioSource>();
        return w;
    };
    c.greenCalavary = unit("greenCalavary", EWarriorFightType::Warrior);
    Warrior& leader = unit("greenCalavaryMage", EWarriorFightType::Warrior);
    Camera& leaderCamera = Add<Camera>(leader.gameObject(), "mageCamera", false);
    leaderCamera.transform().SetLocalPosition({0, 3, -6});
    leader.mageCamera = leaderCamera;
    // On a child object, because the leader already has the AudioSource that unit() gave it; the
    // music can play independently of that one.
    leader.audioSourceMage = Add<AudioSource>(leader.gameObject(), "music");
    c.greenCalavaryMage = leader;
    c.greenArcher = unit("greenArcher", EWarriorFightType::Archer);
    c.elfCalavary = unit("elfCalavary", EWarriorFightType::Warrior);
    c.elfArcher = unit("elfArcher", EWarriorFightType::Archer);
    c.elfHaevyWarrior = unit("elfHaevyWarrior", EWarriorFightType::Warrior);

    // Anchors, each group under the stage of its levels.
    GameObject& field = *battlefield;
    // Stages are found by the names BuildBattlefield gave them, and the result is used without a
    // check, so a renamed stage must be renamed here too.
    GameObject& stage0 = *field.FindChild("stage0");
    GameObject& elves = Child(stage0, "frendlyCapsuleLevel0");
    // A yaw of 180 turns the unit to face -z, towards the target anchor at z 5. This anchor is a
    // child of the group as well as a field, so a walk over the group's children meets it along
    // with the archers.
    c.elfCalavaryCapsule = Marker(elves, "elfCalavaryCapsule", {10, 0, 40}, 180);
    Marker(elves, "archer0", {5, 0, 42}, 180);
    Marker(elves, "archer1", {15, 0, 42}, 180);
    c.frendlyCapsuleLevel0 = elves;
    GameObject& heavy = Child(stage0, "frendlyCapsulesLevel0Heavy");
    Marker(heavy, "heavy0", {5, 0, 46}, 180);
    Marker(heavy, "heavy1", {15, 0, 46}, 180);
    c.frendlyCapsulesLevel0Heavy = heavy;
    c.targetCapsuleForElves = Marker(stage0, "targetCapsuleForElves", {10, 0, 5});

    GameObject& walls = Child(*field.FindChild("stage1"), "frendlyCapsuleCastleArcher");
    // Stage 1 is centred on x 100, so the two archers stand 5 to either side of the middle and 5
    // above the ground.
    Marker(walls, "wallL", {95, 5, 0});
    Marker(walls, "wallR", {105, 5, 0});
    c.frendlyCapsuleCastleArcher = walls;

    GameObject& troop = Child(*field.FindChild("stage3"), "frendlyCapsuleCastle");
    // The leader's place is on the middle line of stage 3; the riders are 6 to each side of it and
    // 2 behind in z.
    c.mageCapsuleCastle = Marker(troop, "mageCapsuleCastle", {300, 0, 10});
    Marker(troop, "rider0", {294, 0, 8});
    Marker(troop, "rider1", {306, 0, 8});
    c.frendlyCapsuleCastle = troop;

    GameObject& line = Child(*field.FindChild("stage5"), "frendlyArchersGreen");
    // A yaw of -90 faces -x, from x 510 towards the middle of stage 5 at x 500.
    Marker(line, "archer0", {510, 0, -5}, -90);
    Marker(line, "archer1", {510, 0, 5}, -90);
    c.frendlyArchersGreen = line;

    // The horn sounds from these, shown as their stages would be.
    for (const Ref<GameObject>* sounding : {&c.tent, &c.house}) {
        (*sounding)->SetActive(true);
        (*sounding)->AddComponent<AudioSource>();
    }
}

// Every sound is silent but has its own length, from 0.5 seconds for the incorrect sound to 60 for
// each music clip.
void BattleFixture::BuildSound(GameObject& canvas)
{
    CanvasUI& c = *ui;
    for (int i = 1; i <= 3; ++i) c.clips.push_back(Silence("music" + std::to_string(i), 60));
    c.clipIncorrect = Silence("incorrect", 0.5);
    c.clipHorn = Silence("horn", 2);
    c.clipBattle = Silence("battle", 10);
    c.audioSourceGame = canvas.AddComponent<AudioSource>();
    // A second source, separate from audioSourceGame on the canvas. It loops and is given no clip
    // here.
    c.pnlGame->AddComponent<AudioSource>().loop = true;
}

// Activating the canvas wakes the controller, and the frame of zero length lets it run once
// without moving time. Scene changes that the controller should find on waking belong before this
// call.
void BattleFixture::Start()
{
    ui->gameObject().SetActive(true);
    Frame(0);
}

void BattleFixture::Run(double seconds, double frameSeconds)
{
    // The small margin absorbs rounding: ten steps of 0.1 add up to slightly less than 1, and
    // without it Run(1, 0.1) would play an eleventh frame. A remainder costs a whole frame, so
    // Run(1, 0.3) plays four. The frame length must be above zero or the loop does not end.
    for (double t = 0; t + 1e-9 < seconds; t += frameSeconds) Frame(frameSeconds);
}

void BattleFixture::PressEscape()
{
    // The key is held for exactly one frame. It has to go down before Frame for that frame to see
    // it, and the release is first seen by the next one.
    input.PressKey(Key::Escape);
    Frame(0.125);
    input.ReleaseKey(Key::Escape);
}

void BattleFixture::Click(const Ref<Button>& button)
{
    // ASSERT_TRUE fails the test but returns only from this helper, so the calling test continues
    // with its next line.
    ASSERT_TRUE(button) << "no such button";
    // Calls the handlers directly, without a pointer or a frame, so it does not test whether the
    // button is visible or can be reached.
    button->onClick.Invoke();
}

// Gives an empty Ref for a level outside -1 to 12, which Click then reports as a failure.
Ref<Button> BattleFixture::LevelButton(int level) const
{
    const Ref<Button>* buttons[] = {&ui->btLevel_1, &ui->btLevel0, &ui->btLevel1, &ui->btLevel2, &ui->btLevel3,
                                    &ui->btLevel4,  &ui->btLevel5, &ui->btLevel6, &ui->btLevel7, &ui->btLevel8,
                                    &ui->btLevel9,  &ui->btLevel10, &ui->btLevel11, &ui->btLevel12};
    // Shifts by one because the first button is level -1: level -1 is index 0 and level 12 is
    // index 13.
    return level >= -1 && level <= 12 ? *buttons[level + 1] : Ref<Button>();
}

// A path only; the file need not exist yet, since the constructor leaves the folder empty.
std::string BattleFixture::ProgressFile() const
{
    return dataFolder + "gm.dat";
}

} // namespace gw::testing
