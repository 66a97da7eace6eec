/*
 * Finds a renderer's world box, falling back to its object's position when there is no geometry.
 */
#include "platform/scene3d/MeshRenderer.h"

#include "platform/core/GameObject.h"

namespace gw {

Bounds MeshRenderer::WorldBounds() const
{
    if (!mesh || mesh->bounds.IsEmpty()) return Bounds::AtPoint(transform().Position());
    return mesh->bounds.Transformed(transform().LocalToWorldMatrix());
}

} // namespace gw
