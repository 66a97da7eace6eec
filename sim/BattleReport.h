#pragma once
// What one battle came to, as the headless runner prints it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gw::sim {

struct BattleReport {
    int level = 0;
    std::uint64_t seed = 0;
    std::string result = "Open";         // "Win", "Lost", or "Open" when the time limit came first
    double gameSeconds = 0;              // from the level button to the end
    int waves = 0;
    int enemyGoldLeft = 0;
    int goldEarned = 0;                  // income, videos and revives
    int goldSpent = 0;                   // on placed warriors
    int goldLeft = 0;                    // unspent at the end
    std::map<std::string, int> placed;   // by kind: heavy, archer, cavalry, elf
    std::map<std::string, int> orcsSent; // by template name
    std::map<std::string, int> orcsKilled;
    float castleEnergyEnd = 0;
    float castleEnergyMin = 0;
    std::vector<std::string> powersUsed; // in the order they were fired
};

// One JSON object with exactly the fields above, on one line.
std::string ToJson(const BattleReport& report);
// A few lines for people; `wallSeconds` adds the speed against real time when positive.
std::string ToText(const BattleReport& report, double wallSeconds = 0);

} // namespace gw::sim
