#pragma once
// A soft dark patch on the ground at its object's feet, in place of a shadow-map shadow for the
// object and every renderer beneath it: the figures that crowd a battlefield are grounded by it
// at a fraction of what casting into a map every frame costs. The patch lies level at the
// object's position, `radius` wide, and reaches away from the sun as far as a figure `height`
// tall throws its shadow; both in the object's own units, so they grow as it is scaled.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace gw {

class GameObject;

class BlobShadow final : public Component {
public:
    BlobShadow() = default;
    BlobShadow(const BlobShadow&) = default;

    float radius = 0.4f;
    float height = 1.8f;

    // Adds one to `figure` (or refits the one it has), as wide and tall as what casts a shadow
    // beneath it stands at its present pose, and returns it.
    static BlobShadow& FitTo(GameObject& figure);
};

} // namespace gw
