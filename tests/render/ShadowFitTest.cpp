#include <gtest/gtest.h>

#include <vector>

#include "render/ShadowFit.h"

namespace gw {
namespace {

Vector3 ToMap(const ShadowFit& fit, Vector3 world)
{
    return fit.toTexture.MultiplyPoint(world);
}

bool InMap(Vector3 p)
{
    return p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1 && p.z >= 0 && p.z <= 1;
}

TEST(ShadowFit, HoldsTheViewUpToItsDistanceAndNoFurther)
{
    struct Case {
        const char* name;
        Vector3 lightDirection;
    };
    const Case cases[] = {
        {"morning", {0.7f, -0.5f, 0.2f}},
        {"noon, straight down", {0, -1, 0}},
        {"evening, low", {-0.9f, -0.25f, -0.3f}},
    };
    ViewPose view;
    view.position = {0, 20, -30};
    view.rotation = Quaternion::LookRotation(Vector3{0, -20, 40});
    constexpr float Distance = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShadowFit fit = FitShadow(view, c.lightDirection, Distance, 2048, 50);
        // Points along the view and at the corners of the picture, out to the shadow distance.
        for (float depth : {1.0f, 20.0f, 79.0f}) {
            for (Vector3 local : {Vector3{0, 0, 1}, Vector3{-0.9f, -0.5f, 1}, Vector3{0.9f, 0.5f, 1}}) {
                const Vector3 world = view.position + view.rotation * (local * depth);
                EXPECT_TRUE(InMap(ToMap(fit, world))) << "depth " << depth;
            }
        }
        EXPECT_FALSE(InMap(ToMap(fit, view.position + view.rotation * Vector3{0, 0, 300})));
        EXPECT_GT(fit.texelMeters, 0);
        EXPECT_LT(fit.texelMeters, 0.2f);
    }
}

TEST(ShadowFit, CastersTowardsTheLightAreNearerInTheMap)
{
    ViewPose view;
    view.position = {0, 10, -20};
    view.rotation = Quaternion::LookRotation(Vector3{0, -10, 20});
    const Vector3 light = Vector3{0.3f, -1, 0.2f}.Normalized();
    const ShadowFit fit = FitShadow(view, light, 60, 1024, 40);
    const Vector3 ground{0, 0, 0};
    const Vector3 roof = ground - light * 5;   // up the light's path: it shades the ground
    const Vector3 g = ToMap(fit, ground), r = ToMap(fit, roof);
    EXPECT_NEAR(g.x, r.x, 1e-4f);
    EXPECT_NEAR(g.y, r.y, 1e-4f);
    EXPECT_LT(r.z, g.z);
    // A caster well above the view, within the reach, still lands in the map.
    EXPECT_TRUE(InMap(ToMap(fit, ground - light * 35)));
}

TEST(ShadowFit, TheStageMapHoldsEveryCasterAndReachesTheGroundBehindThem)
{
    const Vector3 light = Vector3{0.6f, -0.6f, 0.3f}.Normalized();
    const std::vector<Bounds> casters = {Bounds::FromMinMax({-100, 0, -40}, {-90, 20, -30}),
                                         Bounds::FromMinMax({150, 0, 60}, {152, 8, 62})};
    // Ground well beyond the casters, and deep hollows below them.
    const std::vector<Bounds> receivers = {Bounds::FromMinMax({-280, -40, -220}, {280, 0, 220})};
    const StageShadowFit stage = FitStageShadow(light, casters, receivers, 0.15f, 2048);
    ASSERT_EQ(stage.mapTexels, 2048) << "a wide stage takes the largest map";
    for (const Bounds& caster : casters) {
        for (Vector3 corner : {caster.min, caster.max}) EXPECT_TRUE(InMap(ToMap(stage.fit, corner)));
    }
    // A hollow in the shadow of the first caster is inside the depth range, farther than its roof.
    const Vector3 roof{-95, 20, -35};
    const Vector3 hollow = roof + light * (60 / -light.y);   // 40 m under the ground's level
    ASSERT_LT(hollow.y, -35);
    const Vector3 r = ToMap(stage.fit, roof), h = ToMap(stage.fit, hollow);
    EXPECT_TRUE(InMap(h));
    EXPECT_LT(r.z, h.z);
    EXPECT_NEAR(r.x, h.x, 1e-4f);
    EXPECT_NEAR(r.y, h.y, 1e-4f);
    // The texels come from the casters' spread, under 200 m across the light: the ground's 560 m
    // would take more than a quarter of a metre a texel.
    EXPECT_GT(stage.fit.texelMeters, 0.05f);
    EXPECT_LT(stage.fit.texelMeters, 0.15f);
}

TEST(ShadowFit, ASmallStageGetsASmallMapAtTheAskedTexelAndNoCastersGetNone)
{
    const Vector3 light{0, -1, 0};
    const std::vector<Bounds> tower = {Bounds::FromMinMax({-2, 0, -2}, {2, 10, 2})};
    const StageShadowFit small = FitStageShadow(light, tower, {}, 0.1f, 4096);
    EXPECT_EQ(small.mapTexels, 64);
    EXPECT_LE(small.fit.texelMeters, 0.1f);
    EXPECT_EQ(FitStageShadow(light, {}, tower, 0.1f, 4096).mapTexels, 0);
}

} // namespace
} // namespace gw
