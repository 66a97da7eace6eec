#include <gtest/gtest.h>

#include <cmath>

#include "render/SkyGrid.h"

namespace gw {
namespace {

constexpr int PictureHeight = 720;

SkyView ViewAlong(Vector3 direction, float rollDegrees = 0, float fieldOfViewDegrees = 60)
{
    const Quaternion rotation =
        Quaternion::LookRotation(direction) * Quaternion::AngleAxis(rollDegrees, Vector3::Forward());
    SkyView view;
    view.forward = rotation * Vector3::Forward();
    view.right = rotation * Vector3::Right();
    view.up = rotation * Vector3::Up();
    view.tanHalfY = std::tan(fieldOfViewDegrees * 0.5f * Deg2Rad);
    view.tanHalfX = view.tanHalfY * 16.0f / 9.0f;
    return view;
}

// Where the camera sees `direction` on the screen; nothing behind it.
std::optional<Vector2> OnScreen(const SkyView& view, Vector3 direction)
{
    const float depth = Vector3::Dot(direction, view.forward);
    if (depth <= 0) return std::nullopt;
    return Vector2{Vector3::Dot(direction, view.right) / (depth * view.tanHalfX),
                   Vector3::Dot(direction, view.up) / (depth * view.tanHalfY)};
}

TEST(SkyRowLines, CoverTheSkyFromTheFloorToTheTopInOrder)
{
    // Lines out of order fold the grid over itself and lines short of either end leave the clear
    // colour showing; poses where the horizon's height runs off to infinity must not give NaNs.
    struct Case {
        const char* name;
        Vector3 direction;
        float roll;
        float bottom;
    };
    const Case cases[] = {
        {"level", {0, 0.05f, 1}, 0, -0.3f},
        {"looking up, horizon below the picture", {0, 2, 1}, 0, -1},
        {"looking down, horizon near the top", {0, -0.5f, 1}, 0, 0.6f},
        {"rolled", {0, 0.1f, 1}, 35, -1},
        {"nearly straight up", {0, 1, 0.02f}, 0, -1},
        {"upside down", {0, 0.1f, 1}, 180, -1},
        {"a floor a pixel under the top", {0, -0.4f, 1}, 0, 1 - 2.0f / PictureHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = SkyRowLines(ViewAlong(c.direction, c.roll), c.bottom);
        EXPECT_EQ(lines.front(), c.bottom);
        EXPECT_EQ(lines.back(), 1.0f);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            ASSERT_TRUE(std::isfinite(lines[i])) << "line " << i;
            EXPECT_LE(lines[i - 1], lines[i]) << "line " << i;
        }
    }
}

TEST(SkyRowLines, CloseInOnTheHorizonWithALineOnIt)
{
    // The gradient follows the square root of the elevation: its slope breaks at the horizon and is
    // steepest just above it, so a row straddling the horizon, or one as tall there as at the top
    // of the picture, shows as a band.
    const SkyView view = ViewAlong({0, 0.05f, 1});
    const float horizon = -view.forward.y / (view.up.y * view.tanHalfY);
    const auto lines = SkyRowLines(view, horizon - 0.15f);
    std::size_t on = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (std::abs(lines[i] - horizon) < 1e-5f) on = i;
    }
    ASSERT_LT(on, lines.size() - 1) << "no line on the horizon";
    ASSERT_GT(on, 0u);
    const float justAbove = lines[on + 1] - lines[on];
    const float atTheTop = lines.back() - lines[lines.size() - 2];
    EXPECT_GT(justAbove, 0);
    EXPECT_LT(justAbove * 4, atTheTop);
}

TEST(SunDiscBox, HoldsAllOfTheDiscWhereverItShows)
{
    // A box too small cuts the disc square; a box much larger makes pixels pay for it that show none.
    struct Case {
        const char* name;
        Vector3 view, toSun;
    };
    const Case cases[] = {
        {"in the middle", {0, 0.2f, 1}, {0, 0.2f, 1}},
        {"near a corner", {0, 0.2f, 1}, {-0.9f, 0.7f, 1}},
        {"on the horizon", {0.3f, 0, 1}, {0.5f, 0, 1}},
        {"half over the top edge", {0, 0, 1}, {0, 0.5774f, 1}},
    };
    const float sinOuter = std::sqrt(1 - SunDiscOuterCos * SunDiscOuterCos);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SkyView view = ViewAlong(c.view);
        const Vector3 toSun = c.toSun.Normalized();
        const std::optional<ScreenBox> box = SunDiscBox(view, toSun, -1);
        ASSERT_TRUE(box.has_value());
        const Vector3 across = Vector3::Cross(toSun, Vector3::Up()).Normalized();
        const Vector3 along = Vector3::Cross(across, toSun);
        float left = 2, right = -2;
        int outside = 0;
        for (int i = 0; i < 48; ++i) {
            const float angle = static_cast<float>(i) * 2 * Pi / 48;
            const Vector3 outwards = across * std::cos(angle) + along * std::sin(angle);
            const Vector3 rim = toSun * SunDiscOuterCos + outwards * sinOuter;
            const std::optional<Vector2> at = OnScreen(view, rim);
            ASSERT_TRUE(at.has_value());
            const bool in = at->x >= box->left && at->x <= box->right && at->y >= box->bottom && at->y <= box->top;
            outside += in ? 0 : 1;
            left = std::min(left, at->x);
            right = std::max(right, at->x);
        }
        EXPECT_EQ(outside, 0) << "of 48 points on the disc's rim";
        EXPECT_LT(box->right - box->left, (right - left) * 1.5f);
    }
}

TEST(SunDiscBox, NothingWhenNoneOfTheDiscCanShow)
{
    struct Case {
        const char* name;
        Vector3 view, toSun;
        float floor;
    };
    const Case cases[] = {
        {"behind the camera", {0, 0.2f, 1}, {0, 0.2f, -1}, -1},
        {"straight above a level camera", {0, 0, 1}, {0, 1, 0}, -1},
        {"beside the picture", {0, 0.2f, 1}, {1.5f, 0.2f, 1}, -1},
        {"above the picture", {0, -0.3f, 1}, {0, 1, 1}, -1},
        {"under the sky's floor", {0, 0.5f, 1}, {0, 0.05f, 1}, -0.2f},
        {"set: wholly under the horizon", {0, -0.02f, 1}, {0, -0.05f, 1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(SunDiscBox(ViewAlong(c.view), c.toSun.Normalized(), c.floor).has_value());
    }
}

} // namespace
} // namespace gw
