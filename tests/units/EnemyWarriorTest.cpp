#include <gtest/gtest.h>

#include "units/UnitFixture.h"

using namespace gw;
using namespace gw::testing;

namespace {

// Gates stand at x = 100 * stage, z = 0; level 3 is played on stage 2, level 6 on stage 3.
Vector3 GateOf(int level)
{
    return {level == 3 ? 200.0f : 300.0f, 0, 0};
}

} // namespace

TEST(Orc, WhereAMeleeOrcMarchingOnTheCastleStrikesIt)
{
    struct Case {
        const char* name;
        int level;
        Vector3 offset;   // from the gate
        bool strikes;
    };
    const Case cases[] = {
        {"z-march level, 2.9 above the gate's z", 6, {0, 0, 2.9f}, true},
        {"z-march level, 3.1 above the gate's z", 6, {0, 0, 3.1f}, false},
        {"z-march level, 3.1 above and far to the side", 6, {40, 0, 3.1f}, false},
        {"z-march level, 2.9 above and far to the side", 6, {40, 0, 2.9f}, true},
        {"z-march level, past the gate", 6, {0, 0, -10}, true},
        {"gate-point level, 2.9 beside the gate", 3, {2.9f, 0, 0}, true},
        {"gate-point level, 3.1 beside the gate", 3, {3.1f, 0, 0}, false},
        {"gate-point level, 2.9 past the gate", 3, {0, 0, -2.9f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitFixture f;
        f.ui->level(c.level);
        EnemyWarrior& orc = f.Spawn(*f.orc, GateOf(c.level) + c.offset, [](EnemyWarrior& e) { e.hit = 4; });
        const Vector3 start = orc.transform().Position();
        f.Frames();
        EXPECT_EQ(f.ui->castleEnergy, c.strikes ? 496 : 500);
        const Vector3 moved = orc.transform().Position() - start;
        if (c.strikes) {
            EXPECT_LT(std::fabs(moved.x) + std::fabs(moved.z), 1e-3f);
        } else {
            EXPECT_EQ(f.Playing(orc), "run");
            // Towards the gate itself, or straight down z on the z-march levels.
            const Vector3 expected = c.level == 3 ? (GateOf(3) - start).Normalized() : Vector3::Back();
            EXPECT_NEAR(Vector3::Dot(moved.Normalized(), expected), 1, 1e-3f);
        }
    }
}

TEST(Orc, AMeleeOrcStrikesTheCastleAndItsTargetsOncePerAttackClip)
{
    UnitFixture f;
    f.ui->level(6);
    EnemyWarrior& orc = f.Spawn(*f.orc, GateOf(6) + Vector3{0, 0, 1}, [](EnemyWarrior& e) { e.hit = 4; });
    f.Frames(16);   // 2 s: four clips of 0.5 s
    EXPECT_EQ(f.ui->castleEnergy, 484);
    EXPECT_EQ(f.ui->castleHealthBar->Value(), 484);
    EXPECT_TRUE(f.ui->listswordOrcTime.empty());   // no sound at the castle

    // The same orc meets a melee unit, then an archer: 4 per blow, 12 for the archer.
    for (const Warrior* kind : {f.swordsman, f.archer}) {
        Warrior& target = f.Place(*kind, orc.transform().Position() + Vector3{1.5f, 0, 0}, UnitFixture::Inert);
        f.Frames(4);
        EXPECT_EQ(target.demage, kind == f.archer ? 12 : 4);
        EXPECT_EQ(f.ui->castleEnergy, 484);
        f.ui->listWarrior.clear();
        target.transform().SetPosition({0, 0, 200});
    }
}

TEST(Orc, AnOrcArcherAtTheGateStandsAndNeverLowersTheCastle)
{
    UnitFixture f;
    f.ui->level(6);
    EnemyWarrior& archer = f.Spawn(*f.orcArcher, GateOf(6) + Vector3{0, 0, 22});   // within 1.5 x 15
    f.Frames(24);
    EXPECT_EQ(f.ui->castleEnergy, 500);
    EXPECT_EQ(f.Playing(archer), "stand");
    EXPECT_TRUE(f.Arrows().empty());
}

TEST(Orc, WhileThePauseLastsAnOrcStaysInTheAirAndKeepsItsPendingDamage)
{
    UnitFixture f;
    f.ui->level(6);
    EnemyWarrior& orc = f.Spawn(*f.orc, {300, 5, 40});
    f.ui->IsPause(true);
    orc.Demage(10);
    f.Frames(8);
    EXPECT_EQ(orc.transform().Position(), (Vector3{300, 5, 40}));
    EXPECT_EQ(orc.demage, 10);
    EXPECT_EQ(orc.energy, 100);
    f.ui->IsPause(false);
    f.Frames(8);
    EXPECT_EQ(orc.energy, 90);
    EXPECT_NEAR(orc.transform().Position().y, 0, 0.05f);
}

TEST(Orc, AnOrcChasesTheNearestPlayerUnitAndMarchesOnWhenItIsGone)
{
    UnitFixture f;
    f.ui->level(6);
    EnemyWarrior& orc = f.Spawn(*f.orc, {300, 0, 40});
    Warrior& unit = f.Place(*f.swordsman, {320, 0, 40}, UnitFixture::Inert);
    f.Frames(8);
    EXPECT_GT(orc.transform().Position().x, 304);   // left its march for the unit
    unit.energy = 0;
    f.ui->RemoveWarrior(&unit);
    const float z = orc.transform().Position().z;
    f.Frames(8);
    EXPECT_LT(orc.transform().Position().z, z - 4);   // back on its way to the gate
}

TEST(UnitTick, RunsFromTheHookThatTheControllersFixedFlagChooses)
{
    // A frame of 1/8 s that may run only two fixed steps of 1/64 s: a unit ticking per frame runs
    // 5 x 1/8, one ticking per fixed step 5 x 2/64.
    struct Case {
        const char* name;
        bool fixed;
        float moved;
    };
    for (const Case& c : {Case{"per frame", false, 0.625f}, Case{"per fixed step", true, 0.15625f}}) {
        SCOPED_TRACE(c.name);
        UnitFixture f;
        f.ui->level(6);
        EnemyWarrior& orc = f.Spawn(*f.orc, {300, 0, 40});
        Warrior& unit = f.Place(*f.swordsman, {280, 0, 0}, [](Warrior& w) {
            w.targetForWalk = std::make_shared<TargetForWalk>();
            w.targetForWalk->targetVector3 = {0, 0, 100};
        });
        f.ui->listEnemyWarrior.clear();   // the unit follows its order; the orc goes for the unit
        f.Frames();
        const Vector3 orcFrom = orc.transform().Position();
        const Vector3 unitFrom = unit.transform().Position();
        f.engine.maxStepsPerFrame = 2;
        {
            // The flag is static: back to per frame even when an expectation below fails.
            struct FixedFor {
                explicit FixedFor(bool fixed) { CanvasUI::isFixed = fixed; }
                ~FixedFor() { CanvasUI::isFixed = false; }
            } scope(c.fixed);
            f.Frames();
        }
        EXPECT_NEAR(Vector3::Distance(orc.transform().Position(), orcFrom), c.moved, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(unit.transform().Position(), unitFrom), c.moved, 1e-3f);
    }
}
