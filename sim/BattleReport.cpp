/*
 * Renders a finished report in two forms without changing it. ToJson copies the fields into an
 * ordered object for programs, while ToText builds lines for people through Counts and Format and
 * leaves out the energy samples, the energy maximum and the stars.
 */
#include "sim/BattleReport.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

namespace gw::sim {

namespace {

// Gives "archer 2, heavy 0": names come in the map's sorted order and zero counts are kept. Only
// an empty map gives "none".
std::string Counts(const std::map<std::string, int>& counts)
{
    std::string line;
    for (const auto& [name, count] : counts) {
        if (!line.empty()) line += ", ";
        line += name + " " + std::to_string(count);
    }
    return line.empty() ? "none" : line;
}

// The format must take exactly one double. Text beyond 63 characters is cut off, not overrun.
std::string Format(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

std::string ToJson(const BattleReport& r)
{
    // The ordered kind keeps the keys in the order they are assigned below; the plain json type
    // would sort them.
    nlohmann::ordered_json j;
    j["level"] = r.level;
    j["seed"] = r.seed;
    j["result"] = r.result;
    // Whole frames of 1/60 s do not add up exactly: milliseconds are all there is to it.
    j["gameSeconds"] = std::round(r.gameSeconds * 1000) / 1000;
    j["waves"] = r.waves;
    j["enemyGoldLeft"] = r.enemyGoldLeft;
    j["goldEarned"] = r.goldEarned;
    j["goldSpent"] = r.goldSpent;
    j["goldLeft"] = r.goldLeft;
    j["placed"] = r.placed;
    j["lost"] = r.lost;
    j["orcsSent"] = r.orcsSent;
    j["orcsKilled"] = r.orcsKilled;
    j["castleEnergyEnd"] = r.castleEnergyEnd;
    j["castleEnergyMin"] = r.castleEnergyMin;
    j["powersUsed"] = r.powersUsed;
    j["castleEnergyMax"] = r.castleEnergyMax;
    j["energySampleSeconds"] = r.energySampleSeconds;
    j["castleEnergy"] = r.castleEnergy;
    j["stars"] = r.stars;
    // Without an indent argument dump stays on one line. It throws on a string that is not valid
    // UTF-8.
    return j.dump();
}

std::string ToText(const BattleReport& r, double wallSeconds)
{
    std::string powers;
    // The separator is chosen before the append, so the first power gets none.
    for (const std::string& power : r.powersUsed) powers += (powers.empty() ? "" : ", ") + power;
    std::string text;
    text += "level " + std::to_string(r.level) + ", seed " + std::to_string(r.seed) + ": " + r.result + " after " +
            Format("%.1f", r.gameSeconds) + " game seconds, " + std::to_string(r.waves) + " waves\n";
    text += "  enemy gold left " + std::to_string(r.enemyGoldLeft) + "; gold earned " + std::to_string(r.goldEarned) +
            ", spent " + std::to_string(r.goldSpent) +
            ", left " + std::to_string(r.goldLeft) + "\n";
    text += "  placed: " + Counts(r.placed) + "\n";
    text += "  lost: " + Counts(r.lost) + "\n";
    text += "  orcs sent: " + Counts(r.orcsSent) + "\n";
    text += "  orcs killed: " + Counts(r.orcsKilled) + "\n";
    text += "  castle energy " + Format("%.0f", r.castleEnergyEnd) + " at the end, " +
            Format("%.0f", r.castleEnergyMin) + " at its lowest\n";
    text += "  powers used: " + (powers.empty() ? std::string("none") : powers) + "\n";
    // The test also guards the division: 300 game seconds in 2 wall seconds print as 150 x real
    // time, and a zero wall time prints no line.
    if (wallSeconds > 0) {
        text += "  wall " + Format("%.2f", wallSeconds) + " s, " + Format("%.0f", r.gameSeconds / wallSeconds) +
                " x real time\n";
    }
    return text;
}

} // namespace gw::sim
