#pragma once
// Settings for a whole branch of the user interface: the object it sits on and everything below.
// Groups nest: alphas multiply down the hierarchy, and a branch is interactable or hit by the
// pointer only if every enabled group above it allows that. A disabled group has no effect.

#include "platform/core/Component.h"

namespace gw {

class CanvasGroup final : public Component {
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float Alpha() const { return alpha; }
    // Kept within 0 to 1, so fading code may overshoot safely.
    void SetAlpha(float value);

    bool interactable = true;      // false: buttons below do not click
    bool blocksRaycasts = true;    // false: presses pass through the branch to what lies below

private:
    float alpha = 1;
};

} // namespace gw
