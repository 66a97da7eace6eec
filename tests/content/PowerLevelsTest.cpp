// Each power in the game's own scene, over stand-in assets: a battle at its level, its button pressed
// once the battle tick shows it, frames on the virtual clock, and what the power did to the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/CanvasUI.h"
#include "content/StandInContent.h"
#include "platform/audio/AudioSource.h"
#include "platform/canvas/Button.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene3d/Camera.h"
#include "powers/CubeFire.h"
#include "powers/Gate.h"
#include "powers/RockWater.h"
#include "sim/HeadlessWorld.h"
#include "support/ScratchFolder.h"
#include "units/EnemyWarrior.h"
#include "units/MageWarrior.h"
#include "units/Warrior.h"

namespace gw {
namespace {

namespace fs = std::filesystem;
using sim::HeadlessWorld;

constexpr double FrameSeconds = 0.125;

fs::path Scratch() { return gw::test::ScratchFolder("content"); }

struct PowerLevel : ::testing::Test {
    PowerLevel() : folder(Scratch()), world(folder / "data") {}

    // The scene built and started, every level unlocked, and a battle begun at `level` from its
    // button as the player would.
    CanvasUI& Begin(int level)
    {
        testing::MakeStandInContent(folder / "content");
        std::string error;
        if (!world.Build(folder / "content", error)) throw std::runtime_error(error);
        ui = world.scene.FindObjectOfType<CanvasUI>(true);
        world.Frame(0);
        ui->gameData.maxLevel = 14;
        const Ref<Button>* buttons[] = {&ui->btLevel_1, &ui->btLevel0, &ui->btLevel1, &ui->btLevel2, &ui->btLevel3,
                                        &ui->btLevel4,  &ui->btLevel5, &ui->btLevel6, &ui->btLevel7, &ui->btLevel8,
                                        &ui->btLevel9,  &ui->btLevel10, &ui->btLevel11, &ui->btLevel12};
        (*buttons[level + 1])->onClick.Invoke();
        world.Frame(FrameSeconds);
        return *ui;
    }
    // Lets the battle tick show the button, then presses it.
    void Press(const Ref<Button>& button)
    {
        world.Frame(FrameSeconds);
        ASSERT_TRUE(button->gameObject().ActiveInHierarchy()) << "the power's button is not shown";
        button->onClick.Invoke();
    }
    void Run(double seconds)
    {
        for (double t = 0; t + 1e-9 < seconds; t += FrameSeconds) world.Frame(FrameSeconds);
    }
    // An orc of the first kind at `feet`, as a wave sends it; `inert`, it never ticks, so the damage
    // it is given stays pending to be read.
    EnemyWarrior& Orc(Vector3 feet, bool inert = false)
    {
        EnemyWarrior& orc = world.scene.Instantiate(*ui->listFirstEnemyWarrior[0]);
        orc.transform().SetPosition(feet);
        if (inert) orc.SetEnabled(false);
        orc.gameObject().SetActive(true);
        ui->listEnemyWarrior.emplace_back(orc);
        return orc;
    }
    Vector3 StageOrigin(int stage) const
    {
        const GameObject* o = &ui->cameras[static_cast<std::size_t>(stage)]->gameObject();
        while (o->Parent()) o = o->Parent();
        return o->transform().Position();
    }
    const Camera* Drawing() const { return world.screen.CurrentCamera(); }

