/*
 * Sets up small rosters by hand and checks which opponent CanvasUI's two searches return, one
 * search run for an orc and the other for a player unit. The table tests build a new UnitFixture
 * for each case, so no roster or walk order carries over. The searches also write: asking a
 * candidate about its walk order can mark that order finished, so some tests read isBreakTarget
 * after the search. The closing tests cover taking units out of the rosters and damage to the
 * castle.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/canvas/HealthBar.h"
#include "powers/Gate.h"
#include "units/TargetEnemyWarrior.h"
#include "units/TargetWarrior.h"
#include "units/UnitFixture.h"

using namespace gw;
using namespace gw::testing;

namespace {

// An unfinished walk order for a unit near z = 0: it is crossed only beyond z = 100.
std::shared_ptr<TargetForWalk> FarOrder()
{
    auto order = std::make_shared<TargetForWalk>();
    order->targetVector3 = {0, 0, 100};
    return order;
}

} // namespace

TEST(TargetSearch, WhichPlayerUnitsAnOrcMayPick)
{
    struct Case {
        const char* name;
        bool orcIsArcher;
        bool onGate, onTower, onlyWalk;
        bool found;
    };
    const Case cases[] = {
        {"a unit on open ground", false, false, false, false, true},
        {"a unit in its walk-only phase, even alone", true, false, false, true, false},
        {"a unit on the gate, for a melee orc", false, true, false, false, false},
        {"a unit on a tower, for a melee orc", false, true, true, false, false},
        {"a unit on the gate, for an orc archer", true, true, false, false, true},
        {"a unit on a tower, for an orc archer", true, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitFixture f;
        Warrior& unit = f.Place(*f.archer, {0, 8, 0}, [&](Warrior& w) {
            // Place runs this callback before it activates the unit and lists it, so the flags are
            // in place by the time a search can see the unit.
            w.SetOnGate(c.onGate);
            w.SetOnTower(c.onTower);
            w.isOnlyWalk = c.onlyWalk;
        });
        EnemyWarrior& seeker = f.Spawn(c.orcIsArcher ? *f.orcArcher : *f.orc, {0, 0, 30});
        const TargetWarrior found = f.ui->FindWarrior(seeker);
        // Both sides are booleans, so this one line checks the cases that expect the unit and
        // those that expect it to be passed over.
        EXPECT_EQ(found.Warrior_ == Ref<Warrior>(unit), c.found);
        if (c.found) {
            // The unit stands 8 up and 30 away along z, so the distance is sqrt(964), about 31.05;
            // measured on the ground alone it would be 30.
            EXPECT_FLOAT_EQ(found.Distance, std::sqrt(64.0f + 900.0f));   // heights count
        } else {
            EXPECT_FALSE(found.Warrior_);
            // The largest finite float is what Distance holds when no candidate passed, so a
            // caller has to look at Warrior_ before using the distance.
            EXPECT_EQ(found.Distance, 3.4028235e38f);
        }
    }
}

TEST(TargetSearch, ATowerArcherIgnoresOrcsWithinFiveUnitsOutFromItAlongTheCastlesFacing)
{
    struct Case {
        const char* name;
        bool onTower;
        bool castleFacesX;   // the gate turned to face +x, as on the side-view stages
        Vector3 orc;
        bool found;
    };
    // The blind band is measured along one axis, not as a radius: an orc at (20, 0, 4) is over 20
    // away, yet it is ignored because its offset along z is only 4. With the castle turned to x,
    // the same orc is 20 out and is found, while (4, 0, 20) falls inside the band.
    const Case cases[] = {
        {"tower, 4 along z", true, false, {20, 0, 4}, false},
        {"tower, 4 along z behind", true, false, {20, 0, -4}, false},
        {"tower, 6 along z", true, false, {20, 0, 6}, true},
        {"gate, 4 along z", false, false, {20, 0, 4}, true},
        {"castle facing x, tower, 20 out in front", true, true, {20, 0, 4}, true},
        {"castle facing x, tower, 4 out", true, true, {4, 0, 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitFixture f;
        if (c.castleFacesX) f.ui->GetGate()->transform().SetRotation(Quaternion::Euler(0, 90, 0));
        Warrior& archer = f.Place(*f.archer, {0, 8, 0}, [&](Warrior& w) {
            // On the gate in all cases, so the tower flag alone separates the two cases with the
            // orc at (20, 0, 4) and the castle unturned.
            w.SetOnGate(true);
            w.SetOnTower(c.onTower);
        });
        EnemyWarrior& orc = f.Spawn(*f.orc, c.orc);
        EXPECT_EQ(f.ui->FindEnemyWarrior(archer).EnemyWarrior_ == Ref<EnemyWarrior>(orc), c.found);
    }
}

TEST(TargetSearch, AUnitFollowingAWalkOrderIsLeashedToSixtyUnits)
{
    struct Case {
        const char* name;
        bool order;
        std::vector<float> distances;   // along x, in roster order
        std::optional<float> found;
    };
    // The 61 then 59 case with an order shows that a candidate beyond the leash is skipped without
    // ending the search. Without an order, 61 is an ordinary distance and is found.
    const Case cases[] = {
        {"order, 61 only", true, {61}, std::nullopt},
        {"order, 59 only", true, {59}, 59.0f},
        {"order, 61 then 59", true, {61, 59}, 59.0f},
        {"no order, 61 only", false, {61}, 61.0f},
        {"no order, 61 then 59", false, {61, 59}, 59.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // As seeker: a player unit looking for orcs.
        {
            UnitFixture f;
            Warrior& seeker = f.Place(*f.swordsman, {0, 0, 0});
            if (c.order) seeker.targetForWalk = FarOrder();
            for (float d : c.distances) f.Spawn(*f.orc, {d, 0, 0});
            const TargetEnemyWarrior found = f.ui->FindEnemyWarrior(seeker);
            // An empty optional stands for nothing found, since Distance holds a number even then.
            // Exact comparison works because the offset lies on one axis: sqrt(59 * 59) is exactly
            // 59.
            EXPECT_EQ(found.EnemyWarrior_ ? std::optional<float>(found.Distance) : std::nullopt, c.found);
        }
        // As candidates: player units, each with the order or none, seen by an orc.
        {
            UnitFixture f;
            for (float d : c.distances) {
                f.Place(*f.swordsman, {d, 0, 0}, [&](Warrior& w) {
                    if (c.order) w.targetForWalk = FarOrder();
                });
            }
            EnemyWarrior& seeker = f.Spawn(*f.orc, {0, 0, 0});
            const TargetWarrior found = f.ui->FindWarrior(seeker);
            EXPECT_EQ(found.Warrior_ ? std::optional<float>(found.Distance) : std::nullopt, c.found);
        }
    }
}

TEST(TargetSearch, AmongEqualDistancesTheEarliestInTheRosterWins)
{
    UnitFixture f;
    EnemyWarrior& east = f.Spawn(*f.orc, {5, 0, 0});
    EnemyWarrior& west = f.Spawn(*f.orc, {-5, 0, 0});
    Warrior& seeker = f.Place(*f.swordsman, {0, 0, 0});
    EXPECT_EQ(f.ui->FindEnemyWarrior(seeker).EnemyWarrior_, Ref<EnemyWarrior>(east));
    // Only the roster entries change places, the orcs stay where they are, so the new winner can
    // come from nothing but the list order.
    std::swap(f.ui->listEnemyWarrior[0], f.ui->listEnemyWarrior[1]);
    EXPECT_EQ(f.ui->FindEnemyWarrior(seeker).EnemyWarrior_, Ref<EnemyWarrior>(west));

    Warrior& north = f.Place(*f.swordsman, {0, 0, 5});
    Warrior& south = f.Place(*f.swordsman, {0, 0, -5});
    // Left in, the seeker would stand at distance 0 from the orc spawned at the origin and win
    // both searches. Its removal also makes north and south entries 0 and 1 for the swap below.
    f.ui->listWarrior.erase(f.ui->listWarrior.begin());   // the seeker above
    EnemyWarrior& orc = f.Spawn(*f.orc, {0, 0, 0});
    EXPECT_EQ(f.ui->FindWarrior(orc).Warrior_, Ref<Warrior>(north));
    std::swap(f.ui->listWarrior[0], f.ui->listWarrior[1]);
    EXPECT_EQ(f.ui->FindWarrior(orc).Warrior_, Ref<Warrior>(south));
}

TEST(TargetSearch, EveryCandidatePastTheFiltersIsAskedWhetherItFollowsAnOrder)
{
    // Each of these units has crossed its order's z already, so asking finishes the order. Only the
    // units that pass the walk-only and wall filters are asked, whether or not they end up nearest.
    UnitFixture f;
    // Makes a new order on each call, so each unit's isBreakTarget shows whether that very unit
    // was asked.
    auto crossed = [] {
        auto order = std::make_shared<TargetForWalk>();
        order->targetVector3 = {0, 0, -10};
        return order;
    };
    f.Place(*f.swordsman, {0, 0, 0});   // nearest, no order
    Warrior& farther = f.Place(*f.swordsman, {0, 0, 20}, [&](Warrior& w) { w.targetForWalk = crossed(); });
    Warrior& walking = f.Place(*f.swordsman, {0, 0, 30}, [&](Warrior& w) {
        w.targetForWalk = crossed();
        w.isOnlyWalk = true;
    });
    Warrior& onGate = f.Place(*f.archer, {0, 0, 40}, [&](Warrior& w) {
        w.targetForWalk = crossed();
        w.SetOnGate(true);
    });
    // It has to be a melee orc: an orc archer may pick units on the gate, so the onGate unit would
    // pass the filter and be asked too.
    EnemyWarrior& orc = f.Spawn(*f.orc, {0, 0, -2});
    f.ui->FindWarrior(orc);
    // At 22 from the orc this unit cannot beat the one at 2, yet its order is finished. A search
    // that skips distant candidates early must still ask them, or walk orders would end
    // differently.
    EXPECT_TRUE(farther.targetForWalk->isBreakTarget);
    EXPECT_FALSE(walking.targetForWalk->isBreakTarget);
    EXPECT_FALSE(onGate.targetForWalk->isBreakTarget);
}

TEST(TargetSearch, AWalkOrderSharedByTwoUnitsGivesAResultThatHangsOnTheirRosterOrder)
{
    // Far beyond the order's z, one unit finishes the shared order when it is asked; the other, not
    // there yet, is leashed while the order still runs. Asked first, the finisher frees the other
    // from the leash before it is weighed; asked second, too late.
    struct Case {
        const char* name;
        bool finisherFirst;
        bool otherFound;
    };
    const Case cases[] = {
        {"finisher, then the other", true, true},
        {"the other, then the finisher", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitFixture f;
        auto shared = std::make_shared<TargetForWalk>();
        shared->targetVector3 = {0, 0, 10};   // finished above z = 10
        // Both units hold the same order object, so a finish caused by one is seen at once by the
        // other.
        const auto follow = [&](Warrior& w) { w.targetForWalk = shared; };
        const Vector3 finisherAt{0, 0, 70};   // 70 from the orc, past the order's z
        const Vector3 otherAt{0, 0, -61};     // 61 from the orc: outside the leash of 60
        Warrior& first = f.Place(*f.swordsman, c.finisherFirst ? finisherAt : otherAt, follow);
        Warrior& second = f.Place(*f.swordsman, c.finisherFirst ? otherAt : finisherAt, follow);
        Warrior& other = c.finisherFirst ? second : first;
        Warrior& finisher = c.finisherFirst ? first : second;
        EnemyWarrior& orc = f.Spawn(*f.orc, {0, 0, 0});

        const TargetWarrior found = f.ui->FindWarrior(orc);
        EXPECT_TRUE(shared->isBreakTarget);
        // Finisher first: z = 70 is past 10, the order ends, and the other, now free of the leash,
        // wins with 61 against 70. Other first: it is rejected at 61 while the order runs, and the
        // finisher then wins at 70. The order ends up finished either way.
        EXPECT_EQ(found.Warrior_, c.otherFound ? Ref<Warrior>(other) : Ref<Warrior>(finisher));
    }
}

TEST(TargetSearch, RemoveWarriorTakesOutTheFirstOccurrenceOfAUnitOnly)
{
    UnitFixture f;
    Warrior& unit = f.Place(*f.swordsman, {0, 0, 0});
    Warrior& kept = f.Place(*f.swordsman, {2, 0, 0});
    EnemyWarrior& orc = f.Spawn(*f.orc, {0, 0, 10});
    f.ui->listWarrior.emplace_back(unit);   // listed twice
    f.ui->RemoveWarrior(&unit);
    // The roster was unit, kept, unit. Dropping the first entry leaves kept, unit, so the
    // remaining entries keep their order, on which ties depend.
    EXPECT_EQ(f.ui->listWarrior, (std::vector<Ref<Warrior>>{Ref<Warrior>(kept), Ref<Warrior>(unit)}));
    f.ui->RemoveWarrior(nullptr);
    f.ui->RemoveWarrior(f.ui);              // a behaviour that is no unit
    // Instantiated directly because Place would add it to the roster.
    Warrior& stranger = f.scene.Instantiate(*f.swordsman);
    f.ui->RemoveWarrior(&stranger);         // in no roster
    EXPECT_EQ(f.ui->listWarrior.size(), 2u);
    // The same call serves both sides: given an orc, it takes it out of listEnemyWarrior.
    f.ui->RemoveWarrior(&orc);
    EXPECT_TRUE(f.ui->listEnemyWarrior.empty());
}

TEST(TargetSearch, DamageCastleIsNotClampedAndRedrawsTheBar)
{
    UnitFixture f;
    f.ui->castleEnergy = 3;
    f.ui->DamageCastle(5);
    // 3 - 5 gives -2, which is kept as it is. The bar is read without running a frame, so
    // DamageCastle itself must have updated it; its maximum of 500 comes from the fixture.
    EXPECT_EQ(f.ui->castleEnergy, -2);
    EXPECT_EQ(f.ui->castleHealthBar->Value(), -2);
    EXPECT_EQ(f.ui->castleHealthBar->MaxValue(), 500);
}
