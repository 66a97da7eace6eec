// Speed of the headless runner: a whole battle of the game's scene played by the basic player, at
// levels 0, 5 and 12, as game seconds simulated per second of wall time (x_real_time). The scene is
// built outside the timing; each iteration is one battle from the level button to its result.
// Run it on one core: taskset -c 0.

#include <benchmark/benchmark.h>

#include "GameBench.h"
#include "sim/BasicPlayer.h"

using namespace gw;

namespace {

void BM_FullBattle(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    const bench::UnlockedDataFolder data("gw-bench-battles");
    double gameSeconds = 0, wallSeconds = 0;
    int wins = 0;
    for (auto _ : state) {
        bench::Game game(data.path);
        if (game.runner->Start(level, 1) != sim::StartOutcome::Started) {
            state.SkipWithError("the level did not start");
            return;
        }
        sim::BasicPlayer basic;
        const sim::BattleReport report = game.runner->Play(basic, {});
        state.SetIterationTime(game.runner->LastWallSeconds());
        gameSeconds += report.gameSeconds;
        wallSeconds += game.runner->LastWallSeconds();
        wins += report.result == "Win" ? 1 : 0;
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = gameSeconds / wallSeconds;
    state.counters["wins"] = wins;
}

} // namespace

BENCHMARK(BM_FullBattle)->Arg(0)->Arg(5)->Arg(12)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
