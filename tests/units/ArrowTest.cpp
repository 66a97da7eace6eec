#include <gtest/gtest.h>

#include <set>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "units/UnitFixture.h"

using namespace gw;
using namespace gw::testing;

namespace {

// A stretch of castle wall, top at y = 8, over x in [-2, 2] and z in [-4, 0]. Not terrain.
void BuildWall(UnitFixture& f)
{
    GameObject& wall = f.scene.CreateObject("Wall");
    wall.transform().SetPosition({0, 4, -2});
    wall.AddComponent<BoxCollider>().size = {4, 8, 4};
}

Warrior& PlaceWallArcher(UnitFixture& f)
{
    return f.Place(*f.archer, {0, 8, -1}, [](Warrior& w) {
        w.SetOnGate(true);
        w.hit = 7;
    });
}

Vector3 VelocityOf(const Bow& arrow)
{
    return arrow.gameObject().GetComponentInChildren<Rigidbody>()->Velocity();
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(Arrow, ReleasedSixTenthsIntoEachShootingClipFromTheBowAlongTheAimAtThirtyUnitsPerSecond)
{
    UnitFixture f;
    BuildWall(f);
    Warrior& archer = PlaceWallArcher(f);
    EnemyWarrior& orc = f.Spawn(*f.orc, {0, 0, 15}, UnitFixture::Inert);
    f.Frames(5);   // the clip started in the first frame and has run 0.5 s
    EXPECT_TRUE(f.Arrows().empty());
    const Vector3 releasePoint = archer.bow->transform().Position();
    f.Frames();
    ASSERT_EQ(f.Arrows().size(), 1u);
    const Bow& arrow = *f.Arrows().front();
    EXPECT_TRUE(archer.isFireArrow);
    EXPECT_EQ(arrow.baseWarrior, Ref<BaseWarrior>(archer));
    ExpectNear(arrow.transform().Position(), releasePoint, 1e-4f);
    // Down from the wall: aimed along the full vector between the two units' positions, the tip
    // (local -x) leading and the right axis pointing back at the archer.
    const Vector3 aim = (orc.transform().Position() - archer.transform().Position()).Normalized();
    ASSERT_LT(aim.y, -0.4f);
    ExpectNear(arrow.transform().Right(), aim * -1, 1e-4f);
    ExpectNear(VelocityOf(arrow), aim * 30, 1e-3f);
    EXPECT_NEAR(Vector3::Dot(archer.transform().Forward(), aim), 1, 1e-4f);   // the archer tilts too

    f.Frames(7);   // it strikes; the next clip has begun but not released yet
    EXPECT_EQ(orc.demage, 7);
    EXPECT_TRUE(f.Arrows().empty());
    f.Frames();
    EXPECT_EQ(f.Arrows().size(), 1u);
}

TEST(Arrow, ItHurtsOnlyTheFirstOpposingUnitItTouchesAndPassesThroughItsOwnSide)
{
    UnitFixture f;
    f.ui->level(6);
    EnemyWarrior& archer = f.Spawn(*f.orcArcher, {300, 0, 0}, [](EnemyWarrior& e) { e.hit = 1; });
    archer.transform().SetRotation(Quaternion::Identity());
    EnemyWarrior& ownSide = f.Spawn(*f.orc, {300, 0, 3.5f}, UnitFixture::Inert);
    // In the line of fire but not a target: units in their walk-only phase are not seen.
    Warrior& inTheWay = f.Place(*f.archer, {300, 0, 7}, [](Warrior& w) {
        w.isOnlyWalk = true;
        UnitFixture::Inert(w);
    });
    Warrior& aimedAt = f.Place(*f.swordsman, {300, 0, 12}, UnitFixture::Inert);
    f.Frames(6);
    ASSERT_EQ(f.Arrows().size(), 1u);
    f.Frames(3);
    EXPECT_TRUE(f.Arrows().empty());
    EXPECT_EQ(inTheWay.demage, 3);   // an archer: three times the arrow's 1
    EXPECT_EQ(aimedAt.demage, 0);
    EXPECT_EQ(ownSide.demage, 0);
}

TEST(Arrow, OnTheGroundItStopsAndStaysArmedUntilItsThreeSecondsAreOver)
{
    for (const bool touched : {false, true}) {
        SCOPED_TRACE(touched ? "an orc steps on it" : "nobody comes");
        UnitFixture f;
        BuildWall(f);
        PlaceWallArcher(f);
        EnemyWarrior& orc = f.Spawn(*f.orc, {0, 0, 8}, UnitFixture::Inert);
        f.Frames(6);
        ASSERT_EQ(f.Arrows().size(), 1u);
        const Ref<Bow> arrow(f.Arrows().front());
        // The target steps aside: the arrow flies on to the ground.
        f.ui->listEnemyWarrior.clear();
        orc.transform().SetPosition({30, 0, 8});
        f.Frames(8);
        ASSERT_TRUE(arrow);
        EXPECT_EQ(VelocityOf(*arrow), Vector3::Zero());
        const Vector3 landed = arrow->transform().Position();
        EXPECT_NEAR(landed.y, 0, 0.5f);
        f.Frames(4);
        ASSERT_TRUE(arrow);
        EXPECT_EQ(arrow->transform().Position(), landed);
        if (touched) {
            orc.transform().SetPosition(landed - Vector3{0, 0.5f, 0});
            f.Frames();
            EXPECT_EQ(orc.demage, 7);
            EXPECT_FALSE(arrow);
        } else {
            f.Frames(11);   // 2.875 s since the release
            EXPECT_TRUE(arrow);
            f.Frames();
            EXPECT_FALSE(arrow);
        }
    }
}

TEST(Arrow, ReleasedOncePerShootingClipLongerThanSixTenthsOfASecond)
{
    struct Case {
        float clipSeconds;
        std::size_t arrows;   // in 3 s
    };
    for (const Case& c : {Case{0.5f, 0}, Case{0.6f, 0}, Case{1.0f, 3}}) {
        SCOPED_TRACE(c.clipSeconds);
        UnitFixture f;
        f.ui->level(6);
        EnemyWarrior& shooter = f.MakeOrcTemplate("shortBow", EWarriorFightType::Archer, c.clipSeconds);
        f.Spawn(shooter, {300, 0, 0});
        f.Place(*f.swordsman, {300, 0, 10}, UnitFixture::Inert);
        std::set<Ref<Bow>> seen;
        for (int frame = 0; frame < 24; ++frame) {
            f.Frames();
            for (Bow* arrow : f.Arrows()) seen.insert(Ref<Bow>(arrow));
        }
        EXPECT_EQ(seen.size(), c.arrows);
    }
}

TEST(Arrow, AnArrowOutlivingItsShooterStillDealsTheShootersBlow)
{
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "the shooter's object is destroyed" : "the shooter dies");
        UnitFixture f;
        f.ui->level(6);
        EnemyWarrior& archer = f.Spawn(*f.orcArcher, {300, 0, 0}, [](EnemyWarrior& e) { e.hit = 7; });
        Warrior& target = f.Place(*f.swordsman, {300, 0, 12}, UnitFixture::Inert);
        f.Frames(6);
        ASSERT_EQ(f.Arrows().size(), 1u);
        if (destroyed) {
            f.scene.Destroy(archer.gameObject());
        } else {
            archer.Demage(1000);
        }
        f.Frames(4);
        EXPECT_TRUE(f.Arrows().empty());
        EXPECT_EQ(target.demage, 7);
    }
}
