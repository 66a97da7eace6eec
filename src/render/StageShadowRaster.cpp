/*
 * Draws casters into a 16-bit depth map on the processor and tells whether points and triangles
 * see the light. AddTriangle projects a caster and keeps the smallest depth per texel; Lit
 * compares one point with its texel, and CoverOf extends that to a whole triangle. A coarser grid
 * of tile minima lets CoverOf accept fully lit triangles early. That grid is made once, on demand,
 * and AddTriangle does not refresh it, so every caster must be in before the first CoverOf.
 */
#include "render/StageShadowRaster.h"

#include <algorithm>
#include <cmath>

namespace gw {

namespace {

// Twice the signed area of (a, b, p) in the map's plane.
float Edge(Vector3 a, Vector3 b, float px, float py)
{
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// How a triangle in map coordinates covers texel centres: calls `visit(column, row, depth)` for
// each, until it returns false.
template <typename Visit>
void ForEachTexel(Vector3 a, Vector3 b, Vector3 c, int texels, Visit&& visit)
{
    // Dividing by the signed area makes the weights positive inside for either winding. A triangle
    // edge-on to the light has none and covers no texel.
    const float area = Edge(a, b, c.x, c.y);
    if (area == 0) return;
    // Texel i has its centre at i + 0.5: a span from 2.3 to 5.2 starts at ceil(1.8) = 2 and ends
    // at floor(4.7) = 4.
    const auto lo = [](float v) { return static_cast<int>(std::ceil(v - 0.5f)); };
    const auto hi = [](float v) { return static_cast<int>(std::floor(v - 0.5f)); };
    const int x0 = std::max(lo(std::min({a.x, b.x, c.x})), 0);
    const int x1 = std::min(hi(std::max({a.x, b.x, c.x})), texels - 1);
    const int y0 = std::max(lo(std::min({a.y, b.y, c.y})), 0);
    const int y1 = std::min(hi(std::max({a.y, b.y, c.y})), texels - 1);
    for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float wa = Edge(b, c, px, py) / area, wb = Edge(c, a, px, py) / area, wc = Edge(a, b, px, py) / area;
            // Centres exactly on an edge count, so two triangles that share it leave no gap.
            if (wa < 0 || wb < 0 || wc < 0) continue;
            if (!visit(x, y, wa * a.z + wb * b.z + wc * c.z)) return;
        }
    }
}

} // namespace

StageShadowRaster::StageShadowRaster(const Matrix4x4& worldToTexture, int texels_)
    : toTexture(worldToTexture), texels(std::max(texels_, 1)),
      depths(static_cast<std::size_t>(texels) * static_cast<std::size_t>(texels), 0xffff)
{
}

Vector3 StageShadowRaster::ToMap(Vector3 world) const
{
    const Vector3 t = toTexture.MultiplyPoint3x4(world);
    return {t.x * static_cast<float>(texels), t.y * static_cast<float>(texels), t.z};
}

void StageShadowRaster::AddTriangle(Vector3 a, Vector3 b, Vector3 c, bool doubleSided, Vector3 lightDirection)
{
    // Single-sided casters skip the faces turned to the light, so a closed body's sunlit side is
    // not compared with its own depth.
    if (!doubleSided && Vector3::Dot(Vector3::Cross(b - a, c - a), lightDirection) < 0) return;
    const Vector3 ma = ToMap(a), mb = ToMap(b), mc = ToMap(c);
    // As the shadow pass's polygon offset: a little farther from the light, more on faces seen
    // edge-on from it, so receivers next to a caster do not shadow themselves in steps.
    const float area = Edge(ma, mb, mc.x, mc.y);
    float slope = 0;
    if (area != 0) {
        // Depth change per texel along x and y, from the triangle's plane; at 0.001 a texel the
        // bias is 0.0015 plus two 16-bit steps.
        const float dzdx = ((mb.z - ma.z) * (mc.y - ma.y) - (mc.z - ma.z) * (mb.y - ma.y)) / area;
        const float dzdy = ((mc.z - ma.z) * (mb.x - ma.x) - (mb.z - ma.z) * (mc.x - ma.x)) / area;
        slope = std::max(std::fabs(dzdx), std::fabs(dzdy));
    }
    const float bias = 1.5f * slope + 2.0f / 65535.0f;
    ForEachTexel(ma, mb, mc, texels, [&](int x, int y, float depth) {
        // Clamped so that the 16-bit cast cannot wrap.
        const float biased = std::clamp(depth + bias, 0.0f, 1.0f);
        auto& stored = depths[static_cast<std::size_t>(y * texels + x)];
        stored = std::min(stored, static_cast<std::uint16_t>(std::lround(biased * 65535.0f)));
        return true;
    });
}

