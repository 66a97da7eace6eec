/*
 * Refits a mesh's bounds from empty over its positions, and trims the spare capacity of its
 * arrays.
 */
#include "platform/scene3d/Mesh.h"

namespace gw {

void Mesh::RecalculateBounds()
{
    bounds = {};
    for (const Vector3& p : positions) bounds.Encapsulate(p);
}

void Mesh::ReleaseSpareCapacity()
{
    positions.shrink_to_fit();
    normals.shrink_to_fit();
    colors.shrink_to_fit();
    indices.shrink_to_fit();
    subMeshes.shrink_to_fit();
}

} // namespace gw
