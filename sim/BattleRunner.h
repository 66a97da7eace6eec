#pragma once
// Plays battles of the game's scene on a HeadlessWorld the way a person would: waits for the level
// menu, presses the level's button, lets a scripted player act before every frame and runs frames
// of FrameSeconds on the virtual clock until the battle ends:
//   Win    the result line says the battle is won
//   Lost   the castle fell and the player does not answer the lost-result panel, or gave up on
//          it (or the final "YOU LOST" led back to the level menu)
//   Open   the time limit of game seconds came first
// Consecutive battles in one scene are allowed: ReturnToMenu, then Start again.

#include <cstdint>
#include <functional>
#include <vector>

#include "sim/BattleReport.h"
#include "sim/PlayerView.h"

namespace gw {
class Button;
class CanvasUI;
} // namespace gw

namespace gw::sim {

class HeadlessWorld;
class Player;

struct BattleLimits {
    double maxGameSeconds = 900;
    double speed = 0;   // times real time; 0 runs as fast as the machine allows
};

// A snapshot for a progress line.
struct BattleProgress {
    double gameSeconds = 0;
    int waves = 0;
    int gold = 0;
    int enemyGold = 0;
    float castleEnergy = 0;
    int warriors = 0;   // alive on the player's side
    int orcs = 0;
};

enum class StartOutcome {
    Started,
    Locked,    // the game refused the level: the level menu stays
    NoMenu,    // the level menu or the level's button never came up
};

class BattleRunner {
public:
    static constexpr double FrameSeconds = 1.0 / 60;

    BattleRunner(HeadlessWorld& world, CanvasUI& ui);

    // Runs frames until the level menu is up (start-up included), reseeds the scene's random
    // source with `seed` so that the battle replays exactly, and presses the level's button.
    StartOutcome Start(int level, std::uint64_t seed);
    // Plays the battle Start began. `progress` is called at most once per second of wall time.
    BattleReport Play(Player& player, const BattleLimits& limits,
                      const std::function<void(const BattleProgress&)>& progress = {});
    // Back on the level menu after Play: waits out a result, gives up a lost battle, or pauses an
    // open one through the home button. False when the menu does not come within a minute.
    bool ReturnToMenu();

    // One frame: the player acts (when given), then the world runs FrameSeconds.
    void Frame(Player* player = nullptr, double battleSeconds = 0);
    // Frames without a player until `done` holds or `maxGameSeconds` have passed.
    bool RunUntil(const std::function<bool()>& done, double maxGameSeconds);

    PlayerView& View() { return view; }
    double GameSeconds() const;
    // Wall time the last Play took, in seconds.
    double LastWallSeconds() const { return lastWallSeconds; }

private:
    const Button* LevelButton(int level) const;
    bool MenuReady(int level);
    std::string Outcome(const Player& player) const;
    BattleProgress Snapshot(double battleSeconds) const;

    HeadlessWorld& world;
    CanvasUI& ui;
    PlayerView view;
    std::uint64_t battleSeed = 0;
    double battleStartSeconds = 0;
    double lastWallSeconds = 0;
};

} // namespace gw::sim
