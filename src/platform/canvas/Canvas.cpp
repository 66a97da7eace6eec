#include "platform/canvas/Canvas.h"

#include <cmath>

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/PointerHandler.h"
#include "platform/canvas/RectTransform.h"
#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace gw {

namespace {

struct Branch {
    float alpha = 1;
    bool blocksRaycasts = true;
    bool dimmed = false;
};

// Depth first in drawing order over active objects; `visit` sees each graphic with the state of
// the groups above it, its own object's groups included.
template <class Visit>
void WalkGraphics(const GameObject& node, Branch branch, Visit& visit)
{
    if (!node.ActiveInHierarchy()) return;
    for (const CanvasGroup* group : node.GetComponents<CanvasGroup>()) {
        if (!group->IsActiveAndEnabled()) continue;
        branch.alpha *= group->Alpha();
        branch.blocksRaycasts = branch.blocksRaycasts && group->blocksRaycasts;
    }
    for (const auto& component : node.Components()) {
        const auto* handler = dynamic_cast<const PointerHandler*>(component.get());
        if (handler && component->IsActiveAndEnabled() && handler->DrawsDimmed()) branch.dimmed = true;
    }
    for (Graphic* graphic : node.GetComponents<Graphic>()) {
        if (graphic->IsActiveAndEnabled() && graphic->Rectangle()) visit(*graphic, branch);
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) WalkGraphics(*node.Child(i), branch, visit);
}

} // namespace

void Canvas::SetReferenceResolution(Vector2 value)
{
    GW_ASSERT(value.x > 0 && value.y > 0, "Canvas reference resolution needs a positive width and height");
    referenceResolution = value;
    if (IsActiveAndEnabled()) ApplyScreenSize();
}

void Canvas::SetMatchWidthOrHeight(float value)
{
    matchWidthOrHeight = math::Clamp01(value);
    if (IsActiveAndEnabled()) ApplyScreenSize();
}

float Canvas::ScaleFor(Vector2 screenSize, Vector2 reference, float match)
{
    const float logWidth = std::log2(screenSize.x / reference.x);
    const float logHeight = std::log2(screenSize.y / reference.y);
    return std::exp2(math::Lerp(logWidth, logHeight, match));
}

Vector2 Canvas::ScreenSize() const
{
    if (registration.screen) return registration.screen->Size();
    if (const Screen* screen = scene().services.Get<Screen>()) return screen->Size();
    return {static_cast<float>(Screen::DefaultWidth), static_cast<float>(Screen::DefaultHeight)};
}

float Canvas::ScaleFactor() const
{
    const Screen* screen = registration.screen ? registration.screen : scene().services.Get<Screen>();
    const float playerScale = screen ? screen->InterfaceScale() : 1.0f;
    return ScaleFor(ScreenSize(), referenceResolution, matchWidthOrHeight) * playerScale;
}

Vector2 Canvas::Size() const
{
    return ScreenSize() / ScaleFactor();
}

void Canvas::ApplyScreenSize()
{
    auto* rect = GetComponent<RectTransform>();
    GW_ASSERT(rect, "Canvas needs a RectTransform on its object; add the RectTransform before the Canvas");
    const Vector2 screen = ScreenSize();
    const float scale = ScaleFactor();
    transform().SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
    transform().SetRotation(Quaternion::Identity());
    transform().SetLocalScale({scale, scale, scale});
    rect->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, screen / scale);
}

std::vector<Canvas::DrawItem> Canvas::DrawList() const
{
    std::vector<DrawItem> items;
    auto collect = [&](Graphic& graphic, const Branch& branch) { items.push_back({&graphic, branch.alpha, branch.dimmed}); };
    WalkGraphics(gameObject(), Branch{}, collect);
    return items;
}

GameObject* Canvas::Raycast(Vector2 screenPoint) const
{
    std::vector<Graphic*> targets;
    auto collect = [&](Graphic& graphic, const Branch& branch) {
        if (graphic.raycastTarget && branch.blocksRaycasts) targets.push_back(&graphic);
    };
    WalkGraphics(gameObject(), Branch{}, collect);
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (RectangleContainsScreenPoint(*(*it)->Rectangle(), screenPoint)) return &(*it)->gameObject();
    }
    return nullptr;
}

void Canvas::OnBecameActive()
{
    registration.screen = scene().services.Get<Screen>();
    if (registration.screen) registration.screen->Add(*this, *this);
    ApplyScreenSize();
}

void Canvas::OnBecameInactive()
{
    if (registration.screen) registration.screen->Remove(*this);
    registration.screen = nullptr;
}

} // namespace gw
