#include "render/MergedGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "render/DrawBatches.h"
#include "render/StreamBuffer.h"

namespace gw {

namespace {

constexpr PixelCover::Corner Unprojected{std::numeric_limits<float>::quiet_NaN(), 0, 0};

// One instance's transform, laid out for the vertex loop: the position rows, and the normal by
// the inverse transpose (each column divided by its squared length, as the lit shader does).
// Rotations with a uniform scale, nearly every part on the field, keep normals unit length after
// a constant factor, folded in here, so their vertices need no square root.
struct InstanceTransform {
    float position[3][4];
    float normal[3][3];
    bool renormalize = true;

    explicit InstanceTransform(const Matrix4x4& m)
    {
        float scale2[3];
        for (int column = 0; column < 3; ++column) {
            const float x = m.At(0, column), y = m.At(1, column), z = m.At(2, column);
            scale2[column] = x * x + y * y + z * z;
        }
        const float largest = std::max({scale2[0], scale2[1], scale2[2]});
        const float smallest = std::min({scale2[0], scale2[1], scale2[2]});
        const bool uniform = smallest > 1e-12f && largest - smallest <= 1e-4f * largest;
        renormalize = !uniform;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column) position[row][column] = m.At(row, column);
            for (int column = 0; column < 3; ++column) {
                const float s2 = scale2[column];
                // Uniform: R s n / s^2 has length 1 / s, so one more factor of s makes it unit.
                const float factor = uniform ? 1 / std::sqrt(s2) : (s2 > 1e-12f ? 1 / s2 : 0);
                normal[row][column] = m.At(row, column) * factor;
            }
        }
    }

    Vector3 Place(const MeshVertex& v) const
    {
        const float* p = v.position;
        const auto row = [&](int r) {
            return position[r][0] * p[0] + position[r][1] * p[1] + position[r][2] * p[2] + position[r][3];
        };
        return {row(0), row(1), row(2)};
    }

    void Apply(const MeshVertex& v, MeshVertex& out) const
    {
        const float* p = v.position;
        const float* n = v.normal;
        for (int row = 0; row < 3; ++row) {
            out.position[row] = position[row][0] * p[0] + position[row][1] * p[1] + position[row][2] * p[2] +
                                position[row][3];
            out.normal[row] = normal[row][0] * n[0] + normal[row][1] * n[1] + normal[row][2] * n[2];
        }
        for (int c = 0; c < 4; ++c) out.color[c] = v.color[c];
        if (!renormalize) return;
        const float length2 = out.normal[0] * out.normal[0] + out.normal[1] * out.normal[1] + out.normal[2] * out.normal[2];
        if (length2 > 0) {
            const float inverse = 1 / std::sqrt(length2);
            for (float& c : out.normal) c *= inverse;
        }
    }
};

} // namespace

bool MergedGeometry::Suits(const DrawBatch& batch, const GpuMesh& gpu)
{
    const Vector3& glow = batch.material->emissive;
    return batch.instances.size() >= MinInstances && !gpu.cpuVertices.empty() && glow == Vector3::Zero();
}

MergedGeometry::MergedGeometry()
{
    vertexArray = GlObject::NewVertexArray();
    vertexBuffer = GlObject::NewBuffer();
    indexBuffer = GlObject::NewBuffer();
    glBindVertexArray(vertexArray.Name());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Name());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.Name());
    MeshCache::SetVertexLayout();
    glBindVertexArray(0);
}

void MergedGeometry::Begin()
{
    vertices.clear();
    indices.clear();
    runs.clear();
}

std::size_t MergedGeometry::Add(const DrawBatch& batch, const GpuMesh& gpu, const FaceCull& cull,
                                const PixelCover* cover)
{
    Run run{indices.size(), 0};
    const auto first = gpu.cpuIndices.begin() + batch.firstIndex;
    const auto last = first + batch.indexCount;
    if (first == last) {
        runs.push_back(run);
        return runs.size() - 1;
    }
    // A submesh uses a stretch of its mesh's vertices (flat faces share none); only those are copied.
    const auto [lowest, highest] = std::minmax_element(first, last);
    const auto used = std::span(gpu.cpuVertices).subspan(*lowest, *highest - *lowest + 1);
    for (const Matrix4x4& m : batch.instances) {
        const InstanceTransform transform(m);
        // The corners are placed first, and only those of kept faces are copied, since the
        // rasteriser's cost goes with the corners it is given as much as with the faces.
        const bool turned = cull.kind != FaceCull::Kind::None;
        if (turned || cover) {
            placed.resize(used.size());
            for (std::size_t i = 0; i < used.size(); ++i) placed[i] = transform.Place(used[i]);
        }
        // Only the corners of faces turned the right way are projected, when first met.
        if (cover) projected.assign(used.size(), Unprojected);
        const auto onScreen = [&](std::uint32_t c) -> const PixelCover::Corner& {
            if (std::isnan(projected[c].x)) projected[c] = cover->Project(placed[c]);
            return projected[c];
        };
        copiedAs.assign(used.size(), NotCopied);
        for (auto it = first; last - it >= 3; it += 3) {
            const std::uint32_t corner[3] = {*it - *lowest, it[1] - *lowest, it[2] - *lowest};
            if (turned && !cull.Keeps(placed[corner[0]], placed[corner[1]], placed[corner[2]])) continue;
            if (cover && !cover->Keeps(onScreen(corner[0]), onScreen(corner[1]), onScreen(corner[2]))) continue;
            for (std::uint32_t c : corner) {
                if (copiedAs[c] == NotCopied) {
                    copiedAs[c] = static_cast<std::uint32_t>(vertices.size());
                    vertices.emplace_back();
                    transform.Apply(used[c], vertices.back());
                }
                indices.push_back(copiedAs[c]);
            }
        }
    }
    run.indexCount = indices.size() - run.firstIndex;
    runs.push_back(run);
    return runs.size() - 1;
}

void MergedGeometry::Upload()
{
    glBindVertexArray(vertexArray.Name());
    StreamBuffer(GL_ARRAY_BUFFER, vertexBuffer.Name(), vertices.data(), vertices.size(), sizeof(vertices[0]), vertexCapacity);
    StreamBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.Name(), indices.data(), indices.size(), sizeof(indices[0]),
                 indexCapacity);
    glBindVertexArray(0);
}

bool MergedGeometry::Draw(std::size_t first, std::size_t last) const
{
    if (first >= last || last > runs.size()) return false;
    const std::size_t firstIndex = runs[first].firstIndex;
    const std::size_t indexCount = runs[last - 1].firstIndex + runs[last - 1].indexCount - firstIndex;
    if (indexCount == 0) return false;
    glBindVertexArray(vertexArray.Name());
    // The instance attributes are off in this vertex array: they read these constants.
    for (GLuint column = 0; column < 4; ++column) {
        float identity[4] = {0, 0, 0, 0};
        identity[column] = 1;
        glVertexAttrib4fv(AttributeModel + column, identity);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(firstIndex * sizeof(std::uint32_t)));
    return true;
}

} // namespace gw
