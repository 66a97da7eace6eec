// The headless battle runner: one battle of the game's scene on a virtual clock, played by a
// scripted player, with a progress line per second of wall time and a report at the end.

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "battle/CanvasUI.h"
#include "battle/LevelTable.h"
#include "content/ContentFolder.h"
#include "platform/core/Scene.h"
#include "platform/persistence/DataFolder.h"
#include "platform/persistence/ProgressFile.h"
#include "sim/BattleRunner.h"
#include "sim/HeadlessWorld.h"
#include "sim/OrcWatch.h"
#include "sim/Player.h"
#include "sim/SimOptions.h"

namespace {

namespace fs = std::filesystem;
using namespace gw::sim;

// Code 2 also covers content or a data folder that cannot be used. main returns 1 for an
// exception, and a battle that was played gives 0 whether it was won, lost or left open.
constexpr int ExitBadInput = 2;
constexpr int ExitLocked = 3;

// Returns the code it was given, so a caller can print and leave in one return statement. Writing
// to stderr keeps stdout free for the report.
int Refuse(const std::string& message, int code)
{
    std::fprintf(stderr, "gatewarden-sim: %s\n", message.c_str());
    return code;
}

// A data folder of the run's own when none is given: an empty progress record, as on a new device.
class OwnDataFolder {
public:
    explicit OwnDataFolder(const std::string& requested)
    {
        if (!requested.empty()) {
            path = requested;
            return;
        }
        // The process id keeps runs going on at the same time out of each other's folders.
        path = fs::temp_directory_path() / ("gatewarden-sim-" + std::to_string(getpid()));
        // Ids are reused, so a folder left by an earlier run may be in the way, and its progress
        // would leak into this one. A failure here throws and ends in main's handler.
        fs::remove_all(path);
        owned = true;
    }
    ~OwnDataFolder()
    {
        // The error code form does not throw for a file system error, which must not escape a
        // destructor. A folder named by the caller is left in place.
        std::error_code ignored;
        if (owned) fs::remove_all(path, ignored);
    }
    // A copy would delete the folder when it went away, while the first object still used it.
    OwnDataFolder(const OwnDataFolder&) = delete;
    OwnDataFolder& operator=(const OwnDataFolder&) = delete;
    fs::path path;

private:
    bool owned = false;
};

// The progress a finished campaign leaves: every level open, the tutorial done.
gw::GameData EveryLevelOpen()
{
    gw::GameData all;
    all.maxLevel = gw::LevelCount;
    all.okLevel = gw::LevelCount - 1;
    all.isCompleteLevel1 = true;
    return all;
}

void PrintProgress(FILE* out, const BattleProgress& p)
{
    std::fprintf(out, "%7.1f s  waves %3d  gold %5d  enemy gold %5d  castle %4.0f  warriors %3d  orcs %3d\n",
                 p.gameSeconds, p.waves, p.gold, p.enemyGold, p.castleEnergy, p.warriors, p.orcs);
    // Flushed line by line, so progress shows at once even when the output goes to a pipe or file.
    std::fflush(out);
}

int Run(int argc, char** argv)
{
    SimOptions options;
    std::string error;
    if (!ParseSimCommandLine(argc, argv, options, error)) return Refuse(error + " (see --help)", ExitBadInput);
    if (options.help) {
        std::fputs(SimHelpText().c_str(), stdout);
        return 0;
    }
    const std::string content = gw::FindProgramContentFolder(options.contentFolder, error);
    if (content.empty()) return Refuse(error, ExitBadInput);

    // Declared before the world and therefore destroyed after it: the folder is removed only once
    // the world is gone.
    const OwnDataFolder data(options.dataFolder);
    if (!gw::MakeDataFolder(data.path.string(), error)) return Refuse(error, ExitBadInput);
    // Written before the world exists, so the record is in place when the game's scene is built.
    // This applies to a folder named by the caller as well.
    if (options.unlockAll && !gw::SaveProgress((data.path / "gm.dat").string(), EveryLevelOpen())) {
        return Refuse("cannot write the progress file in " + data.path.string(), ExitBadInput);
    }
    HeadlessWorld world(data.path);
    if (!world.Build(content, error)) return Refuse("the game's content cannot be loaded: " + error, ExitBadInput);
    gw::CanvasUI* ui = world.scene.FindObjectOfType<gw::CanvasUI>(true);
    if (!ui) return Refuse("the game's content has no battle controller", ExitBadInput);

    // Must be set before Start, which presses the level button. This is the game's own speed;
    // options.speed, handed to Play, only paces frames against wall time.
    world.speed.atBattleStart = options.gameSpeed;
    BattleRunner runner(world, *ui);
    // Read without a check, so a successful parse without help must have set a level.
    const int level = *options.level;
    switch (runner.Start(level, options.seed)) {
    case StartOutcome::Started: break;
    case StartOutcome::Locked:
        // The first open level is -1, hence the subtraction: a maxLevel of 5 is reported as levels
        // -1 to 3.
        return Refuse("level " + std::to_string(level) + " is locked: the progress file " +
                          (data.path / "gm.dat").string() + " unlocks levels -1 to " +
                          std::to_string(ui->gameData.maxLevel - 2),
                      ExitLocked);
    case StartOutcome::NoMenu:
        return Refuse("the level menu never offered level " + std::to_string(level), ExitBadInput);
    }

    // WatchedPlayer keeps references to this player and to the watch, so both have to outlive it.
    const std::unique_ptr<Player> chosen = MakePlayer(options.player, options.seed, options.powers);
    OrcWatch watch;
    WatchedPlayer player(*chosen, watch);
    const bool json = options.report == ReportFormat::Json;
    // With JSON asked for, progress moves to stderr and stdout holds nothing but the one report
    // line, ready to be parsed.
    FILE* progressOut = json ? stderr : stdout;
    const BattleReport report = runner.Play(player, {options.maxSeconds, options.speed},
                                            [progressOut](const BattleProgress& p) { PrintProgress(progressOut, p); });
    if (json) {
        std::printf("%s\n", ToJson(report).c_str());
    } else {
        std::fputs(ToText(report, runner.LastWallSeconds()).c_str(), stdout);
        // A battle the time limit cut short: where the orcs that kept it open stand.
        if (report.result == "Open") {
            // The positions date from the watch's last look, taken just before the final frame
            // ran.
            for (const StandingOrc& orc : watch.Standing()) std::printf("  orc %s\n", Describe(orc).c_str());
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Catching everything here makes sure the stack unwinds, so that the run's own data folder is
    // removed after an error too.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gatewarden-sim: stopped by an unexpected error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "gatewarden-sim: stopped by an unexpected error\n");
    }
    return 1;
}
