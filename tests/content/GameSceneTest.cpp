// The game's own scene, built from the real scene files over stand-in assets: what the battle
// logic takes for granted of it, what a player must be able to see and tap, and how broken
// content is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "battle/CanvasUI.h"
#include "content/GameScene.h"
#include "content/StandInContent.h"
#include "content/Terrain.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioClip.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/Image.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene3d/BlobShadow.h"
#include "platform/scene3d/Camera.h"
#include "powers/ArcherTower.h"
#include "powers/ElfCameraCS.h"
#include "powers/Gate.h"
#include "powers/PlaneFloor.h"
#include "sim/HeadlessWorld.h"
#include "support/ScratchFolder.h"
#include "units/EnemyWarrior.h"
#include "units/Warrior.h"

namespace gw {
namespace {

namespace fs = std::filesystem;
using sim::HeadlessWorld;

fs::path Scratch() { return gw::test::ScratchFolder("content"); }

struct GameScene : ::testing::Test {
    GameScene() : folder(Scratch()), world(folder / "data") {}

    CanvasUI& BuildOrFail()
    {
        testing::MakeStandInContent(folder / "content");
        std::string error;
        EXPECT_TRUE(world.Build(folder / "content", error)) << error;
        CanvasUI* ui = world.scene.FindObjectOfType<CanvasUI>(true);
        if (!ui) throw std::runtime_error("no CanvasUI: " + error);
        return *ui;
    }

    fs::path folder;
    HeadlessWorld world;
};

// The first behaviour on an object, as a tap sees it.
const Behaviour* FirstBehaviour(const GameObject& o)
{
    for (const auto& c : o.Components()) {
        if (const auto* b = dynamic_cast<const Behaviour*>(c.get())) return b;
    }
    return nullptr;
}

std::vector<const ArcherTower*> TowersUnder(const GameObject& stage)
{
    std::vector<const ArcherTower*> towers;
    // A tower the stage switches off is not there; one under a level's own scenery is, at that level.
    for (const ArcherTower* t : stage.GetComponentsInChildren<ArcherTower>(true)) {
        if (t->gameObject().Parent()->ActiveSelf()) towers.push_back(t);
    }
    return towers;
}

const GameObject& StageOf(const CanvasUI& ui, std::size_t stage)
{
    const GameObject* o = &ui.cameras[stage]->gameObject();
    while (o->Parent()) o = o->Parent();
    return *o;
}

Vector3 SpawnCentre(const std::vector<Ref<CapsuleCollider>>& spawns)
{
    Vector3 sum;
    for (const auto& s : spawns) sum = sum + s->transform().Position();
    return sum * (1.0f / static_cast<float>(spawns.size()));
}

const std::vector<Ref<CapsuleCollider>>& Spawns(const CanvasUI& ui, std::size_t stage)
{
    const std::vector<Ref<CapsuleCollider>>* lists[] = {&ui.listCapsuleEnemy0, &ui.listCapsuleEnemy1, &ui.listCapsuleEnemy2,
                                                        &ui.listCapsuleEnemy3, &ui.listCapsuleEnemy4, &ui.listCapsuleEnemy5,
                                                        &ui.listCapsuleEnemy6};
    return *lists[stage];
}

TEST_F(GameScene, LoadsEveryStageTemplateAndWidgetWithTheCountsTheBattleIndexes)
{
    CanvasUI& ui = BuildOrFail();
    EXPECT_EQ(ui.cameras.size(), 7u);
    EXPECT_EQ(ui.gates.size(), 7u);
    EXPECT_EQ(ui.listCapsuleCameraEndZ.size(), 7u);
    for (std::size_t stage = 0; stage < 7; ++stage) EXPECT_GE(Spawns(ui, stage).size(), 3u) << "stage " << stage;
    EXPECT_EQ(ui.levels.size(), 14u);
    EXPECT_EQ(ui.listLockImage.size(), 14u);
    EXPECT_EQ(ui.listOKImage.size(), 14u);
    const std::vector<Ref<Button>> levelButtons = {ui.btLevel_1, ui.btLevel0, ui.btLevel1, ui.btLevel2, ui.btLevel3,
                                                   ui.btLevel4, ui.btLevel5, ui.btLevel6, ui.btLevel7, ui.btLevel8,
                                                   ui.btLevel9, ui.btLevel10, ui.btLevel11, ui.btLevel12};
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        ASSERT_TRUE(levelButtons[i]) << "level button " << i;
        // Each level's marks belong to its own button.
        EXPECT_TRUE(ui.listLockImage[i]->gameObject().IsChildOf(levelButtons[i]->gameObject())) << i;
        EXPECT_TRUE(ui.listOKImage[i]->gameObject().IsChildOf(levelButtons[i]->gameObject())) << i;
    }
    EXPECT_GE(ui.clips.size(), 3u);

