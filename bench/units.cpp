// Cost of one battle tick of the unit logic with 150 player units against 150 orcs: every unit
// searches the other roster and fights (melee blows, arrow releases, sound pacing). The logic is the
// units' Update hooks, timed alone; the physics step, contacts, clip advance and frame flush run
// untimed around it and the physics step is reported as a counter of its own. Times are the
// thread's CPU time, so a busy machine sharing the core does not inflate them.
//
//   Clinch   every unit stands in reach of its nearest opponent: searches, attacks and arrows only
//   Advance  the armies start 30 units apart and run at each other: searches plus controller moves
//            (the collide-and-slide sweeps are physics work done from inside the logic)

#include <benchmark/benchmark.h>

#include <time.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/CanvasUI.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Clock.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "powers/Gate.h"
#include "powers/TerrainT.h"
#include "units/Bow.h"
#include "units/EnemyWarrior.h"
#include "units/Warrior.h"

using namespace gw;

namespace {

constexpr int UnitsPerSide = 150;
constexpr int ArchersPerSide = 50;
constexpr float TickSeconds = 1.0f / 60;

// CPU time of this thread: what a tick costs the core, whatever else the machine runs meanwhile.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

std::shared_ptr<const AnimationClip> Clip(const std::string& name, float seconds, WrapMode wrap)
{
    return std::make_shared<AnimationClip>(name, seconds, wrap);
}

class Battlefield {
public:
    explicit Battlefield(bool clinch)
    {
        scene.SetClock(clock);
        scene.services.Set<AudioDevice>(&audio);
        scene.services.Set<AnimationSystem>(&animation);

        // The controller is only read and called by the units; it never ticks here.
        GameObject& canvas = scene.CreateObject("Canvas");
        ui = &canvas.AddComponent<CanvasUI>();
        ui->SetEnabled(false);
        ui->level(0);
        ui->castleEnergy = ui->maxEastleEnergy = 500;
        ui->gates.emplace_back(scene.CreateObject("gate").AddComponent<Gate>());
        ui->gates.front()->transform().SetPosition({0, 0, -200});

        GameObject& ground = scene.CreateObject("Terrain");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {600, 1, 600};
        ground.AddComponent<TerrainT>();

        sound = AudioClip::FromSamples("fight", std::vector<std::int16_t>(2000), 1, 8000);
        GameObject& templates = scene.CreateObject("Templates");
        templates.SetActive(false);
        Warrior& sword = Equip(scene.CreateObject("sword", &templates).AddComponent<Warrior>(), false);
        Warrior& bowman = Equip(scene.CreateObject("archer", &templates).AddComponent<Warrior>(), true);
        EnemyWarrior& orc = Equip(scene.CreateObject("orc", &templates).AddComponent<EnemyWarrior>(), false);
        EnemyWarrior& orcBowman = Equip(scene.CreateObject("orcArcher", &templates).AddComponent<EnemyWarrior>(), true);

        // Six rows of 25. In the clinch each melee unit has its own opponent 1.6 away in the same
        // row (rows 4 apart) and every archer one within 15; in the advance the sides start 30 apart.
        for (int i = 0; i < UnitsPerSide; ++i) {
            const bool archers = i >= UnitsPerSide - ArchersPerSide;
            const float x = 3.0f * static_cast<float>(i % 25) - 36;
            const float row = static_cast<float>(i / 25);
            if (clinch) {
                Place(archers ? bowman : sword, {x, 0, 4 * row});
                Place(archers ? orcBowman : orc, {x, 0, 4 * row + 1.6f});
            } else {
                Place(archers ? bowman : sword, {x, 0, -1.5f * row});
                Place(archers ? orcBowman : orc, {x, 0, 30 + 1.5f * row});
            }
        }
        engine.SetPhysics(&physics);
        for (int i = 0; i < 3; ++i) Tick();   // start-up and settling on the ground
    }

