#pragma once
// The headless runner's flags (see HelpText). Parsing never exits or prints: Main decides.

#include <cstdint>
#include <optional>
#include <string>

namespace gw::sim {

enum class ReportFormat { Text, Json };

struct SimOptions {
    std::optional<int> level;     // --level L, -1 to 12; required
    std::uint64_t seed = 1;       // --seed S
    std::string player = "basic"; // --player NAME
    bool powers = true;           // --no-powers: the player leaves every power button alone
    double speed = 0;             // --speed max|N: 0 is max, else N times real time
    int gameSpeed = 1;            // --game-speed 1|2|3: the battle's game speed, as the speed button sets it
    double maxSeconds = 900;      // --max-seconds T, game time
    std::string dataFolder;       // --data-dir DIR; empty: a fresh folder of its own, removed after
    bool unlockAll = false;       // --unlock-all: the fresh folder starts with every level open
    ReportFormat report = ReportFormat::Text;   // --report text|json
    std::string contentFolder;    // --content DIR; empty: the one beside the program
    bool help = false;            // --help, -h
};

// False with `error` naming the flag when the command line is malformed.
bool ParseSimCommandLine(int argc, const char* const* argv, SimOptions& options, std::string& error);
std::string SimHelpText();

} // namespace gw::sim
