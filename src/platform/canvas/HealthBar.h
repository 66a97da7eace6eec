#pragma once
// A bar that shows a value out of a maximum, such as the castle's energy, through the fill of an
// Image (set its `fill` to Horizontal). Values outside 0..maximum are kept as given and shown
// clamped, so energy below zero shows an empty bar.

#include "platform/canvas/Image.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace gw {

class HealthBar final : public Component {
public:
    HealthBar() = default;
    HealthBar(const HealthBar&) = default;

    Ref<Image> fill;               // may be empty: then the bar only keeps its numbers

    float Value() const { return value; }
    float MaxValue() const { return maxValue; }
    // Each redraws the fill at once.
    void SetValue(float newValue);
    void SetMaxValue(float newMaxValue);
    // 0 to 1; 0 while the maximum is not positive.
    float FillFraction() const;

private:
    void Redraw();
    float value = 100;
    float maxValue = 100;
};

} // namespace gw
