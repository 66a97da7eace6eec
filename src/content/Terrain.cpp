#include "content/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/scene3d/Material.h"
#include "platform/scene3d/Mesh.h"
#include "platform/scene3d/MeshRenderer.h"
#include "powers/TerrainT.h"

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

namespace {

// Grid lines from `first` to `last` every `step`, `last` always among them.
std::vector<int> GridLines(int first, int last, int step)
{
    std::vector<int> lines;
    for (int i = first; i < last; i += step) lines.push_back(i);
    lines.push_back(last);
    return lines;
}

float RectangleToPoint(Vector2 lo, Vector2 hi, Vector2 p)
{
    const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
    const float dz = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

float Terrain::DistanceToTheBattle(Vector2 lo, Vector2 hi) const
{
    if (roads.empty() && plateaus.empty()) return 0;
    float nearest = std::numeric_limits<float>::infinity();
    for (const TerrainPlateau& plateau : plateaus) {
        const Vector2 half = plateau.size * 0.5f;
        const float dx = std::max({lo.x - (plateau.center.x + half.x), 0.0f, (plateau.center.x - half.x) - hi.x});
        const float dz = std::max({lo.y - (plateau.center.y + half.y), 0.0f, (plateau.center.y - half.y) - hi.y});
        nearest = std::min(nearest, std::sqrt(dx * dx + dz * dz));
    }
    // Along each road's line every few metres: close enough for reaches of tens of metres.
    constexpr float SampleMeters = 5;
    for (const TerrainRoad& road : roads) {
        for (std::size_t i = 0; i + 1 < road.points.size(); ++i) {
            const Vector2 a{road.points[i].x, road.points[i].z}, b{road.points[i + 1].x, road.points[i + 1].z};
            const int samples = 1 + static_cast<int>((b - a).Magnitude() / SampleMeters);
            for (int k = 0; k <= samples; ++k) {
                const Vector2 p = a + (b - a) * (static_cast<float>(k) / static_cast<float>(samples));
                nearest = std::min(nearest, RectangleToPoint(lo, hi, p));
            }
        }
    }
    return nearest;
}

void Terrain::AddDrawnChunks(const Mesh& whole, int nx, int nz, const std::shared_ptr<const Material>& material)
{
    GameObject& self = gameObject();
    // A copy of a terrain brings its pieces along.
    for (std::size_t c = 0; c < self.ChildCount(); ++c) {
        if (self.Child(c)->name.starts_with(ChunkPrefix)) return;
    }
    const auto at = [nx](int i, int j) { return static_cast<std::size_t>(j * (nx + 1) + i); };
    const int chunksX = (nx + ChunkCells - 1) / ChunkCells, chunksZ = (nz + ChunkCells - 1) / ChunkCells;
    // Cells of each piece, a power of two dividing ChunkCells, so a coarser piece's corners are
    // among a finer neighbour's.
    std::vector<int> steps(static_cast<std::size_t>(chunksX * chunksZ), 1);
    const auto stepOf = [&](int cx, int cz) {
        return cx < 0 || cz < 0 || cx >= chunksX || cz >= chunksZ ? 1 : steps[static_cast<std::size_t>(cz * chunksX + cx)];
    };
    for (int cz = 0; cz < chunksZ; ++cz) {
        for (int cx = 0; cx < chunksX; ++cx) {
            const Vector3 lo = whole.positions[at(cx * ChunkCells, cz * ChunkCells)];
            const Vector3 hi = whole.positions[at(std::min((cx + 1) * ChunkCells, nx), std::min((cz + 1) * ChunkCells, nz))];
            const float distance = DistanceToTheBattle({lo.x, lo.z}, {hi.x, hi.z});
            steps[static_cast<std::size_t>(cz * chunksX + cx)] =
                distance > 2 * fineReachMeters ? 4 : distance > fineReachMeters ? 2 : 1;
        }
    }
    // The height a piece draws at grid point (i, j) of its edge, where the neighbour across that
    // edge draws it with cells of `step`: on the neighbour's straight line between its corners.
    const auto edgeHeight = [&](int i, int j, bool alongX, int first, int last, int step) {
        const int k = alongX ? i : j;
        const int base = first + (k - first) / step * step, next = std::min(base + step, last);
        const float a = alongX ? whole.positions[at(base, j)].y : whole.positions[at(i, base)].y;
        const float b = alongX ? whole.positions[at(next, j)].y : whole.positions[at(i, next)].y;
        return next == base ? a : a + (b - a) * static_cast<float>(k - base) / static_cast<float>(next - base);
    };
    for (int cz = 0; cz < chunksZ; ++cz) {
        for (int cx = 0; cx < chunksX; ++cx) {
            const int ci = cx * ChunkCells, cj = cz * ChunkCells;
            const int i1 = std::min(ci + ChunkCells, nx), j1 = std::min(cj + ChunkCells, nz);
            const int own = stepOf(cx, cz);
            const std::vector<int> columns = GridLines(ci, i1, own), rows = GridLines(cj, j1, own);
            // No normals: the material is flat-shaded, so the renderer lights each face by its own normal
            // and never reads them, and every stage's pieces stay in memory for the whole run.
            auto chunk = std::make_shared<Mesh>();
            chunk->name = whole.name + " " + std::to_string(cx) + "," + std::to_string(cz);
            for (int j : rows) {
                for (int i : columns) {
                    Vector3 p = whole.positions[at(i, j)];
                    const int west = i == ci ? stepOf(cx - 1, cz) : 0, east = i == i1 ? stepOf(cx + 1, cz) : 0;
                    const int south = j == cj ? stepOf(cx, cz - 1) : 0, north = j == j1 ? stepOf(cx, cz + 1) : 0;
                    const int acrossZ = std::max(west, east), acrossX = std::max(south, north);
                    if (acrossZ > own) p.y = edgeHeight(i, j, false, cj, j1, acrossZ);
                    if (acrossX > own) p.y = edgeHeight(i, j, true, ci, i1, acrossX);
                    chunk->positions.push_back(p);
                    chunk->colors.push_back(whole.colors[at(i, j)]);
                }
            }
            const auto width = static_cast<std::uint32_t>(columns.size());
            const auto local = [&](std::size_t c, std::size_t r) { return static_cast<std::uint32_t>(r * width + c); };
            for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
                for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
                    for (const std::uint32_t corner : {local(c, r), local(c, r + 1), local(c + 1, r + 1), local(c, r),
                                                       local(c + 1, r + 1), local(c + 1, r)}) {
                        chunk->indices.push_back(corner);
                    }
                }
            }
            chunk->RecalculateBounds();
            chunk->ReleaseSpareCapacity();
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
