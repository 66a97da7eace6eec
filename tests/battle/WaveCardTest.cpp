/*
 * Tests the card that tells the player what the latest wave sent, what is alive and how much gold
 * the enemy has. CardBattle builds a seeded battle scene with or without the card; Lines splits
 * the card's text, and Roster recounts the living orcs for comparison. The tests cover the
 * wording, the changes through two waves, a death and a restart, and that the card leaves the
 * battle's random numbers as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/WaveCard.h"
#include "platform/canvas/Text.h"
#include "units/EnemyWarrior.h"

using namespace gw;
using namespace gw::testing;

namespace {

// A started battle scene with every level unlocked; with the card on its canvas when asked.
struct CardBattle : BattleFixture {
    explicit CardBattle(bool withCard)
    {
        if (withCard) {
            GameObject& holder = scene.CreateObject("waveCard", &ui->gameObject());
            card = &holder.AddComponent<WaveCard>();
            card->canvasUI = *ui;
            card->text = holder.AddComponent<Text>();
            card->kindNames = {"warrior", "archer", "brute"};
        }
        // A fixed seed, set before Start, makes two of these battles draw the same numbers, which
        // the last test depends on.
        scene.random.Seed(11);
        Start();
        ui->gameData.maxLevel = 14;
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::string rest = card->text->text;
        // The step cuts off the line just stored, and the push after the loop adds what follows
        // the last line break. An empty text therefore gives one empty line.
        for (std::size_t end; (end = rest.find('\n')) != std::string::npos; rest = rest.substr(end + 1)) {
            lines.push_back(rest.substr(0, end));
        }
        lines.push_back(rest);
        return lines;
    }
    // The roster's orcs by template, as the card should count them.
    std::string Roster() const
    {
        std::vector<int> counts(3, 0);
        for (const Ref<EnemyWarrior>& orc : ui->listEnemyWarrior) {
            for (std::size_t k = 0; k < 3; ++k) {
                // An orc is matched to its template by object name; one that matches none of the
                // three is not counted.
                if (orc->gameObject().name == ui->listFirstEnemyWarrior[k]->gameObject().name) ++counts[k];
            }
        }
        return card->CountsLine(counts, "none");
    }

    WaveCard* card = nullptr;
};

} // namespace

TEST(WaveCard, CountsReadAsAPlayerWouldSayThem)
{
    CardBattle b(true);
    struct Case {
        std::vector<int> counts;
        const char* line;
    };
    // Kinds with a count of 0 are left out. The last case has four counts for three names, and the
    // kind without a name is called orc.
    const Case cases[] = {
        {{3, 1, 1}, "3 warriors, 1 archer, 1 brute"},
        {{0, 2, 0}, "2 archers"},
        {{0, 0, 0}, "none"},
        {{1, 0, 0, 2}, "1 warrior, 2 orcs"},
    };
    for (const Case& c : cases) EXPECT_EQ(b.card->CountsLine(c.counts, "none"), c.line);
}

TEST(WaveCard, ItFollowsTheWavesTheDeadAndTheEnemyGold)
{
    CardBattle b(true);
    b.ClickLevel(5);   // 7000 enemy gold, 3 orcs every 2 s
    b.Run(0.25);
    EXPECT_EQ(b.Lines(), (std::vector<std::string>{"No wave yet", "Alive: none", "Enemy gold: 7000"}));

    b.Run(1.75);
    ASSERT_EQ(b.ui->listEnemyWarrior.size(), 3u);
    const std::string firstWave = b.Roster();
    EXPECT_EQ(b.Lines(), (std::vector<std::string>{"Wave 1: " + firstWave, "Alive: " + firstWave,
                                                   "Enemy gold: " + std::to_string(b.ui->enemyGold)}));

    // An orc dies: the alive line loses it, the wave line keeps what was sent.
    EnemyWarrior* fallen = b.ui->listEnemyWarrior[0].Get();
    b.ui->RemoveWarrior(fallen);
    b.scene.Destroy(fallen->gameObject());
    b.Run(0.125);
    EXPECT_EQ(b.Lines()[0], "Wave 1: " + firstWave);
    EXPECT_EQ(b.Lines()[1], "Alive: " + b.Roster());

    // The next wave counts only its own purchases.
    const std::vector<Ref<EnemyWarrior>> before = b.ui->listEnemyWarrior;
    b.Run(2);
    ASSERT_EQ(b.ui->listEnemyWarrior.size(), 5u);
    const std::vector<Ref<EnemyWarrior>> survivors = b.ui->listEnemyWarrior;
    // Roster reads the controller's list, so the list is cut to the new orcs for one call and then
    // put back: two of the first wave stand in front, three of the second follow. No frame may run
    // in between.
    b.ui->listEnemyWarrior.assign(survivors.begin() + 2, survivors.end());
    const std::string secondWave = b.Roster();
    b.ui->listEnemyWarrior = survivors;
    EXPECT_EQ(b.Lines()[0], "Wave 2: " + secondWave);
    EXPECT_EQ(b.Lines()[1], "Alive: " + b.Roster());

    // A new battle starts from no wave.
    b.ClickLevel(5);
    b.Run(0.125);
    EXPECT_EQ(b.Lines()[0], "No wave yet");
}

TEST(WaveCard, TheBattleDrawsTheSameNumbersWithAndWithoutIt)
{
    CardBattle with(true);
    CardBattle without(false);
    for (CardBattle* b : {&with, &without}) {
        b->ClickLevel(5);
        b->Run(12);
    }
    ASSERT_EQ(with.ui->listEnemyWarrior.size(), without.ui->listEnemyWarrior.size());
    for (std::size_t i = 0; i < with.ui->listEnemyWarrior.size(); ++i) {
        EXPECT_EQ(with.ui->listEnemyWarrior[i]->gameObject().name, without.ui->listEnemyWarrior[i]->gameObject().name);
        EXPECT_EQ(with.ui->listEnemyWarrior[i]->transform().Position(), without.ui->listEnemyWarrior[i]->transform().Position());
    }
    EXPECT_EQ(with.ui->enemyGold, without.ui->enemyGold);
    // One more draw from each: a number taken by the card would leave the two generators at
    // different places.
    EXPECT_EQ(with.scene.random.Range(0, 1 << 30), without.scene.random.Range(0, 1 << 30));
}
