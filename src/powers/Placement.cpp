// Choosing the kind of warrior the next tap places, with the training level's tutorial steps.
#include "battle/CanvasUI.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/SphereCollider.h"
#include "powers/HandClick.h"
#include "powers/Markers.h"

namespace gw {

namespace {

enum Kind { Heavy = 0, Archer = 1, Cavalry = 2, Elf = 3 };

bool Shown(const Image* image)
{
    return image && image->gameObject().ActiveSelf();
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

} // namespace gw
