// Cost of one fixed step of a large battle: units walking on terrain in crowds, arrows in flight
// with triggers, and rays cast at the field. Run pinned to one core: taskset -c 0 gw_bench_physics
//
// The battle: a 200 x 200 m hilly terrain mesh (2 m cells, 20,000 triangles); two armies of
// controllers that march at each other and keep pushing into the melee; arrows cloned from an
// inactive template (trigger on the arrow, body on a child), one new and one old destroyed per step,
// shot across the melee; and rays of one of three kinds:
//   camera   from a battle camera 30 m up behind one end of the field through random points of it,
//            unlimited in length, as taps are: long, grazing rays, the worst case for a terrain tree
//   down     straight down from 30 m over random points of the field, unlimited
//   sight    20 m level rays at chest height across the melee, as line-of-sight checks would be

#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>
#include <limits>
#include <random>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace gw {
namespace {

constexpr float StepSeconds = 0.02f;

float Hills(float x, float z) { return 2.0f * std::sin(x * 0.1f) * std::cos(z * 0.13f); }

// Walks towards its side's goal like a unit: forward at its speed, and falling when not grounded.
class March final : public Behaviour {
public:
    Vector3 goal;
    float speed = 5;

protected:
    void FixedUpdate(float deltaSeconds) override
    {
        auto* controller = GetComponent<CharacterController>();
        Vector3 way = goal - transform().Position();
        way.y = 0;
        if (way.SqrMagnitude() < 1) goal.x = -goal.x;   // turn and march back: the melee never ends
        controller->Move(way.Normalized() * speed * deltaSeconds);
        if (!controller->IsGrounded()) controller->Move(physics->Gravity() * 3.0f * deltaSeconds);
    }
    void Start() override { physics = scene().services.Get<PhysicsWorld>(); }

private:
    PhysicsWorld* physics = nullptr;
};

// Counts what the arrows touch, as the arrow behaviour would look at it.
class Tip final : public Behaviour {
public:
    static inline long touches = 0;

protected:
    void OnTriggerEnter(Collider&) override { ++touches; }
};

enum class Rays { Camera, Down, Sight };

struct Battle {
    Scene scene;
    PhysicsWorld physics{scene};
    Engine engine{scene};
    std::mt19937 random{7};
    GameObject* arrowTemplate = nullptr;
    std::deque<GameObject*> arrows;
    std::vector<Ray> rays;
    float rayLength = 0;

    Battle(int units, int arrowCount, int rayCount, Rays kind = Rays::Camera)
    {
        engine.fixedStepSeconds = StepSeconds;
        engine.SetPhysics(&physics);
        BuildTerrain();
        std::uniform_real_distribution<float> spread(-15, 15);
        for (int i = 0; i < units; ++i) {
            const bool east = i % 2 == 0;
            const float x = (east ? 25.0f : -25.0f) + spread(random) * 0.5f;
            const float z = spread(random);
            GameObject& unit = scene.CreateObject(east ? "Orc" : "Human");
            unit.transform().SetPosition({x, Hills(x, z) + 0.05f, z});
            auto& controller = unit.AddComponent<CharacterController>();
            controller.center = {0, 0.9f, 0};
            controller.radius = 0.4f;
            controller.height = 1.8f;
            auto& march = unit.AddComponent<March>();
            march.goal = {east ? -30.0f : 30.0f, 0, z * 0.3f};   // through each other: a melee in the middle
        }
        arrowTemplate = &scene.CreateObject("Arrow");
        arrowTemplate->SetActive(false);
        arrowTemplate->layer = layers::IgnoreRaycast;
        auto& tip = arrowTemplate->AddComponent<SphereCollider>();
        tip.radius = 0.15f;
        tip.isTrigger = true;
        arrowTemplate->AddComponent<Tip>();
        scene.CreateObject("Shaft", arrowTemplate).AddComponent<Rigidbody>().useGravity = false;
        for (int i = 0; i < arrowCount; ++i) Shoot();
        std::uniform_real_distribution<float> field(-40, 40);
        std::uniform_real_distribution<float> turn(0, 2 * Pi);
        for (int i = 0; i < rayCount; ++i) {
            const Vector3 target{field(random), 0, field(random)};
            if (kind == Rays::Camera) {
                const Vector3 eye{0, 30, -60};
                rays.push_back({eye, (target - eye).Normalized()});
            } else if (kind == Rays::Down) {
                rays.push_back({target + Vector3(0, 30, 0), Vector3::Down()});
            } else {
                const float a = turn(random);
                const Vector3 from{target.x * 0.4f, Hills(target.x * 0.4f, target.z * 0.4f) + 1.5f, target.z * 0.4f};
                rays.push_back({from, Vector3(std::cos(a), 0, std::sin(a))});
            }
        }
        rayLength = kind == Rays::Sight ? 20.0f : std::numeric_limits<float>::infinity();
        // Let the armies meet before anything is measured.
        for (int i = 0; i < 300; ++i) Step(false);
    }