    // Templates: hidden, clip sets the units' start-up indexes, attacks and deaths that end.
    struct Layout { std::size_t clips; std::vector<int> ending; };
    const Layout archer{9, {5, 7, 8}}, melee{11, {6, 7, 9, 10}};
    std::vector<const BaseWarrior*> units;
    for (const auto& w : ui.listFirstWarrior) units.push_back(w.Get());
    for (const auto& e : ui.listFirstEnemyWarrior) units.push_back(e.Get());
    for (const auto* w : {&ui.greenCalavary, &ui.greenCalavaryMage, &ui.greenArcher, &ui.elfCalavary, &ui.elfArcher,
                          &ui.elfHaevyWarrior}) {
        units.push_back(w->Get());
    }
    ASSERT_EQ(units.size(), 4u + 3u + 6u);
    for (const BaseWarrior* unit : units) {
        ASSERT_NE(unit, nullptr);
        SCOPED_TRACE(unit->gameObject().name);
        EXPECT_FALSE(unit->gameObject().ActiveSelf());
        const Animation* anim = unit->gameObject().GetComponent<Animation>();
        ASSERT_NE(anim, nullptr);
        const Layout& layout = unit->warriorFightType == EWarriorFightType::Archer ? archer : melee;
        ASSERT_GE(anim->ClipCount(), layout.clips);
        for (int i : layout.ending) EXPECT_FALSE(anim->Clips()[static_cast<std::size_t>(i)]->IsLooping()) << i;
        // Grounded by a blob shadow, which every clone of the template takes along.
        const BlobShadow* blob = unit->gameObject().GetComponent<BlobShadow>();
        ASSERT_NE(blob, nullptr);
        EXPECT_GT(blob->radius, 0);
        EXPECT_GT(blob->height, 0);
    }
    // The kinds are where placement and the waves look for them.
    EXPECT_EQ(ui.listFirstWarrior[1]->warriorFightType, EWarriorFightType::Archer);
    EXPECT_EQ(ui.listFirstEnemyWarrior[1]->warriorFightType, EWarriorFightType::Archer);
    for (const auto& e : ui.listFirstEnemyWarrior) EXPECT_EQ(e->warriorType, EWarriorType::Orc);

