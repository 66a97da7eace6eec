#include "battle/CanvasUI.h"

#include "battle/LevelTable.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/CapsuleCollider.h"
#include "platform/GameObject.h"
#include "platform/HealthBar.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "powers/Markers.h"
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

void CanvasUI::Update(float deltaSeconds)
{
    if (!isFixed) MainUpdate(deltaSeconds);
}

void CanvasUI::FixedUpdate(float deltaSeconds)
{
    if (isFixed) MainUpdate(deltaSeconds);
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
}

void CanvasUI::RedrawCastleBar()
{
    if (HealthBar* bar = castleHealthBar.Get()) {
        bar->SetMaxValue(maxEastleEnergy);
        bar->SetValue(castleEnergy);
    }
}

} // namespace gw
