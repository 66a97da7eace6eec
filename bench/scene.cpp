// The engine's own per-frame overhead: hook dispatch for many behaviours, and cloning.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

using namespace gw;

namespace {

class Ticker : public Behaviour {
public:
    int ticks = 0;

protected:
    void Update(float) override { ++ticks; }
    void FixedUpdate(float) override { ++ticks; }
};

class PartLink : public Behaviour {
public:
    Ref<GameObject> root;
    Ref<Ticker> ticker;
};

void FrameWithTickingBehaviours(benchmark::State& state)
{
    Scene scene;
    Engine engine(scene);
    for (int i = 0; i < state.range(0); ++i) scene.CreateObject("unit").AddComponent<Ticker>();
    engine.Frame(0.02);
    for (auto _ : state) engine.Frame(0.02);   // one fixed step and one Update per frame
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithTickingBehaviours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void InstantiateAndDestroyTenObjectTemplate(benchmark::State& state)
{
    Scene scene;
    GameObject& original = scene.CreateObject("template");
    original.SetActive(false);
    Ticker& ticker = original.AddComponent<Ticker>();
    for (int i = 0; i < 9; ++i) {
        GameObject& part = scene.CreateObject("part", &original);
        PartLink& link = part.AddComponent<PartLink>();
        link.root = original;
        link.ticker = ticker;
    }
    for (auto _ : state) {
        GameObject& copy = scene.Instantiate(original);
        copy.SetActive(true);
        scene.Destroy(copy);
        scene.FlushDestroyed();
    }
}
BENCHMARK(InstantiateAndDestroyTenObjectTemplate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
