#pragma once
// The root of a user interface drawn over the whole screen. Its object, a scene root with a
// RectTransform (add that first), is laid out to cover the screen, and everything below it is
// laid out in canvas units.
//
// Scaling: the interface is designed at the reference resolution (1280 x 720) and scaled to the
// window by the geometric mean of the width and height ratios (matchWidthOrHeight 0.5; 0 follows
// the width alone, 1 the height alone): scale = 2^lerp(log2(w / 1280), log2(h / 720), match).
// At 1280 x 720 one canvas unit is one pixel; at 1280 x 800 (16:10) the scale is 1.054 and the
// canvas measures 1214 x 759 units, so a layout for 16:9 loses 5 % of its width and gains 5 % of
// height. Anchors absorb the difference: corner-anchored elements stay in their corners and
// stretched panels still cover the screen.
//
// World space of a canvas is screen space: the root stands at the screen's centre with the scale
// above, so a world x, y below it is a screen point (Screen.h) and a Transform moved in world space
// moves in pixels.
//
// Drawing order is hierarchy order: depth first, parents before children, earlier siblings
// before later ones, so later siblings are drawn on top. Pointer hits test the same list from the
// end. A control that draws dimmed (PointerHandler::DrawsDimmed: a button that is not
// interactable, by its own flag or a fading panel's group, or one marked unavailable) dims every
// graphic on its object and below it, so one rule covers every widget. Canvases do not nest: a Canvas below another is not supported.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/scene3d/Screen.h"

namespace gw {

class GameObject;
class Graphic;

class Canvas final : public Component, public ScreenLayer {
public:
    static constexpr Vector2 DefaultReferenceResolution{1280, 720};

    Canvas() = default;
    Canvas(const Canvas&) = default;

    // Among active canvases, higher is drawn later (on top) and hit first.
    int sortingOrder = 0;

    Vector2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(Vector2 value);
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float value);   // 0 to 1

    // Screen pixels per canvas unit, the player's interface scale (Screen::InterfaceScale) included.
    float ScaleFactor() const;
    // The canvas in canvas units: the screen's size divided by ScaleFactor().
    Vector2 Size() const;
    static float ScaleFor(Vector2 screenSize, Vector2 referenceResolution, float matchWidthOrHeight);

    struct DrawItem {
        Graphic* graphic;
        float groupAlpha;          // product of the enabled canvas groups' alphas above it
        bool dimmed;               // on or below an enabled pointer handler that DrawsDimmed()
    };
    // Every graphic to draw, in drawing order: enabled, on an active object, with a RectTransform.
    // Pointers are valid until the scene changes.
    std::vector<DrawItem> DrawList() const;
    // The object of the topmost graphic under the screen point that takes presses: a raycast
    // target not inside a group that lets presses through. nullptr when there is none.
    GameObject* Raycast(Vector2 screenPoint) const;

    // Lays the canvas out for the current screen size. The Screen calls it on a resize; call it
    // after changing the canvas object's Transform by hand.
    void ApplyScreenSize() override;
    int DrawingOrder() const override { return sortingOrder; }

protected:
    void OnBecameActive() override;
    void OnBecameInactive() override;

private:
    Vector2 ScreenSize() const;

    Vector2 referenceResolution = DefaultReferenceResolution;
    float matchWidthOrHeight = 0.5f;
    ScreenLink registration;
};

} // namespace gw
