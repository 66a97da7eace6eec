#include "render/MergedGeometry.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "render/DrawBatches.h"
#include "render/StreamBuffer.h"

namespace gw {

namespace {

// The vertex under `m`: the position as a point, the normal by the inverse transpose (each column
// divided by its squared length, as the lit shader does).
MeshVertex Transform(const MeshVertex& v, const Matrix4x4& m, const float inverseScale2[3])
{
    MeshVertex out = v;
    const float* p = v.position;
    for (int row = 0; row < 3; ++row) {
        out.position[row] = m.At(row, 0) * p[0] + m.At(row, 1) * p[1] + m.At(row, 2) * p[2] + m.At(row, 3);
    }
    const float n[3] = {v.normal[0] * inverseScale2[0], v.normal[1] * inverseScale2[1], v.normal[2] * inverseScale2[2]};
    float length2 = 0;
    for (int row = 0; row < 3; ++row) {
        out.normal[row] = m.At(row, 0) * n[0] + m.At(row, 1) * n[1] + m.At(row, 2) * n[2];
        length2 += out.normal[row] * out.normal[row];
    }
    if (length2 > 0) {
        const float inverse = 1 / std::sqrt(length2);
        for (float& c : out.normal) c *= inverse;
    }
    return out;
}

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

std::size_t MergedGeometry::Add(const DrawBatch& batch, const GpuMesh& gpu)
{
    const Run run{indices.size(), static_cast<std::size_t>(batch.indexCount) * batch.instances.size()};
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
        const auto base = static_cast<std::uint32_t>(vertices.size());
        float inverseScale2[3];
        for (int column = 0; column < 3; ++column) {
            const float x = m.At(0, column), y = m.At(1, column), z = m.At(2, column);
            const float s2 = x * x + y * y + z * z;
            inverseScale2[column] = s2 > 1e-12f ? 1 / s2 : 0;
        }
        for (const MeshVertex& v : used) vertices.push_back(Transform(v, m, inverseScale2));
        for (auto it = first; it != last; ++it) indices.push_back(base + (*it - *lowest));
    }
    runs.push_back(run);
    return runs.size() - 1;
}

std::size_t MergedGeometry::AddNothing()
{
    runs.push_back({indices.size(), 0});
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

void MergedGeometry::Draw(std::size_t index) const
{
    const Run& run = runs[index];
    if (run.indexCount == 0) return;
    glBindVertexArray(vertexArray.Name());
    // The instance attributes are off in this vertex array: they read these constants.
    for (GLuint column = 0; column < 4; ++column) {
        float identity[4] = {0, 0, 0, 0};
        identity[column] = 1;
        glVertexAttrib4fv(AttributeModel + column, identity);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(run.firstIndex * sizeof(std::uint32_t)));
}

} // namespace gw
