#pragma once
// Many instances of a small mesh (the parts of two hundred soldiers, a hundred arrows, the trees
// of a wood) drawn as one plain draw of world-space vertices, transformed here on the CPU each
// frame. Mesa's software rasteriser pays a few microseconds per instance of an instanced draw,
// which for thousands of small parts outweighs the copying; large meshes and rare ones stay
// instanced. The draw count is the same either way: one per (mesh, material) batch.
//
// Per frame: Begin, Add each chosen batch, Upload; then Draw the added runs. Being in world space,
// runs that share a material (or, for the shadow map, a culling) go in one draw whatever their
// meshes. Merged vertices are drawn with an identity model matrix, set as the constant value of
// the instance attributes, so every program reads them unchanged.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "render/GlObject.h"
#include "render/MeshCache.h"

namespace gw {

struct DrawBatch;

// Which of a merged run's triangles are kept. The rasteriser would cull the faces turned away
// from it, but only after fetching their corners and setting them up, which for a crowd's
// thousands of parts is most of its time; here each costs a cross product. Triangles are kept
// when their front (clockwise, as the renderer culls) faces the eye or, for a directional view,
// points along `along`; ones seen nearly edge-on are kept, the rasteriser decides those.
struct FaceCull {
    enum class Kind { None, FrontTowardPoint, FrontAlong };
    Kind kind = Kind::None;
    Vector3 at;   // the eye, or the direction fronts must point along

    static FaceCull KeepAll() { return {}; }
    static FaceCull FrontToward(Vector3 eye) { return {Kind::FrontTowardPoint, eye}; }
    static FaceCull FrontAlong(Vector3 direction) { return {Kind::FrontAlong, direction}; }
    // Whether the triangle a, b, c (in world space) is kept. Inline: it runs for every face of
    // every merged part.
    bool Keeps(const Vector3& a, const Vector3& b, const Vector3& c) const
    {
        if (kind == Kind::None) return true;
        // The engine's frame is left-handed: for clockwise corners this cross product points out of the front.
        const Vector3 front = Vector3::Cross(b - a, c - a);
        const Vector3 toward = kind == Kind::FrontTowardPoint ? at - a : at;
        const float d = Vector3::Dot(front, toward);
        // Turned away by more than about a tenth of a degree: cos(89.9 deg)^2 = 3e-6.
        return d >= 0 || d * d <= 3e-6f * front.SqrMagnitude() * toward.SqrMagnitude();
    }
};

// Which of a merged run's triangles can colour a pixel. The rasteriser samples each pixel at its
// centre, so a triangle whose box on the screen holds no pixel centre colours nothing, yet it
// costs as much to set up and bin as a large one; at a distance most faces of a crowd are such
// specks. Leaving them out changes no pixel. Corners at or behind the eye's plane leave the
// triangle to the rasteriser's clipping.
struct PixelCover {
    Matrix4x4 viewProjection;
    float width = 0, height = 0;   // of the viewport, in pixels

    // A corner on the screen, in pixels from the viewport's lower left; w <= 0 when it is not in
    // front of the eye.
    struct Corner {
        float x, y, w;
    };
    Corner Project(const Vector3& world) const
    {
        const float* m = viewProjection.m;
        const float x = m[0] * world.x + m[4] * world.y + m[8] * world.z + m[12];
        const float y = m[1] * world.x + m[5] * world.y + m[9] * world.z + m[13];
        const float w = m[3] * world.x + m[7] * world.y + m[11] * world.z + m[15];
        if (w <= 1e-6f) return {0, 0, 0};
        const float inverse = 1 / w;
        return {(x * inverse + 1) * 0.5f * width, (y * inverse + 1) * 0.5f * height, w};
    }
    bool Keeps(const Corner& a, const Corner& b, const Corner& c) const
    {
        if (a.w <= 0 || b.w <= 0 || c.w <= 0) return true;
        return Spans(a.x, b.x, c.x, width) && Spans(a.y, b.y, c.y, height);
    }

private:
    // Whether [lowest, highest] of the three, widened by a hair for the rasteriser's snapping of
    // corners to its sub-pixel grid, holds a pixel centre (k + 0.5) of the `pixels` on the axis.
    static bool Spans(float a, float b, float c, float pixels)
    {
        constexpr float Hair = 1.0f / 64;
        const float lowest = std::max(std::min({a, b, c}) - 0.5f - Hair, 0.0f);
        const float highest = std::min(std::max({a, b, c}) - 0.5f + Hair, pixels - 1);
        return std::ceil(lowest) <= std::floor(highest);
    }
};

class MergedGeometry {
public:
    static constexpr std::size_t MinInstances = 8;   // fewer are cheaper instanced

    // Whether a batch is worth merging: small, many, and not emissive (the fire flicker takes its
    // phase from the instance's position, which merged vertices no longer have).
    static bool Suits(const DrawBatch& batch, const GpuMesh& gpu);

    MergedGeometry();
    void Begin();
    // Returns the handle of the batch's run for Draw. With `cover`, triangles that colour no pixel
    // of that view are left out as well.
    std::size_t Add(const DrawBatch& batch, const GpuMesh& gpu, const FaceCull& cull = FaceCull::KeepAll(),
                    const PixelCover* cover = nullptr);
    void Upload();
    // Runs `first` up to (not including) `last` in one draw: they lie one after another. False
    // when they hold nothing and nothing was drawn.
    bool Draw(std::size_t first, std::size_t last) const;
    std::size_t RunCount() const { return runs.size(); }
    std::size_t VertexCount() const { return vertices.size(); }
    std::size_t IndexCount() const { return indices.size(); }

private:
    struct Run {
        std::size_t firstIndex;
        std::size_t indexCount;
    };
    GlObject vertexArray;
    GlObject vertexBuffer;
    GlObject indexBuffer;
    std::size_t vertexCapacity = 0, indexCapacity = 0;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Run> runs;
    // Add's scratch for culled runs: one instance's corners in world space, and where each went.
    static constexpr std::uint32_t NotCopied = ~std::uint32_t{0};
    std::vector<Vector3> placed;
    std::vector<PixelCover::Corner> projected;
    std::vector<std::uint32_t> copiedAs;
};

} // namespace gw