    fs::path folder;
    HeadlessWorld world;
    CanvasUI* ui = nullptr;
};

TEST_F(PowerLevel, Level0TheElfColumnMarchesInUnderItsCameraAndBringsTheBattleCameraBack)
{
    CanvasUI& c = Begin(0);
    c.enemyGold = 600;   // below 700, and still paying for waves
    Press(c.btElfArcher);
    const Camera& battle = *c.cameras[0];
    ASSERT_GE(c.listWarrior.size(), 3u);
    const Warrior& rider = *c.elfCalavaryWarrior;
    const Vector3 riderStart = rider.transform().Position();
    for (const Ref<Warrior>& elf : c.listWarrior) EXPECT_EQ(elf->targetForWalk, rider.targetForWalk);
    EXPECT_EQ(Drawing(), c.elfCamera.Get());
    EXPECT_FALSE(battle.gameObject().ActiveSelf());

    Run(10.25);
    EXPECT_EQ(Drawing(), &battle);
    EXPECT_LT(rider.transform().Position().z, riderStart.z - 10);   // out of the woods, towards the road
    Run(1);
    EXPECT_FALSE(c.elfCamera->gameObject().ActiveSelf());
}

TEST_F(PowerLevel, Level2TheFriendlyArchersTakeTheWallsAndTheTentSoundsTheHorn)
{
    CanvasUI& c = Begin(2);
    c.enemyGold = 200;   // below 300, and still paying for waves
    Press(c.btArcher);
    const auto markers = c.frendlyCapsuleCastleArcher->GetComponentsInChildren<CapsuleCollider>();
    ASSERT_EQ(c.listWarrior.size(), markers.size());
    ASSERT_GE(markers.size(), 2u);
    ASSERT_TRUE(c.tent->GetComponent<AudioSource>());
    EXPECT_EQ(world.audio.PlayingCount(c.clipHorn.get()), 1);   // once, as a one-shot

    // They settle on the wall walk and stay up there.
    Run(8);
    ASSERT_EQ(c.listWarrior.size(), markers.size());
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const Vector3 archer = c.listWarrior[i]->transform().Position();
        const Vector3 post = markers[i]->transform().Position();
        EXPECT_EQ(c.listWarrior[i]->warriorFightType, EWarriorFightType::Archer);
        EXPECT_GT(archer.y, 4) << i;
        EXPECT_LT(std::hypot(archer.x - post.x, archer.z - post.z), 8) << i;   // along the wall walk at most
    }
}

TEST_F(PowerLevel, Level4TheFordBurnsBothSidesOnceASecond)
{
    CanvasUI& c = Begin(4);
    c.gold = 0;
    c.enemyGold = 0;
    const Vector3 ford = StageOrigin(2) + Vector3{0, 0, 60};
    EnemyWarrior& marching = Orc(ford + Vector3{-2, 0, 2});
    EnemyWarrior& held = Orc(ford + Vector3{8, 0, -2}, true);
    Warrior& ally = world.scene.Instantiate(*c.listFirstWarrior[0]);
    ally.transform().SetPosition(ford + Vector3{-9, 0, 1});
    ally.SetEnabled(false);
    ally.gameObject().SetActive(true);
    c.listWarrior.emplace_back(ally);
    const float fullEnergy = marching.energy;

    Press(c.btFire);
    EXPECT_TRUE(c.fires->ActiveSelf());
    world.Frame(FrameSeconds);
    EXPECT_EQ(held.demage, 50);
    EXPECT_EQ(ally.demage, 50);
    world.Frame(FrameSeconds);
    EXPECT_EQ(marching.energy, fullEnergy - 50);

    // One second later the next burn; the marching orc may have walked out of the flames by then.
    held.demage = 0;
    Run(1 - 2 * FrameSeconds);
    EXPECT_EQ(held.demage, 0);
    world.Frame(FrameSeconds);
    EXPECT_EQ(held.demage, 50);

    // The flames lie across the ford: an orc walking from any spawn point to the gate meets them.
    const Vector3 gate = c.gates[2]->transform().Position();
    const std::vector<CubeFire*> cubes = c.fires->GetComponentsInChildren<CubeFire>();
    ASSERT_FALSE(cubes.empty());
    for (const Ref<CapsuleCollider>& spawn : c.listCapsuleEnemy2) {
        const Vector3 from = spawn->transform().Position();
        bool burnt = false;
        for (float t = 0; t <= 1 && !burnt; t += 0.005f) {
            const Vector3 p = from + (gate - from) * t;
            for (const CubeFire* cube : cubes) burnt = burnt || (p.x >= cube->xl && p.x <= cube->xr && p.z >= cube->zt && p.z <= cube->zb);
        }
        EXPECT_TRUE(burnt) << spawn->gameObject().name;
    }
}

TEST_F(PowerLevel, Level6TheHornCallsTheTroopAndTheViewVisitsItsLeader)
{
    CanvasUI& c = Begin(6);
    c.gold = 0;
    c.enemyGold = 0;
    Orc(StageOrigin(3) + Vector3{0, 0, 110});   // keeps the battle open
    Press(c.btHorn);
    const auto markers = c.frendlyCapsuleCastle->GetComponentsInChildren<CapsuleCollider>();
    ASSERT_EQ(c.listWarrior.size(), markers.size());   // the leader's marker is one of the group
    const Warrior& leader = *c.mageWarrior;
    EXPECT_EQ(c.listWarrior[0].Get(), &leader);
    const Camera& battle = *c.cameras[3];
    EXPECT_EQ(Drawing(), c.cameraMagge.Get());

    Run(1);
    EXPECT_EQ(Drawing(), leader.mageCamera.Get());
    Run(10);
    EXPECT_EQ(Drawing(), &battle);
    EXPECT_FALSE(leader.mageCamera->gameObject().ActiveSelf());
}

TEST_F(PowerLevel, Level8TheMageReleasesTheDamAndTheRisingWaterDrownsTheOrcsBeforeTheGate)
{
    CanvasUI& c = Begin(8);
    c.enemyGold = 0;
    const Vector3 gate = c.gates[4]->transform().Position();
    EnemyWarrior& drowning = Orc(gate + Vector3{-6, 0, 6});
    EnemyWarrior& held = Orc(gate + Vector3{10, 0, 12}, true);
    Press(c.btWaterFall);
    const MageWarrior& mage = *c.mageWarriorClone;
    const Ref<MageWarrior> mageRef(c.mageWarriorClone);
    EXPECT_EQ(Drawing(), mage.camera.Get());

    // The ride and the cast take about eight seconds.
    double released = 0;
    for (int frame = 0; frame < 15 * 8 && c.tentLevel8->ActiveSelf(); ++frame) {
        world.Frame(FrameSeconds);
        released = world.clock.Now();
    }
    ASSERT_FALSE(c.tentLevel8->ActiveSelf()) << "the mage never cast";
    EXPECT_TRUE(c.waterFallLevel8->ActiveSelf());
    EXPECT_TRUE(c.waterFallLevel8->GetComponent<AudioSource>()->IsPlaying());
    EXPECT_TRUE(c.waterDynamicLevel8->ActiveSelf());
    EXPECT_EQ(Drawing(), c.cameras[4].Get());
    ASSERT_FALSE(c.listCloneRocks.empty());
    std::vector<float> rockHeights;
    for (const Ref<GameObject>& rock : c.listCloneRocks) {
        EXPECT_FALSE(rock->GetComponent<Rigidbody>()->isKinematic);
        rockHeights.push_back(rock->transform().Position().y);
    }

    // Full after ten seconds, and striking hard from then on: the orc in it dies within a second,
    // the held one has 30 pending.
    Run(11.5);
    EXPECT_EQ(c.waterDynamicLevel8->transform().Position().y, 3.0f);
    EXPECT_EQ(held.demage, 30);
    EXPECT_LE(drowning.energy, 0);
    EXPECT_EQ(std::count(c.listEnemyWarrior.begin(), c.listEnemyWarrior.end(), Ref<EnemyWarrior>(drowning)), 0);
    for (std::size_t i = 0; i < rockHeights.size(); ++i) {
        ASSERT_TRUE(c.listCloneRocks[i]);
        EXPECT_LT(c.listCloneRocks[i]->transform().Position().y, rockHeights[i] - 2) << "dam rock " << i;
    }
    EXPECT_FALSE(mageRef);   // gone 10 s after the cast
    Run(released + 15 - world.clock.Now());
    for (const Ref<GameObject>& rock : c.listCloneRocks) EXPECT_FALSE(rock);
}

TEST_F(PowerLevel, Level10TheArchersLineUpFacingTheOrcsUnderTheirCamerasSweep)
{
    CanvasUI& c = Begin(10);
    c.enemyGold = 200;   // below 300, and still paying for waves
    Press(c.btArcher);
    const auto markers = c.frendlyArchersGreen->GetComponentsInChildren<CapsuleCollider>();
    ASSERT_EQ(c.listWarrior.size(), markers.size());
    const Vector3 towardsSpawns = (c.listCapsuleEnemy5[0]->transform().Position() - c.gates[5]->transform().Position()).Normalized();
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const Warrior& archer = *c.listWarrior[i];
        EXPECT_LT(Vector3::Dot(archer.transform().Forward(), markers[i]->transform().Forward()), -0.999f) << i;
        EXPECT_GT(Vector3::Dot(archer.transform().Forward(), towardsSpawns), 0.9f) << i;
        EXPECT_TRUE(archer.WaitTime.has_value()) << i;
    }
    ASSERT_TRUE(c.gates[5]->GetComponent<AudioSource>());
    EXPECT_EQ(world.audio.PlayingCount(c.clipHorn.get()), 1);   // once, as a one-shot
    EXPECT_EQ(Drawing(), c.animCameraGreenArcher.Get());
    EXPECT_TRUE(c.cameras[5]->gameObject().ActiveSelf());

