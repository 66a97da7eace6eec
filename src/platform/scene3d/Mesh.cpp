#include "platform/scene3d/Mesh.h"

namespace gw {

void Mesh::RecalculateBounds()
{
    bounds = {};
    for (const Vector3& p : positions) bounds.Encapsulate(p);
}

} // namespace gw
