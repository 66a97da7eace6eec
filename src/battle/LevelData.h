#pragma once
// One row of the level table: what a battle starts with and how fast the enemy sends its waves.

namespace gw {

struct LevelData {
    int Gold = 0;                    // the player's gold at the start of the battle
    int EnemyGold = 0;               // the enemy's budget at the start of the battle
    int EnemyCount = 0;              // enemy units requested per wave
    double CreateWarriorTime = 0;    // seconds between waves
};

} // namespace gw
