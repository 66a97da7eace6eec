#pragma once
// A static triangle mesh: the terrain and other large fixed scenery. It never joins a rigid body.
//
// The triangles are shared by copies (cloning a mesh collider does not copy them), and so is the
// search tree built over them on first use, so hiding and showing a level's scenery does not
// rebuild it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace gw {

struct TriangleMesh {
    std::vector<Vector3> positions;          // in the object's own axes and units
    std::vector<std::uint32_t> indices;      // three per triangle, counter-clockwise or not: both
                                             // faces collide
    // Built by the physics world on first use; opaque here.
    mutable std::shared_ptr<void> cache;
};

class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(Shape::Mesh) {}
    MeshCollider(const MeshCollider&) = default;

    // Replaces the triangles; a collider that is already in the world takes them at the next step.
    // Indices out of range are a caller mistake and stop the program.
    void SetMesh(std::vector<Vector3> positions, std::vector<std::uint32_t> indices);
    // May be empty: a collider without triangles collides with nothing.
    const std::shared_ptr<const TriangleMesh>& Mesh() const { return mesh; }

private:
    std::shared_ptr<const TriangleMesh> mesh;
};

} // namespace gw
