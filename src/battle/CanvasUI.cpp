/*
 * Supplies the small services the controller's other sources share: the lookups that turn the
 * current level into a stage and fetch its camera, gate or collider, the clock, the refusal sound,
 * and the redraws of gold and castle energy. The redraws copy fields to the screen and do not
 * watch them, so code that changes gold or energy has to call them afterwards.
 */
#include "battle/CanvasUI.h"

#include "battle/LevelTable.h"
#include "platform/audio/AudioSource.h"
#include "platform/canvas/HealthBar.h"
#include "platform/canvas/Text.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene3d/Camera.h"
#include "powers/BTWarrior.h"
#include "powers/Gate.h"
#include "units/EnemyWarrior.h"
#include "units/MageWarrior.h"
#include "units/Warrior.h"

namespace gw {

bool CanvasUI::isFixed = false;

CanvasUI::CanvasUI() : listLevelData(BuildLevelTable()) {}

namespace {
// The entry at `index`, or nullptr when the list is too short or the entry is gone.
template <class T>
T* EntryAt(const std::vector<Ref<T>>& list, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].Get();
}
} // namespace

Camera* CanvasUI::GetCamera() const
{
    return EntryAt(cameras, StageIndex(levelValue));
}

Vector3 CanvasUI::GetCameraPosition() const
{
    // A negative stage becomes a huge unsigned number here, so it fails the size test and yields
    // the zero vector.
    const auto stage = static_cast<std::size_t>(StageIndex(levelValue));
    return stage < listCameraVector.size() ? listCameraVector[stage] : Vector3::Zero();
}

Gate* CanvasUI::GetGate() const
{
    return EntryAt(gates, StageIndex(levelValue));
}

CapsuleCollider* CanvasUI::GetCapsuleCollider() const
{
    return EntryAt(listCapsuleCameraEndZ, StageIndex(levelValue));
}

double CanvasUI::Now() const
{
    return scene().GetClock().Now();
}

void CanvasUI::RefusalCue()
{
    AudioSource* source = audioSourceGame.Get();
    if (!source) return;
    source->Stop();
    source->clip = clipIncorrect;
    source->Play();
}

void CanvasUI::ShowGold()
{
    if (Text* text = txtGold.Get()) text->text = std::to_string(gold);
    // A unit the gold does not pay for looks unavailable; its press is still refused as before.
    for (int kind = 0; kind < UnitKindCount; ++kind) {
        // With 130 gold, the kinds costing 100 and 120 look available and those costing 150 and
        // 160 do not; gold equal to the price is enough.
        if (BTWarrior* button = KindButton(kind)) button->looksUnavailable = gold < GoldCost[kind];
    }
}

void CanvasUI::RedrawCastleBar()
{
    if (HealthBar* bar = castleHealthBar.Get()) {
        bar->SetMaxValue(maxEastleEnergy);
        bar->SetValue(castleEnergy);
    }
}

} // namespace gw
