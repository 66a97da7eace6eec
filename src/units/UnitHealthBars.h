#pragma once
// A small bar over every living unit of both rosters that has lost energy, drawn by the canvas in
// screen space (one BarBatch, filled again every frame): above the unit's head as the drawn camera
// sees it, smaller further away, left out when off the view or behind the camera. Ours are blue
// with square ends, theirs orange with pointed ends, so the sides differ in shape as well as in
// colour. A unit at full energy has no bar; a dead one has left its roster and has none either.
//
// Full energy is what the unit had when first seen here: units are clones that take their first
// damage at their own tick, after they have joined the roster.

#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace gw {

class BarBatch;
class BaseWarrior;
class Camera;
class CanvasUI;

class UnitHealthBars final : public Behaviour {
public:
    UnitHealthBars() = default;
    UnitHealthBars(const UnitHealthBars&) = default;

    static constexpr Color FriendColor{0.25f, 0.62f, 1.0f, 1};
    static constexpr Color FoeColor{1.0f, 0.45f, 0.1f, 1};
    // A bar is this many metres wide where it stands, within these pixel bounds.
    static constexpr float WidthMeters = 1.6f;
    static constexpr float MinWidthPixels = 14;
    static constexpr float MaxWidthPixels = 56;

    Ref<CanvasUI> canvasUI;
    Ref<BarBatch> bars;

    // Fills the batch for the view of `camera` on a screen of `screenSize` pixels; the frame's
    // Update does this with the drawn camera. Public for benchmarks.
    void Collect(const Camera& camera, Vector2 screenSize);

protected:
    void Update(float deltaSeconds) override;

private:
    template <class Unit>
    void AddRoster(const std::vector<Ref<Unit>>& roster, const Camera& camera, Vector2 screenSize, bool friendly);

    // Full energy by unit, rebuilt every frame from the rosters, so it holds only units alive now.
    std::unordered_map<const BaseWarrior*, float> fullEnergy;
    std::unordered_map<const BaseWarrior*, float> seenThisFrame;
};

} // namespace gw
