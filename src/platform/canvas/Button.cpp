/*
 * Turns pointer events into a held state, a tint and a click. Interactability is checked at press
 * and again at release, so a button disabled while held lets go without clicking. Deactivation
 * clears the hold too, so a later release does nothing.
 */
#include "platform/canvas/Button.h"

#include "platform/canvas/CanvasGroup.h"
#include "platform/core/GameObject.h"

namespace gw {

Button::Button(const Button& other)
    : Component(other), PointerHandler(other), onClick(other.onClick), interactable(other.interactable),
      targetGraphic(other.targetGraphic), pressedTint(other.pressedTint)
{
}

bool Button::IsInteractable() const
{
    if (!interactable) return false;
    // Starts at the button's own object; a single enabled, non-interactable group on the way up is
    // enough to refuse.
    for (const GameObject* node = &gameObject(); node; node = node->Parent()) {
        for (const CanvasGroup* group : node->GetComponents<CanvasGroup>()) {
            if (group->IsActiveAndEnabled() && !group->interactable) return false;
        }
    }
    return true;
}

void Button::OnPointerDown(const PointerEvent& /*event*/)
{
    if (!IsInteractable()) return;
    held = true;
    if (Graphic* graphic = targetGraphic.Get()) graphic->SetTint(pressedTint);
}

void Button::OnPointerUp(const PointerEvent& event)
{
    // Saved first because LetGo clears it.
    const bool wasHeld = held;
    LetGo();
    // Handlers may hide or destroy the button; nothing of it is touched after this.
    if (wasHeld && event.overPressTarget && IsInteractable()) onClick.Invoke();
}

void Button::OnBecameInactive()
{
    LetGo();
}

void Button::LetGo()
{
    held = false;
    if (Graphic* graphic = targetGraphic.Get()) graphic->SetTint(Color::White());
}

} // namespace gw
