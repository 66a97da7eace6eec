#pragma once
// The rectangle of a user-interface element, laid out in its parent's rectangle. It sits beside
// the object's Transform, which stays the one truth for the pose: the anchored position is read
// from and written to the Transform's local position, so moving an element through its Transform
// (in world space, for example) moves its rectangle too.
//
// Units are canvas units: the reference resolution's pixels (Canvas.h). Layout, as the parent
// rectangle gives it:
//   anchors     anchorMin and anchorMax are points of the parent rectangle, (0, 0) its
//               bottom-left and (1, 1) its top-right corner; equal anchors pin the element to one
//               point, different ones stretch it with the parent
//   size        the parent's size times (anchorMax - anchorMin), plus sizeDelta
//   pivot       the point of its own rectangle, 0 to 1 the same way, that the Transform's
//               origin stands on; it is also the centre of rotation and scale
//   anchored    where the pivot stands, measured from the anchor point (for stretched anchors,
//   position    the point between them at the pivot's fraction)
// When a parent's size changes (the window is resized, a setter below runs) the anchored positions
// below it are kept, so an element anchored to a corner stays at that corner.
//
// Every object under a canvas should carry one; a parent without one counts as a point.

#include <array>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Rect.h"

namespace gw {

class RectTransform final : public Component {
public:
    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    Vector2 AnchorMin() const { return anchorMin; }
    Vector2 AnchorMax() const { return anchorMax; }
    Vector2 Pivot() const { return pivot; }
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);
    // All of the layout at once, keeping the anchored position.
    void SetLayout(Vector2 newAnchorMin, Vector2 newAnchorMax, Vector2 newPivot, Vector2 newSizeDelta);

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);

    // Width and height in its own local units (canvas units unless it is scaled).
    Vector2 Size() const;
    // Its rectangle in its own local space, where the pivot is the origin.
    Rect LocalRect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right. Under a canvas world
    // space is screen space (Canvas.h), so x and y are screen pixels.
    std::array<Vector3, 4> WorldCorners() const;

    // The RectTransform of the parent object; nullptr for a root or a parent without one.
    RectTransform* ParentRect() const;

private:
    // Where the anchored position is measured from, in the parent's local space.
    Vector2 AnchorReference() const;
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
};

// The screen point (Screen.h) as a point of the rectangle's local space, relative to its pivot and
// in its local units. Canvases are screen overlays, so no camera is involved. Empty when the
// rectangle is turned edge-on to the screen or scaled to nothing.
std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint);
// Whether the screen point falls inside the rectangle.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);

} // namespace gw
