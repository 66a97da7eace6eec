// The battle's books over sights of rosters that change between some sights and stay as they were
// over others: every unit is counted once when it first shows and once when it is gone, however
// often an unchanged roster is watched in between, and a roster of the same size with another
// member in it counts as changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "battle/CanvasUI.h"
#include "units/UnitFixture.h"

using namespace gw;
using namespace gw::testing;

namespace {

int Total(const std::map<std::string, int>& counts)
{
    int sum = 0;
    for (const auto& [kind, count] : counts) sum += count;
    return sum;
}

} // namespace

TEST(BattleBooks, CountEachUnitOnceHoweverOftenAnUnchangedRosterIsWatched)
{
    UnitFixture f;
    CanvasUI& ui = *f.ui;
    Warrior& heavy = f.MakeWarriorTemplate("heavy", EWarriorFightType::Warrior, 0.5f);
    for (int i = 0; i < 3; ++i) f.Spawn(*f.orc, {static_cast<float>(i), 0, 20}, UnitFixture::Inert);
    f.Place(heavy, {0, 0, 0}, UnitFixture::Inert);
    ui.books.Begin(ui, 0);

    struct Step {
        const char* what;
        void (*change)(UnitFixture&, Warrior&);
        int sent, killed, placed, lost;
    };
    const Step steps[] = {
        {"nothing changes", [](UnitFixture&, Warrior&) {}, 3, 0, 1, 0},
        {"an orc falls and another comes: the same size",
         [](UnitFixture& u, Warrior&) {
             auto& orcs = u.ui->listEnemyWarrior;
             orcs.erase(orcs.begin() + 1);
             u.Spawn(*u.orc, {5, 0, 20}, UnitFixture::Inert);
         },
         4, 1, 1, 0},
        {"the orcs swap places in their roster",
         [](UnitFixture& u, Warrior&) {
             auto& orcs = u.ui->listEnemyWarrior;
             std::swap(orcs[0], orcs[2]);
         },
         4, 1, 1, 0},
        {"a warrior falls and another is placed",
         [](UnitFixture& u, Warrior& kind) {
             u.ui->listWarrior.clear();
             u.Place(kind, {1, 0, 0}, UnitFixture::Inert);
         },
         4, 1, 2, 1},
        {"a warrior of no placed kind joins",
         [](UnitFixture& u, Warrior&) { u.Place(*u.swordsman, {2, 0, 0}, UnitFixture::Inert); },
         4, 1, 2, 1},
    };
    double now = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(f, heavy);
        for (int sight = 0; sight < 3; ++sight) {
            ui.books.Observe(ui, now += 0.125);
            const BattleReport report = ui.books.Report(ui, "Open", now);
            EXPECT_EQ(Total(report.orcsSent), step.sent);
            EXPECT_EQ(Total(report.orcsKilled), step.killed);
            EXPECT_EQ(Total(report.placed), step.placed);
            EXPECT_EQ(Total(report.lost), step.lost);
        }
    }
}
