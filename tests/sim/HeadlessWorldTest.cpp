// What the headless world leaves out because nothing draws, and that leaving it out is all: the
// unit health bars stay off through a battle in which units are hurt, whatever the settings say.
#include <gtest/gtest.h>

#include <map>

#include "platform/canvas/BarBatch.h"
#include "platform/core/GameObject.h"
#include "sim/BasicPlayer.h"
#include "sim/SimFixture.h"
#include "support/ScratchFolder.h"
#include "units/EnemyWarrior.h"
#include "units/UnitHealthBars.h"
#include "units/Warrior.h"

namespace gw::testing {
namespace {

// Whether a living unit has less energy than when it was first seen: one a bar would be drawn over.
class HurtWatch {
public:
    bool SomeoneHurt(const CanvasUI& ui)
    {
        bool hurt = false;
        const auto look = [&](const BaseWarrior* unit) {
            if (!unit) return;
            const float full = firstSeen.try_emplace(unit, unit->energy).first->second;
            hurt = hurt || (unit->energy > 0 && unit->energy < full);
        };
        for (const Ref<Warrior>& unit : ui.listWarrior) look(unit.Get());
        for (const Ref<EnemyWarrior>& orc : ui.listEnemyWarrior) look(orc.Get());
        return hurt;
    }

private:
    std::map<const BaseWarrior*, float> firstSeen;
};

TEST(HeadlessWorld, HurtUnitsGetNoHealthBarsWhereNothingDraws)
{
    const std::filesystem::path data = test::ScratchFolder() / "data";
    UnlockEveryLevel(data);
    GameOnHeadlessWorld game(data);
    UnitHealthBars* bars = game.world.scene.FindObjectOfType<UnitHealthBars>(true);
    ASSERT_NE(bars, nullptr);
    ASSERT_NE(bars->bars.Get(), nullptr);
    ASSERT_EQ(game.runner->Start(0, 1), sim::StartOutcome::Started);
    // The settings show the bars: their object is up, the behaviour on it is not.
    EXPECT_TRUE(bars->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(bars->IsActiveAndEnabled());

    sim::BasicPlayer player;
    player.BeginBattle(game.runner->View());
    HurtWatch watch;
    int hurtFrames = 0;
    for (int frame = 0; frame < 60 * 60 && hurtFrames < 60; ++frame) {
        game.runner->Frame(&player, frame / 60.0);
        if (!watch.SomeoneHurt(*game.ui)) continue;
        ++hurtFrames;
        EXPECT_TRUE(bars->bars->bars.empty());
    }
    EXPECT_EQ(hurtFrames, 60);
}

} // namespace
} // namespace gw::testing
