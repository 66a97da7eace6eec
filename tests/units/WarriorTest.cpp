#include <gtest/gtest.h>

#include <set>

#include "platform/audio/AudioSource.h"
#include "platform/scene3d/Camera.h"
#include "units/UnitFixture.h"

using namespace gw;
using namespace gw::testing;

namespace {

enum class Act { Stands, Runs, Attacks };

const char* Name(Act act)
{
    return act == Act::Stands ? "stands" : act == Act::Runs ? "runs" : "attacks";
}

} // namespace

TEST(PlayerUnit, WhatItDoesWithItsNearestOrcAtADistance)
{
    struct Case {
        const char* name;
        bool archer;
        bool onGate, onTower;
        Vector3 orcOffset;
        Act act;
        bool faces;   // found it, so turned to it
    };
    const Case cases[] = {
        {"gate archer, 4.9 away", true, true, false, {0, 0, 4.9f}, Act::Stands, true},
        {"gate archer, 5.0 away", true, true, false, {0, 0, 5}, Act::Attacks, true},
        {"gate archer, 40 away", true, true, false, {0, 0, 40}, Act::Attacks, true},
        {"gate archer, 40.5 away", true, true, false, {0, 0, 40.5f}, Act::Stands, true},
        {"tower archer, its only orc 3 along z", true, true, true, {0, 0, 3}, Act::Stands, false},
        {"tower archer, 6 along z", true, true, true, {0, 0, 6}, Act::Attacks, true},
        {"archer on open ground, 15.5 away", true, false, false, {0, 0, 15.5f}, Act::Runs, true},
        {"archer on open ground, 15 away", true, false, false, {0, 0, 15}, Act::Attacks, true},
        {"melee unit, 2.5 away", false, false, false, {0, 0, 2.5f}, Act::Runs, true},
        {"melee unit, 2.0 away", false, false, false, {0, 0, 2}, Act::Attacks, true},
        {"melee unit, 2.0 away to the side", false, false, false, {-2, 0, 0}, Act::Attacks, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitFixture f;
        Warrior& unit = f.Place(c.archer ? *f.archer : *f.swordsman, {0, 0, 0}, [&](Warrior& w) {
            w.SetOnGate(c.onGate);
            w.SetOnTower(c.onTower);
            w.hit = 7;
        });
        f.Frames();   // settles on the ground, with nobody to fight
        const Vector3 start = unit.transform().Position();
        EnemyWarrior& orc = f.Spawn(*f.orc, start + c.orcOffset, UnitFixture::Inert);
        f.Frames();
        const std::string clip = f.Playing(unit);
        const Act act = clip == "stand" ? Act::Stands : clip == "run" ? Act::Runs : Act::Attacks;
        EXPECT_EQ(Name(act), Name(c.act)) << clip;
        if (c.act == Act::Attacks) {
            EXPECT_TRUE(c.archer ? clip == "shoot" : clip == "attackA" || clip == "attackB") << clip;
        }
        // Melee blows land at the start of the clip; arrows come later.
        EXPECT_EQ(orc.demage, c.act == Act::Attacks && !c.archer ? 7 : 0);
        const Vector3 moved = unit.transform().Position() - start;
        if (c.act == Act::Runs) {
            EXPECT_GT(Vector3::Dot(moved, c.orcOffset.Normalized()), 0.5f);
        } else {
            EXPECT_LT(moved.Magnitude(), 1e-3f);
        }
        // Everyone that found the orc faces it, on the walls too.
        if (c.faces) {
            EXPECT_GT(Vector3::Dot(unit.transform().Forward(), c.orcOffset.Normalized()), 0.999f);
        }
    }
}

TEST(PlayerUnit, AMeleeUnitStrikesOncePerAttackClipDrawingEitherAttackClip)
{
    UnitFixture f;
    Warrior& unit = f.Place(*f.swordsman, {0, 0, 0});
    EnemyWarrior& orc = f.Spawn(*f.orc, {0, 0, 1.5f}, UnitFixture::Inert);
    std::set<std::string> clips;
    int blows = 0;
    for (int frame = 0; frame < 64; ++frame) {   // 8 s: 16 clips of 0.5 s
        f.Frames();
        if (orc.demage > 0) ++blows;
        orc.demage = 0;
        clips.insert(unit.previousAttackAnimName);
    }
    EXPECT_EQ(blows, 16);
    EXPECT_EQ(clips, (std::set<std::string>{"attackA", "attackB"}));
}

TEST(PlayerUnit, AHeldReinforcementActsOnceSixSecondsAndTheLatestPauseHavePassed)
{
    UnitFixture f;
    f.ui->OnClickHome();   // a pause of 3 s
    f.Frames(24);
    f.ui->OnClickContinue();
    ASSERT_DOUBLE_EQ(f.ui->PauseTime(), 3);
    GameObject* music = nullptr;
    Warrior& unit = f.Place(*f.swordsman, {0, 0, 0}, [&](Warrior& w) {
        w.WaitTime = f.clock.Now();
        music = &f.scene.CreateObject("music", &w.gameObject());
        w.audioSourceMage = music->AddComponent<AudioSource>();
    });
    EnemyWarrior& orc = f.Spawn(*f.orc, {0, 0, 1.5f}, UnitFixture::Inert);
    f.Frames(8);
    unit.Demage(5);
    unit.Demage(8);
    f.Frames(64);   // 9 s since the order: not more than 3 + 6 yet
    EXPECT_TRUE(unit.WaitTime.has_value());
    EXPECT_EQ(f.Playing(unit), "stand");
    EXPECT_EQ(unit.energy, 100);
    EXPECT_EQ(orc.demage, 0);
    f.Frames();
    EXPECT_FALSE(unit.WaitTime.has_value());
    EXPECT_EQ(unit.energy, 92);   // only the last blow of the hold
    EXPECT_EQ(orc.demage, 1);     // and it fights at once
    const AudioSource* source = unit.audioSourceMage.Get();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->clip, f.ui->clipBattle);
    EXPECT_TRUE(source->loop);
}

