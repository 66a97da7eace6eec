#include "platform/canvas/Canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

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

// The state of the groups above `node` and of its own. Components are looked at in place: the
// pointer's hit tests walk the whole canvas for every press and every scripted look at the screen.
Branch Enter(const GameObject& node, Branch branch, bool withDimming)
{
    const auto& components = node.Components();
    for (const auto& component : components) {
        const Component& held = *component;
        if (typeid(held) != typeid(CanvasGroup) || held.IsDestroyed()) continue;
        const auto& group = static_cast<const CanvasGroup&>(held);
        if (!group.IsActiveAndEnabled()) continue;
        branch.alpha *= group.Alpha();
        branch.blocksRaycasts = branch.blocksRaycasts && group.blocksRaycasts;
    }
    if (withDimming) {
        for (const auto& component : components) {
            const auto* handler = dynamic_cast<const PointerHandler*>(component.get());
            if (handler && component->IsActiveAndEnabled() && handler->DrawsDimmed()) branch.dimmed = true;
        }
    }
    return branch;
}

// Whether components of one type are graphics, as dynamic_cast answered for the first of them: the
// hit tests ask it of every component of every object on the canvas, and a canvas holds few types.
// Canvases live on the main thread, like everything the scene holds.
struct GraphicTypes {
    std::vector<std::pair<const std::type_info*, bool>> known;

    bool IsGraphic(Component& component)
    {
        const std::type_info* type = &typeid(component);
        for (const auto& [seen, graphic] : known) {
            if (seen == type) return graphic;
        }
        const bool graphic = dynamic_cast<Graphic*>(&component) != nullptr;
        known.emplace_back(type, graphic);
        return graphic;
    }
};

Graphic* AsGraphic(const std::unique_ptr<Component>& component)
{
    static GraphicTypes types;
    if (!component || !types.IsGraphic(*component) || component->IsDestroyed()) return nullptr;
    return static_cast<Graphic*>(component.get());
}

// Depth first in drawing order over active objects; `visit` sees each graphic with the state of
// the groups above it, its own object's groups included.
template <class Visit>
void WalkGraphics(const GameObject& node, Branch branch, Visit& visit)
{
    if (!node.ActiveInHierarchy()) return;
    branch = Enter(node, branch, true);
    for (const auto& component : node.Components()) {
        Graphic* graphic = AsGraphic(component);
        if (graphic && graphic->IsActiveAndEnabled() && graphic->Rectangle()) visit(*graphic, branch);
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) WalkGraphics(*node.Child(i), branch, visit);
}

// The walk above backwards, stopping at the first raycast target that holds the point: the last
// such target in drawing order. A branch that lets presses through holds no target at all.
Graphic* TopmostTargetAt(const GameObject& node, Branch branch, Vector2 screenPoint)
{
    if (!node.ActiveInHierarchy()) return nullptr;
    branch = Enter(node, branch, false);
    if (!branch.blocksRaycasts) return nullptr;
    for (std::size_t i = node.ChildCount(); i-- > 0;) {
        if (Graphic* hit = TopmostTargetAt(*node.Child(i), branch, screenPoint)) return hit;
    }
    const auto& components = node.Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        Graphic* graphic = AsGraphic(*it);
        if (!graphic || !graphic->raycastTarget || !graphic->IsActiveAndEnabled()) continue;
        const RectTransform* rect = graphic->Rectangle();
        if (rect && RectangleContainsScreenPoint(*rect, screenPoint)) return graphic;
    }
    return nullptr;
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
    const float windowScale = ScaleFor(ScreenSize(), referenceResolution, matchWidthOrHeight);
    float playerScale = screen ? screen->InterfaceScale() : 1.0f;
    if (playerScale > 1 && minimumSize.x > 0 && minimumSize.y > 0) {
        const Vector2 atWindowScale = ScreenSize() / windowScale;
        const float room = std::min(atWindowScale.x / minimumSize.x, atWindowScale.y / minimumSize.y);
        playerScale = std::min(playerScale, std::max(1.0f, room));
    }
    return windowScale * playerScale;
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
    Graphic* hit = TopmostTargetAt(gameObject(), Branch{}, screenPoint);
    return hit ? &hit->gameObject() : nullptr;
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
