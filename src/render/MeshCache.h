#pragma once
// GPU copies of meshes: one vertex array per Mesh with its vertex and index buffers, made the first
// time the mesh is drawn. Meshes are immutable once shared (Mesh.h), so a copy is never refreshed;
// it is freed a while after the last batch drawing its mesh is gone.
//
// Vertex attributes, the same locations in every program (ShaderSources):
//   0 position  1 normal (zero when the mesh has none)  2 colour (white when the mesh has none)
//   3..6 the instance's model matrix, one column each, read from the instance buffer bound at draw.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/Mesh.h"
#include "render/GlObject.h"

namespace gw {

constexpr GLuint AttributePosition = 0;
constexpr GLuint AttributeNormal = 1;
constexpr GLuint AttributeColor = 2;
constexpr GLuint AttributeModel = 3;   // and the three after it

struct GpuMesh {
    GlObject vertexArray;
    GlObject vertices;
    GlObject indices;
    bool hasNormals = false;
};

class MeshCache {
public:
    // Unused copies are swept every this many frames.
    static constexpr int SweepIntervalFrames = 300;

    // The copy of `mesh`, made now when missing. The caller keeps `mesh` alive while drawing.
    const GpuMesh& Get(const std::shared_ptr<const Mesh>& mesh);
    // Points the instance attributes of `gpu` at `instanceBuffer`, from `byteOffset` on, one
    // column-major 4 x 4 float matrix per instance. Leaves the vertex array bound.
    static void BindInstances(const GpuMesh& gpu, GLuint instanceBuffer, std::size_t byteOffset);
    // Call once per frame: frees the copies of meshes nobody holds any more.
    void EndFrame();
    std::size_t Size() const { return entries.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> source;   // tells whether the address still holds that mesh
        GpuMesh gpu;
    };
    static GpuMesh Upload(const Mesh& mesh);

    std::unordered_map<const Mesh*, Entry> entries;
    int framesSinceSweep = 0;
};

} // namespace gw
