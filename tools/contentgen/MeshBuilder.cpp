/*
 * Turns simple solids into flat-shaded triangles grouped by material. The shape methods work out
 * corner points in local space and pass them to Face, directly or through Triangle and Quad; Face
 * applies the top of the transform stack, derives the normal and appends vertices and indices.
 * Boxes, frustums, ellipsoids and tubes are also wrapped in Solid, which can take a finished shape
 * out again at coarse detail. The detail level comes from a file-wide setting that DetailScope
 * changes and a builder copies when constructed, so the scope must be open before the builder is
 * made. Take hands over the result.
 */
#include "contentgen/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

namespace gw::gen {

namespace {

constexpr float TwoPi = 6.28318530718f;

// Each step can be undone (a shift-xor, or a multiplication by an odd number modulo 2^32), so
// different inputs never collide within a single call.
std::uint32_t Hash(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Keys a unit-sphere vertex so that the copies made by subdivision hash alike.
std::tuple<int, int, int> Key(glm::vec3 p)
{
    // Unit-sphere components lie in -1..1, so rounding to steps of 0.0001 gives integers within
    // -10000..10000; 0.52573 becomes 5257.
    return {int(std::lround(p.x * 10000)), int(std::lround(p.y * 10000)), int(std::lround(p.z * 10000))};
}

// Read only when a MeshBuilder is constructed; changing it later leaves existing builders as they
// are.
Detail currentDetail = Detail::Full;

}  // namespace

// Remembers the value it replaces, so nested scopes unwind correctly as long as they end in
// reverse order.
DetailScope::DetailScope(Detail detail) : previous(currentDetail) { currentDetail = detail; }
DetailScope::~DetailScope() { currentDetail = previous; }

glm::mat4 Translate(glm::vec3 offset) { return glm::translate(glm::mat4(1.0f), offset); }
glm::mat4 RotateDegrees(float degrees, glm::vec3 axis)
{
    // The axis may have any length except zero, since it is normalised here.
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::normalize(axis));
}
glm::mat4 ScaleBy(glm::vec3 factors) { return glm::scale(glm::mat4(1.0f), factors); }

MeshBuilder::MeshBuilder(std::string meshName) : detail(currentDetail)
{
    mesh.name = std::move(meshName);
    // The identity at the bottom stays for the builder's lifetime, as Pop refuses to remove it, so
    // stack.back() is always valid.
    stack.push_back(glm::mat4(1.0f));
}

int MeshBuilder::Sides(int segments) const
{
    if (detail == Detail::Full) return segments;
    // At coarse detail 12 segments become 4 and 6 become 3. The min keeps a smaller request from
    // being raised.
    return std::min(segments, segments > 6 ? 4 : 3);
}

// Runs build, then at coarse detail measures the vertices it added and truncates the arrays if the
// shape is too small. This relies on build only appending, and only to the given material: faces
// in another material would be neither measured nor removed.
template <class Build>
void MeshBuilder::Solid(int material, Build build)
{
    if (detail == Detail::Full) {
        build();
        return;
    }
    const std::size_t firstVertex = For(material).positions.size();
    const std::size_t firstIndex = For(material).indices.size();
    build();
    // Looked up again after build, because adding a primitive can reallocate the list and
    // invalidate an earlier reference.
    Primitive& prim = For(material);
    // Nothing was added, for instance because Face dropped all the faces, so there is no first
    // vertex to start the bounds from.
    if (prim.positions.size() == firstVertex) return;
    glm::vec3 lo(prim.positions[firstVertex]), hi(lo);
    for (std::size_t i = firstVertex; i < prim.positions.size(); ++i) {
        lo = glm::min(lo, prim.positions[i]);
        hi = glm::max(hi, prim.positions[i]);
    }
    std::array<float, 3> extent{hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
    std::sort(extent.begin(), extent.end());
    // The middle of the three sorted extents decides. A rod of 0.02 x 0.02 x 1 m has middle 0.02
    // and goes; a plate of 0.01 x 0.5 x 0.5 m has 0.5 and stays. The positions are already
    // transformed, so scaling on the stack counts.
    if (extent[1] >= CoarseFeatureMeters) return;
    // All three arrays are cut back together, or the indices and normals would no longer match the
    // positions.
    prim.positions.resize(firstVertex);
    prim.normals.resize(firstVertex);
    prim.indices.resize(firstIndex);
}

// Multiplying on the right makes the newest transform act on points first. Pushing a translation
// and then a rotation turns the part about its own origin before moving it.
void MeshBuilder::Push(const glm::mat4& transform) { stack.push_back(stack.back() * transform); }

void MeshBuilder::Pop()
{
    if (stack.size() <= 1) throw std::logic_error("MeshBuilder::Pop without a matching Push");
    stack.pop_back();
}

glm::vec3 MeshBuilder::Apply(glm::vec3 p) const { return glm::vec3(stack.back() * glm::vec4(p, 1.0f)); }

// Finds the primitive for a material or adds an empty one. The reference holds only until another
// material is added, so fetch it again rather than keeping it.
Primitive& MeshBuilder::For(int material)
{
    for (Primitive& p : mesh.primitives)
        if (p.material == material) return p;
    mesh.primitives.push_back(Primitive{});
    mesh.primitives.back().material = material;
    return mesh.primitives.back();
}

// The common end point of all shapes. Vertices are not shared between faces, since each face needs
// its own normal for flat shading; a box therefore has 24 vertices, not 8.
void MeshBuilder::Face(int material, std::span<const glm::vec3> ring)
{
    if (ring.size() < 3) return;
    std::vector<glm::vec3> points;
    points.reserve(ring.size());
    for (glm::vec3 p : ring) points.push_back(Apply(p));
    // A mirroring transform such as ScaleBy({-1, 1, 1}) has a negative determinant and flips the
    // winding. Reversing the points turns the face outward again.
    if (glm::determinant(glm::mat3(stack.back())) < 0) std::reverse(points.begin(), points.end());
    // Newell's normal: robust for slightly non-planar rings.
    glm::vec3 n(0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        glm::vec3 a = points[i], b = points[(i + 1) % points.size()];
        n += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    float length = glm::length(n);
    // The summed vector is twice the face area long: a unit square gives 2. Near zero there is no
    // usable direction, so collapsed faces are skipped, which the shape methods rely on.
    if (length < 1e-9f) return;
    n /= length;
    Primitive& prim = For(material);
    // Checked before anything is appended, so a throw leaves no half-written face. The highest
    // index in use is 65534.
    if (prim.positions.size() + points.size() > 65535)
        throw std::length_error("mesh " + mesh.name + " outgrew 16-bit indices");
    auto first = std::uint16_t(prim.positions.size());
    for (glm::vec3 p : points) {
        prim.positions.push_back(p);
        prim.normals.push_back(n);
    }
    // A fan from the first point: a quad becomes (0, 1, 2) and (0, 2, 3). This covers the polygon
    // correctly only if it is convex.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        prim.indices.push_back(first);
        prim.indices.push_back(std::uint16_t(first + i));
        prim.indices.push_back(std::uint16_t(first + i + 1));
    }
}

void MeshBuilder::Triangle(int material, glm::vec3 a, glm::vec3 b, glm::vec3 c)
{
    const std::array<glm::vec3, 3> ring{a, b, c};
    Face(material, ring);
}

void MeshBuilder::Quad(int material, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d)
{
    const std::array<glm::vec3, 4> ring{a, b, c, d};
    Face(material, ring);
}

void MeshBuilder::Box(int material, glm::vec3 center, glm::vec3 size)
{
    // TaperedBox starts from the bottom face, so the centre is lowered by half the height.
    TaperedBox(material, center - glm::vec3(0, size.y / 2, 0), {size.x, size.z}, {size.x, size.z}, size.y);
}

void MeshBuilder::TaperedBox(int material, glm::vec3 base, glm::vec2 bottomSize, glm::vec2 topSize,
                             float height, glm::vec2 topShift)
{
    Solid(material, [&] {
        glm::vec2 b = bottomSize * 0.5f, t = topSize * 0.5f;
        glm::vec3 top = base + glm::vec3(topShift.x, height, topShift.y);
        // Corners counter-clockwise seen from above: (-x,+z), (+x,+z), (+x,-z), (-x,-z).
        std::array<glm::vec3, 4> lo{base + glm::vec3(-b.x, 0, b.y), base + glm::vec3(b.x, 0, b.y),
                                    base + glm::vec3(b.x, 0, -b.y), base + glm::vec3(-b.x, 0, -b.y)};
        std::array<glm::vec3, 4> hi{top + glm::vec3(-t.x, 0, t.y), top + glm::vec3(t.x, 0, t.y),
                                    top + glm::vec3(t.x, 0, -t.y), top + glm::vec3(-t.x, 0, -t.y)};
        Quad(material, hi[0], hi[1], hi[2], hi[3]);
        // The bottom lists its corners backwards so that it faces down.
        Quad(material, lo[3], lo[2], lo[1], lo[0]);
        for (int i = 0; i < 4; ++i) {
            int j = (i + 1) % 4;
            Quad(material, lo[i], lo[j], hi[j], hi[i]);
        }
    });
}

void MeshBuilder::Frustum(int material, glm::vec3 base, float bottomRadius, float topRadius, float height,
                          int segments, float depthScale, float startAngle)
{
    segments = Sides(segments);
    Solid(material, [&] {
        std::vector<glm::vec3> lo, hi;
        for (int i = 0; i < segments; ++i) {
            // With four segments and a start angle of 0 the corners lie on the x and z axes; a
            // quarter of pi turns the flat sides to face them.
            float a = startAngle + TwoPi * float(i) / float(segments);
            // Counter-clockwise seen from above (+y): x = sin, z = cos walks from +z towards +x.
            glm::vec3 dir(std::sin(a), 0, std::cos(a) * depthScale);
            lo.push_back(base + dir * bottomRadius);
            hi.push_back(base + glm::vec3(0, height, 0) + dir * topRadius);
        }
        for (int i = 0; i < segments; ++i) {
            int j = (i + 1) % segments;
            // At radius 0 one ring collapses to a point, so a side needs only a triangle.
            if (bottomRadius <= 0)
                Triangle(material, lo[i], hi[j], hi[i]);
            else if (topRadius <= 0)
                Triangle(material, lo[i], lo[j], hi[i]);
            else
                Quad(material, lo[j], hi[j], hi[i], lo[i]);
        }
        // The rings run counter-clockwise about +y: the top cap keeps that order, the bottom reverses it.
        if (topRadius > 0) Face(material, hi);
        if (bottomRadius > 0) {
            std::vector<glm::vec3> cap(lo.rbegin(), lo.rend());
            Face(material, cap);
        }
    });
}

void MeshBuilder::Ellipsoid(int material, glm::vec3 center, glm::vec3 radii, int segments, int rings)
{
    // The limits of 4 segments and 2 rings turn an ellipsoid into an eight-sided octahedron.
    if (detail == Detail::Coarse) {
        segments = std::min(segments, 4);
        rings = std::min(rings, 2);
    }
    Solid(material, [&] {
        auto point = [&](int ring, int seg) {
            // Ring 0 is the +y pole and the last ring the -y pole, so at least two rings are
            // needed to enclose any volume.
            float v = float(ring) / float(rings) * 3.14159265f;
            float u = TwoPi * float(seg) / float(segments);
            return center + glm::vec3(std::sin(v) * std::sin(u) * radii.x, std::cos(v) * radii.y,
                                      std::sin(v) * std::cos(u) * radii.z);
        };
        for (int r = 0; r < rings; ++r) {
            for (int s = 0; s < segments; ++s) {
                // s + 1 may equal segments without wrapping: a full turn lands on the starting
                // point again, up to rounding.
                glm::vec3 a = point(r, s), b = point(r + 1, s), c = point(r + 1, s + 1), d = point(r, s + 1);
                if (r == 0)
                    Triangle(material, a, b, c);
                else if (r == rings - 1)
                    Triangle(material, a, b, d);
                else
                    Quad(material, a, b, c, d);
            }
        }
    });
}

// Does not go through Solid or Sides, so rocks look the same at coarse detail. The triangle count
// is 20 * 4^subdivisions, or 320 for two, with three vertices per triangle; six subdivisions
// exceed the 16-bit limit in Face.
void MeshBuilder::Rock(int material, glm::vec3 center, glm::vec3 radii, int subdivisions, float roughness,
                       std::uint32_t seed)
{
    const float t = 1.6180339887f;
    std::vector<glm::vec3> v{{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                             {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (glm::vec3& p : v) p = glm::normalize(p);
    std::vector<std::array<glm::vec3, 3>> faces;
    const int idx[20][3] = {{0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                            {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
                            {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
    for (const auto& f : idx) faces.push_back({v[f[0]], v[f[1]], v[f[2]]});
    for (int s = 0; s < subdivisions; ++s) {
        std::vector<std::array<glm::vec3, 3>> next;
        for (const auto& f : faces) {
            // Edge midpoints are pushed out to the unit sphere, so each round gets closer to a
            // ball. The four new triangles keep the winding of the old one.
            glm::vec3 ab = glm::normalize(f[0] + f[1]), bc = glm::normalize(f[1] + f[2]),
                      ca = glm::normalize(f[2] + f[0]);
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces = std::move(next);
    }
    // One factor per distinct vertex. Triangles meeting at a corner must move it by the same
    // amount, or cracks would open between them.
    std::map<std::tuple<int, int, int>, float> bump;
    auto displaced = [&](glm::vec3 p) {
        auto key = Key(p);
        auto it = bump.find(key);
        if (it == bump.end()) {
            auto [x, y, z] = key;
            std::uint32_t h = Hash(seed ^ Hash(std::uint32_t(x) ^ Hash(std::uint32_t(y) ^ Hash(std::uint32_t(z)))));
            // The low 16 bits map to -1..1, so k runs from 1 - roughness to 1 + roughness. A
            // roughness below 1 keeps vertices from passing through the centre.
            float k = 1.0f + roughness * (float(h & 0xffff) / 65535.0f * 2.0f - 1.0f);
            it = bump.emplace(key, k).first;
        }
        return center + p * radii * it->second;
    };
    for (const auto& f : faces) Triangle(material, displaced(f[0]), displaced(f[1]), displaced(f[2]));
}

// Also bypasses Solid, so extruded parts stay at coarse detail however small they are. Outlines of
// fewer than three points add nothing.
void MeshBuilder::Extrude(int material, std::span<const glm::vec2> outline, float depth)
{
    if (outline.size() < 3) return;
    float h = depth * 0.5f;
    glm::vec2 centroid(0);
    for (glm::vec2 p : outline) centroid += p;
    // This is the mean of the corner points, not the centre of area; the fans need every outline
    // edge to be visible from it.
    centroid /= float(outline.size());
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec2 a = outline[i], b = outline[(i + 1) % n];
        // Front (+z) and back (-z) as fans from the centroid, so star-shaped outlines work.
        Triangle(material, glm::vec3(centroid, h), glm::vec3(a, h), glm::vec3(b, h));
        Triangle(material, glm::vec3(centroid, -h), glm::vec3(b, -h), glm::vec3(a, -h));
        Quad(material, glm::vec3(a, -h), glm::vec3(b, -h), glm::vec3(b, h), glm::vec3(a, h));
    }
}

void MeshBuilder::Tube(int material, std::span<const glm::vec3> path, std::span<const float> radii, int segments)
{
    if (path.size() < 2 || radii.size() != path.size()) throw std::logic_error("Tube needs a radius per point");
    segments = Sides(segments);
    Solid(material, [&] {
        std::vector<std::vector<glm::vec3>> rings;
        glm::vec3 prevTangent = glm::normalize(path[1] - path[0]);
        // The helper axis must not be parallel to the path, or the cross product would vanish;
        // steep starts use x instead of y.
        glm::vec3 side = std::abs(prevTangent.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        side = glm::normalize(glm::cross(prevTangent, side));
        for (std::size_t i = 0; i < path.size(); ++i) {
            glm::vec3 tangent = i + 1 < path.size() ? path[i + 1] - path[i] : path[i] - path[i - 1];
            // Inner points use the line between their neighbours, so the ring sits midway through
            // the bend. For (0,0,0), (1,0,0), (1,1,0) the middle tangent points along (1,1,0).
            // Neighbours must differ, or there is no direction to normalise.
            if (i > 0 && i + 1 < path.size()) tangent = path[i + 1] - path[i - 1];
            tangent = glm::normalize(tangent);
            // Parallel transport of the side vector keeps the tube from twisting.
            side = glm::normalize(side - tangent * glm::dot(side, tangent));
            glm::vec3 up = glm::cross(tangent, side);
            std::vector<glm::vec3> ring;
            for (int s = 0; s < segments; ++s) {
                float a = TwoPi * float(s) / float(segments);
                ring.push_back(path[i] + (side * std::cos(a) + up * std::sin(a)) * radii[i]);
            }
            rings.push_back(std::move(ring));
            prevTangent = tangent;
        }
        for (std::size_t i = 0; i + 1 < rings.size(); ++i)
            for (int s = 0; s < segments; ++s) {
                int t = (s + 1) % segments;
                Quad(material, rings[i][s], rings[i][t], rings[i + 1][t], rings[i + 1][s]);
            }
        // The rings run counter-clockwise about the path direction, so the end cap faces forward
        // as it is and the start cap is reversed to face back.
        std::vector<glm::vec3> start(rings.front().rbegin(), rings.front().rend());
        if (radii.front() > 0) Face(material, start);
        if (radii.back() > 0) Face(material, rings.back());
    });
}

Mesh MeshBuilder::Take()
{
    Mesh out = std::move(mesh);
    // Leaves an empty, nameless mesh behind; the transform stack and detail are kept.
    mesh = Mesh{};
    return out;
}

}  // namespace gw::gen
