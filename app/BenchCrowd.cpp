/*
 * Fills a level's battlefield with walking figures and looping arrows, all placed relative to that
 * level's gate. AddBenchCrowd first finds the gate and loads the models, then draws positions from
 * one generator started from the settings' seed. Figures take their draws before arrows do, so
 * changing the number of units also moves the arrows. After that the scene drives everything:
 * figures play their walk clip on the spot, and CrowdArrow moves each arrow in its own Update.
 */
#include "BenchCrowd.h"

#include <cmath>
#include <memory>
#include <vector>

#include "battle/CanvasUI.h"
#include "battle/LevelTable.h"
#include "content/Terrain.h"
#include "platform/animation/Animation.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/BlobShadow.h"
#include "platform/scene3d/ModelLoader.h"
#include "powers/Gate.h"

namespace gw::app {

namespace {

// The order matters: the index that picks a name here also picks its scale in TroopMarkScales, so
// human_cavalry, third here, gets 1.5.
const char* const CastleTroops[] = {"human_heavy", "human_archer", "human_cavalry", "elf_warrior"};
const char* const Orcs[] = {"orc_warrior", "orc_archer", "orc_brute"};
// Each stands on the mark of its side as the battle's units do, as wide as their templates lay it.
constexpr float TroopMarkScales[] = {1, 1, 1.5f, 1};
constexpr float OrcMarkScales[] = {1, 1, 1.3f};

// The first terrain that covers the point decides its height. Where none does, the point keeps the
// height it came with, which for the crowd is measured from the gate.
float GroundAt(const std::vector<Terrain*>& terrains, Vector3 p)
{
    for (const Terrain* t : terrains) {
        if (t->Covers(p)) return t->WorldHeightAt(p);
    }
    return p.y;
}

// Flies from the wall to a spot on the field along a ballistic arc, pointing along its flight,
// and is shot again from the start.
class CrowdArrow final : public Behaviour {
public:
    Vector3 from, to;
    float flightSeconds = 1.4f;
    float elapsed = 0;

private:
    void Update(float dt) override
    {
        // Wrapping with fmod keeps the part of a step that runs past the end: with a flight of 1.4
        // s, 1.35 + 0.1 becomes 0.05, not 0.
        elapsed = std::fmod(elapsed + dt, flightSeconds);
        const float t = elapsed / flightSeconds;
        const float rise = 10.0f;
        // A straight line from start to target plus a parabola that is zero at both ends, so the
        // arrow still meets them exactly. At u = 0.5 the added height is 4 * 10 * 0.25 = 10, the
        // full rise.
        const auto at = [&](float u) { return from + (to - from) * u + Vector3{0, 4 * rise * u * (1 - u), 0}; };
        // The direction of flight comes from a second point 1% further on, held at 1 so that it
        // does not pass the target. Close to the end the two points can nearly coincide; the arrow
        // then keeps its last rotation, since so short a vector gives no direction.
        const Vector3 here = at(t), ahead = at(std::min(1.0f, t + 0.01f));
        transform().SetPosition(here);
        // The arrow model points its tip along -x; turn that onto the flight.
        if ((ahead - here).SqrMagnitude() > 1e-8f) {
            transform().SetRotation(Quaternion::LookRotation(ahead - here) * Quaternion::Euler(0, 90, 0));
        }
    }
};

} // namespace

bool AddBenchCrowd(Scene& scene, const std::string& contentFolder, int level, const CrowdSettings& settings,
                   std::string& error)
{
    const CanvasUI* ui = scene.FindObjectOfType<CanvasUI>();
    const int stage = StageIndex(level);
    // The tests run left to right, so the list is indexed only once the canvas exists and the
    // stage is within its bounds.
    if (!ui || stage < 0 || stage >= static_cast<int>(ui->gates.size()) || !ui->gates[static_cast<std::size_t>(stage)]) {
        error = "the level's gate is not in the scene";
        return false;
    }
    const Transform& gate = ui->gates[static_cast<std::size_t>(stage)].Get()->transform();
    const auto load = [&](const char* name) -> std::shared_ptr<const Model> {
        return ModelLoader::Load(contentFolder + "/models/" + name + ".glb", error);
    };
    // Every model is loaded and checked before the first figure is made, so a failed load returns
    // without having added anything to the scene.
    std::vector<std::shared_ptr<const Model>> troops, orcs;
    for (const char* name : CastleTroops) troops.push_back(load(name));
    for (const char* name : Orcs) orcs.push_back(load(name));
    const auto arrow = load("arrow");
    const auto ourMark = load("side_mark_ours");
    const auto theirMark = load("side_mark_theirs");
    for (const auto& m : troops) if (!m) return false;
    for (const auto& m : orcs) if (!m) return false;
    if (!arrow || !ourMark || !theirMark) return false;

    const std::vector<Terrain*> terrains = scene.FindObjectsOfType<Terrain>();
    Random random(settings.seed);
    const Vector3 front = gate.Forward(), side = gate.Right();
    // The castle's troops hold the near half of the field, the orcs the far half, in loose ranks
    // 60 m wide; each army faces the other.
    for (int i = 0; i < settings.units; ++i) {
        // Even numbers are castle troops and odd ones orcs, so an odd total gives the castle one
        // more: 5 units make 3 troops and 2 orcs.
        const bool orc = i % 2 == 1;
        const auto& kinds = orc ? orcs : troops;
        // Halving i counts within one army, so each army goes through its kinds in turn. For orcs,
        // i = 1, 3, 5, 7 gives kinds 0, 1, 2 and 0 again.
        const std::size_t kind = static_cast<std::size_t>(i / 2) % kinds.size();
        const Model& model = *kinds[kind];
        const float depth = orc ? random.Range(34.0f, 60.0f) : random.Range(8.0f, 32.0f);
        Vector3 at = gate.Position() + front * depth + side * random.Range(-30.0f, 30.0f);
        at.y = GroundAt(terrains, at);
        GameObject& figure = ModelLoader::Instantiate(model, scene);
        figure.transform().SetPosition(at);
        figure.transform().SetRotation(Quaternion::LookRotation(orc ? -front : front));
        if (auto* animation = figure.GetComponent<Animation>()) animation->Play("walk");
        BlobShadow::FitTo(figure);
        const float markScale = orc ? OrcMarkScales[kind] : TroopMarkScales[kind];
        // The mark is made a child of the figure and so takes its place and heading. It is widened
        // along the ground only; its height stays at 1.
        ModelLoader::Instantiate(orc ? *theirMark : *ourMark, scene, &figure)
            .transform()
            .SetLocalScale({markScale, 1, markScale});
    }
    for (int i = 0; i < settings.arrows; ++i) {
        GameObject& shaft = ModelLoader::Instantiate(*arrow, scene);
        auto& flight = shaft.AddComponent<CrowdArrow>();
        flight.from = gate.Position() + side * random.Range(-25.0f, 25.0f) + Vector3{0, 8, 0};
        flight.to = gate.Position() + front * random.Range(20.0f, 60.0f) + side * random.Range(-30.0f, 30.0f);
        flight.to.y = GroundAt(terrains, flight.to);
        // Each arrow starts at a random point of its flight, so they do not all leave and land
        // together.
        flight.elapsed = random.Range(0.0f, flight.flightSeconds);
    }
    return true;
}

} // namespace gw::app
