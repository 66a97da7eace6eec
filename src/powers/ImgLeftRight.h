#pragma once
// An image that swings left and right about where it stood at start-up, forever while active, at
// 120 world units per second. The turning points are read in anchored (canvas) units, 20 either
// side of the centre, while the step is in world units; under a canvas at scale 1 they agree.
// Runs every drawn frame, paused battle or not.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class RectTransform;

class ImgLeftRight : public Behaviour {
public:
    ImgLeftRight() = default;
    ImgLeftRight(const ImgLeftRight&) = default;

    int yon = 1;                       // 1: travelling right; anything else: left
    Ref<RectTransform> rectTransform;  // its own, taken at start-up; empty without one
    float centerX = 0;                 // anchored x at start-up

protected:
    void Start() override;
    void Update(float deltaSeconds) override;
};

} // namespace gw
