#include <gtest/gtest.h>

#include <set>

#include "platform/audio/AudioSource.h"
#include "units/TargetWarrior.h"
#include "units/UnitFixture.h"

using namespace gw;
using namespace gw::testing;

TEST(UnitDamage, PendingDamageIsReplacedTripledForArchersAndTakenAtTheNextTick)
{
    struct Case {
        const char* name;
        bool archer;
        std::vector<float> blows;   // between two ticks of the unit
        float pending;
    };
    const Case cases[] = {
        {"melee, one blow", false, {10}, 10},
        {"archer, one blow", true, {10}, 30},
        {"melee, the last of two blows", false, {5, 8}, 8},
        {"archer, the last of two blows", true, {8, 5}, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitFixture f;
        Warrior& unit = f.Place(c.archer ? *f.archer : *f.swordsman, {0, 0, 0});
        f.Frames();
        for (float blow : c.blows) unit.Demage(blow);
        EXPECT_EQ(unit.demage, c.pending);
        f.Frames();
        EXPECT_EQ(unit.energy, 100 - c.pending);
        EXPECT_EQ(unit.demage, 0);
    }
}

TEST(UnitDeath, TheUnitLeavesItsRosterAndEveryLaterSearchInTheTickItsEnergyReachesZero)
{
    UnitFixture f;
    f.ui->level(0);
    // The victim is nearest to the orc; the orc ticks after it in the same frame. The victim goes
    // down in mid-air, so it is seen to keep falling while it lies dead.
    Warrior& victim = f.Place(*f.swordsman, {0, 6, 10}, [](Warrior& w) { w.energy = 10; });
    Warrior& other = f.Place(*f.swordsman, {-12, 0, 10});
    Warrior& overkilled = f.Place(*f.archer, {-20, 0, 10}, [](Warrior& w) { w.energy = 10; });
    EnemyWarrior& orc = f.Spawn(*f.orc, {0, 0, 20});
    const Ref<Warrior> victimRef(victim);
    ASSERT_EQ(f.ui->FindWarrior(orc).Warrior_, Ref<Warrior>(victim));

    victim.Demage(10);        // exactly to 0
    overkilled.Demage(5);     // 15 for an archer: to -5
    f.Frames();
    EXPECT_GT(victim.transform().Position().y, 1);
    EXPECT_EQ(victim.energy, 0);
    EXPECT_EQ(overkilled.energy, -5);   // never raised to 0
    EXPECT_EQ(f.ui->listWarrior, (std::vector<Ref<Warrior>>{Ref<Warrior>(other)}));
    EXPECT_EQ(f.ui->FindWarrior(orc).Warrior_, Ref<Warrior>(other));
    const CharacterController* body = victim.GetComponent<CharacterController>();
    EXPECT_FALSE(body->IsEnabled());
    EXPECT_EQ(body->radius, 0);
    EXPECT_EQ(body->height, 0);
    EXPECT_TRUE(f.Playing(victim) == "deathA" || f.Playing(victim) == "deathB") << f.Playing(victim);
    EXPECT_TRUE(victim.GetComponent<AudioSource>()->IsPlaying());
    EXPECT_EQ(victim.GetComponent<AudioSource>()->clip, f.deathSound);

    // Blows on the dead change nothing; the body settles on the ground and goes after 3 s.
    victim.Demage(50);
    f.Run(2.875);   // 3 s after the death, less a frame
    EXPECT_TRUE(victimRef);
    EXPECT_EQ(victim.energy, 0);
    EXPECT_NEAR(victim.transform().Position().y, 0, 0.05f);
    f.Frames();
    EXPECT_FALSE(victimRef);
}

TEST(UnitDeath, ArchersAndMeleeUnitsPlayTheDeathClipsOfTheirLayout)
{
    // Archers die by clip 7 or 8, melee units by 9 or 10; a fresh draw for each unit.
    UnitFixture f;
    std::set<std::string> archerClips, meleeClips;
    for (int i = 0; i < 12; ++i) {
        Warrior& a = f.Place(*f.archer, {2.0f * i, 0, 0});
        Warrior& m = f.Place(*f.swordsman, {2.0f * i, 0, 4});
        f.Frames();
        a.Demage(100);
        m.Demage(100);
        f.Frames();
        archerClips.insert(a.deadAnimName);
        meleeClips.insert(m.deadAnimName);
        EXPECT_EQ(f.Playing(a), a.deadAnimName);
    }
    EXPECT_EQ(archerClips, (std::set<std::string>{"deathA", "deathB"}));
    EXPECT_EQ(meleeClips, (std::set<std::string>{"deathA", "deathB"}));
}
