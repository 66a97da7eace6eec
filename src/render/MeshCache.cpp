#include "render/MeshCache.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace gw {

namespace {

using Vertex = MeshVertex;
using Geometry = MeshGeometry;

Geometry Interleave(const Mesh& mesh)
{
    const bool normals = mesh.normals.size() == mesh.positions.size();
    const bool colors = mesh.colors.size() == mesh.positions.size();
    Geometry out;
    out.vertices.resize(mesh.positions.size());
    for (std::size_t i = 0; i < out.vertices.size(); ++i) {
        const Vector3 p = mesh.positions[i];
        const Vector3 n = normals ? mesh.normals[i] : Vector3::Zero();
        const Color c = colors ? mesh.colors[i] : Color::White();
        out.vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}};
    }
    out.indices = mesh.indices;
    return out;
}

// Triangles wind clockwise seen from the front in the engine's left-handed frame, so the cross
// product of the first two edges points out of the front.
Vector3 FaceNormal(const Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    const Vector3 pa = mesh.positions[a];
    return Vector3::Cross(mesh.positions[b] - pa, mesh.positions[c] - pa).Normalized();
}

// Corners shared only by faces that lie in one plane: a box keeps 24 corners, not 36.
Geometry Unweld(const Mesh& mesh)
{
    const bool colors = mesh.colors.size() == mesh.positions.size();
    struct Corner {
        std::uint32_t index;
        std::int32_t nx, ny, nz;   // the face normal, quantised
        bool operator==(const Corner&) const = default;
    };
    struct CornerHash {
        std::size_t operator()(const Corner& c) const
        {
            // Unsigned, so the mixing wraps instead of overflowing.
            const auto u = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
            return c.index * 0x9e3779b1u ^ (u(c.nx) * 73856093u ^ u(c.ny) * 19349663u ^ u(c.nz) * 83492791u);
        }
    };
    std::unordered_map<Corner, std::uint32_t, CornerHash> made;
    Geometry out;
    out.indices.reserve(mesh.indices.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t tri[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        const Vector3 n = FaceNormal(mesh, tri[0], tri[1], tri[2]);
        const auto q = [](float v) { return static_cast<std::int32_t>(std::lround(v * 1024)); };
        for (std::uint32_t index : tri) {
            const Corner key{index, q(n.x), q(n.y), q(n.z)};
            auto [it, fresh] = made.emplace(key, static_cast<std::uint32_t>(out.vertices.size()));
            if (fresh) {
                const Vector3 p = mesh.positions[index];
                const Color c = colors ? mesh.colors[index] : Color::White();
                out.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}});
            }
            out.indices.push_back(it->second);
        }
    }
    return out;
}

// One vertex per distinct position; normals and colours are dropped (the shadow pass reads neither).
Geometry Weld(const Mesh& mesh)
{
    struct PositionHash {
        std::size_t operator()(const Vector3& p) const
        {
            const auto bits = [](float f) {
                std::uint32_t u;
                std::memcpy(&u, &f, sizeof u);
                return static_cast<std::size_t>(u);
            };
            return bits(p.x) * 73856093u ^ bits(p.y) * 19349663u ^ bits(p.z) * 83492791u;
        }
    };
    std::unordered_map<Vector3, std::uint32_t, PositionHash> made;
    std::vector<std::uint32_t> remap(mesh.positions.size());
    Geometry out;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vector3 p = mesh.positions[i];
        auto [it, fresh] = made.emplace(p, static_cast<std::uint32_t>(out.vertices.size()));
        if (fresh) out.vertices.push_back({{p.x, p.y, p.z}, {0, 0, 0}, {1, 1, 1, 1}});
        remap[i] = it->second;
    }
    out.indices.reserve(mesh.indices.size());
    for (std::uint32_t index : mesh.indices) out.indices.push_back(index < remap.size() ? remap[index] : 0);
    return out;
}

} // namespace

MeshGeometry GeometryOf(const Mesh& mesh, MeshForm form)
{
    return form == MeshForm::Flat ? Unweld(mesh) : form == MeshForm::Shadow ? Weld(mesh) : Interleave(mesh);
}

const GpuMesh& MeshCache::Get(const std::shared_ptr<const Mesh>& mesh, MeshForm form, bool standIn)
{
    const Key key{mesh.get(), form};
    auto it = entries.find(key);
    if (it != entries.end() && it->second.source.lock() == mesh) return it->second.gpu;
    Entry entry{mesh, Upload(*mesh, form, standIn ? MaxStandInCpuVertices : MaxCpuVertices)};
    if (it != entries.end()) {
        it->second = std::move(entry);
        return it->second.gpu;
    }
    return entries.emplace(key, std::move(entry)).first->second.gpu;
}

void MeshCache::Replace(const std::shared_ptr<const Mesh>& mesh, MeshForm form, const MeshGeometry& geometry)
{
    GpuMesh gpu = Upload(geometry, MaxCpuVertices);
    gpu.replacedIndexCount = static_cast<std::uint32_t>(geometry.indices.size());
    entries.insert_or_assign(Key{mesh.get(), form}, Entry{mesh, std::move(gpu)});
}

GpuMesh MeshCache::Upload(const Mesh& mesh, MeshForm form, std::size_t maxCpuVertices)
{
    return Upload(GeometryOf(mesh, form), maxCpuVertices);
}

GpuMesh MeshCache::Upload(const MeshGeometry& geometry, std::size_t maxCpuVertices)
{
    GpuMesh gpu;
    gpu.vertexArray = GlObject::NewVertexArray();
    gpu.vertices = GlObject::NewBuffer();
    gpu.indices = GlObject::NewBuffer();
    const std::vector<Vertex>& vertices = geometry.vertices;

    glBindVertexArray(gpu.vertexArray.Name());
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Name());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.Name());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint32_t)),
                 geometry.indices.data(), GL_STATIC_DRAW);
    SetVertexLayout();
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(AttributeModel + column);
        glVertexAttribDivisor(AttributeModel + column, 1);
    }
    glBindVertexArray(0);
    if (vertices.size() <= maxCpuVertices) {
        gpu.cpuVertices = vertices;
        gpu.cpuIndices = geometry.indices;
    }
    return gpu;
}

void MeshCache::SetVertexLayout()
{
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