bool StageShadowRaster::Lit(Vector3 world) const
{
    const Vector3 t = toTexture.MultiplyPoint3x4(world);
    if (t.x <= 0 || t.x >= 1 || t.y <= 0 || t.y >= 1 || t.z >= 1) return true;
    const int x = std::min(static_cast<int>(t.x * static_cast<float>(texels)), texels - 1);
    const int y = std::min(static_cast<int>(t.y * static_cast<float>(texels)), texels - 1);
    return t.z <= Stored(x, y);
}

void StageShadowRaster::MakeTiles() const
{
    tilesAcross = (texels + TileTexels - 1) / TileTexels;
    tiles.assign(static_cast<std::size_t>(tilesAcross) * static_cast<std::size_t>(tilesAcross), 0xffff);
    for (int y = 0; y < texels; ++y) {
        for (int x = 0; x < texels; ++x) {
            auto& tile = tiles[static_cast<std::size_t>((y / TileTexels) * tilesAcross + x / TileTexels)];
            tile = std::min(tile, depths[static_cast<std::size_t>(y * texels + x)]);
        }
    }
}

StageShadowRaster::Cover StageShadowRaster::CoverOf(Vector3 a, Vector3 b, Vector3 c) const
{
    bool lit = false, shadowed = false;
    for (const Vector3 corner : {a, b, c}) (Lit(corner) ? lit : shadowed) = true;
    if (lit && shadowed) return Cover::Mixed;
    const Vector3 ma = ToMap(a), mb = ToMap(b), mc = ToMap(c);
    if (lit) {
        // Depth is linear over the triangle, so its farthest corner bounds it: if that is no
        // deeper than the nearest caster in the touched tiles, nothing shades it. Shadowed corners
        // get no such shortcut, as tiles hold no farthest depth.
        if (tiles.empty()) MakeTiles();
        const auto tile = [&](float v) { return std::clamp(static_cast<int>(v) / TileTexels, 0, tilesAcross - 1); };
        const int x0 = tile(std::min({ma.x, mb.x, mc.x})), x1 = tile(std::max({ma.x, mb.x, mc.x}));
        const int y0 = tile(std::min({ma.y, mb.y, mc.y})), y1 = tile(std::max({ma.y, mb.y, mc.y}));
        std::uint16_t nearest = 0xffff;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) nearest = std::min(nearest, tiles[static_cast<std::size_t>(y * tilesAcross + x)]);
        }
        if (std::max({ma.z, mb.z, mc.z}) <= static_cast<float>(nearest) / 65535.0f) return Cover::Lit;
    }
    {
        // Starts from the corners' verdict, which stands if the triangle covers no texel centre,
        // and stops at the first texel that disagrees.
        ForEachTexel(ma, mb, mc, texels, [&](int x, int y, float depth) {
            (depth >= 1 || depth <= Stored(x, y) ? lit : shadowed) = true;
            return !(lit && shadowed);
        });
    }
    return lit && shadowed ? Cover::Mixed : lit ? Cover::Lit : Cover::Shadowed;
}

} // namespace gw