    Run(7);
    EXPECT_FALSE(c.animCameraGreenArcher->gameObject().ActiveSelf());
    EXPECT_EQ(Drawing(), c.cameras[5].Get());
}

TEST_F(PowerLevel, Level12TheBouldersHoldUntilReleasedThenRollOntoThePathAndStrike)
{
    CanvasUI& c = Begin(12);
    c.enemyGold = 400;   // below 500, and still paying for waves
    const Vector3 origin = StageOrigin(6);
    ASSERT_GE(c.rockClones.size(), 3u);
    std::vector<Vector3> held;
    for (const Ref<RockWater>& rock : c.rockClones) held.push_back(rock->transform().Position());
    for (const Vector3& p : held) {
        EXPECT_GT(p.y - origin.y, 5);                 // up on the slopes ...
        EXPECT_GT(std::fabs(p.x - origin.x), 15);    // ... beside the road
    }
    // In the way of the third boulder, once it rolls.
    EnemyWarrior& orc = Orc(origin + Vector3{-5, 0, 62}, true);
    Run(2);
    for (std::size_t i = 0; i < held.size(); ++i) EXPECT_EQ(c.rockClones[i]->transform().Position(), held[i]) << i;

    Press(c.btRocks);
    Run(5);
    EXPECT_EQ(orc.demage, 500);
    for (std::size_t i = 0; i < held.size(); ++i) {
        const Vector3 p = c.rockClones[i]->transform().Position();
        EXPECT_LT(p.y, held[i].y - 5) << i;
        EXPECT_LT(std::fabs(p.x - origin.x), std::fabs(held[i].x - origin.x) - 5) << i;
    }
}

} // namespace
} // namespace gw