TEST(PlayerUnit, AWalkOnlyUnitWalksAtAQuarterOfItsSpeedThenHandsTheViewBackAndFollowsItsOrder)
{
    UnitFixture f;
    f.ui->level(6);
    Camera* battleCamera = f.ui->GetCamera();
    battleCamera->gameObject().SetActive(false);
    Camera* carried = nullptr;
    auto order = std::make_shared<TargetForWalk>();
    order->targetVector3 = {0, 0, 100};
    Warrior& leader = f.Place(*f.swordsman, {300, 0, -50}, [&](Warrior& w) {
        w.speed = 8;
        carried = &f.scene.CreateObject("leaderCamera", &w.gameObject()).AddComponent<Camera>();
        w.mageCamera = *carried;
        w.audioSourceMage = w.gameObject().AddComponent<AudioSource>();
        w.SetOnlyWalk(10, order);
    });
    f.Spawn(*f.orc, {303, 0, -45}, UnitFixture::Inert);   // near: the walker neither turns nor fights
    f.Frames();
    const float startZ = leader.transform().Position().z;
    std::set<std::string> clips;
    for (int frame = 0; frame < 8; ++frame) {
        f.Frames();
        clips.insert(f.Playing(leader));
    }
    EXPECT_NEAR(leader.transform().Position().z - startZ, 2, 0.01f);   // 8 x 0.25 per second
    EXPECT_EQ(clips, (std::set<std::string>{"walk"}));
    EXPECT_TRUE(leader.IsOnlyWalk());

    f.Frames(71);   // 10 s since the order: not more than 10 yet
    EXPECT_TRUE(leader.IsOnlyWalk());
    EXPECT_FALSE(battleCamera->gameObject().ActiveSelf());
    f.ui->listEnemyWarrior.clear();   // so the order, not an orc, steers it from now on
    f.Frames();
    EXPECT_FALSE(leader.IsOnlyWalk());
    EXPECT_TRUE(battleCamera->gameObject().ActiveSelf());
    EXPECT_FALSE(carried->gameObject().ActiveSelf());

    // No orc, an unfinished order: it runs on at full speed and its group's music starts.
    const float z = leader.transform().Position().z;
    f.Frames();
    EXPECT_EQ(f.Playing(leader), "run");
    EXPECT_NEAR(leader.transform().Position().z - z, 1, 0.01f);
    EXPECT_TRUE(leader.audioSourceMage->IsPlaying());
    EXPECT_EQ(leader.audioSourceMage->clip, f.ui->clipBattle);
}

TEST(PlayerUnit, ElvesSharingAWalkOrderAllLeaveItWhenTheFirstCrossesItsZ)
{
    UnitFixture f;
    auto order = std::make_shared<TargetForWalk>();
    order->targetVector3 = {0, 0, 5};
    std::vector<Warrior*> elves;
    for (float z : {0.0f, 2.0f, -2.0f}) {
        elves.push_back(&f.Place(*f.swordsman, {-3 * z, 0, z}, [&](Warrior& w) { w.SetOnlyWalk(0.25f, order); }));
    }
    // Beyond the 60-unit leash of a unit that follows an order.
    f.Spawn(*f.orc, {70, 0, 3}, UnitFixture::Inert);

    int frames = 0;
    while (!order->isBreakTarget && frames < 40) {
        for (const Warrior* elf : elves) {
            EXPECT_GT(elf->transform().Forward().z, 0.999f) << "turned to the orc while leashed";
        }
        f.Frames();
        ++frames;
    }
    ASSERT_TRUE(order->isBreakTarget);
    EXPECT_GT(elves[1]->transform().Position().z, 5);
    EXPECT_LT(elves[0]->transform().Position().z, 5);
    EXPECT_LT(elves[2]->transform().Position().z, 5);
    f.Frames();
    for (Warrior* elf : elves) {
        EXPECT_FALSE(elf->IsToTarget());
        EXPECT_GT(elf->transform().Forward().x, 0.9f) << "no longer leashed, it goes for the orc";
        EXPECT_EQ(f.Playing(*elf), "run");
    }
}
