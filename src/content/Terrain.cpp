#include "content/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/MeshCollider.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "powers/Markers.h"

namespace gw {

namespace {

float Smooth(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Weight of a flattening at `outside` metres beyond its flat part: 1 inside, 0 past the blend.
float FlatWeight(float outside, float blend)
{
    if (outside <= 0) return 1;
    if (blend <= 0) return 0;
    return Smooth(1 - outside / blend);
}

float Hash(int x, int z, int seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);   // 0 to 1
}

// Smoothly interpolated lattice noise, -1 to 1.
float ValueNoise(float x, float z, int seed)
{
    const float fx = std::floor(x), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    const float tx = Smooth(x - fx), tz = Smooth(z - fz);
    const float a = Hash(ix, iz, seed), b = Hash(ix + 1, iz, seed);
    const float c = Hash(ix, iz + 1, seed), d = Hash(ix + 1, iz + 1, seed);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return (top + (bottom - top) * tz) * 2 - 1;
}

Color Mix(Color a, Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// Distance from p to the segment ab in the x-z plane, and how far along it the nearest point is.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b, float& along)
{
    const Vector2 ab{b.x - a.x, b.y - a.y};
    const float length2 = ab.x * ab.x + ab.y * ab.y;
    along = length2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2, 0.0f, 1.0f) : 0.0f;
    const float dx = p.x - (a.x + ab.x * along), dz = p.y - (a.y + ab.y * along);
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

float Terrain::Noise(float x, float z) const
{
    // Wavelengths of 40 and 13 metres: rolling ground, never bumps a unit would trip on.
    return ValueNoise(x / 40.0f, z / 40.0f, seed) * 0.7f + ValueNoise(x / 13.0f, z / 13.0f, seed + 17) * 0.3f;
}

float Terrain::HeightAt(float x, float z) const
{
    return Sample(x, z, nullptr);
}

float Terrain::FlatnessAt(float x, float z) const
{
    float flatness = 0;
    Sample(x, z, &flatness);
    return flatness;
}

float Terrain::Sample(float x, float z, float* flatness) const
{
    // Outside the field the edge value holds.
    x = std::clamp(x, -sizeMeters.x / 2, sizeMeters.x / 2);
    z = std::clamp(z, -sizeMeters.y / 2, sizeMeters.y / 2);
    float h = baseHeightMeters + (roughnessMeters != 0 ? roughnessMeters * Noise(x, z) : 0.0f);
    for (const TerrainHill& hill : hills) {
        const float rx = std::max(hill.radius.x, 0.01f), rz = std::max(hill.radius.y, 0.01f);
        const float dx = (x - hill.center.x) / rx, dz = (z - hill.center.y) / rz;
        if (std::fabs(dx) >= 1 || std::fabs(dz) >= 1) continue;
        const float d = std::sqrt(dx * dx + dz * dz);
        if (d < 1) h += hill.height * 0.5f * (1 + std::cos(Pi * d));
    }
    float flat = 0;
    for (const TerrainRoad& road : roads) {
        for (std::size_t i = 0; i + 1 < road.points.size(); ++i) {
            const Vector3 a = road.points[i], b = road.points[i + 1];
            float along = 0;
            const float d = SegmentDistance({x, z}, {a.x, a.z}, {b.x, b.z}, along);
            const float w = FlatWeight(d - road.halfWidth, road.blend);
            if (w > 0) h += (a.y + (b.y - a.y) * along - h) * w;
            flat = std::max(flat, w);
        }
    }
    for (const TerrainPlateau& plateau : plateaus) {
        const float ox = std::max(std::fabs(x - plateau.center.x) - plateau.size.x / 2, 0.0f);
        const float oz = std::max(std::fabs(z - plateau.center.y) - plateau.size.y / 2, 0.0f);
        if (ox >= plateau.blend || oz >= plateau.blend) continue;
        const float w = FlatWeight(std::sqrt(ox * ox + oz * oz), plateau.blend);
        if (w > 0) h += (plateau.height - h) * w;
    }
    if (flatness) *flatness = flat;
    return h;
}

float Terrain::WorldHeightAt(Vector3 p) const
{
    const Vector3 origin = transform().Position();
    return origin.y + HeightAt(p.x - origin.x, p.z - origin.z);
}

bool Terrain::Covers(Vector3 p) const
{
    const Vector3 origin = transform().Position();
    return std::fabs(p.x - origin.x) <= sizeMeters.x / 2 && std::fabs(p.z - origin.z) <= sizeMeters.y / 2;
}

// The drawn ground comes in square pieces of this many cells a side, each a child object of its
// own, so the renderer can leave out the pieces the camera does not see: a whole stage's ground is
// most of a frame's triangles, and a camera sees a fraction of it.
constexpr int ChunkCells = 16;
constexpr const char* ChunkPrefix = "ground ";

void Terrain::AddDrawnChunks(const Mesh& whole, int nx, int nz, const std::shared_ptr<const Material>& material)
{
    GameObject& self = gameObject();
    // A copy of a terrain brings its pieces along.
    for (std::size_t c = 0; c < self.ChildCount(); ++c) {
        if (self.Child(c)->name.starts_with(ChunkPrefix)) return;
    }
    const auto at = [nx](int i, int j) { return static_cast<std::size_t>(j * (nx + 1) + i); };
    for (int cj = 0; cj < nz; cj += ChunkCells) {
        for (int ci = 0; ci < nx; ci += ChunkCells) {
            const int i1 = std::min(ci + ChunkCells, nx), j1 = std::min(cj + ChunkCells, nz);
            const int width = i1 - ci + 1;
            auto chunk = std::make_shared<Mesh>();
            chunk->name = whole.name + " " + std::to_string(ci / ChunkCells) + "," + std::to_string(cj / ChunkCells);
            for (int j = cj; j <= j1; ++j) {
                for (int i = ci; i <= i1; ++i) {
                    chunk->positions.push_back(whole.positions[at(i, j)]);
                    chunk->normals.push_back(whole.normals[at(i, j)]);
                    chunk->colors.push_back(whole.colors[at(i, j)]);
                }
            }
            const auto local = [&](int i, int j) { return static_cast<std::uint32_t>((j - cj) * width + (i - ci)); };
            for (int j = cj; j < j1; ++j) {
                for (int i = ci; i < i1; ++i) {
                    for (const std::uint32_t corner : {local(i, j), local(i, j + 1), local(i + 1, j + 1), local(i, j),
                                                       local(i + 1, j + 1), local(i + 1, j)}) {
                        chunk->indices.push_back(corner);
                    }
                }
            }
            chunk->RecalculateBounds();
            GameObject& piece = scene().CreateObject(ChunkPrefix + chunk->name, &self);
            piece.layer = self.layer;
            auto& renderer = piece.AddComponent<MeshRenderer>();
            renderer.mesh = std::move(chunk);
            renderer.materials = {material};
        }
    }
}

void Terrain::Awake()
{
    const int nx = std::max(1, static_cast<int>(std::ceil(sizeMeters.x / std::max(cellMeters, 0.5f))));
    const int nz = std::max(1, static_cast<int>(std::ceil(sizeMeters.y / std::max(cellMeters, 0.5f))));
    const float stepX = sizeMeters.x / static_cast<float>(nx), stepZ = sizeMeters.y / static_cast<float>(nz);

    // Heights once per grid point; normals from the neighbours' heights (one-sided at the edges).
    const std::size_t count = static_cast<std::size_t>((nx + 1) * (nz + 1));
    std::vector<float> heights(count), flatness(count);
    const auto at = [nx](int i, int j) { return static_cast<std::uint32_t>(j * (nx + 1) + i); };
    for (int j = 0; j <= nz; ++j) {
        for (int i = 0; i <= nx; ++i) {
            heights[at(i, j)] = Sample(-sizeMeters.x / 2 + stepX * static_cast<float>(i),
                                       -sizeMeters.y / 2 + stepZ * static_cast<float>(j), &flatness[at(i, j)]);
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = gameObject().name;
    mesh->positions.reserve(count);
    mesh->normals.reserve(count);
    mesh->colors.reserve(count);
    for (int j = 0; j <= nz; ++j) {
        for (int i = 0; i <= nx; ++i) {
            const float x = -sizeMeters.x / 2 + stepX * static_cast<float>(i);
            const float z = -sizeMeters.y / 2 + stepZ * static_cast<float>(j);
            const int i0 = std::max(i - 1, 0), i1 = std::min(i + 1, nx), j0 = std::max(j - 1, 0), j1 = std::min(j + 1, nz);
            const float dx = (heights[at(i1, j)] - heights[at(i0, j)]) / (stepX * static_cast<float>(i1 - i0));
            const float dz = (heights[at(i, j1)] - heights[at(i, j0)]) / (stepZ * static_cast<float>(j1 - j0));
            const Vector3 normal = Vector3{-dx, 1, -dz}.Normalized();
            mesh->positions.push_back({x, heights[at(i, j)], z});
            mesh->normals.push_back(normal);
            const float steep = Smooth((0.85f - normal.y) / 0.15f);   // from about 30 to 45 degrees
            mesh->colors.push_back(Mix(Mix(grassColor, roadColor, flatness[at(i, j)] * 0.85f), rockColor, steep));
        }
    }
    // Two triangles per cell, clockwise seen from above (the engine's front faces).
    mesh->indices.reserve(static_cast<std::size_t>(nx * nz * 6));
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            for (const std::uint32_t corner : {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)}) {
                mesh->indices.push_back(corner);
            }
        }
    }
    mesh->RecalculateBounds();

    GameObject& self = gameObject();
    auto material = std::make_shared<Material>();
    material->name = "terrain";
    material->flatShaded = true;   // faceted, like the low-poly models standing on it
    material->castsShadows = false;
    AddDrawnChunks(*mesh, nx, nz, material);

    auto* collider = self.GetComponent<MeshCollider>();
    if (!collider) collider = &self.AddComponent<MeshCollider>();
    collider->SetMesh(mesh->positions, mesh->indices);
    if (!self.GetComponent<TerrainT>()) self.AddComponent<TerrainT>();
}

} // namespace gw
