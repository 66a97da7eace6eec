#pragma once
// What one battle came to, as the headless runner prints it.

#include <string>

#include "battle/BattleReport.h"

namespace gw::sim {

using gw::BattleReport;

// One JSON object with every field of the report, on one line.
std::string ToJson(const BattleReport& report);
// A few lines for people; `wallSeconds` adds the speed against real time when positive.
std::string ToText(const BattleReport& report, double wallSeconds = 0);

} // namespace gw::sim
