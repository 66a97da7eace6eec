/*
 * Checks how attack sounds are rationed: CanvasUI keeps timestamps of recent attacks in four
 * lists, split by kind (arrow or sword) and side, and counts those of the last second. The first
 * two tests call the add and get methods directly under a hand-set clock. The last two run real
 * fights and show that a full list silences further sounds but holds back neither arrows nor
 * blows.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/audio/AudioSource.h"
#include "units/UnitFixture.h"

using namespace gw;
using namespace gw::testing;

TEST(AttackPacing, EntriesCountForOneSecondPerKindAndSide)
{
    using Add = void (CanvasUI::*)(const BaseWarrior&);
    using Get = int (CanvasUI::*)(const BaseWarrior&);
    struct Case {
        const char* name;
        Add add;
        Get get, otherKind;
        bool orc;
        // A pointer to member lets one test body look into whichever of the four lists the row is
        // about.
        std::vector<float> CanvasUI::*list;
    };
    const Case cases[] = {
        {"human arrows", &CanvasUI::AddArrowTime, &CanvasUI::GetArrowTime, &CanvasUI::GetSwordTime, false,
         &CanvasUI::listArrowHumanTime},
        {"orc arrows", &CanvasUI::AddArrowTime, &CanvasUI::GetArrowTime, &CanvasUI::GetSwordTime, true,
         &CanvasUI::listArrowOrcTime},
        {"human swords", &CanvasUI::AddswordTime, &CanvasUI::GetSwordTime, &CanvasUI::GetArrowTime, false,
         &CanvasUI::listSwordHumanTime},
        {"orc swords", &CanvasUI::AddswordTime, &CanvasUI::GetSwordTime, &CanvasUI::GetArrowTime, true,
         &CanvasUI::listswordOrcTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitFixture f;
        CanvasUI& ui = *f.ui;
        // Both operands of ?: need a common type, so one side is cast to the shared base.
        const BaseWarrior& unit = c.orc ? static_cast<const BaseWarrior&>(*f.orc) : *f.swordsman;
        const BaseWarrior& otherSide = c.orc ? static_cast<const BaseWarrior&>(*f.swordsman) : *f.orc;
        // A reference to the scene's clock: assigning to it moves time without running a frame.
        float& now = f.scene.time.realtimeSinceStartup;
        now = 10.0f;
        (ui.*c.add)(unit);
        now = 10.5f;
        (ui.*c.add)(unit);
        EXPECT_EQ((ui.*c.get)(otherSide), 0);
        EXPECT_EQ((ui.*c.otherKind)(unit), 0);
        now = 11.0f;
        EXPECT_EQ((ui.*c.get)(unit), 2);   // recorded at 10.0: still counts
        // The entry from 10.0 is now 1.125 s old and drops out; the one from 10.5 is 0.625 s old
        // and stays.
        now = 11.125f;
        EXPECT_EQ((ui.*c.get)(unit), 1);
        // Reading the count also removes expired entries from the list itself.
        EXPECT_EQ(ui.*c.list, (std::vector<float>{10.5f}));
    }
}

TEST(AttackPacing, ASideOutsideTheEnumerationIsNeverPacedAndNeverRecorded)
{
    UnitFixture f;
    Warrior& stranger = f.scene.Instantiate(*f.swordsman);
    stranger.warriorType = static_cast<EWarriorType>(2);
    f.ui->AddArrowTime(stranger);
    f.ui->AddswordTime(stranger);
    // The count is INT_MAX rather than 0, so it is not below any int limit it may be compared
    // with.
    EXPECT_EQ(f.ui->GetArrowTime(stranger), INT_MAX);
    EXPECT_EQ(f.ui->GetSwordTime(stranger), INT_MAX);
    for (const auto* list : {&f.ui->listArrowHumanTime, &f.ui->listArrowOrcTime, &f.ui->listSwordHumanTime,
                             &f.ui->listswordOrcTime}) {
        EXPECT_TRUE(list->empty());
    }
}

TEST(AttackPacing, FourArchersReleasingInOneSecondStartThreeSoundsAndFourArrows)
{
    UnitFixture f;
    std::vector<Warrior*> archers;
    for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) archers.push_back(&f.Place(*f.archer, {x, 0, 0}));
    f.Spawn(*f.orc, {0, 0, 12}, UnitFixture::Inert);
    // Frames last 1/8 s, so the arrows, due 0.6 s into the clip, leave together in the sixth
    // frame.
    f.Frames(6);
    EXPECT_EQ(f.Arrows().size(), 4u);
    int sounding = 0;
    for (const Warrior* archer : archers) {
        const AudioSource* source = archer->GetComponent<AudioSource>();
        if (source->IsPlaying() && source->clip == f.fightSound) ++sounding;
    }
    EXPECT_EQ(sounding, 3);
    // The archer that stayed silent still shot, but left no entry.
    EXPECT_EQ(f.ui->listArrowHumanTime.size(), 3u);
}

TEST(AttackPacing, MeleeBlowsLandWhetherOrNotTheirSoundMayPlay)
{
    // Five swordsmen strike their own orcs in the same frame. The first is still playing a sound, so
    // it neither plays nor records one; of the other four, three may.
    UnitFixture f;
    std::vector<EnemyWarrior*> orcs;
    std::vector<Warrior*> units;
    for (int i = 0; i < 5; ++i) {
        // At 4 apart, each swordsman's own orc is 1.5 away and a neighbour's about 4.3.
        const float x = 4.0f * i;
        units.push_back(&f.Place(*f.swordsman, {x, 0, 0}));
        orcs.push_back(&f.Spawn(*f.orc, {x, 0, 1.5f}, UnitFixture::Inert));
    }
    AudioSource& busy = *units[0]->GetComponent<AudioSource>();
    busy.clip = f.deathSound;
    busy.Play();
    f.Frames();
    for (const EnemyWarrior* orc : orcs) EXPECT_EQ(orc->demage, 1);
    EXPECT_EQ(busy.clip, f.deathSound);
    int sounding = 0;
    // Starts at 1 to skip the unit that was already playing its death sound.
    for (std::size_t i = 1; i < units.size(); ++i) {
        const AudioSource* source = units[i]->GetComponent<AudioSource>();
        if (source->IsPlaying() && source->clip == f.fightSound) ++sounding;
    }
    EXPECT_EQ(sounding, 3);
    EXPECT_EQ(f.ui->listSwordHumanTime.size(), 3u);
}
