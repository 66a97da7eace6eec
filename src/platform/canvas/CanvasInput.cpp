/*
 * Turns the frame's recorded pointer transitions and movement into calls on a single press target.
 * BeforeUpdate replays the transitions in order through Press and Release, then sends at most one
 * Drag. Press stores the target that HitTest found; Drag and Release look it up again through
 * LiveTarget, so a handler disabled since then is skipped. lastPosition carries over between
 * notifications and gives each event its delta.
 */
#include "platform/canvas/CanvasInput.h"

#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/Input.h"
#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/Screen.h"

namespace gw {

namespace {

// Climbs from the hit object towards the root and takes the first enabled handler; a disabled one
// is passed over, so an ancestor's can still take the press.
Component* FindHandler(GameObject* object)
{
    for (GameObject* node = object; node; node = node->Parent()) {
        for (const auto& component : node->Components()) {
            if (!component->IsActiveAndEnabled()) continue;
            if (dynamic_cast<PointerHandler*>(component.get())) return component.get();
        }
    }
    return nullptr;
}

} // namespace

CanvasInput::CanvasInput(Scene& sceneToRoute) : scene(sceneToRoute) {}

CanvasInput::Target CanvasInput::HitTest(Vector2 screenPoint) const
{
    const Screen* screen = scene.services.Get<Screen>();
    if (!screen) return {};
    const std::vector<Canvas*> canvases = screen->Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        // The first canvas hit ends the search even when FindHandler returns null, so the canvases
        // below it stay covered.
        if (GameObject* hit = (*it)->Raycast(screenPoint)) return {hit, FindHandler(hit)};
    }
    return {};
}

PointerHandler* CanvasInput::LiveTarget() const
{
    Component* target = pressTarget.Get();
    if (!target || !target->IsActiveAndEnabled()) return nullptr;
    return dynamic_cast<PointerHandler*>(target);
}

bool CanvasInput::HasPressTarget() const
{
    return pressing && LiveTarget() != nullptr;
}

PointerEvent CanvasInput::MakeEvent(Vector2 position) const
{
    return MakeEvent(position, HitTest(position));
}

PointerEvent CanvasInput::MakeEvent(Vector2 position, const Target& now) const
{
    PointerEvent event;
    event.position = position;
    event.delta = position - lastPosition;
    event.pressPosition = pressPosition;
    event.pressedObject = pressedObject;
    event.currentObject = now.object;
    // Needs a press target first, so that no handler at the press and none here does not count as
    // a match.
    event.overPressTarget = pressTarget && now.handler == pressTarget;
    return event;
}

void CanvasInput::BeforeUpdate(float /*deltaSeconds*/)
{
    const Input* input = scene.services.Get<Input>();
    GW_ASSERT(input && scene.services.Get<Screen>(),
              "CanvasInput needs the scene's Input and Screen services; set both before the first frame");
    // Handlers may hide, show or destroy anything, so every step hit-tests the scene as it is then.
    for (const PointerTransition& transition : input->PointerTransitions()) {
        if (transition.pressed) {
            Press(transition.position);
        } else {
            Release(transition.position);
        }
    }
    // Comes after the transitions: a press in this frame has already set lastPosition, so with a
    // press at (10, 10) and the pointer now at (14, 10) the delta is (4, 0).
    if (pressing && input->PointerHeld() && !(input->PointerPosition() == lastPosition)) {
        Drag(input->PointerPosition());
    }
}

void CanvasInput::Press(Vector2 position)
{
    if (pressing) Release(position);
    const Target target = HitTest(position);
    pressing = true;
    pressTarget = target.handler;
    pressedObject = target.object;
    pressPosition = position;
    lastPosition = position;
    // Nothing has run since the hit test: the event is made from the same one.
    if (PointerHandler* handler = LiveTarget()) handler->OnPointerDown(MakeEvent(position, target));
}

void CanvasInput::Drag(Vector2 position)
{
    PointerHandler* handler = LiveTarget();
    // Built before lastPosition moves on, or the delta would be zero.
    const PointerEvent event = MakeEvent(position);
    lastPosition = position;
    if (handler) handler->OnDrag(event);
}

void CanvasInput::Release(Vector2 position)
{
    PointerHandler* handler = LiveTarget();
    const PointerEvent event = MakeEvent(position);
    // The press is cleared before the handler runs, so HasPressTarget is already false inside
    // OnPointerUp; the event is made earlier because it reads this state.
    pressing = false;
    pressTarget.Reset();
    pressedObject.Reset();
    lastPosition = position;
    if (handler) handler->OnPointerUp(event);
}

} // namespace gw
