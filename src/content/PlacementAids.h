#pragma once
// Hand-written content places objects by x and z and aims cameras at what they should show; these
// two markers say so and ApplyPlacementAids() does it once, after loading and before anything
// starts (so the cameras' recorded start poses are the aimed ones). Templates count too: a rock
// template's pose is where its copies appear.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace gw {

class Scene;
class Terrain;

// Puts its object's world y on the ground, offsetMeters above it.
class PlaceOnTerrain final : public Component {
public:
    PlaceOnTerrain() = default;
    PlaceOnTerrain(const PlaceOnTerrain&) = default;

    float offsetMeters = 0;
    Ref<Terrain> terrain;   // may be empty: the terrain whose field holds the object's x and z
};

// Turns its object to look at `target`, or at `point` (in its parent's space) when there is none.
class AimAt final : public Component {
public:
    AimAt() = default;
    AimAt(const AimAt&) = default;

    Ref<GameObject> target;
    Vector3 point;
};

struct PlacementFault {
    const GameObject* object = nullptr;   // nullptr: no fault
    std::string what;
};

// Places, then aims, in scene order (parents before their children). Stops at the first object it
// cannot place or aim.
PlacementFault ApplyPlacementAids(Scene& scene);

// "root/child/grandchild".
std::string ObjectPath(const GameObject& object);

} // namespace gw
