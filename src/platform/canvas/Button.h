#pragma once
// A push button: `onClick` is raised when a press that began on the button is released over it
// (CanvasInput.h decides what "on" and "over" mean). While held it tints its target graphic.
// A button that is not interactable, by its own flag or an enclosing canvas group, still takes
// presses but neither tints nor clicks, and is drawn dimmed.

#include "platform/canvas/Graphic.h"
#include "platform/canvas/PointerHandler.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace gw {

class Button final : public Component, public PointerHandler {
public:
    Button() = default;
    // A copy keeps the designer values; it has no listeners and is not held.
    Button(const Button& other);

    Event<> onClick;
    bool interactable = true;
    Ref<Graphic> targetGraphic;                     // tinted while held; may be empty
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};

    // Its own flag and every enabled canvas group above it.
    bool IsInteractable() const;
    bool IsHeld() const { return held; }
    bool DrawsDimmed() const override { return looksUnavailable || !IsInteractable(); }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

protected:
    // Hidden or disabled while held: the press is over, without a click.
    void OnBecameInactive() override;

private:
    void LetGo();
    bool held = false;
};

} // namespace gw
