#pragma once
// Base of everything a canvas draws (Image, Text). A graphic fills its object's RectTransform and
// is drawn when it is enabled and its object is active in the hierarchy, in hierarchy order (see
// Canvas.h). It is also what the pointer hits: with `raycastTarget` set, a press inside its
// rectangle stops at it (and goes to the nearest pointer handler on it or above it), so nothing
// drawn below gets that press.

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace gw {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();    // alpha 0 draws nothing but still takes presses
    bool raycastTarget = true;

    // A runtime multiplier of `color`, set by a Button while it is held; white otherwise. Not a
    // designer value: a copy starts untinted.
    Color Tint() const { return tint; }
    void SetTint(Color value) { tint = value; }
    // What a graphic on or below a control that draws dimmed is multiplied by: darker and partly
    // see-through, yet its picture and label still read.
    static constexpr Color DimmedTint{0.5f, 0.5f, 0.5f, 0.7f};
    // The colour to draw with, given the product of the canvas-group alphas above and whether a
    // control above draws dimmed (Canvas.h).
    Color DrawColor(float groupAlpha, bool dimmed = false) const
    {
        return color * tint * (dimmed ? DimmedTint : Color::White()) * Color(1, 1, 1, groupAlpha);
    }

    // The rectangle it fills; nullptr when its object has none (then it is neither drawn nor hit).
    RectTransform* Rectangle() const;

protected:
    Graphic() = default;
    Graphic(const Graphic& other) : Component(other), color(other.color), raycastTarget(other.raycastTarget) {}

private:
    Color tint = Color::White();
};

} // namespace gw
