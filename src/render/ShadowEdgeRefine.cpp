/*
 * Subdivides a mesh where the stage's shadow edge crosses it and stores sun or shade per vertex.
 * RefineAlongShadowEdges hands each input triangle to a Refiner, which recurses until a piece can
 * stay whole and appends it to the output indices. New corners go to the end of the vertex list,
 * so the input's indices stay valid. Baking comes after the last split and before the result is
 * moved out.
 */
#include "render/ShadowEdgeRefine.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "render/StageShadowRaster.h"

namespace gw {

namespace {

Vector3 PositionOf(const MeshVertex& v)
{
    return {v.position[0], v.position[1], v.position[2]};
}

Vector3 NormalOf(const MeshVertex& v)
{
    return {v.normal[0], v.normal[1], v.normal[2]};
}

// Keeps the model matrix and the shadow by reference, so both must outlive it.
class Refiner {
public:
    Refiner(const MeshGeometry& in, const Matrix4x4& model_, const StageShadowRaster& shadow_, Vector3 light_,
            float offset_, float finest)
        : out{in.vertices, {}}, model(model_), shadow(shadow_), light(light_), offset(offset_), finest2(finest * finest)
    {
        out.indices.reserve(in.indices.size());
    }

    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
    {
        // Halved across its longest edge, so each split adds one triangle, not three.
        std::array<std::uint32_t, 3> t{a, b, c};
        // Lengths and facing are measured in world space, since the finest length is in metres and
        // the model may scale.
        std::array<Vector3, 3> world{};
        for (std::size_t k = 0; k < 3; ++k) world[k] = model.MultiplyPoint3x4(PositionOf(out.vertices[t[k]]));
        std::array<float, 3> length2{};
        for (std::size_t k = 0; k < 3; ++k) length2[k] = (world[(k + 1) % 3] - world[k]).SqrMagnitude();
        const auto longest = static_cast<std::size_t>(std::max_element(length2.begin(), length2.end()) - length2.begin());
        // The sun does not reach a face turned away from it, shadow or none.
        const bool away = Vector3::Dot(Vector3::Cross(world[1] - world[0], world[2] - world[0]), light) >= 0;
        // CoverOf comes last because it may walk many texels. The length test also ends the
        // recursion where the cover stays Mixed.
        if (length2[longest] <= finest2 || away ||
            shadow.CoverOf(Probe(a), Probe(b), Probe(c)) != StageShadowRaster::Cover::Mixed) {
            out.indices.insert(out.indices.end(), {a, b, c});
            return;
        }
        // Turned so the longest edge runs from the first corner to the second; the winding stays.
        const std::uint32_t p = t[longest], q = t[(longest + 1) % 3], r = t[(longest + 2) % 3];
        // With the third edge longest, p, q, r are c, a, b, and the halves become (c, m, b) and
        // (m, a, b).
        const std::uint32_t m = Middle(p, q);
        Triangle(p, m, r);
        Triangle(m, q, r);
    }

    MeshGeometry Take() { return std::move(out); }

    // Each corner's sun, 0 or 1, into its colour's alpha.
    void Bake()
    {
        // Overwrites the averaged alpha that Middle gave new corners.
        for (std::uint32_t i = 0; i < out.vertices.size(); ++i) out.vertices[i].color[3] = shadow.Lit(Probe(i)) ? 1.0f : 0.0f;
    }

private:
    // Where the lit programs look the corner's shadow up.
    Vector3 Probe(std::uint32_t i) const
    {
        const MeshVertex& v = out.vertices[i];
        const Vector3 normal = model.MultiplyVector(NormalOf(v));
        const float length = normal.Magnitude();
        const Vector3 unit = length > 0 ? normal / length : Vector3::Up();
        return model.MultiplyPoint3x4(PositionOf(v)) + unit * offset;
    }

    std::uint32_t Middle(std::uint32_t a, std::uint32_t b)
    {
        // The smaller index goes in the high half, so an edge has one key from either side: (7, 3)
        // and (3, 7) find the same midpoint.
        const std::uint64_t key = (std::uint64_t{std::min(a, b)} << 32) | std::max(a, b);
        const auto found = middles.find(key);
        if (found != middles.end()) return found->second;
        const MeshVertex& va = out.vertices[a];
        const MeshVertex& vb = out.vertices[b];
        MeshVertex m;
        for (int k = 0; k < 3; ++k) m.position[k] = (va.position[k] + vb.position[k]) * 0.5f;
        Vector3 n = NormalOf(va) + NormalOf(vb);
        // Opposite normals cancel to zero and cannot be normalised, so the first corner's stands
        // in.
        n = n.SqrMagnitude() > 0 ? n.Normalized() : NormalOf(va);
        m.normal[0] = n.x;
        m.normal[1] = n.y;
        m.normal[2] = n.z;
        for (int k = 0; k < 4; ++k) m.color[k] = (va.color[k] + vb.color[k]) * 0.5f;
        const auto index = static_cast<std::uint32_t>(out.vertices.size());
        // The push may reallocate and leave va and vb dangling, so m is complete before it.
        out.vertices.push_back(m);
        middles.emplace(key, index);
        return index;
    }

    MeshGeometry out;
    const Matrix4x4& model;
    const StageShadowRaster& shadow;
    Vector3 light;
    float offset;
    float finest2;
    std::unordered_map<std::uint64_t, std::uint32_t> middles;
};

} // namespace

MeshGeometry RefineAlongShadowEdges(const MeshGeometry& geometry, const Matrix4x4& model,
                                    const StageShadowRaster& shadow, Vector3 lightDirection, float offsetMeters,
                                    float finestMeters)
{
    Refiner refiner(geometry, model, shadow, lightDirection, offsetMeters, finestMeters);
    // Leaves out one or two trailing indices, and holds for an empty list, where size minus two
    // would wrap.
    for (std::size_t t = 0; t + 2 < geometry.indices.size(); t += 3) {
        refiner.Triangle(geometry.indices[t], geometry.indices[t + 1], geometry.indices[t + 2]);
    }
    refiner.Bake();
    MeshGeometry out = refiner.Take();
    out.vertices.shrink_to_fit();
    out.indices.shrink_to_fit();
    return out;
}

} // namespace gw