    void BuildTerrain()
    {
        const float cell = 2, half = 100;
        const int n = static_cast<int>(2 * half / cell);
        std::vector<Vector3> positions;
        std::vector<std::uint32_t> indices;
        for (int r = 0; r <= n; ++r) {
            for (int c = 0; c <= n; ++c) {
                const float x = -half + c * cell, z = -half + r * cell;
                positions.push_back({x, Hills(x, z), z});
            }
        }
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                const auto a = static_cast<std::uint32_t>(r * (n + 1) + c);
                const auto d = a + static_cast<std::uint32_t>(n + 1);
                indices.insert(indices.end(), {a, d, a + 1, a + 1, d, d + 1});
            }
        }
        scene.CreateObject("Terrain").AddComponent<MeshCollider>().SetMesh(std::move(positions), std::move(indices));
    }

    void Shoot()
    {
        std::uniform_real_distribution<float> lane(-15, 15);
        const bool fromWest = random() % 2 == 0;
        const Vector3 from{fromWest ? -35.0f : 35.0f, 2.5f, lane(random)};
        const Vector3 to{0, 1.0f, lane(random)};
        GameObject& arrow = scene.Instantiate(*arrowTemplate);
        arrow.transform().SetPosition(from);
        arrow.SetActive(true);
        arrow.GetComponentInChildren<Rigidbody>()->SetVelocity((to - from).Normalized() * 30);
        arrows.push_back(&arrow);
    }

    void Step(bool castRays)
    {
        if (!arrows.empty()) {
            scene.Destroy(arrows.front());
            arrows.pop_front();
            Shoot();
        }
        engine.Frame(StepSeconds);
        if (castRays) CastRays();
    }

    void CastRays()
    {
        for (const Ray& ray : rays) benchmark::DoNotOptimize(physics.Raycast(ray, rayLength));
    }
};

void BM_BattleStep(benchmark::State& state)
{
    Battle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
                  static_cast<Rays>(state.range(3)));
    Tip::touches = 0;
    for (auto _ : state) battle.Step(true);
    state.counters["touches/step"] = benchmark::Counter(static_cast<double>(Tip::touches) / static_cast<double>(state.iterations()));
}
// kind: 0 camera, 1 down, 2 sight (see the top of this file).
BENCHMARK(BM_BattleStep)
    ->ArgNames({"units", "arrows", "rays", "kind"})
    ->Args({300, 100, 1000, 0})
    ->Args({300, 100, 1000, 1})
    ->Args({300, 100, 1000, 2})
    ->Args({300, 100, 0, 0})
    ->Args({300, 0, 0, 0})
    ->Args({0, 100, 0, 0})
    ->Unit(benchmark::kMillisecond);

// 1,000 rays alone, in the battle of 300 units and 100 arrows.
void BM_Rays(benchmark::State& state)
{
    Battle battle(300, 100, 1000, static_cast<Rays>(state.range(0)));
    for (auto _ : state) battle.CastRays();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Rays)->ArgName("kind")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace gw

BENCHMARK_MAIN();
