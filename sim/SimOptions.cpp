/*
 * Fills SimOptions from the command line and supplies the help text. The parser takes flags from
 * left to right, checks each value as it is read and stops at the first mistake with a message in
 * `error`; rules that involve several flags are checked once all have been read. Fields whose flag
 * is absent keep what the caller passed in, and a repeated flag overwrites the earlier value.
 * After a false return the options may be partly filled and are not meant to be used.
 */
#include "sim/SimOptions.h"

#include <charconv>
#include <string_view>

#include "battle/LevelTable.h"
#include "platform/core/GameSpeed.h"
#include "sim/Player.h"

namespace gw::sim {

namespace {

// A faster run is "max"; a longer battle than a day of game time is one that never ends.
constexpr double MaxSpeed = 1000;
// The upper limits here are also written out as digits in the error messages and the help text, so
// a change has to be made in all three places.
constexpr double MaxGameSeconds = 86400;

// Accepts text only when all of it is one number of type T. "12" passes, while "12x" stops before
// the end, and an empty string, a leading plus sign or a number too large for T fails as well.
// With "12x" the value has already become 12 although the result is false, so callers must go by
// the result.
template <class T>
bool ParseNumber(std::string_view text, T& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && stop == end && !text.empty();
}

} // namespace

bool ParseSimCommandLine(int argc, const char* const* argv, SimOptions& o, std::string& error)
{
    // Element 0 is the program's name, so the flags start at 1.
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            o.help = true;
            continue;
        }
        if (flag == "--no-powers") {
            o.powers = false;
            continue;
        }
        if (flag == "--unlock-all") {
            o.unlockAll = true;
            continue;
        }
        // Names are checked before the value is looked for, so a misspelt flag at the end of the
        // line is reported as unknown and not as lacking a value. A new flag with a value needs an
        // entry here as well as a branch below.
        const bool known = flag == "--level" || flag == "--seed" || flag == "--player" || flag == "--speed" ||
                           flag == "--game-speed" || flag == "--max-seconds" || flag == "--data-dir" || flag == "--report" ||
                           flag == "--content";
        if (!known) {
            error = "unknown option '" + std::string(flag) + "'";
            return false;
        }
        if (i + 1 >= argc) {
            error = std::string(flag) + " needs a value";
            return false;
        }
        // The next argument is taken as it stands, even when it starts with a dash; this is what
        // lets "--level -1" work.
        const std::string_view value = argv[++i];
        // Builds the message and returns false, so a branch can report and leave in one statement:
        // level 13 gives "--level '13': expected a level from -1 to 12".
        const auto bad = [&](const std::string& what) {
            error = std::string(flag) + " '" + std::string(value) + "': " + what;
            return false;
        };
        if (flag == "--level") {
            int level = 0;
            // The range comes from the level table but the message spells it out, so the two have
            // to be changed together.
            if (!ParseNumber(value, level) || level < FirstLevel || level > LastLevel) return bad("expected a level from -1 to 12");
            o.level = level;
        } else if (flag == "--seed") {
            // The seed is unsigned, so a minus sign makes the parse fail instead of wrapping round
            // to a huge number.
            if (!ParseNumber(value, o.seed)) return bad("expected a whole number from 0 up");
        } else if (flag == "--player") {
            // A player is made and dropped at once just to test the name, which leaves MakePlayer
            // as the one place that decides which names exist.
            if (!MakePlayer(std::string(value))) return bad("expected " + PlayerNames());
            o.player = value;
        } else if (flag == "--speed") {
            if (value == "max") {
                // Since 0 stands for no limit in SimOptions, a typed "0" is refused below and only
                // the word "max" gives it.
                o.speed = 0;
            } else if (double n = 0; ParseNumber(value, n) && n > 0 && n <= MaxSpeed) {
                o.speed = n;
            } else {
                return bad("expected max or a number above 0 up to 1000 (times real time)");
            }
        } else if (flag == "--game-speed") {
            // The number is parsed straight into the options, so an out-of-range one stays there,
            // but the call then returns false.
            const bool inRange = ParseNumber(value, o.gameSpeed) && o.gameSpeed >= GameSpeed::Slowest &&
                                 o.gameSpeed <= GameSpeed::Fastest;
            if (!inRange) return bad("expected 1, 2 or 3");
        } else if (flag == "--max-seconds") {
            if (double t = 0; ParseNumber(value, t) && t > 0 && t <= MaxGameSeconds) {
                o.maxSeconds = t;
            } else {
                return bad("expected game seconds above 0 up to 86400");
            }
        } else if (flag == "--data-dir") {
            // An empty folder is how SimOptions says that none was given, so an explicit empty
            // value is refused instead of passing for the default.
            if (value.empty()) return bad("expected a folder");
            o.dataFolder = value;
        } else if (flag == "--report") {
            if (value == "text") {
                o.report = ReportFormat::Text;
            } else if (value == "json") {
                o.report = ReportFormat::Json;
            } else {
                return bad("expected text or json");
            }
        } else if (flag == "--content") {
            if (value.empty()) return bad("expected a folder");
            o.contentFolder = value;
        }
    }
    // These checks wait until the loop is done so that the order of the flags does not matter.
    // Asking for help lifts the need for a level, but not the check on --unlock-all.
    if (!o.help && !o.level) {
        error = "--level is required";
        return false;
    }
    // A progress file of the player's own is never overwritten with a made-up one.
    if (o.unlockAll && !o.dataFolder.empty()) {
        error = "--unlock-all plays on a fresh data folder of its own: leave out --data-dir";
        return false;
    }
    return true;
}

// The defaults and ranges are typed into the text by hand, so they have to follow SimOptions and
// the parser above.
std::string SimHelpText()
{
    return "Usage: gatewarden-sim --level L [options]\n"
           "Plays one battle of Gatewarden without a window, on a virtual clock, with a scripted player,\n"
           "and reports how it went.\n"
           "\n"
           "  --level L          the level to play, -1 (training) to 12; it must be unlocked by the\n"
           "                     progress file of the data folder, as in the game\n"
           "  --seed S           random seed of the battle (default 1); a seed replays a battle exactly\n"
           "  --player NAME      idle: does nothing; basic: archers on the towers and the gate, melee\n"
           "                     warriors on the ground, every power, one revive (default basic);\n"
           "                     random: random affordable kinds on random markers at random moments,\n"
           "                     drawn from the seed, powers now and then, one revive\n"
           "  --no-powers        the player never presses a power button, to see what the powers\n"
           "                     of a level are worth\n"
           "  --speed max|N      as fast as possible (default), or N times real time (up to 1000)\n"
           "  --game-speed 1|2|3 the battle's game speed, as the battle screen's x1/x2/x3 button sets\n"
           "                     it (default 1); the player acts once per shown frame\n"
           "  --max-seconds T    game seconds before the battle is reported as Open (default 900, up\n"
           "                     to 86400)\n"
           "  --data-dir DIR     the progress file is DIR/gm.dat, read at start and written as the\n"
           "                     game writes it; default: a fresh folder of its own, removed after\n"
           "  --unlock-all       start from a progress where every level is open, as after the whole\n"
           "                     campaign, in a fresh data folder (not with --data-dir)\n"
           "  --report text|json the report at the end (default text); with json, standard output holds\n"
           "                     one JSON object alone and the progress lines go to standard error\n"
           "  --content DIR      the game's content folder instead of the one beside the program\n"
           "  --help, -h         this text\n"
           "\n"
           "Exit status: 0 when the battle ran to a result or to the time limit, 2 for bad arguments or\n"
           "content, 3 when the level is locked.\n";
}

} // namespace gw::sim
