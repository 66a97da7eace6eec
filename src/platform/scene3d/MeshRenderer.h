#pragma once
// Draws a shared mesh at its object's world pose. The renderer reads these; game code reads
// WorldBounds (the fire power sizes its area from it).

#include <memory>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/scene3d/Material.h"
#include "platform/scene3d/Mesh.h"

namespace gw {

class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;

    std::shared_ptr<const Mesh> mesh;   // may be empty: nothing is drawn
    // One per submesh; a missing or empty entry draws with a default white material.
    std::vector<std::shared_ptr<const Material>> materials;

    // The world-space box around the mesh's local bounds under the object's current world matrix;
    // a point at the object's position when there is no mesh or it has no vertices.
    Bounds WorldBounds() const;
};

} // namespace gw
