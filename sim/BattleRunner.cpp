/*
 * Drives one battle from the level menu to its report, and back to the menu for the next. Start
 * must have returned Started before Play is called, because it leaves behind the seed and start
 * time that Play reports from. Play then repeats one cycle: check the time limit, let the player
 * act, run the frame, update the controller's books, and ask Outcome whether the battle is over.
 * Game time comes from the world's clock and decides the limits, while wall time serves only
 * pacing, progress calls and the speed figure.
 */
#include "sim/BattleRunner.h"

#include <chrono>
#include <thread>

#include "battle/CanvasUI.h"
#include "battle/LevelTable.h"
#include "links/PanelNewGame.h"
#include "platform/canvas/Button.h"
#include "platform/core/Scene.h"
#include "sim/HeadlessWorld.h"
#include "sim/Player.h"

namespace gw::sim {

namespace {

using WallClock = std::chrono::steady_clock;

// Game seconds, not wall seconds: at 1/60 s a frame this is about 3600 frames.
constexpr double MenuWaitSeconds = 60;

double SecondsSince(WallClock::time_point start)
{
    return std::chrono::duration<double>(WallClock::now() - start).count();
}

} // namespace

BattleRunner::BattleRunner(HeadlessWorld& world_, CanvasUI& ui_) : world(world_), ui(ui_), view(world_, ui_) {}

double BattleRunner::GameSeconds() const
{
    return world.clock.Now();
}

// The player acts first, so its presses take effect in the very frame that follows.
void BattleRunner::Frame(Player* player, double battleSeconds)
{
    if (player) player->Act(view, battleSeconds);
    world.Frame(FrameSeconds);
}

// The condition is tested before the clock, so one that already holds costs no frame, and one met
// by the last allowed frame still counts as success.
bool BattleRunner::RunUntil(const std::function<bool()>& done, double maxGameSeconds)
{
    const double end = GameSeconds() + maxGameSeconds;
    while (!done()) {
        if (GameSeconds() >= end) return false;
        Frame();
    }
    return true;
}

// The table is indexed by level - FirstLevel, so its order must follow the level numbers without
// gaps. The range check has to come before the lookup; a level outside it gives null.
const Button* BattleRunner::LevelButton(int level) const
{
    const Ref<Button>* buttons[] = {&ui.btLevel_1, &ui.btLevel0, &ui.btLevel1, &ui.btLevel2, &ui.btLevel3,
                                    &ui.btLevel4, &ui.btLevel5, &ui.btLevel6, &ui.btLevel7, &ui.btLevel8,
                                    &ui.btLevel9, &ui.btLevel10, &ui.btLevel11, &ui.btLevel12};
    if (level < FirstLevel || level > LastLevel) return nullptr;
    return buttons[level - FirstLevel]->Get();
}

// Not a pure test: it may press a button. It then answers false, so that RunUntil runs a frame and
// the next call looks at the menu afresh.
bool BattleRunner::MenuReady(int level)
{
    // The new-game panel of a completed game opens over the menu: close it as a person would.
    if (const PanelNewGame* panel = ui.scene().FindObjectOfType<PanelNewGame>(); PlayerView::Shown(panel)) {
        view.Press(PlayerView::ButtonLabelled(&panel->gameObject(), "CLOSE"));
        return false;
    }
    return PlayerView::Shown(ui.pnlLevel.Get()) && view.CanPress(LevelButton(level));
}

StartOutcome BattleRunner::Start(int level, std::uint64_t seed)
{
    if (!RunUntil([&] { return MenuReady(level); }, MenuWaitSeconds)) return StartOutcome::NoMenu;
    // Seeded only after the wait, so random numbers drawn while the menu came up cannot shift the
    // battle's own sequence.
    world.scene.random.Seed(seed);
    battleSeed = seed;
    battleStartSeconds = GameSeconds();
    view.Press(LevelButton(level));
    Frame();
    // A locked level gives the refusal cue and leaves the menu as it was.
    if (PlayerView::Shown(ui.pnlLevel.Get()) || ui.IsPause() || ui.level() != level) return StartOutcome::Locked;
    return StartOutcome::Started;
}

// An empty string means the battle goes on. For a player who answers the lost panel, a Lost result
// is not final until the level menu is showing.
std::string BattleRunner::Outcome(const Player& player) const
{
    if (ui.result == EResult::Win) return "Win";
    if (ui.result != EResult::Lost) return {};
    if (!player.AnswersLostPanel() || PlayerView::Shown(ui.pnlLevel.Get())) return "Lost";
    return {};
}

// Meant to be taken after the books' Observe, so that the wave count belongs to the same frame as
// the figures read from the controller.
BattleProgress BattleRunner::Snapshot(double battleSeconds) const
{
    BattleProgress p;
    p.gameSeconds = battleSeconds;
    p.waves = ui.books.Waves();
    p.gold = ui.gold;
    p.enemyGold = ui.enemyGold;
    p.castleEnergy = ui.castleEnergy;
    p.warriors = static_cast<int>(ui.listWarrior.size());
    p.orcs = static_cast<int>(ui.listEnemyWarrior.size());
    return p;
}

BattleReport BattleRunner::Play(Player& player, const BattleLimits& limits,
                                const std::function<void(const BattleProgress&)>& progress)
{
    const WallClock::time_point wallStart = WallClock::now();
    WallClock::time_point lastProgress = wallStart;
    // The controller opened its books as the level button was pressed; the report counts from the
    // moment before, as it always has.
    ui.books.Begin(ui, battleStartSeconds);
    player.BeginBattle(view);
    std::string outcome;
    long shownFrames = 0;
    while (outcome.empty()) {
        const double battleSeconds = GameSeconds() - battleStartSeconds;
        // Tested before the frame, so a limit of zero ends as "Open" without the player acting at
        // all.
        if (battleSeconds >= limits.maxGameSeconds) {
            outcome = "Open";
            break;
        }
        Frame(&player, battleSeconds);
        // Comes before Outcome, so that the events of the deciding frame are in the books when the
        // loop ends.
        ui.books.Observe(ui, GameSeconds());
        outcome = Outcome(player);
        ++shownFrames;

        // Wall time follows the shown frames: a faster game speed packs more game time into each.
        if (limits.speed > 0) {
            // At speed 2, 120 frames are due after 120 / 60 / 2 = 1 s; if 0.7 s have passed, the
            // loop sleeps 0.3 s. Measuring from the start of the battle keeps small sleep errors
            // from adding up.
            const double due = static_cast<double>(shownFrames) * FrameSeconds / limits.speed;
            const double ahead = due - SecondsSince(wallStart);
            if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
        }
        if (progress && SecondsSince(lastProgress) >= 1) {
            lastProgress = WallClock::now();
            progress(Snapshot(GameSeconds() - battleStartSeconds));
        }
    }
    lastWallSeconds = SecondsSince(wallStart);
    // A battle that ended is reported as the level menu's card reports it: the same figures.
    BattleReport report = ui.lastReport && ui.lastReport->result == outcome ? *ui.lastReport
                                                                             : ui.books.Report(ui, outcome, GameSeconds());
    // Set here so that it is the seed given to Start whichever of the two reports was taken.
    report.seed = battleSeed;
    return report;
}

bool BattleRunner::ReturnToMenu()
{
    // A lost battle is closed through its panel and a running one through the home button. In
    // other states, a win among them, nothing is pressed and the wait below alone decides.
    if (ui.result == EResult::Lost && PlayerView::Shown(ui.pnlLostResult.Get())) {
        view.Press(ui.btCloseLostResultPanel.Get());
    } else if (ui.result == EResult::Deafult && !ui.IsPause()) {
        view.Press(ui.btHome.Get());
    }
    return RunUntil([&] { return PlayerView::Shown(ui.pnlLevel.Get()) && ui.IsPause(); }, MenuWaitSeconds);
}

} // namespace gw::sim
