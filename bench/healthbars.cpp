// Main-thread cost of the health bars over a crowd at 1280 x 720: collecting the bars of 150 hurt
// units a side from the rosters through the drawn camera, and building their triangles for the
// canvas's one vertex stream. The GL upload and draw join the canvas's own and are not timed here.

#include <benchmark/benchmark.h>

#include <vector>

#include "battle/CanvasUI.h"
#include "platform/canvas/BarBatch.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/Camera.h"
#include "render/BarGeometry.h"
#include "units/EnemyWarrior.h"
#include "units/UnitHealthBars.h"
#include "units/Warrior.h"

using namespace gw;

namespace {

constexpr int UnitsPerSide = 150;
constexpr Vector2 ScreenSize{1280, 720};

struct Crowd {
    Scene scene;
    Camera* camera = nullptr;
    UnitHealthBars* healthBars = nullptr;
    BarBatch* batch = nullptr;

    Crowd()
    {
        GameObject& eye = scene.CreateObject("Camera");
        eye.transform().SetPosition({0, 25, -60});
        eye.transform().LookAt({0, 0, 20});
        camera = &eye.AddComponent<Camera>();
        GameObject& canvas = scene.CreateObject("Canvas");
        CanvasUI& ui = canvas.AddComponent<CanvasUI>();
        batch = &canvas.AddComponent<BarBatch>();
        healthBars = &canvas.AddComponent<UnitHealthBars>();
        healthBars->canvasUI = Ref<CanvasUI>(&ui);
        healthBars->bars = Ref<BarBatch>(batch);
        std::vector<BaseWarrior*> everyone;
        for (int i = 0; i < UnitsPerSide; ++i) {
            const Vector3 at{static_cast<float>(i % 30) * 2 - 30, 0, static_cast<float>(i / 30) * 3};
            GameObject& ours = scene.CreateObject("Warrior");
            ours.transform().SetPosition(at);
            Warrior& w = ours.AddComponent<Warrior>();
            ui.listWarrior.emplace_back(&w);
            everyone.push_back(&w);
            GameObject& theirs = scene.CreateObject("Orc");
            theirs.transform().SetPosition(at + Vector3{0, 0, 20});
            EnemyWarrior& e = theirs.AddComponent<EnemyWarrior>();
            ui.listEnemyWarrior.emplace_back(&e);
            everyone.push_back(&e);
        }
        // Seen once at full energy, then hurt: every unit has a bar.
        healthBars->Collect(*camera, ScreenSize);
        for (BaseWarrior* unit : everyone) unit->energy *= 0.5f;
    }
};

void BM_HealthBarsCollectAndBuild(benchmark::State& state)
{
    Crowd crowd;
    std::vector<ColouredPoint> points;
    for (auto _ : state) {
        crowd.healthBars->Collect(*crowd.camera, ScreenSize);
        points.clear();
        AppendBarTriangles(*crowd.batch, Color::White(), points);
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["bars"] = static_cast<double>(crowd.batch->bars.size());
    state.counters["vertices"] = static_cast<double>(points.size());
}
BENCHMARK(BM_HealthBarsCollectAndBuild)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
