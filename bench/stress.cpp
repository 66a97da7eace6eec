// N player units against N orcs (300 by default; 50, 100 and 200 give the cost curve) on one stage of the game's scene (the forest road of level 5),
// with the real templates, terrain and castle: wall time per tick (one frame of 1/60 s) and how
// it splits into the behaviours' logic (unit ticks, controller moves included), the physics steps
// and the rest (clip players, audio, canvas, destruction). Nobody falls, so the rosters stay full;
// the two armies start 14 m apart and the first two seconds, the charge, are not timed.
// The counter us_per_unit_tick is the tick divided by the units: flat when the cost grows linearly.
// Run it on one core: taskset -c 0.

#include <benchmark/benchmark.h>

#include "GameBench.h"
#include "powers/Gate.h"
#include "units/EnemyWarrior.h"
#include "units/Warrior.h"

using namespace gw;

namespace {

constexpr int PerRow = 30;
constexpr double WarmUpSeconds = 2;

template <class Unit>
void Place(CanvasUI& ui, const Unit& original, Vector3 at)
{
    Unit& unit = ui.scene().Instantiate(original);
    unit.transform().SetPosition(at);
    unit.energy = 1e9f;
    unit.gameObject().SetActive(true);
    if constexpr (std::is_same_v<Unit, Warrior>) {
        ui.listWarrior.emplace_back(unit);
    } else {
        ui.listEnemyWarrior.emplace_back(unit);
    }
}

void BM_BattleTick(benchmark::State& state)
{
    const int unitsPerSide = static_cast<int>(state.range(0));
    const bench::UnlockedDataFolder data("gw-bench-stress");
    bench::Game game(data.path);
    CanvasUI& ui = *game.ui;
    if (game.runner->Start(5, 1) != sim::StartOutcome::Started) {
        state.SkipWithError("level 5 did not start");
        return;
    }
    ui.enemyGold = 0;   // no waves: these armies are the battle
    const Vector3 gate = ui.GetGate()->transform().Position();
    for (int i = 0; i < unitsPerSide; ++i) {
        const float x = gate.x + 2.0f * static_cast<float>(i % PerRow) - 29;
        const float row = 2.0f * static_cast<float>(i / PerRow);
        // Every third of each side shoots; the rest are the player's four melee kinds in turn and
        // the two melee orcs.
        const std::size_t kind = i % 3 == 0 ? 1 : (i % 4 == 1 ? 2 : i % 4 == 3 ? 3 : 0);
        Place(ui, *ui.listFirstWarrior[kind], {x, 0.5f, gate.z + 24 - row});
        const std::size_t orc = i % 3 == 0 ? 1 : (i % 2 == 0 ? 0 : 2);
        Place(ui, *ui.listFirstEnemyWarrior[orc], {x, 0.5f, gate.z + 38 + row});
    }
    game.RunFor(WarmUpSeconds);

    FramePhaseTimes phases;
    game.world.engine.phaseTimes = &phases;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.runner->Frame();
        const double tick = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(tick);
        seconds += tick;
    }
    game.world.engine.phaseTimes = nullptr;
    const double frames = phases.frames;
    state.counters["logic_ms"] = phases.logicSeconds * 1e3 / frames;
    state.counters["physics_ms"] = phases.physicsSeconds * 1e3 / frames;
    state.counters["rest_ms"] = phases.restSeconds * 1e3 / frames;
    const double units = static_cast<double>(ui.listWarrior.size() + ui.listEnemyWarrior.size());
    state.counters["units"] = units;
    state.counters["us_per_unit_tick"] = seconds * 1e6 / frames / units;
}

} // namespace

BENCHMARK(BM_BattleTick)->Arg(300)->Arg(200)->Arg(100)->Arg(50)->UseManualTime()->Iterations(600)->Unit(
    benchmark::kMillisecond);

BENCHMARK_MAIN();
