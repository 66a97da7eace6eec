// Per-frame cost of the clip players for a crowded battlefield: each unit a hierarchy of rigid
// parts playing a looping clip that moves every part, advanced and posed once per frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace {

constexpr int PartsPerUnit = 12;   // body, head, two arms with hands, two legs with feet, weapon, shield
constexpr int KeysPerCurve = 9;

std::shared_ptr<const gw::AnimationClip> RunClip()
{
    auto clip = std::make_shared<gw::AnimationClip>("Run", 0.8f, gw::WrapMode::Loop);
    for (int part = 0; part < PartsPerUnit; ++part) {
        gw::NodeTrack& track = clip->Track("Part" + std::to_string(part));
        for (int k = 0; k < KeysPerCurve; ++k) {
            const float t = 0.8f * static_cast<float>(k) / (KeysPerCurve - 1);
            track.position.AddKey(t, {0, 0.1f * static_cast<float>(k % 3), 0});
            track.rotation.AddKey(t, gw::Quaternion::AngleAxis(10.0f * static_cast<float>(k % 4), gw::Vector3::Right()));
        }
    }
    return clip;
}

void BM_AnimateUnits(benchmark::State& state)
{
    gw::AnimationSystem system;
    gw::Scene scene;
    scene.services.Set<gw::AnimationSystem>(&system);
    const auto clip = RunClip();
    for (int unit = 0; unit < state.range(0); ++unit) {
        gw::GameObject& root = scene.CreateObject("Unit");
        for (int part = 0; part < PartsPerUnit; ++part) scene.CreateObject("Part" + std::to_string(part), &root);
        auto& animation = root.AddComponent<gw::Animation>();
        animation.AddClip(clip);
        animation.Play("Run");
    }
    constexpr float frame = 1.0f / 60;
    for (auto _ : state) {
        system.BeforeUpdate(frame);
        system.AfterUpdate(frame);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimateUnits)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
