// Soak: consecutive battles in one scene, as one long session of play: the basic player, the
// levels in turn from -1 to 12 and round again, a fresh random seed each. Reports the resident
// memory after the first ten battles and after all of them (they should differ by less than 5
// percent) and every line the error log got (there should be none). Exit status 1 when either
// goal is missed.
//
//   gw_bench_soak [BATTLES]   (200 by default)

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "battle/LevelTable.h"
#include "GameBench.h"
#include "platform/core/Log.h"
#include "sim/BasicPlayer.h"

using namespace gw;

namespace {

// Resident set size in kibibytes, from the kernel's own account of the process.
long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

int main(int argc, char** argv)
{
    const int battles = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    std::vector<std::string> errors;
    Log::SetSink([&errors](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
        if (level >= LogLevel::Warn) std::fprintf(stderr, "%s\n", line.c_str());
    });

    const bench::UnlockedDataFolder data("gw-bench-soak");
    bench::Game game(data.path);
    std::mt19937_64 seeds(std::random_device{}());
    long afterTen = 0;
    int wins = 0;
    double gameSeconds = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < battles; ++i) {
        const int level = FirstLevel + i % LevelCount;
        const std::uint64_t seed = seeds();
        if (game.runner->Start(level, seed) != sim::StartOutcome::Started) {
            std::fprintf(stderr, "battle %d: level %d did not start\n", i + 1, level);
            return 1;
        }
        sim::BasicPlayer basic;
        const sim::BattleReport report = game.runner->Play(basic, {});
        wins += report.result == "Win" ? 1 : 0;
        gameSeconds += report.gameSeconds;
        if (report.result != "Win") {
            std::printf("battle %d: level %d, seed %llu: %s\n", i + 1, level, static_cast<unsigned long long>(seed),
                        report.result.c_str());
        }
        if (!game.runner->ReturnToMenu()) {
            std::fprintf(stderr, "battle %d: the level menu did not come back\n", i + 1);
            return 1;
        }
        if ((i + 1) % 10 == 0) {
            const long resident = ResidentKiB();
            if (i + 1 == 10) afterTen = resident;
            std::printf("after %3d battles: %ld KiB resident\n", i + 1, resident);
            std::fflush(stdout);
        }
    }
    const long atEnd = ResidentKiB();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double growth = 100.0 * static_cast<double>(atEnd - afterTen) / static_cast<double>(afterTen);
    std::printf("%d battles (%d won), %.0f game seconds in %.1f s of wall time\n", battles, wins, gameSeconds, wall);
    std::printf("resident memory: %ld KiB after 10 battles, %ld KiB after %d: %+.2f %%\n", afterTen, atEnd, battles,
                growth);
    std::printf("error log lines: %zu\n", errors.size());
    for (const std::string& line : errors) std::printf("  %s\n", line.c_str());
    return growth < 5 && errors.empty() ? 0 : 1;
}
