#pragma once
// The fixed numbers of the fourteen levels (-1 to 12) and of the seven stages they are played on.

#include <vector>

#include "battle/LevelData.h"

namespace gw {

constexpr int FirstLevel = -1;
constexpr int LastLevel = 12;
constexpr int LevelCount = LastLevel - FirstLevel + 1;   // 14
constexpr int StageCount = 7;

// The fourteen rows in level order; row `level` + 1 belongs to `level`.
std::vector<LevelData> BuildLevelTable();

// Gold the player earns with every enemy wave; 0 outside -1 to 12.
int IncomeForLevel(int level);

// Stage (battlefield) of a level: 0 for levels -1 and 0, then one stage per pair of levels.
// Levels outside -1 to 12 are not played; they map as the formula gives (level 13 is stage 7).
constexpr int StageIndex(int level)
{
    return level <= 0 ? 0 : (level - 1) / 2 + 1;
}

} // namespace gw
