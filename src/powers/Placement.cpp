// Unit placement: choosing the kind of warrior the next tap places, resolving a tap on the
// battlefield through the marker under it, and paying for and placing the warrior; with the
// training level's tutorial steps.
#include "battle/CanvasUI.h"
#include "platform/canvas/Image.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene3d/Camera.h"
#include "powers/ArcherTower.h"
#include "powers/BTWarrior.h"
#include "powers/Gate.h"
#include "powers/HandClick.h"
#include "powers/PlaneFloor.h"
#include "units/Warrior.h"

namespace gw {

namespace {

constexpr const char* TutorialTowerCode = "FirstArcher";
constexpr const char* TutorialGroundCode = "FirstSword";

template <class T>
bool Shown(const T* component)
{
    return component && component->gameObject().ActiveSelf();
}

// The first behaviour on the object, in component order; whatever it is decides what the tap means.
Behaviour* FirstBehaviour(const GameObject& object)
{
    for (const auto& component : object.Components()) {
        if (component->IsDestroyed()) continue;
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) return behaviour;
    }
    return nullptr;
}

// Moves a tutorial hand over the screen point of a handle and shows it.
void ShowHandAt(HandClick* hand, const Component* handle, const Camera* camera)
{
    if (!hand) return;
    hand->gameObject().SetActive(true);
    if (!handle || !camera) return;
    const Vector3 screen = camera->WorldToScreenPoint(handle->transform().Position());
    Transform& t = hand->transform();
    t.SetPosition({screen.x, screen.y, t.Position().z});
}

void SetPanelAlpha(const Ref<GameObject>& panel, float alpha)
{
    if (const GameObject* p = panel.Get()) {
        if (Image* image = p->GetComponent<Image>()) image->color = image->color.WithAlpha(alpha);
    }
}

} // namespace

BTWarrior* CanvasUI::KindButton(int kind) const
{
    switch (kind) {
    case Heavy: return btHeavy.Get();
    case Archer: return btArrow.Get();
    case Cavalry: return btCavalry.Get();
    case Elf: return btElf.Get();
    default: return nullptr;
    }
}

void CanvasUI::OnClickBtArrow()
{
    if (Image* arrow = imgArrowSelectArcher.Get(); Shown(arrow)) {
        arrow->gameObject().SetActive(false);
        ShowHandAt(imgHandClickArcher.Get(), sphereClickHandle.Get(), GetCamera());
    }
    SelectKind(Archer, btArrowPanel);
}

void CanvasUI::OnClickBtHeavy()
{
    if (Image* arrow = imgArrowSelectSword.Get(); Shown(arrow)) {
        arrow->gameObject().SetActive(false);
        ShowHandAt(imgHandClickSword.Get(), planeFloorClickHandle.Get(), GetCamera());
    }
    SelectKind(Heavy, btHeavyPanel);
}

void CanvasUI::OnClickBtCavalry()
{
    SelectKind(Cavalry, btCavalryPanel);
}

void CanvasUI::OnClickBtElf()
{
    SelectKind(Elf, btElfPanel);
}

void CanvasUI::SelectKind(int kind, const Ref<GameObject>& panel)
{
    createWarriorIndex = kind;
    ClearColor();
    SetPanelAlpha(panel, 0.5f);
}

void CanvasUI::ClearColor()
{
    for (const Ref<GameObject>* panel : {&btArrowPanel, &btCavalryPanel, &btHeavyPanel, &btElfPanel}) {
        SetPanelAlpha(*panel, 0);
    }
}

