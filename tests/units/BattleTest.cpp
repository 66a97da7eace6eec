#include <gtest/gtest.h>

#include <set>

#include "units/UnitFixture.h"

using namespace gw;
using namespace gw::testing;

// A battle of level 0 as the player plays it: the waves send orcs of both kinds from z = 60 to the
// gate at the origin; a swordsman and an archer on open ground and an archer on the gate hold it.
TEST(UnitBattle, BothSidesFightShootMarchStrikeTheCastleAndDie)
{
    UnitFixture f;
    f.ui->gameData.maxLevel = 14;
    f.ui->listFirstEnemyWarrior = {Ref<EnemyWarrior>(*f.orc), Ref<EnemyWarrior>(*f.orcArcher)};
    f.orc->hit = 5;
    f.orcArcher->hit = 5;
    f.Click(f.ui->btLevel0);
    ASSERT_EQ(f.ui->level(), 0);
    const Ref<Warrior> swordsman = f.Place(*f.swordsman, {0, 0, 12}, [](Warrior& w) { w.hit = 20; });
    const Ref<Warrior> fieldArcher = f.Place(*f.archer, {4, 0, 6}, [](Warrior& w) { w.hit = 20; });
    Warrior& gateArcher = f.Place(*f.archer, {-4, 0, -1}, [](Warrior& w) {
        w.SetOnGate(true);
        w.hit = 20;
    });
    EXPECT_EQ(gateArcher.fightDistance, 30);

    std::set<Ref<EnemyWarrior>> orcs, deadOrcs;
    std::set<Ref<Bow>> arrows;
    std::set<EWarriorType> shooters;
    bool orcsBeforeTheGate = false;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        f.Frames();
        for (const Ref<EnemyWarrior>& orc : f.ui->listEnemyWarrior) {
            orcs.insert(orc);
            if (orc && orc->transform().Position().z < 3) orcsBeforeTheGate = true;
        }
        for (Bow* arrow : f.Arrows()) {
            arrows.insert(Ref<Bow>(arrow));
            if (const BaseWarrior* shooter = arrow->baseWarrior.Get()) shooters.insert(shooter->warriorType);
        }
        for (const Ref<EnemyWarrior>& orc : orcs) {
            if (!orc || orc->energy <= 0) deadOrcs.insert(orc);
        }
    }
    EXPECT_EQ(gateArcher.fightDistance, 40);
    EXPECT_GE(orcs.size(), 10u);
    EXPECT_GE(deadOrcs.size(), 3u);
    for (const Ref<EnemyWarrior>& dead : deadOrcs) {
        EXPECT_EQ(std::count(f.ui->listEnemyWarrior.begin(), f.ui->listEnemyWarrior.end(), dead), 0);
    }
    EXPECT_EQ(shooters, (std::set<EWarriorType>{EWarriorType::Human, EWarriorType::Orc}));
    // Both fell and are gone from the field; the gate archer, out of reach of melee orcs, is not.
    EXPECT_FALSE(swordsman);
    EXPECT_FALSE(fieldArcher);
    EXPECT_EQ(f.ui->listWarrior, (std::vector<Ref<Warrior>>{Ref<Warrior>(gateArcher)}));
    EXPECT_TRUE(orcsBeforeTheGate);
    EXPECT_LT(f.ui->castleEnergy, 500);
}
