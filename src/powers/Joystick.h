#pragma once
// The on-screen joystick that moves the battle camera of the current stage. It sits on a
// rectangle of the battle screen; its knob follows the finger along one axis, and the drag becomes
// a movement command that ramps up while the finger keeps pushing one way.
//
// Axes: the joystick's own right, forward and up in world space. The canvas is a screen overlay, so
// for an unrotated element these are the world x, z and y axes.
//
// The way back: two presses on the knob within DoubleTapSeconds of game time, or the Home key,
// put the battle camera back at its start pose, as battle set-up does, and stop the command.

#include "battle/TickedBehaviour.h"
#include "platform/canvas/PointerHandler.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace gw {

class CanvasUI;
class Image;

class Joystick : public TickedBehaviour, public PointerHandler {
public:
    Joystick() = default;
    Joystick(const Joystick&) = default;

    Ref<Image> imgMove;              // the knob, a child image; may be empty
    Vector3 v3imgMovePosition;       // the knob's home, its world position at start-up
    Ref<CanvasUI> canvasUI;
    // The movement command: 0 at rest, 1 to 5 (or -1 to -5) while dragged. Positive is a drag to
    // the left on horizontal levels and upward on vertical ones.
    float moveZ = 0;

    static constexpr double DoubleTapSeconds = 0.4;

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    // What a drag notification does with the pointer `c` units from the centre along the stage's
    // axis (Vertical or not): the knob moves by c, the command ramps by `rampShare` of a
    // notification's step. Keys and the mouse wheel push through it too.
    void Steer(float c, float rampShare = 1);
    // What the release does: the knob goes home, the command to 0.
    void LetGo();
    // Levels 7 to 12 push the knob up and down, the others sideways.
    bool IsVertical() const;
    // Half the element's size along that axis: the knob's travel either way.
    float HalfTravel() const;

protected:
    void Start() override;

private:
    // Moves the camera; it does not look at the pause: a command still held keeps moving it.
    void Tick(float deltaSeconds) override;
    void GoBack();

    double lastKnobPressSeconds = -1;   // scene clock; negative: none yet
};

} // namespace gw
