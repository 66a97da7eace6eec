#pragma once
// One burning cube of the fire power. Its rectangle on the ground is fixed at its start-up from its
// renderer's world box, centred on the cube's position; once a second it burns every living unit of
// both sides standing in it. Ticks on every drawn frame, and not while the battle is paused.

#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class CanvasUI;

class CubeFire : public Behaviour {
public:
    CubeFire() = default;
    CubeFire(const CubeFire&) = default;

    Ref<CanvasUI> canvasUI;
    // The rectangle in world x and z, bounds inclusive; height is never tested.
    float xr = 0;   // right edge (larger x)
    float xl = 0;   // left edge
    float zb = 0;   // upper edge (larger z)
    float zt = 0;   // lower edge
    // Scene-clock seconds of the last burn. Empty until the first: it counts as long ago, so the
    // first burn comes on the first frame the cube is active. Kept from one battle to the next.
    std::optional<double> previousTime;

protected:
    void Start() override;
    void Update(float deltaSeconds) override;
};

} // namespace gw
