/*
 * Answers what is visible and pressable on the screen and turns a press into pointer input.
 * Questions about interface elements go through the canvas hit test, and questions about the field
 * go on from there to the current camera's ray and the physics raycast, so a button or panel over
 * the field blocks both. The world and the battle screen are held by reference and must outlive
 * the view. Points are screen coordinates, from 0 up to but not including the screen size.
 */
#include "sim/PlayerView.h"

#include "battle/CanvasUI.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/core/GameObject.h"
#include "platform/scene3d/Camera.h"
#include "sim/HeadlessWorld.h"

namespace gw::sim {

PlayerView::PlayerView(HeadlessWorld& world_, CanvasUI& ui_) : world(world_), ui(ui_) {}

bool PlayerView::Shown(const GameObject* object)
{
    return object && object->ActiveInHierarchy();
}

bool PlayerView::Shown(const Component* component)
{
    return component && component->IsActiveAndEnabled();
}

std::string PlayerView::TextShown(const Text* text)
{
    return Shown(text) ? text->text : std::string();
}

const Button* PlayerView::ButtonLabelled(const GameObject* root, const std::string& label)
{
    if (!Shown(root)) return nullptr;
    for (const Button* button : root->GetComponentsInChildren<Button>()) {
        for (const Text* text : button->gameObject().GetComponentsInChildren<Text>()) {
            // The whole label has to match, case included.
            if (text->text == label) return button;
        }
    }
    return nullptr;
}

std::optional<Vector2> PlayerView::PressPoint(const Component* element) const
{
    if (!Shown(element)) return std::nullopt;
    const RectTransform* rect = element->GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    const auto corners = rect->WorldCorners();
    // Corners 0 and 2 are opposite each other: (100, 40) and (300, 80) give the centre (200, 60).
    const Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    const Vector2 size = world.screen.Size();
    if (centre.x < 0 || centre.y < 0 || centre.x >= size.x || centre.y >= size.y) return std::nullopt;
    // The hit test must name this very element, so one that is covered at its centre gives no
    // point even if its edges are free.
    if (world.canvasInput.HitTest(centre).handler.Get() != element) return std::nullopt;
    return centre;
}

bool PlayerView::Press(const Component* element)
{
    const std::optional<Vector2> point = PressPoint(element);
    if (!point) return false;
    Tap(*point);
    return true;
}

void PlayerView::Tap(Vector2 screenPoint)
{
    world.input.MoveTo(screenPoint);
    world.input.Press(screenPoint);
    world.input.Release(screenPoint);
}

bool PlayerView::ShowsBattleView() const
{
    const Camera* battle = ui.GetCamera();
    // Without the null check, a missing battle camera would equal a missing current camera.
    return battle && world.screen.CurrentCamera() == battle;
}

std::optional<Vector2> PlayerView::ScreenPointOf(Vector3 worldPoint) const
{
    const Camera* view = world.screen.CurrentCamera();
    if (!view) return std::nullopt;
    const Vector3 p = view->WorldToScreenPoint(worldPoint);
    const Vector2 size = world.screen.Size();
    // The depth test is needed because a point behind the camera can still project to coordinates
    // within the screen.
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x >= size.x || p.y >= size.y) return std::nullopt;
    return Vector2{p.x, p.y};
}

bool PlayerView::ReachesField(Vector2 screenPoint) const
{
    return world.canvasInput.HitTest(screenPoint).handler.Get() == &ui;
}

std::optional<PlayerView::FieldHit> PlayerView::FieldAt(Vector2 screenPoint) const
{
    if (!ReachesField(screenPoint)) return std::nullopt;
    const Camera* view = world.screen.CurrentCamera();
    if (!view) return std::nullopt;
    const auto hit = world.physics.Raycast(view->ScreenPointToRay(screenPoint));
    if (!hit || !hit->gameObject) return std::nullopt;
    FieldHit field{nullptr, hit->point};
    for (const auto& component : hit->gameObject->Components()) {
        // Components that are not a Behaviour fail the cast and are passed over; if none is left,
        // the hit keeps its point with a null marker.
        if (component->IsDestroyed()) continue;
        if (const auto* behaviour = dynamic_cast<const Behaviour*>(component.get())) {
            field.marker = behaviour;
            break;
        }
    }
    return field;
}

const Behaviour* PlayerView::FieldMarkerAt(Vector2 screenPoint) const
{
    const std::optional<FieldHit> field = FieldAt(screenPoint);
    return field ? field->marker : nullptr;
}

} // namespace gw::sim
