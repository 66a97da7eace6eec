#include <gtest/gtest.h>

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

} // namespace
} // namespace gw
