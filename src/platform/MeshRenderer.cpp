#include "platform/MeshRenderer.h"

#include "platform/GameObject.h"

namespace gw {

Bounds MeshRenderer::WorldBounds() const
{
    if (!mesh || mesh->bounds.IsEmpty()) return Bounds::AtPoint(transform().Position());
    return mesh->bounds.Transformed(transform().LocalToWorldMatrix());
}

} // namespace gw