    // Start-up finds everything it needs: nothing is logged as an error, and the level menu is
    // over the training meadow, the only stage shown.
    LogCapture log;
    world.Frame(0);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    for (std::size_t stage = 0; stage < 7; ++stage) {
        EXPECT_EQ(StageOf(ui, stage).ActiveSelf(), stage == 0) << "stage " << stage;
    }
    EXPECT_EQ(world.screen.CurrentCamera(), ui.firstCamera.Get());
    EXPECT_TRUE(ui.pnlLevel->ActiveSelf());
}

TEST_F(GameScene, EachStageCameraStartsOnItsGateTowersAndRoadAndTravelsTowardsTheSpawnPoints)
{
    // The shortest march, of the last two fields; the first ones are longer.
    constexpr float MarchMeters = 80;
    CanvasUI& ui = BuildOrFail();
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1280, 800}}) {
        world.screen.SetSize(width, height);
        for (std::size_t stage = 0; stage < 7; ++stage) {
            SCOPED_TRACE("stage " + std::to_string(stage) + " at " + std::to_string(width) + "x" + std::to_string(height));
            const Camera& camera = *ui.cameras[stage];
            const Vector3 gate = ui.gates[stage]->transform().Position();
            const Vector3 spawns = SpawnCentre(Spawns(ui, stage));
            const Vector3 road = gate + (spawns - gate).Normalized() * 30.0f;   // the first stretch of the road
            std::vector<std::pair<std::string, Vector3>> sights = {{"gate", gate + Vector3{0, 2, 0}}, {"road", road}};
            for (const ArcherTower* tower : TowersUnder(StageOf(ui, stage))) {
                sights.push_back({tower->gameObject().Parent()->name, tower->transform().Position()});
            }
            EXPECT_GE(sights.size(), 2u + 2u);
            for (const auto& [what, point] : sights) {
                const Vector3 p = camera.WorldToScreenPoint(point);
                EXPECT_GT(p.z, 0) << what;
                EXPECT_TRUE(p.x > 0.02f * width && p.x < 0.98f * width && p.y > 0.02f * height && p.y < 0.98f * height)
                    << what << " is at " << p.x << ", " << p.y;
            }
        }
    }

    // Where the joystick takes each camera: along x (stages 0 and 5), along z (2, 3, 4, 6), or
    // around the end marker (1); always from the castle's side towards the spawn points, which
    // stand at least MarchMeters out, as far as the gate stays in view (the cameras that look down
    // on it from behind travel only a little).
    for (std::size_t stage = 0; stage < 7; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        const Transform& camera = ui.cameras[stage]->transform();
        const Vector3 start = camera.Position(), end = ui.listCapsuleCameraEndZ[stage]->transform().Position();
        const Vector3 gate = ui.gates[stage]->transform().Position(), spawns = SpawnCentre(Spawns(ui, stage));
        if (stage == 0 || stage == 5) {
            EXPECT_GT(end.x, start.x + 30);
            EXPECT_GT(spawns.x, gate.x + MarchMeters);
        } else if (stage == 1) {
            EXPECT_GT(Vector3::Dot(camera.Forward(), (end - start).Normalized()), 0.9999f);   // looks at its pivot
            EXPECT_GT(spawns.z, gate.z + MarchMeters);
        } else {
            EXPECT_GT(end.z, start.z + (stage == 2 ? 30 : 4));
            EXPECT_GT(spawns.z, gate.z + MarchMeters);
        }
        if (stage == 2) {
            EXPECT_LT(Vector3::Distance(camera.Right(), Vector3::Back()), 1e-4f);   // slides along -z
        }
        // Where orcs walk straight along z, they keep their spawn's x: every one must meet the wall.
        if (stage == 3 || stage == 4 || stage == 6) {
            for (const auto& spawn : Spawns(ui, stage)) EXPECT_LT(std::fabs(spawn->transform().Position().x - gate.x), 25.0f);
        }
    }
}

// The elf camera's flight opens on the column from among the trees of the woods; a trunk close in
// front of it once hid half the picture. Those further off frame the view.
TEST_F(GameScene, TheElfCameraOpensWithNoTreeCloseInItsView)
{
    BuildOrFail();
    const ElfCameraCS* elfCamera = world.scene.FindObjectOfType<ElfCameraCS>(true);
    ASSERT_NE(elfCamera, nullptr);
    const Transform& view = elfCamera->transform();
    const GameObject* stage = &elfCamera->gameObject();
    while (stage->Parent()) stage = stage->Parent();
    const GameObject* woods = stage->FindChild("woods");
    ASSERT_NE(woods, nullptr);
    Vector3 ahead = view.Forward();
    ahead.y = 0;
    ahead = ahead.Normalized();
    for (const GameObject* tree : woods->Children()) {
        Vector3 toTree = tree->transform().Position() - view.Position();
        toTree.y = 0;
        const float metres = toTree.Magnitude();
        // 45 degrees either side: a 16:9 view's half width at a vertical field of 60 degrees.
        const bool inView = Vector3::Dot(toTree.Normalized(), ahead) > std::cos(45.0f * 3.14159265f / 180);
        EXPECT_FALSE(inView && metres < 15) << tree->name << " stands " << metres << " m before the elf camera";
    }
}