void CanvasUI::OnPointerUp(const PointerEvent& event)
{
    // A press on the rate-us prompt's own background dismisses it; the tap still counts.
    if (GameObject* rateUs = pnlRateUs.Get(); rateUs && rateUs->ActiveSelf() && event.pressedObject.Get() == rateUs) {
        rateUs->SetActive(false);
    }

    // What lies under the pointer where it was let go.
    const std::optional<PlacementSpot> spot = SpotAt(event.position);
    if (!spot || !spot->marker) return;

    // The tutorial advances on its own marker whatever comes next.
    if (const auto* ground = dynamic_cast<const PlaneFloor*>(spot->marker)) {
        if (HandClick* hand = imgHandClickSword.Get(); ground->kod == TutorialGroundCode && Shown(hand)) {
            hand->gameObject().SetActive(false);
            gameData.isCompleteLevel1 = true;
            Save(gameData);
        }
    } else if (const auto* tower = dynamic_cast<const ArcherTower*>(spot->marker)) {
        if (HandClick* hand = imgHandClickArcher.Get(); tower->kod == TutorialTowerCode && Shown(hand)) {
            hand->gameObject().SetActive(false);
            if (Image* arrow = imgArrowSelectSword.Get()) arrow->gameObject().SetActive(true);
        }
    }

    // At the exact surface point.
    CreateWarrior(spot->point, spot->isOnGate, spot->isNoArcher, spot->isOnTower);
}

std::optional<PlacementSpot> CanvasUI::SpotAt(Vector2 screenPoint) const
{
    const Camera* camera = GetCamera();
    const PhysicsWorld* physics = scene().services.Get<PhysicsWorld>();
    if (!camera || !physics) return std::nullopt;
    const std::optional<RaycastHit> hit = physics->Raycast(camera->ScreenPointToRay(screenPoint));
    if (!hit || !hit->gameObject) return std::nullopt;

    PlacementSpot spot;
    spot.point = hit->point;
    Behaviour* marker = FirstBehaviour(*hit->gameObject);
    if (const auto* ground = dynamic_cast<const PlaneFloor*>(marker)) {
        spot.isNoArcher = ground->noArcher;
    } else if (dynamic_cast<const ArcherTower*>(marker)) {
        spot.isOnGate = true;
        spot.isOnTower = true;
    } else if (dynamic_cast<const Gate*>(marker)) {
        spot.isOnGate = true;
    } else {
        return spot;
    }
    spot.marker = marker;
    return spot;
}

PlacementVerdict CanvasUI::CheckPlacement(bool isOnGate, bool isNoArcher) const
{
    if (result != EResult::Deafult) return PlacementVerdict::BattleOver;
    const int kind = createWarriorIndex;
    const bool isArcher = kind == Archer;
    if (!isArcher && isOnGate) return PlacementVerdict::OnlyArchersThere;
    if (isArcher && isNoArcher) return PlacementVerdict::OnlyMeleeThere;
    if (kind < 0 || static_cast<std::size_t>(kind) >= GoldCost.size()) return PlacementVerdict::UnknownKind;
    if (gold < GoldCost[static_cast<std::size_t>(kind)]) return PlacementVerdict::NeedsGold;
    // A kind whose template is missing from the scene places nothing and costs nothing.
    const bool hasTemplate = static_cast<std::size_t>(kind) < listFirstWarrior.size() &&
                             listFirstWarrior[static_cast<std::size_t>(kind)].Get() != nullptr;
    return hasTemplate ? PlacementVerdict::Place : PlacementVerdict::NoTemplate;
}

void CanvasUI::CreateWarrior(Vector3 position, bool isOnGate, bool isNoArcher, bool isOnTower)
{
    const PlacementVerdict verdict = CheckPlacement(isOnGate, isNoArcher);
    if (IsRefusal(verdict)) RefusalCue();
    if (verdict != PlacementVerdict::Place) return;

    const auto kind = static_cast<std::size_t>(createWarriorIndex);
    gold -= GoldCost[kind];
    ShowGold();
    // Configured before it is activated, so its start-up sees where it stands.
    Warrior& clone = scene().Instantiate(*listFirstWarrior[kind].Get());
    clone.transform().SetPosition(position);
    clone.SetOnGate(isOnGate);
    clone.SetOnTower(isOnTower);
    clone.gameObject().SetActive(true);
    listWarrior.emplace_back(clone);
}

} // namespace gw
