#pragma once
// GPU copies of meshes: one vertex array per Mesh with its vertex and index buffers, made the first
// time the mesh is drawn. Meshes are immutable once shared (Mesh.h), so a copy is never refreshed;
// it is freed a while after the last batch drawing its mesh is gone.
//
// A flat copy gives every face its own corners carrying the face's normal (corners of coplanar
// neighbours stay shared), which is what lets the lit shader light per vertex and still shade
// each face flat. Meshes drawn with a flat-shaded material, or without normals, use it. A shadow
// copy is the opposite: corners at one position are one vertex, as the shadow pass needs no
// normals, so a box a content tool wrote with 24 corners casts with 8.
//
// Vertex attributes, the same locations in every program (ShaderSources):
//   0 position  1 normal (zero when the mesh has none)  2 colour (white when the mesh has none)
//   3..6 the instance's model matrix, one column each, read from the instance buffer bound at draw.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/scene3d/Mesh.h"
#include "render/GlObject.h"

namespace gw {

enum class MeshForm { AsIs, Flat, Shadow };

constexpr GLuint AttributePosition = 0;
constexpr GLuint AttributeNormal = 1;
constexpr GLuint AttributeColor = 2;
constexpr GLuint AttributeModel = 3;   // and the three after it

struct MeshVertex {
    float position[3];
    float normal[3];
    float color[4];
};

struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// The vertices and triangles the copy of `mesh` in `form` is made from.
MeshGeometry GeometryOf(const Mesh& mesh, MeshForm form);

struct GpuMesh {
    GlObject vertexArray;
    GlObject vertices;
    GlObject indices;
    // Kept for small meshes only (MergedGeometry copies them into one draw per batch).
    std::vector<MeshVertex> cpuVertices;
    std::vector<std::uint32_t> cpuIndices;
    // A copy made by Replace: drawn whole, with this many indices, whatever the batch's range.
    std::uint32_t replacedIndexCount = 0;
};

class MeshCache {
public:
    // Unused copies are swept every this many frames.
    static constexpr int SweepIntervalFrames = 300;
    // Meshes up to this many vertices keep a CPU copy for merging; far stand-ins up to the second
    // count, as they come in crowds (a whole unit as one figure) and each covers a few pixels.
    static constexpr std::size_t MaxCpuVertices = 256;
    static constexpr std::size_t MaxStandInCpuVertices = 1024;

    // The copy of `mesh`, made now when missing. The caller keeps `mesh` alive while drawing.
    // `standIn` says it is drawn as a far stand-in, when it is the first to ask.
    const GpuMesh& Get(const std::shared_ptr<const Mesh>& mesh, MeshForm form, bool standIn = false);
    // Points the instance attributes of `gpu` at `instanceBuffer`, from `byteOffset` on, one
    // column-major 4 x 4 float matrix per instance. Leaves the vertex array bound.
    static void BindInstances(const GpuMesh& gpu, GLuint instanceBuffer, std::size_t byteOffset);
    // Attributes 0 to 2 of the bound vertex array, read from the bound array buffer of MeshVertex.
    static void SetVertexLayout();
    // Call once per frame: frees the copies of meshes nobody holds any more.
    void EndFrame();
    // Frees one copy now, as when only a pass drawn once needed it; a later Get makes it again.
    void Forget(const Mesh* mesh, MeshForm form) { entries.erase(Key{mesh, form}); }
    // Draws `mesh` in `form` from `geometry` (one submesh) until the mesh is gone or forgotten.
    void Replace(const std::shared_ptr<const Mesh>& mesh, MeshForm form, const MeshGeometry& geometry);
    std::size_t Size() const { return entries.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> source;   // tells whether the address still holds that mesh
        GpuMesh gpu;
    };
    struct Key {
        const Mesh* mesh;
        MeshForm form;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const
        {
            return std::hash<const void*>{}(k.mesh) ^ static_cast<std::size_t>(k.form);
        }
    };
    static GpuMesh Upload(const Mesh& mesh, MeshForm form, std::size_t maxCpuVertices);
    static GpuMesh Upload(const MeshGeometry& geometry, std::size_t maxCpuVertices);

    std::unordered_map<Key, Entry, KeyHash> entries;
    int framesSinceSweep = 0;
};

} // namespace gw
