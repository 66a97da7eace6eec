#pragma once
// A round progress dial showing a percentage, such as the enemy's remaining gold, through the fill
// of an Image (set its `fill` to Radial360).

#include "platform/canvas/Image.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace gw {

class RadialDial final : public Component {
public:
    RadialDial() = default;
    RadialDial(const RadialDial&) = default;

    Ref<Image> fill;               // may be empty: then the dial only keeps its value

    float Value() const { return value; }
    // Percent, kept within 0 to 100; redraws the fill at once.
    void SetValue(float percent);
    float FillFraction() const { return value / 100.0f; }

private:
    float value = 0;
};

} // namespace gw
