#include "battle/LevelTable.h"

#include <array>

namespace gw {

std::vector<LevelData> BuildLevelTable()
{
    //      Gold  EnemyGold  EnemyCount  CreateWarriorTime
    return {
        {250, 2000, 1, 4},   // -1
        {200, 2000, 1, 4},   //  0
        {250, 2000, 1, 4},   //  1
        {330, 3000, 2, 4},   //  2
        {200, 5000, 3, 3},   //  3
        {200, 4000, 3, 3},   //  4
        {200, 7000, 3, 2},   //  5
        {200, 7000, 3, 2},   //  6
        {200, 7000, 3, 2},   //  7
        {200, 7000, 3, 2},   //  8
        {200, 5000, 3, 3},   //  9
        {200, 5000, 3, 3},   // 10
        {200, 5000, 3, 3},   // 11
        {200, 5000, 3, 3},   // 12
    };
}

int IncomeForLevel(int level)
{
    static constexpr std::array<int, LevelCount> income = {100, 50,  100, 140, 280, 250, 290,
                                                           220, 290, 220, 280, 200, 300, 200};
    if (level < FirstLevel || level > LastLevel) return 0;
    return income[static_cast<std::size_t>(level - FirstLevel)];
}

} // namespace gw
