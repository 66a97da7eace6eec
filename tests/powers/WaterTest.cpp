// The water power of level 8: the button's reveal, the area the water wets and the rise of the
// fixture's moving water (waterDynamicLevel8 at x 800, z 30; see BattleFixture.h). Units are inert,
// so what the water leaves pending stays to be read.
#include <gtest/gtest.h>

#include "platform/canvas/Button.h"
#include "units/UnitFixture.h"

using namespace gw;
using namespace gw::testing;

namespace {

constexpr Vector3 WaterCentre{800, 0, 30};

struct Water : UnitFixture {
    GameObject& water() const { return *ui->waterDynamicLevel8; }
    float Height() const { return water().transform().Position().y; }
    void SetHeight(float y)
    {
        Vector3 p = water().transform().Position();
        p.y = y;
        water().transform().SetPosition(p);
    }
};

} // namespace

TEST(WaterPower, StrikesBothSidesInsideTheStrictAreaAtHeightOneOrLower)
{
    struct Case {
        const char* name;
        bool player;
        bool archer;
        Vector3 offset;   // from the water's position
        float pending;
    };
    const Case cases[] = {
        {"an orc at the centre", false, false, {0, 0, 0}, 30},
        {"an orc just inside along x", false, false, {29.9f, 0, 0}, 30},
        {"an orc exactly 30 along x", false, false, {30, 0, 0}, 0},
        {"an orc exactly 30 the other way", false, false, {-30, 0, 0}, 0},
        {"an orc just inside along z", false, false, {0, 0, -19.9f}, 30},
        {"an orc exactly 20 along z", false, false, {0, 0, 20}, 0},
        {"an orc at height exactly 1", false, false, {0, 1, 0}, 30},
        {"an orc just above height 1", false, false, {0, 1.01f, 0}, 0},
        {"an orc below the water's own height", false, false, {0, -3, 0}, 30},
        {"a player swordsman", true, false, {10, 0, 10}, 30},
        {"a player archer", true, true, {-10, 0.5f, -10}, 90},
        {"an orc archer", false, true, {0, 0, 0}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Water f;
        const Vector3 feet = WaterCentre + c.offset;
        BaseWarrior* unit = nullptr;
        if (c.player) {
            unit = &f.Place(c.archer ? *f.archer : *f.swordsman, feet, UnitFixture::Inert);
        } else {
            unit = &f.Spawn(c.archer ? *f.orcArcher : *f.orc, feet, UnitFixture::Inert);
        }
        // The water's own height does not matter, only the units'.
        f.ui->DamageAllWarrior({WaterCentre.x, 2.5f, WaterCentre.z}, 30);
        EXPECT_EQ(unit->demage, c.pending);
    }
}

TEST(WaterPower, RisesAtATenthOfAMetrePerThirdOfASecondToExactlyThreeAndThenStrikesHard)
{
    Water f;
    EnemyWarrior& orcArcher = f.Spawn(*f.orcArcher, WaterCentre + Vector3{5, 0, 5}, UnitFixture::Inert);
    EnemyWarrior& dry = f.Spawn(*f.orc, WaterCentre + Vector3{0, 0, 25}, UnitFixture::Inert);
    f.SetHeight(0);
    f.water().SetActive(true);

    // Rising: 0.3 m/s, paused or not, with 0.1 pending (0.3 for the archer) every tick.
    f.ui->IsPause(true);
    f.Frames(8);
    EXPECT_NEAR(f.Height(), 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(orcArcher.demage, 0.3f);
    EXPECT_EQ(dry.demage, 0);
    f.ui->IsPause(false);

    // Full after ten seconds, at exactly 3, whatever the steps added up to; then 30 a tick (90).
    f.Frames(80);
    EXPECT_EQ(f.Height(), 3.0f);
    orcArcher.demage = 0;
    f.Frames();
    EXPECT_EQ(f.Height(), 3.0f);
    EXPECT_EQ(orcArcher.demage, 90);
    EXPECT_EQ(dry.demage, 0);
}

TEST(WaterPower, WaterFoundAboveThreeIsSetBackToThreeInOneTickWithoutDamage)
{
    Water f;
    EnemyWarrior& orc = f.Spawn(*f.orc, WaterCentre, UnitFixture::Inert);
    f.SetHeight(3.4f);
    f.water().SetActive(true);
    f.Frames();
    EXPECT_EQ(f.Height(), 3.0f);
    EXPECT_EQ(orc.demage, 0);
    f.Frames();
    EXPECT_EQ(orc.demage, 30);
}

TEST(WaterPower, TheButtonShowsOnceNoOrcIsMoreThanThirtyFromTheWaterLineAlongZ)
{
    struct Case {
        const char* name;
        std::vector<float> orcZ;   // offsets along z from the water's position
        bool used;
        bool shown;
    };
    const Case cases[] = {
        {"no orc left", {}, false, true},
        {"every orc within 30", {-30, 0, 29.5f}, false, true},
        {"one orc farther", {0, 30.5f}, false, false},
        {"already used in this battle", {0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Water f;
        f.ui->gameData.maxLevel = 14;
        f.ClickLevel(8);
        f.ui->enemyGold = 0;
        f.ui->isWaterFallClick = c.used;
        for (float z : c.orcZ) f.Spawn(*f.orc, WaterCentre + Vector3{60, 0, z}, UnitFixture::Inert);
        f.Frames();
        EXPECT_EQ(Shown(f.ui->btWaterFall), c.shown);
    }
}
