#include <gtest/gtest.h>

#include "battle/LevelTable.h"

using namespace gw;

TEST(LevelTable, RowsThatDifferFromTheirNeighbours)
{
    struct Case {
        int level;
        int gold, enemyGold, enemyCount;
        double interval;
        int income;
    };
    const Case cases[] = {
        {-1, 250, 2000, 1, 4, 100}, {0, 200, 2000, 1, 4, 50},  {1, 250, 2000, 1, 4, 100},
        {2, 330, 3000, 2, 4, 140},  {3, 200, 5000, 3, 3, 280}, {4, 200, 4000, 3, 3, 250},
        {5, 200, 7000, 3, 2, 290},  {8, 200, 7000, 3, 2, 220}, {9, 200, 5000, 3, 3, 280},
        {11, 200, 5000, 3, 3, 300}, {12, 200, 5000, 3, 3, 200},
    };
    const std::vector<LevelData> table = BuildLevelTable();
    ASSERT_EQ(table.size(), 14u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const LevelData& row = table[static_cast<std::size_t>(c.level + 1)];
        EXPECT_EQ(row.Gold, c.gold);
        EXPECT_EQ(row.EnemyGold, c.enemyGold);
        EXPECT_EQ(row.EnemyCount, c.enemyCount);
        EXPECT_EQ(row.CreateWarriorTime, c.interval);
        EXPECT_EQ(IncomeForLevel(c.level), c.income);
    }
    EXPECT_EQ(IncomeForLevel(-2), 0);
    EXPECT_EQ(IncomeForLevel(13), 0);
}

TEST(LevelTable, StageOfEveryLevel)
{
    const int expected[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
    for (int level = FirstLevel; level <= LastLevel; ++level) {
        EXPECT_EQ(StageIndex(level), expected[level + 1]) << "level " << level;
    }
}