TEST_F(GameScene, TapsFromEachStageCameraReachItsTowersGateAndGround)
{
    CanvasUI& ui = BuildOrFail();
    world.physics.SyncTransforms();
    // What a tap through the screen point of `point` from the camera hits first, as placement sees it.
    const auto tap = [&](const Camera& camera, Vector3 point) -> const Behaviour* {
        const Vector3 screen = camera.WorldToScreenPoint(point);
        auto hit = world.physics.Raycast(camera.ScreenPointToRay({screen.x, screen.y}));
        return hit ? FirstBehaviour(*hit->gameObject) : nullptr;
    };
    int gatesWithWalk = 0;
    for (std::size_t stage = 0; stage < 7; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        const Camera& camera = *ui.cameras[stage];
        const GameObject& root = StageOf(ui, stage);
        for (const ArcherTower* tower : TowersUnder(root)) {
            EXPECT_EQ(tap(camera, tower->transform().Position()), tower) << tower->gameObject().Parent()->name;
        }
        // A gatehouse whose walk takes archers has its tap box switched on.
        const Gate& gate = *ui.gates[stage];
        if (gate.GetComponent<BoxCollider>()->IsEnabled()) {
            EXPECT_EQ(tap(camera, gate.transform().TransformPoint({0, 8.6f, -2.9f})), &gate);
            ++gatesWithWalk;
        }
        // A patch counts when some part of it can be tapped (walls and the gate hide the strip
        // right below them from a camera behind the castle).
        int ground = 0, groundForArchers = 0;
        for (const PlaneFloor* patch : root.GetComponentsInChildren<PlaneFloor>(true)) {
            const Vector3 size = patch->GetComponent<BoxCollider>()->size;
            bool tappable = false;
            for (float u : {-0.33f, 0.0f, 0.33f}) {
                for (float v : {-0.33f, 0.0f, 0.33f}) {
                    tappable = tappable || tap(camera, patch->transform().TransformPoint({u * size.x, 0, v * size.z})) == patch;
                }
            }
            if (tappable) {
                ++ground;
                if (!patch->noArcher) ++groundForArchers;
            }
        }
        EXPECT_GE(ground, 2);
        EXPECT_GE(groundForArchers, 1);
    }
    EXPECT_GE(gatesWithWalk, 5);
    // The training level's two spots are the tutorial's handles.
    const Camera& meadow = *ui.cameras[0];
    const auto* tower = dynamic_cast<const ArcherTower*>(tap(meadow, ui.sphereClickHandle->transform().Position()));
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->kod, "FirstArcher");
    EXPECT_EQ(tap(meadow, ui.planeFloorClickHandle->transform().Position()), ui.planeFloorClickHandle.Get());
    EXPECT_EQ(ui.planeFloorClickHandle->kod, "FirstSword");
}

TEST_F(GameScene, LinksBoundInTheSceneAndALevelOfAnotherStageWork)
{
    CanvasUI& ui = BuildOrFail();
    world.Frame(0);
    // The level menu's rate link opens the prompt, and its later button closes it.
    const GameObject* rate = ui.pnlLevel->FindChild("links/btRateUs");
    ASSERT_NE(rate, nullptr);
    rate->GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(ui.pnlRateUs->ActiveSelf());
    ui.btLater->onClick.Invoke();
    EXPECT_FALSE(ui.pnlRateUs->ActiveSelf());

    // A battle at level 3 shows the river ford and draws from its camera.
    ui.gameData.maxLevel = 14;
    ui.btLevel3->onClick.Invoke();
    world.Frame(0.125);
    for (std::size_t stage = 0; stage < 7; ++stage) EXPECT_EQ(StageOf(ui, stage).ActiveSelf(), stage == 2) << stage;
    EXPECT_EQ(world.screen.CurrentCamera(), ui.cameras[2].Get());
    EXPECT_TRUE(ui.plane->ActiveInHierarchy());
}

// ---- broken content ---------------------------------------------------------------------------

struct Breakage {
    const char* name;
    std::function<void(const fs::path& content)> breakIt;
    std::vector<std::string> fragments;   // each must be in the message
};

void PrintTo(const Breakage& b, std::ostream* out) { *out << b.name; }

struct BrokenContent : ::testing::TestWithParam<Breakage> {};

TEST_P(BrokenContent, StopsTheLoadWithAMessageNamingTheFileAndTheEntryAndLeavesNothing)
{
    const fs::path folder = Scratch();
    HeadlessWorld world(folder / "data");
    testing::MakeStandInContent(folder / "content", {{"models/orc_brute.glb", testing::UnitClips("models/orc_brute.glb")}});
    GetParam().breakIt(folder / "content");
    std::string error;
    EXPECT_FALSE(world.Build(folder / "content", error));
    for (const std::string& fragment : GetParam().fragments) EXPECT_NE(error.find(fragment), std::string::npos) << error;
    world.scene.FlushDestroyed();
    EXPECT_EQ(world.scene.ObjectCount(), 0u);
}

