#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/core/Bounds.h"
#include "render/ShadowEdgeRefine.h"
#include "render/ShadowFit.h"
#include "render/StageShadowRaster.h"

namespace gw {
namespace {

// A tower on stilts (so even a noon sun puts its shadow on open ground): a closed box, its faces
// wound clockwise seen from outside.
struct Tower {
    Vector3 lo{-1, 1, -1}, hi{1, 6, 1};

    Bounds Box() const { return Bounds::FromMinMax(lo, hi); }

    void CastInto(StageShadowRaster& raster, Vector3 light) const
    {
        const Vector3 centre = (lo + hi) * 0.5f;
        const auto corner = [&](int k) {
            return Vector3{(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z};
        };
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        for (const auto& f : faces) {
            for (const std::array<int, 3> t : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
                Vector3 a = corner(t[0]), b = corner(t[1]), c = corner(t[2]);
                if (Vector3::Dot(Vector3::Cross(b - a, c - a), (a + b + c) * (1.0f / 3) - centre) < 0) std::swap(b, c);
                raster.AddTriangle(a, b, c, false, light);
            }
        }
    }
};

// Level ground of square cells `cell` metres wide around the origin, as the terrain builds it.
MeshGeometry Ground(float half, float cell)
{
    MeshGeometry g;
    const int n = static_cast<int>(2 * half / cell);
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            g.vertices.push_back({{-half + cell * static_cast<float>(i), 0, -half + cell * static_cast<float>(j)},
                                  {0, 1, 0},
                                  {0.3f, 0.5f, 0.2f, 1}});
        }
    }
    const auto at = [n](int i, int j) { return static_cast<std::uint32_t>(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            for (std::uint32_t k : {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)}) {
                g.indices.push_back(k);
            }
        }
    }
    return g;
}

Vector3 At(const MeshGeometry& g, std::uint32_t i)
{
    return {g.vertices[i].position[0], g.vertices[i].position[1], g.vertices[i].position[2]};
}

struct Light {
    const char* name;
    Vector3 direction;
};

const Light Lights[] = {
    {"noon", Vector3{0.05f, -1, 0.02f}.Normalized()},
    {"afternoon", Vector3{0.6f, -0.7f, 0.3f}.Normalized()},
    {"evening, low", Vector3{-0.8f, -0.35f, 0.4f}.Normalized()},
};

struct Stage {
    StageShadowFit fit;
    StageShadowRaster raster;
    float offset;
};

Stage MakeStage(const Tower& tower, Vector3 light, float groundHalf)
{
    const StageShadowFit fit = FitStageShadow(light, {tower.Box()},
                                              {Bounds::FromMinMax({-groundHalf, -0.1f, -groundHalf}, {groundHalf, 0, groundHalf})},
                                              0.15f, 2048);
    StageShadowRaster raster(fit.fit.toTexture, fit.mapTexels);
    tower.CastInto(raster, light);
    return {fit, raster, fit.fit.texelMeters * 1.5f};
}

TEST(StageShadowRaster, ShadesTheGroundBehindACasterAndNotItsLitSide)
{
    const Tower tower;
    for (const Light& light : Lights) {
        SCOPED_TRACE(light.name);
        const Stage stage = MakeStage(tower, light.direction, 40);
        // Where the light's ray through the tower's middle meets the ground.
        const Vector3 middle{0, 3, 0};
        const Vector3 behind = middle + light.direction * (-middle.y / light.direction.y);
        EXPECT_FALSE(stage.raster.Lit(behind + Vector3::Up() * stage.offset));
        // Ground on the sunny side, and far away on the shadow's side.
        const Vector3 away{light.direction.x, 0, light.direction.z};
        EXPECT_TRUE(stage.raster.Lit(away.Normalized() * -4.0f + Vector3::Up() * stage.offset));
        EXPECT_TRUE(stage.raster.Lit(behind + away.Normalized() * 30.0f + Vector3::Up() * stage.offset));
        // The tower's roof, lit by the sun, does not shade itself.
        EXPECT_TRUE(stage.raster.Lit(Vector3{0.3f, 6, -0.2f} + Vector3::Up() * stage.offset));
    }
}

TEST(ShadowEdgeRefine, SplitsOnlyAlongTheShadowEdgeAndKeepsTheGroundWhole)
{
    const Tower tower;
    const MeshGeometry ground = Ground(30, 5);
    constexpr float Finest = 0.6f;
    for (const Light& light : Lights) {
        SCOPED_TRACE(light.name);
        const Stage stage = MakeStage(tower, light.direction, 30);
        const MeshGeometry refined = RefineAlongShadowEdges(ground, Matrix4x4::Identity(), stage.raster, light.direction,
                                                            stage.offset, Finest);
        ASSERT_GT(refined.indices.size(), ground.indices.size());
        // Far fewer triangles than splitting every cell as finely.
        EXPECT_LT(refined.indices.size(), ground.indices.size() * 4);
        float area = 0;
        for (std::size_t t = 0; t + 2 < refined.indices.size(); t += 3) {
            const Vector3 a = At(refined, refined.indices[t]), b = At(refined, refined.indices[t + 1]),
                          c = At(refined, refined.indices[t + 2]);
            const Vector3 front = Vector3::Cross(b - a, c - a);
            // Facing up as the cells did, so the ground is neither flipped nor holed.
            ASSERT_GT(front.y, 0);
            area += front.y * 0.5f;
            // A triangle whose corners disagree about the sun is one of the small ones.
            const float alpha[3] = {refined.vertices[refined.indices[t]].color[3],
                                    refined.vertices[refined.indices[t + 1]].color[3],
                                    refined.vertices[refined.indices[t + 2]].color[3]};
            if (alpha[0] != alpha[1] || alpha[1] != alpha[2]) {
                const float longest = std::max({(b - a).Magnitude(), (c - b).Magnitude(), (a - c).Magnitude()});
                EXPECT_LE(longest, Finest * 1.01f);
            }
        }
        EXPECT_NEAR(area, 60.0f * 60.0f, 0.5f);
        // Every corner carries the sun the map gives it; the colour is kept.
        for (std::uint32_t i = 0; i < refined.vertices.size(); ++i) {
            const bool lit = stage.raster.Lit(At(refined, i) + Vector3::Up() * stage.offset);
            ASSERT_EQ(refined.vertices[i].color[3], lit ? 1.0f : 0.0f) << "corner " << i;
            EXPECT_FLOAT_EQ(refined.vertices[i].color[1], 0.5f);
        }
    }
}

TEST(ShadowEdgeRefine, GroundOutOfEveryShadowIsLeftAsItIs)
{
    const Tower tower;
    const Vector3 light = Lights[1].direction;
    const Stage stage = MakeStage(tower, light, 30);
    // A field placed well away from the tower and its shadow.
    Matrix4x4 model = Matrix4x4::Identity();
    model.At(0, 3) = -200;
    const MeshGeometry ground = Ground(20, 5);
    const MeshGeometry refined = RefineAlongShadowEdges(ground, model, stage.raster, light, stage.offset, 0.6f);
    EXPECT_EQ(refined.indices, ground.indices);
    ASSERT_EQ(refined.vertices.size(), ground.vertices.size());
    for (const MeshVertex& v : refined.vertices) EXPECT_EQ(v.color[3], 1.0f);
}

} // namespace
} // namespace gw
