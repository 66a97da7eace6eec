/*
 * Turns both rosters into the list of bars the canvas draws. Update finds the camera and screen
 * size, Collect empties the batch and walks the rosters, and AddRoster projects a hurt unit's head
 * point to pixels and appends its bar. The two energy maps work as a pair: AddRoster reads earlier
 * full energies from one and writes this frame's into the other, and Collect swaps them after both
 * rosters.
 */
#include "units/UnitHealthBars.h"

#include <algorithm>
#include <cmath>

#include "battle/CanvasUI.h"
#include "platform/canvas/BarBatch.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Screen.h"
#include "units/EnemyWarrior.h"
#include "units/Warrior.h"

namespace gw {

namespace {

constexpr float HeadClearanceMeters = 0.35f;   // above the top of the unit's capsule
constexpr float BarHeightShare = 0.16f;        // of its width
constexpr float LiftPixels = 6;                // between the head point and the bar

Vector3 HeadPoint(const BaseWarrior& unit)
{
    const Vector3 at = unit.transform().Position();
    if (const CharacterController* body = unit.m_CharacterController.Get()) {
        return at + body->center + Vector3{0, body->height * 0.5f + HeadClearanceMeters, 0};
    }
    return at + Vector3{0, 2.0f, 0};
}

} // namespace

void UnitHealthBars::Update(float)
{
    const Screen* screen = scene().services.Get<Screen>();
    const Camera* camera = screen ? screen->CurrentCamera() : nullptr;
    if (!camera) {
        // Without a camera nothing refills the batch, so the last bars would stay on screen.
        if (BarBatch* batch = bars.Get()) batch->bars.clear();
        return;
    }
    Collect(*camera, {static_cast<float>(screen->Width()), static_cast<float>(screen->Height())});
}

void UnitHealthBars::Collect(const Camera& camera, Vector2 screenSize)
{
    BarBatch* batch = bars.Get();
    const CanvasUI* ui = canvasUI.Get();
    if (!batch) return;
    batch->bars.clear();
    seenThisFrame.clear();
    if (ui) {
        AddRoster(ui->listWarrior, camera, screenSize, true);
        AddRoster(ui->listEnemyWarrior, camera, screenSize, false);
    }
    fullEnergy.swap(seenThisFrame);
}

template <class Unit>
void UnitHealthBars::AddRoster(const std::vector<Ref<Unit>>& roster, const Camera& camera, Vector2 screenSize, bool friendly)
{
    // Pixels per metre at one metre's distance: the projection's focal length.
    const float focal = screenSize.y * 0.5f / std::tan(camera.fieldOfView * 0.5f * Deg2Rad);
    BarBatch& batch = *bars.Get();
    for (const Ref<Unit>& ref : roster) {
        const Unit* unit = ref.Get();
        if (!unit) continue;
        const auto known = fullEnergy.find(unit);
        const float full = known != fullEnergy.end() ? known->second : unit->energy;
        // Recorded before the tests below, so a unit that gets no bar this frame still keeps its
        // full energy for the next.
        seenThisFrame.emplace(unit, full);
        if (unit->energy <= 0 || unit->energy >= full) continue;
        const Vector3 p = camera.WorldToScreenPoint(HeadPoint(*unit));
        if (p.z <= camera.nearClipPlane) continue;
        // With a 60 degree view and a 720 pixel high screen, focal is about 624: at 40 m a bar is
        // about 25 pixels wide and 4 high, while at 10 m its 100 pixels are cut to 56.
        const float width = std::clamp(WidthMeters * focal / p.z, MinWidthPixels, MaxWidthPixels);
        const float height = std::max(3.0f, std::round(width * BarHeightShare));
        const Vector2 centre{p.x, p.y + LiftPixels + height * 0.5f};
        // The margin is the bar's full size, twice its half extent, so a bar partly in view is
        // kept.
        if (centre.x + width < 0 || centre.x - width > screenSize.x || centre.y + height < 0 ||
            centre.y - height > screenSize.y) {
            continue;
        }
        batch.bars.push_back({centre, {width, height}, unit->energy / full, friendly ? FriendColor : FoeColor,
                              friendly ? BarEnd::Square : BarEnd::Pointed});
    }
}

} // namespace gw