const auto Melee = testing::UnitClips("models/orc_brute.glb");

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenContent,
    ::testing::Values(
        Breakage{"a missing reference",
                 [](const fs::path& c) {
                     testing::ReplaceInFile(c / "scene/main.json", "\"Templates/greenArcher\"", "\"Templates/greenArcherX\"");
                 },
                 {"scene/main.json", "Canvas", "CanvasUI.greenArcher", "greenArcherX"}},
        Breakage{"six cameras for seven stages",
                 [](const fs::path& c) { testing::ReplaceInFile(c / "scene/main.json", ", \"stage6/camera\"", ""); },
                 {"scene/main.json", "Canvas", "CanvasUI.cameras", "6 entries", "7"}},
        Breakage{"thirteen lock marks",
                 [](const fs::path& c) {
                     testing::ReplaceInFile(c / "scene/main.json", ", \"Canvas/ui/pnlLevel/levels/btLevel12/lock\"", "");
                 },
                 {"scene/main.json", "CanvasUI.listLockImage", "13 entries", "14"}},
        Breakage{"two music tracks",
                 [](const fs::path& c) { testing::ReplaceInFile(c / "scene/main.json", ", \"music/music_3.wav\"", ""); },
                 {"scene/main.json", "CanvasUI.clips", "at least 3"}},
        Breakage{"a melee template with ten clips",
                 [](const fs::path& c) {
                     auto clips = Melee;
                     clips.pop_back();
                     testing::WriteStandInModel(c / "models/orc_brute.glb", clips);
                 },
                 {"scene/templates.json", "Templates/orcBrute", "10 clips", "11"}},
        Breakage{"an archer whose shot loops",
                 [](const fs::path& c) {
                     auto clips = testing::UnitClips("models/human_archer.glb");
                     clips[5].loop = true;
                     testing::WriteStandInModel(c / "models/human_archer.glb", clips);
                 },
                 {"scene/templates.json", "Templates/archer", "attack clip 5", "shoot", "loops"}},
        Breakage{"a template left active",
                 [](const fs::path& c) {
                     testing::ReplaceInFile(c / "scene/templates.json", "{\"name\": \"cavalry\", \"active\": false",
                                            "{\"name\": \"cavalry\", \"active\": true");
                 },
                 {"scene/templates.json", "Templates/cavalry", "inactive"}},
        Breakage{"a missing sound",
                 [](const fs::path& c) { fs::remove(c / "sounds/horn.wav"); },
                 {"scene/main.json", "CanvasUI.clipHorn", "sounds/horn.wav"}},
        Breakage{"a missing model",
                 [](const fs::path& c) { fs::remove(c / "models/tower.glb"); },
                 {"scene/stage0.json", "stage0/castle/towerL1", "models/tower.glb"}},
        Breakage{"a missing sprite",
                 [](const fs::path& c) { fs::remove(c / "sprites/lock.png"); },
                 {"scene/main.json", "Canvas/ui/pnlLevel/levels/btLevel_1/lock", "Image.sprite", "sprites/lock.png"}},
        Breakage{"bad JSON",
                 [](const fs::path& c) { testing::ReplaceInFile(c / "scene/stage3.json", "\"children\": [", "\"children\": "); },
                 {"scene/stage3.json", "not valid JSON"}},
        Breakage{"a fire cube without its behaviour",
                 [](const fs::path& c) {
                     testing::ReplaceInFile(c / "scene/stage2.json",
                                            "},\n                {\"type\": \"CubeFire\", \"canvasUI\": \"Canvas\"}", "}");
                 },
                 {"scene/stage2.json", "stage2/fires/fireWest", "CubeFire"}},
        Breakage{"moving water that does not rise",
                 [](const fs::path& c) {
                     testing::ReplaceInFile(c / "scene/stage4.json", "{\"type\": \"WaterTrap\", \"canvasUI\": \"Canvas\"}",
                                            "{\"type\": \"AudioSource\"}");
                 },
                 {"scene/stage4.json", "stage4/waterDynamicLevel8", "WaterTrap"}},
        Breakage{"a mounted mage without his tent",
                 [](const fs::path& c) {
                     testing::ReplaceInFile(c / "scene/templates.json", "\"tent\": \"stage4/tentLevel8\", ", "");
                 },
                 {"scene/templates.json", "Templates/mountedMage", "MageWarrior.tent"}},
        Breakage{"the archers' camera without its flight",
                 [](const fs::path& c) {
                     testing::ReplaceInFile(c / "scene/stage5.json", "{\"name\": \"CamAnimGreenArcher\", \"clip\"",
                                            "{\"name\": \"Sweep\", \"clip\"");
                 },
                 {"scene/stage5.json", "stage5/animCameraGreenArcher", "CamAnimGreenArcher"}},
        Breakage{"a stage without a camera of its own",
                 [](const fs::path& c) {
                     testing::ReplaceInFile(c / "scene/main.json", "\"stage5/camera\"", "\"stage4/camera\"");
                 },
                 {"scene/main.json", "StageView", "stage 5"}}),
    [](const ::testing::TestParamInfo<Breakage>& param) {
        std::string name = param.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// The build's own content folder, once the generator has written the models, sounds and sprites
// beside the scene files; skipped before that.
TEST_F(GameScene, LoadsOverTheGeneratedAssets)
{
    const fs::path built = GATEWARDEN_BUILT_CONTENT;
    if (!fs::exists(built / "models/manifest.json") || !fs::exists(built / "scene/main.json")) {
        GTEST_SKIP() << "no generated content in " << built;
    }
    std::string error;
    ASSERT_TRUE(world.Build(built, error)) << error;
    LogCapture log;
    world.Frame(0);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// The generated effects heard many at once (blows, deaths, arrows) are held in memory, as a play
// must not wait for a file; the long ones played one at a time stay in their files, read as they
// play, rather than held for the whole run.
TEST(GeneratedSounds, ShortEffectsAreHeldAndLongOnesStayInTheirFiles)
{
    const fs::path sounds = fs::path(GATEWARDEN_BUILT_CONTENT) / "sounds";
    if (!fs::exists(sounds / "manifest.json")) GTEST_SKIP() << "no generated sounds in " << sounds;
    struct Case { const char* file; bool inFile; };
    const Case cases[] = {
        {"sword_clash_1.wav", false}, {"orc_death.wav", false}, {"human_death.wav", false},
        {"arrow_hit.wav", false},     {"bow_shot.wav", false},  {"click.wav", false},
        {"waterfall.wav", true},      {"battle_loop.wav", true}, {"fire_burn.wav", true},
        {"horn.wav", true},           {"win.wav", true},         {"lose.wav", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        const std::shared_ptr<const AudioClip> clip = AudioClip::LoadWav((sounds / c.file).string(), error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->InFile(), c.inFile);
    }
}

TEST(GameSceneServices, AMissingServiceIsNamedAndNothingIsBuilt)
{
    Scene scene;
    std::string error;
    EXPECT_FALSE(BuildGameScene(scene, "unused", error));
    EXPECT_NE(error.find("Screen"), std::string::npos) << error;
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

// Orcs bought in one wave appear on one spawn point. On a slope a pair that appears there cannot
// step apart, neither grounded nor able to fall, and waits for ever: the battle never ends. So
// every spawn point stands on ground no steeper than a gentle bank.
TEST_F(GameScene, EverySpawnPointStandsOnGentleGround)
{
    constexpr float MaxSlopeDegrees = 20;
    constexpr float Around = 2.5f;   // metres to either side: a unit's width and a half
    CanvasUI& ui = BuildOrFail();
    const std::vector<Terrain*> grounds = world.scene.FindObjectsOfType<Terrain>(true);
    for (std::size_t stage = 0; stage < 7; ++stage) {
        for (const auto& spawn : Spawns(ui, stage)) {
            const Vector3 at = spawn->transform().Position();
            const Terrain* ground = nullptr;
            for (const Terrain* t : grounds) {
                if (t->Covers(at)) ground = t;
            }
            ASSERT_NE(ground, nullptr) << "stage " << stage << " spawn " << spawn->gameObject().name;
            const float dx = ground->WorldHeightAt(at + Vector3{Around, 0, 0}) - ground->WorldHeightAt(at - Vector3{Around, 0, 0});
            const float dz = ground->WorldHeightAt(at + Vector3{0, 0, Around}) - ground->WorldHeightAt(at - Vector3{0, 0, Around});
            const float slope = std::atan(std::hypot(dx, dz) / (2 * Around)) * Rad2Deg;
            EXPECT_LE(slope, MaxSlopeDegrees) << "stage " << stage << " spawn " << spawn->gameObject().name << " at "
                                              << at.x << ", " << at.z;
        }
    }
}

} // namespace
} // namespace gw
