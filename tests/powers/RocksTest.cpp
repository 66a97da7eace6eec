// The rocks power of level 12 on the fixture's two boulders, resting on flat ground at (590, 1, 40)
// and (610, 1, 40), each striking with a trigger sphere of 1.5 m (see BattleFixture.h). Units are
// inert and moved by hand into and out of a boulder's reach, so each touch is one contact.
#include <gtest/gtest.h>

#include "platform/physics/Rigidbody.h"
#include "powers/RockWater.h"
#include "units/UnitFixture.h"

using namespace gw;
using namespace gw::testing;

namespace {

constexpr Vector3 Touching{591.8f, 0, 40};   // its capsule overlaps boulder 0's trigger, not its ball
constexpr Vector3 Clear{580, 0, 40};

struct Pass : UnitFixture {
    Pass()
    {
        ui->gameData.maxLevel = 14;
        ClickLevel(12);
        Frames();
    }
    // Moves a unit (its controller with it) and lets physics see the new place.
    void MoveTo(BaseWarrior& unit, Vector3 feet)
    {
        unit.transform().SetPosition(feet);
        Frames();
    }
};

} // namespace

TEST(RocksPower, ABoulderStrikesNobodyUntilReleasedNotEvenOnceItIsReleased)
{
    Pass p;
    EnemyWarrior& orc = p.Spawn(*p.orc, Touching, UnitFixture::Inert);
    p.Frames(4);
    EXPECT_EQ(orc.demage, 0);

    // Still in the contact that began while it was held: no new touch, no strike.
    BattleFixture::Click(p.ui->btRocks);
    EXPECT_TRUE(p.ui->isRocksClick);
    for (const Ref<RockWater>& rock : p.ui->rockClones) EXPECT_FALSE(rock->rigidbody->isKinematic);
    p.Frames(4);
    EXPECT_EQ(orc.demage, 0);
}

TEST(RocksPower, AReleasedBoulderStrikesEitherSideOncePerContact)
{
    struct Case {
        const char* name;
        bool player;
        bool archer;
        float pending;
    };
    const Case cases[] = {
        {"an orc", false, false, 500},
        {"an orc archer", false, true, 1500},
        {"a player swordsman", true, false, 500},
        {"a player archer", true, true, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pass p;
        p.ui->Rocks();
        BaseWarrior* unit = nullptr;
        if (c.player) {
            unit = &p.Place(c.archer ? *p.archer : *p.swordsman, Clear, UnitFixture::Inert);
        } else {
            unit = &p.Spawn(c.archer ? *p.orcArcher : *p.orc, Clear, UnitFixture::Inert);
        }
        p.Frames(2);
        EXPECT_EQ(unit->demage, 0);

        p.MoveTo(*unit, Touching);
        EXPECT_EQ(unit->demage, c.pending);
        unit->demage = 0;
        p.Frames(8);   // staying in touch
        EXPECT_EQ(unit->demage, 0);

        p.MoveTo(*unit, Clear);
        p.MoveTo(*unit, Touching);   // a touch anew
        EXPECT_EQ(unit->demage, c.pending);
    }
}
