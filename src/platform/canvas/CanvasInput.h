#pragma once
// Routes the pointer to the user interface. A frame system: add it to the Engine, which runs it in
// BeforeUpdate, so behaviours see the results of this frame's presses in their Update. It reads
// the scene's Input and Screen services.
//
// Who receives what:
//   press    the topmost graphic under the pointer that is a raycast target (Graphic.h), over all
//            active canvases from the top one down; then the first enabled PointerHandler on that
//            graphic's object or its nearest ancestor that has one. A press that lands on a
//            graphic with no handler above it goes nowhere: covered elements never get it.
//   drag     the press target alone, each frame the pointer moved while held
//   release  the press target alone, wherever the pointer is; nothing goes to what lies under
//            the release point
// Skipped when finding the press target: inactive objects, disabled graphics and handlers, and
// graphics inside a canvas group that lets presses through. A non-interactable button still takes
// the press (and does nothing with it), so a press on a greyed-out button never falls through to
// the battlefield behind it. A press target that is hidden or disabled mid-press gets no more
// notifications of that press.

#include "platform/canvas/PointerHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace gw {

class Input;
class Scene;
class Screen;

class CanvasInput final : public FrameSystem {
public:
    explicit CanvasInput(Scene& scene);

    void BeforeUpdate(float deltaSeconds) override;

    struct Target {
        Ref<GameObject> object;    // topmost raycast target under the point; empty over nothing
        Ref<Component> handler;    // the component that would take a press there; may be empty
    };
    // Where a press at the screen point would go, without sending anything.
    Target HitTest(Vector2 screenPoint) const;
    // A press is in progress and its target still receives notifications.
    bool HasPressTarget() const;

private:
    void Press(Vector2 position);
    void Release(Vector2 position);
    void Drag(Vector2 position);
    PointerEvent MakeEvent(Vector2 position) const;
    // `now`: HitTest(position) as the scene stands.
    PointerEvent MakeEvent(Vector2 position, const Target& now) const;
    PointerHandler* LiveTarget() const;

    Scene& scene;
    bool pressing = false;
    Ref<Component> pressTarget;      // empty when the press landed on nothing that takes presses
    Ref<GameObject> pressedObject;
    Vector2 pressPosition;
    Vector2 lastPosition;            // of the previous notification of this press
};

} // namespace gw
