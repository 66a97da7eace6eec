#pragma once
// What one battle came to: the figures of the level menu's report card and of the headless
// runner's report, which both take them from the same BattleBooks.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gw {

struct BattleReport {
    int level = 0;
    std::uint64_t seed = 0;              // the runner's; 0 in the game
    std::string result = "Open";         // "Win", "Lost", or "Open" when it has not ended
    double gameSeconds = 0;              // from the level button to the end
    int waves = 0;
    int enemyGoldLeft = 0;
    int goldEarned = 0;                  // income, videos and revives
    int goldSpent = 0;                   // on placed warriors
    int goldLeft = 0;                    // unspent at the end
    std::map<std::string, int> placed;   // by kind: heavy, archer, cavalry, elf
    std::map<std::string, int> lost;     // placed warriors that fell, by the same kinds
    std::map<std::string, int> orcsSent; // by template name
    std::map<std::string, int> orcsKilled;
    float castleEnergyEnd = 0;
    float castleEnergyMin = 0;
    float castleEnergyMax = 0;           // full energy on this level
    // The castle's energy from the start, one sample every `energySampleSeconds` of game time;
    // the interval doubles whenever the samples would pass MaxEnergySamples.
    std::vector<float> castleEnergy;
    double energySampleSeconds = 1;
    std::vector<std::string> powersUsed; // in the order they were fired
    int stars = 0;                       // earned by a win (1 to 3), 0 otherwise

    static constexpr std::size_t MaxEnergySamples = 300;
};

} // namespace gw
