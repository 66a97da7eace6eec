#pragma once
// Triangle geometry as the renderer draws it, in the engine's coordinates (left-handed, y up).
// Plain data, shared read-only between every renderer that shows it once it is built.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace gw {

// Linear RGBA, each channel in [0, 1].
// A run of `indices` drawn with one material: submesh i of a mesh uses material i of its renderer.
struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;   // a multiple of 3
};

struct Mesh {
    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;     // one per position, unit length
    std::vector<Color> colors;         // one per position, or empty: white. Multiplies the material's colour
    std::vector<std::uint32_t> indices;   // triangles, clockwise seen from the front (left-handed)
    std::vector<SubMesh> subMeshes;   // covers `indices`; empty means one submesh of all of them
    Bounds bounds;                    // of `positions`, local space; refresh after editing them
    // A lighter stand-in drawn where this mesh is far away, or null. Its submeshes match this
    // mesh's one for one, so a renderer's materials serve both; a submesh may be empty there. A
    // stand-in with no indices at all hides the mesh where it would be drawn.
    std::shared_ptr<const Mesh> coarse;

    void RecalculateBounds();
    // Built a vertex at a time, the arrays keep up to as much again as spare room; a mesh about to
    // be shared for the rest of the run gives it back.
    void ReleaseSpareCapacity();
};

} // namespace gw
