#pragma once
// The pointer notifications of the user interface, delivered by CanvasInput (see there for who
// receives them). A component that implements PointerHandler accepts presses: a press that lands
// on its object, or on a graphic below it in the hierarchy that has no nearer handler, goes to it,
// and then it alone is told about that press's drags and its release, wherever the pointer goes.
// Notifications arrive during the frame's BeforeUpdate, only while the handler is enabled and its
// object active.

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace gw {

struct PointerEvent {
    Vector2 position;                // screen coordinates (Screen.h)
    Vector2 delta;                   // pixels moved since the previous notification of this press
    Vector2 pressPosition;           // where the press began
    // The graphic's object that the press landed on: the handler's own object or one below it.
    // Empty once that object is destroyed.
    Ref<GameObject> pressedObject;
    // The graphic's object under `position` now; empty over nothing.
    Ref<GameObject> currentObject;
    // A press at `position` now would reach the same handler: for a release, "over itself".
    bool overPressTarget = false;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    // Once per frame in which the pointer moved while pressed, never in the frame of the release.
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}

    // Set by game code on a control that still takes presses but cannot give what it offers just
    // now (a unit the gold does not pay for); a runtime state, not a designer value.
    bool looksUnavailable = false;
    // A control drawn dimmed, with everything below it (Canvas.h), so the player sees at a glance
    // that pressing it will not work.
    virtual bool DrawsDimmed() const { return looksUnavailable; }

protected:
    PointerHandler() = default;
    PointerHandler(const PointerHandler&) = default;
    PointerHandler& operator=(const PointerHandler&) = default;
};

} // namespace gw
