#include "render/MeshCache.h"

#include <vector>

namespace gw {

namespace {

struct Vertex {
    float position[3];
    float normal[3];
    float color[4];
};

std::vector<Vertex> Interleave(const Mesh& mesh)
{
    const bool normals = mesh.normals.size() == mesh.positions.size();
    const bool colors = mesh.colors.size() == mesh.positions.size();
    std::vector<Vertex> out(mesh.positions.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Vector3 p = mesh.positions[i];
        const Vector3 n = normals ? mesh.normals[i] : Vector3::Zero();
        const Color c = colors ? mesh.colors[i] : Color::White();
        out[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}};
    }
    return out;
}

} // namespace

const GpuMesh& MeshCache::Get(const std::shared_ptr<const Mesh>& mesh)
{
    auto it = entries.find(mesh.get());
    if (it != entries.end() && it->second.source.lock() == mesh) return it->second.gpu;
    Entry entry{mesh, Upload(*mesh)};
    if (it != entries.end()) {
        it->second = std::move(entry);
        return it->second.gpu;
    }
    return entries.emplace(mesh.get(), std::move(entry)).first->second.gpu;
}

GpuMesh MeshCache::Upload(const Mesh& mesh)
{
    GpuMesh gpu;
    gpu.hasNormals = mesh.normals.size() == mesh.positions.size();
    gpu.vertexArray = GlObject::NewVertexArray();
    gpu.vertices = GlObject::NewBuffer();
    gpu.indices = GlObject::NewBuffer();
    const std::vector<Vertex> vertices = Interleave(mesh);

    glBindVertexArray(gpu.vertexArray.Name());
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Name());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.Name());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(AttributePosition);
    glVertexAttribPointer(AttributePosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(AttributeNormal);
    glVertexAttribPointer(AttributeNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(AttributeColor);
    glVertexAttribPointer(AttributeColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(AttributeModel + column);
        glVertexAttribDivisor(AttributeModel + column, 1);
    }
    glBindVertexArray(0);
    return gpu;
}

void MeshCache::BindInstances(const GpuMesh& gpu, GLuint instanceBuffer, std::size_t byteOffset)
{
    glBindVertexArray(gpu.vertexArray.Name());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    constexpr auto stride = static_cast<GLsizei>(16 * sizeof(float));
    for (GLuint column = 0; column < 4; ++column) {
        const std::size_t offset = byteOffset + column * 4 * sizeof(float);
        glVertexAttribPointer(AttributeModel + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    }
}

void MeshCache::EndFrame()
{
    if (++framesSinceSweep < SweepIntervalFrames) return;
    framesSinceSweep = 0;
    std::erase_if(entries, [](const auto& entry) { return entry.second.source.expired(); });
}

} // namespace gw