    // One tick; returns the seconds spent in the units' logic.
    double Tick()
    {
        clock.Advance(TickSeconds);
        scene.time.deltaTime = TickSeconds;
        scene.time.time += TickSeconds;
        scene.time.realtimeSinceStartup = static_cast<float>(clock.Now() - scene.StartClockTime());
        scene.StartPending();
        const double physicsStart = ThreadSeconds();
        physics.Step(TickSeconds);
        physics.DispatchContacts();
        physicsSeconds += ThreadSeconds() - physicsStart;
        audio.BeforeUpdate(TickSeconds);
        animation.BeforeUpdate(TickSeconds);
        const double start = ThreadSeconds();
        scene.Update(TickSeconds);
        const double logic = ThreadSeconds() - start;
        animation.AfterUpdate(TickSeconds);
        scene.RunDelayedDestroys();
        scene.FlushDestroyed();
        return logic;
    }

    std::size_t Fighting() const { return ui->listWarrior.size() + ui->listEnemyWarrior.size(); }

    VirtualClock clock;
    SilentAudioDevice audio;
    AnimationSystem animation;
    Scene scene;
    PhysicsWorld physics{scene};
    Engine engine{scene};
    CanvasUI* ui = nullptr;
    double physicsSeconds = 0;

private:
    template <class Unit>
    Unit& Equip(Unit& unit, bool archer)
    {
        GameObject& object = unit.gameObject();
        object.SetActive(false);
        unit.canvasUI = *ui;
        unit.energy = 1e9f;   // nobody falls: the rosters stay full
        unit.fightClip = sound;
        unit.warriorFightType = archer ? EWarriorFightType::Archer : EWarriorFightType::Warrior;
        Animation& clips = object.AddComponent<Animation>();
        const int count = archer ? 9 : 11;
        for (int i = 0; i < count; ++i) {
            const bool attack = archer ? i == 5 : i == 6 || i == 7;
            clips.AddClip(attack ? Clip("clip" + std::to_string(i), archer ? 1.0f : 0.5f, WrapMode::Once)
                                 : Clip("clip" + std::to_string(i), 1, WrapMode::Loop));
        }
        object.AddComponent<CharacterController>().center = {0, 1, 0};
        object.AddComponent<AudioSource>();
        if (archer) {
            GameObject& arrow = scene.CreateObject("arrow", &object);
            arrow.SetActive(false);
            arrow.layer = layers::IgnoreRaycast;
            arrow.transform().SetLocalPosition({0, 1.5f, 0.75f});
            auto& tip = arrow.AddComponent<SphereCollider>();
            tip.radius = 0.1f;
            tip.isTrigger = true;
            unit.bow = arrow.AddComponent<Bow>();
            scene.CreateObject("shaft", &arrow).AddComponent<Rigidbody>().useGravity = false;
        }
        return unit;
    }

    template <class Unit>
    void Place(const Unit& original, Vector3 feet)
    {
        Unit& unit = scene.Instantiate(original);
        unit.transform().SetPosition(feet);
        unit.gameObject().SetActive(true);
        if constexpr (std::is_same_v<Unit, Warrior>) {
            ui->listWarrior.emplace_back(unit);
        } else {
            ui->listEnemyWarrior.emplace_back(unit);
        }
    }

    std::shared_ptr<const AudioClip> sound;
};

void RunBattle(benchmark::State& state, bool clinch)
{
    Battlefield field(clinch);
    for (auto _ : state) state.SetIterationTime(field.Tick());
    state.counters["units"] = static_cast<double>(field.Fighting());
    state.counters["physics_us"] = benchmark::Counter(field.physicsSeconds * 1e6 / static_cast<double>(state.iterations()));
}

void BM_UnitLogicClinch(benchmark::State& state)
{
    RunBattle(state, true);
}
BENCHMARK(BM_UnitLogicClinch)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2);

void BM_UnitLogicAdvance(benchmark::State& state)
{
    RunBattle(state, false);
}
BENCHMARK(BM_UnitLogicAdvance)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2);

} // namespace

BENCHMARK_MAIN();
