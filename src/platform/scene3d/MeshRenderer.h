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
    // Never moves once placed (a battlefield's buildings, trees and ground). The renderer draws the
    // shadows of such parts once into a map of their own and draws them again only when they
    // change, so a part that does move while marked costs frame time but still looks right.
    bool stationary = false;
    // Stationary, yet stirs in place all the while (a banner's cloth, a flame, under a clip player):
    // its shadow stays as first drawn, so its poses never make the stage's map be drawn again.
    bool restless = false;

    // The world-space box around the mesh's local bounds under the object's current world matrix;
    // a point at the object's position when there is no mesh or it has no vertices.
    Bounds WorldBounds() const;
};

} // namespace gw
